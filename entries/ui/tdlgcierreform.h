#pragma once

#include <QDialog>

struct AppState;
class Prompter;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "Generación de Asientos de Cierre": makes or removes the current year's result-closing and
// closing entries.
class TDlgCierreForm : public QDialog
{
    Q_OBJECT

public:
    TDlgCierreForm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // Stores the chosen accounts, runs what is checked in one transaction and shows the report.
    // True when something was made or removed (the company is then to be reloaded).
    bool BtAceptarClick();
    bool changed() const { return m_changed; }

private:
    void chooseAccount(QPushButton *button, int posting);
    void showAccount(QPushButton *button, const QString &dotted);
    void enablePanels();

    AppState &m_state;
    Prompter &m_prompter;
    bool m_changed = false;
    QCheckBox *m_ch1 = nullptr;
    QDateEdit *m_fecha1 = nullptr;
    QLineEdit *m_edit1 = nullptr;
    QPushButton *m_lctaGP = nullptr;
    QPushButton *m_lcta = nullptr;
    QCheckBox *m_chBorraRefun = nullptr;
    QCheckBox *m_ch2 = nullptr;
    QDateEdit *m_fecha2 = nullptr;
    QLineEdit *m_edit2 = nullptr;
    QCheckBox *m_chBorraCierre = nullptr;
};
