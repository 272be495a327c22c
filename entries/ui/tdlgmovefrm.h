#pragma once

#include "entries/fiscalyear.h"
#include "entries/movingentries.h"

#include <QDialog>

struct AppState;
class Prompter;
class QComboBox;
class QDateEdit;
class QLabel;
class QTreeWidget;

// "Mover Asientos": moves the entries of a date range from one fiscal year to another.
class TDlgMoveFrm : public QDialog
{
    Q_OBJECT

public:
    TDlgMoveFrm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // Loads the years; false (after saying so) when the company has none.
    bool FormShow();
    void btnVerClick();
    // Moves; closes with OK only when moved.
    bool btnOkClick();

private:
    void originChanged();
    void monthChanged(int index);
    void clearList();
    int yearId(const QComboBox *box) const;

    AppState &m_state;
    Prompter &m_prompter;
    QList<TEjData> m_years;
    QList<MoveMonth> m_months;
    QComboBox *m_cbOrigen;
    QComboBox *m_cbDestino;
    QDateEdit *m_desde;
    QDateEdit *m_hasta;
    QComboBox *m_cbMeses;
    QTreeWidget *m_lv1;
    QLabel *m_lcount;
};
