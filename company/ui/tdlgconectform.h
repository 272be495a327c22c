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
    // Only chooses a company for another window: the list is read from and saved to listPath,
    // and neither the open company nor the remembered one changes.
    TDlgConectForm(AppState &state, Prompter &prompter, const QString &listPath, AskDriveLetter askDriveLetter,
                   QWidget *parent = nullptr);

    // The company chosen with "Aceptar" (as typed or listed).
    QString chosen() const { return m_chosen; }

    // The "&Abrir..." command: on "Aceptar" the chosen company becomes CompanyFile and
    // DatabaseName and the list is saved. True when the company was chosen.
    static bool Run(AppState &state, Prompter &prompter, QWidget *parent, AskDriveLetter askDriveLetter = {});
    // The choose-only dialog: the chosen company, or nothing when cancelled.
    static QString Choose(AppState &state, Prompter &prompter, const QString &listPath, QWidget *parent,
                          AskDriveLetter askDriveLetter = {});

private:
    TDlgConectForm(AppState &state, Prompter &prompter, const QString &listPath, bool opensCompany,
                   AskDriveLetter askDriveLetter, QWidget *parent);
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
    QString m_listPath;
    bool m_opensCompany;
    QString m_chosen;
    QStringList m_local;
    QStringList m_remote;
    bool m_remoteFound = false;
    QTabWidget *m_PageControl1;
    QComboBox *m_cmLocal;
    QPushButton *m_BtAceptar;
};
