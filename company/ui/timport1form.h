#pragma once

#include "db/connection.h"

#include <QDialog>
#include <functional>

struct AppState;
class Prompter;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class YearListBox;

// "Copiar partes de una empresa a otra": an origin and a destination company, each with its own
// connection and fiscal-year list, and the parts of the origin to copy into the destination.
class TImport1Form : public QDialog
{
    Q_OBJECT

public:
    // askDriveLetter as the open dialog asks it for a company on a Windows share.
    TImport1Form(AppState &state, Prompter &prompter, QWidget *parent = nullptr,
                 std::function<QString()> askDriveLetter = {});

    // Shows and enables what the choices so far allow (also every 0.3 s).
    void Timer1Timer();

private:
    void BtnOpen1Click();
    void BtnOpen2Click();
    void cmEj1Change();
    void BtnImportClick();
    // Chooses a company for side 1 (origin) or 2 (destination) with the open dialog, each side
    // with its own list of companies, connects it and lists its years.
    bool openCompany(int side, db::Connection &connection, QLabel *label, YearListBox *years);
    void fitToScreen();

    AppState &m_state;
    Prompter &m_prompter;
    std::function<QString()> m_askDriveLetter;
    db::Connection m_origin, m_destination;
    QTimer *m_timer;
    QLabel *m_LBase1, *m_LBase2, *m_Label1;
    QGroupBox *m_GrPartes, *m_GrEjOrigen, *m_GrEjDestino;
    QCheckBox *m_ChkPlan, *m_ChkGenericos, *m_ChkInformes, *m_ChkIndices, *m_ChkCompras, *m_ChkVentas, *m_ChkEmpresa;
    YearListBox *m_cmEj1, *m_cmEj2;
    QDateEdit *m_DesdeFecha, *m_HastaFecha, *m_EdFech1, *m_EdFech2;
    QCheckBox *m_ChkAllDate, *m_chkNewEj;
    QLineEdit *m_Edit1;
    QWidget *m_NewYear;
    QPushButton *m_BtnImport;
    QProgressBar *m_PBar;
    int m_shown = -1; // which panels are shown, to fit the dialog when that changes
};
