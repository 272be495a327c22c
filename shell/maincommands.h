#pragma once

#include <memory>

struct AppState;
class CompanySession;
class Prompter;
class QWidget;
class ReportCommands;
class WindowHost;

// What the main window's commands do: each opens its window or dialog over the current company,
// then reloads what the change touched (the company, the browsers). The command table names
// these handlers; the level a command needs is checked before its handler runs.
class MainCommands
{
public:
    MainCommands(AppState &state, Prompter &prompter, QWidget *window, CompanySession &session, WindowHost &host);
    ~MainCommands();

    void FileNew1Click();
    void FileOpen1Click();
    void btEdEmpreClick();
    void UtilCopy1Click();
    void UtilBackupCopy1Click();
    void UtilBackup1Click();
    void Verificarlaempresa1Click();
    void FileExit1Click();
    void Usuarios1Click();
    void FilePass1Click();
    void Preferencias1Click();
    void AplicarCorrectivo1Click();
    void HelpContent1Click();
    void HelpAbout1Click();
    void AccAccounts1Click();
    void Providers1Click();
    void Customers1Click();
    void AccEntry1Click();
    void Purchases1Click();
    void Sales1Click();
    void BorrarAsientos1Click();
    void Importar2Click();
    void ImportarFacturasElectrnicas1Click();
    void Generate1Click();
    void Import1Click();
    void EliminarUltimoLoteImportado1Click();
    void Generarasientodecierre1Click();
    void AsientosTipo1Click();
    void Moverdatos1Click();
    void Configuration1Click();
    void Configuration2Click();
    void TipComproCClick();
    void TipComproVClick();
    void Exportar1Click();
    void Discontinuidad1Click();
    void iposdeoperacin1Click();
    void iposdeOperacin2Click();
    void ReportAccounts1Click();
    void ReportBalance1Click();
    void ReportDigest1Click();
    void InfoDiario1Click();
    void ReportGlobal1Click();
    void ReportLedger1Click();
    void AnlisisdeCuenta1Click();
    void LibroIVA1Click();
    void IVAVentas1Click();
    void ReportVat1Click();
    void Compras2Click();
    void Providers2Click();
    void ReportSales1Click();
    void Customers2Click();

private:
    // Runs a modal window built on the state, the prompter and the main window.
    template<class Window, class... Args> void runModal(Args &&...args);

    AppState &m_state;
    Prompter &m_prompter;
    QWidget *m_window;
    CompanySession &m_session;
    WindowHost &m_host;
    std::unique_ptr<ReportCommands> m_reports;
};
