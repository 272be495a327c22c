#pragma once

#include <QDialog>

struct AppState;
class Prompter;
class QCheckBox;
class QDateEdit;

// "BORRAR ASIENTOS": deletes the current year's entries of a date range, or all of them.
class TFDlgBorrar : public QDialog
{
    Q_OBJECT

public:
    TFDlgBorrar(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // Checks, confirms, deletes, reports the outcome and closes. True when deleted.
    bool BtAceptarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppState &m_state;
    Prompter &m_prompter;
    QDateEdit *m_desde;
    QDateEdit *m_hasta;
    QCheckBox *m_sinLimite;
};
