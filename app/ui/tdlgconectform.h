#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

struct AppState;
class Prompter;
class QComboBox;
class QPushButton;
class QTabWidget;

// "Abrir Empresa": choose the company to open from the remembered local companies, a file
// dialog or a typed path or connection string.
class TDlgConectForm : public QDialog
{
    Q_OBJECT

public:
    using AskDriveLetter = std::function<QString()>;

    TDlgConectForm(AppState &state, Prompter &prompter, AskDriveLetter askDriveLetter, QWidget *parent = nullptr);

    // The "&Abrir..." command: on "Aceptar" the chosen company becomes CompanyFile and
    // DatabaseName and the list is saved. True when the company was chosen.
    static bool Run(AppState &state, Prompter &prompter, QWidget *parent, AskDriveLetter askDriveLetter = {});

private:
    void FormShow();
    void SpeedButton1Click();
    void cmLocalSelect(int index);
    void BtAceptarClick();
    // "Importar de NUBO2": converts a company of the previous version and opens it.
    void BtImportarClick();
    void remember(const QString &path);

    AppState &m_state;
    Prompter &m_prompter;
    AskDriveLetter m_askDriveLetter;
    QStringList m_local;
    QStringList m_remote;
    bool m_remoteFound = false;
    QTabWidget *m_PageControl1;
    QComboBox *m_cmLocal;
    QPushButton *m_BtAceptar;
};
