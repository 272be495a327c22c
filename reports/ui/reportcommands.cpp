/*
 * Runs each report command: load the report's settings section, show its options dialog, build the
 * report form from the dialog's query, and hand it to RunReport with the chosen output. The ask
 * and run templates carry that common path. Commands that need extra dialog values or a choice of
 * form call ask and build the form themselves. ConnectEntryPrinting lets the entry browser print a
 * single entry through the journal dialog.
 */
#include "reports/ui/reportcommands.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "entries/ui/entrybrowserlinks.h"
#include "reports/reportframe.h"
#include "reports/tfinfsumas.h"
#include "reports/tinfbalform.h"
#include "reports/tinfctasform.h"
#include "reports/tinfdiarioform.h"
#include "reports/tinfiva2form.h"
#include "reports/tinfomayform.h"
#include "reports/tinfposform.h"
#include "reports/tinfresctafrm.h"
#include "reports/tinfresumform.h"
#include "reports/ui/runreport.h"
#include "reports/ui/tdlgcomprofrm.h"
#include "reports/ui/tdlginfomayor.h"
#include "reports/ui/tdlgivaform.h"
#include "reports/ui/tdlgresctaform.h"
#include "reports/ui/tfdlginfbal.h"
#include "reports/ui/tfdlginfdia.h"
#include "reports/ui/tfdlginfplan.h"
#include "reports/ui/tfdlginfpos.h"
#include "vat/vatposition.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Makes the section current and shows the dialog; the dialog when an output button closed it.
template<class Dialog, class... Args>
std::unique_ptr<Dialog> ask(ReportSettings &settings, const QString &key, const QString &caption, AppState &state,
                            Prompter &prompter, QWidget *parent, Args &&...args)
{
    // The section is loaded first so that settings.conf holds this report's settings when the
    // dialog and then the form read it.
    settings.LoadReportSettings(key);
    // Extra arguments go between the context and the parent, in the dialog constructor's order.
    auto dialog = std::make_unique<Dialog>(ReportDialogContext{state, settings, prompter}, std::forward<Args>(args)...,
                                           parent);
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    dialog->exec();
    // A dialog closed without an output button gives null, and every caller then stops without
    // making a report.
    if (!dialog->output())
        return nullptr;
    return dialog;
}

// Shows the dialog; on an output button makes the report and sends it there.
template<class Dialog, class Form, class... Args>
void run(ReportSettings &settings, const QString &key, const QString &caption, AppState &state, Prompter &prompter,
         QWidget *parent, Args &&...args)
{
    auto dialog = ask<Dialog>(settings, key, caption, state, prompter, parent, std::forward<Args>(args)...);
    if (!dialog)
        return;
    // The form reads settings.conf as it stands after the dialog has closed.
    Form form(settings.conf, state.companyData, dialog->query());
    RunReport(form, *dialog->output(), key, state.company, prompter, parent);
}

} // namespace

void ReportCommands::ReportAccounts()
{
    run<TFDlgInfPlan, TInfCtasForm>(m_settings, u"PlandeCuentas"_s, {}, m_state, m_prompter, m_parent);
}

void ReportCommands::ReportBalance()
{
    run<TFDlgInfBal, TInfBalForm>(m_settings, u"Balance"_s, {}, m_state, m_prompter, m_parent);
}

void ReportCommands::ReportDigest()
{
    run<TDlgInfoMayor, TFInfSumas>(m_settings, u"SumasySaldos"_s, u"Informe: SUMAS Y SALDOS"_s, m_state, m_prompter,
                                   m_parent, u"SUMAS Y SALDOS"_s);
}

void ReportCommands::ReportJournal()
{
    auto dialog = ask<TFDlgInfDia>(m_settings, u"Diario"_s, u"Informe: Libro Diario"_s, m_state, m_prompter, m_parent,
                                   u"Libro Diario"_s, TFDlgInfDia::Form::Journal, 0);
    if (!dialog)
        return;
    TInfDiarioForm form(m_settings.conf, m_state.companyData, dialog->query(), dialog->sumasIguales());
    // This passes m_settings.key, where run passes the key it was given.
    RunReport(form, *dialog->output(), m_settings.key, m_state.company, m_prompter, m_parent);
}

void ReportCommands::PrintEntry(int entryId)
{
    // Same section and dialog as the journal, but opened in Entry form with the entry id in place
    // of 0.
    auto dialog = ask<TFDlgInfDia>(m_settings, u"Diario"_s, u"Informe: Libro Diario"_s, m_state, m_prompter, m_parent,
                                   u"Libro Diario"_s, TFDlgInfDia::Form::Entry, entryId);
    if (!dialog)
        return;
    TInfDiarioForm form(m_settings.conf, m_state.companyData, dialog->query(), dialog->sumasIguales());
    RunReport(form, *dialog->output(), m_settings.key, m_state.company, m_prompter, m_parent);
}

void ReportCommands::ReportSummary()
{
    auto dialog = ask<TFDlgInfDia>(m_settings, u"ASRESUMEN"_s, u"Informe: DIARIO RESUMIDO"_s, m_state, m_prompter,
                                   m_parent, u"Diario Resumido"_s, TFDlgInfDia::Form::Summarised, 0);
    if (!dialog)
        return;
    const JournalQuery q = dialog->query();
    std::unique_ptr<ReportForm> form;
    // The summarised journal chooses its form from the query: the journal form when the query's
    // form has journal columns, the summary form otherwise. Holding either through a ReportForm
    // pointer lets one RunReport call take both.
    if (HasJournalColumns(q.form))
        form = std::make_unique<TInfDiarioForm>(m_settings.conf, m_state.companyData, q, dialog->sumasIguales());
    else
        form = std::make_unique<TInfResumForm>(m_settings.conf, m_state.companyData, q, dialog->sumasIguales());
    RunReport(*form, *dialog->output(), m_settings.key, m_state.company, m_prompter, m_parent);
}

void ReportCommands::ReportLedger()
{
    auto dialog = ask<TDlgInfoMayor>(m_settings, u"Mayor"_s, u"Informe: LIBRO MAYOR"_s, m_state, m_prompter, m_parent,
                                     u"LIBRO MAYOR"_s, TDlgInfoMayor::Form::Ledger);
    if (!dialog)
        return;
    TInfoMayForm form(m_settings.conf, m_state.companyData, dialog->ledgerQuery(), dialog->ledgerOptions());
    RunReport(form, *dialog->output(), m_settings.key, m_state.company, m_prompter, m_parent);
}

void ReportCommands::ReportAnalysis()
{
    auto dialog = ask<TDlgResCtaForm>(m_settings, u"AnalisisDeCuenta"_s, u"Informe: ANALISIS DE CUENTA"_s, m_state,
                                      m_prompter, m_parent, TInfResCtaFrm::monthlyTitle());
    if (!dialog)
        return;
    TInfResCtaFrm form(m_settings.conf, m_state.companyData, dialog->query());
    // The sheet heading combines the dialog's account text with the current fiscal year's label.
    form.setSheetHeading(dialog->accountText(), m_state.CurrentFiscalYearLabel);
    RunReport(form, *dialog->output(), m_settings.key, m_state.company, m_prompter, m_parent);
}

void ReportCommands::ReportVatBook(bool sales)
{
    // sales chooses the section, sales book or purchases book, and the same key is passed on to
    // RunReport.
    const QString key = sales ? u"IvaVentas"_s : u"IvaCompras"_s;
    auto dialog = ask<TDlgIvaForm>(m_settings, key, {}, m_state, m_prompter, m_parent, sales);
    if (!dialog)
        return;
    TInfIva2Form form(m_settings.conf, m_state.companyData, dialog->query(), dialog->fontStep());
    RunReport(form, *dialog->output(), key, m_state.company, m_prompter, m_parent);
}

void ReportCommands::ReportVatPosition()
{
    // Any month passes here: only the activities are checked before the dialog.
    if (auto refusal = VatPositionRefusal(m_state.companyData.Actividades, 1200)) {
        m_prompter.showNotice(*refusal);
        return;
    }
    const QString key = u"PosicionIva"_s;
    auto dialog = ask<TFDlgInfPos>(m_settings, key, {}, m_state, m_prompter, m_parent);
    if (!dialog)
        return;
    // The check is repeated with the month chosen in the dialog. A refusal shows a notice, and no
    // report is made.
    if (auto refusal = VatPositionRefusal(m_state.companyData.Actividades, dialog->month())) {
        m_prompter.showNotice(*refusal);
        return;
    }
    TInfPosForm form(m_settings.conf, m_state.companyData, m_state.CurrentFiscalYear.id, dialog->month(),
                     dialog->credits());
    RunReport(form, *dialog->output(), key, m_state.company, m_prompter, m_parent);
}

void ReportCommands::QueryReports(const QString &reportKey)
{
    // A key with no query subject returns before any settings are loaded or a dialog is shown.
    auto subject = QuerySubjectOf(reportKey, m_state.CurrentFiscalYear.id);
    if (!subject)
        return;
    m_settings.LoadReportSettings(reportKey);
    // The query dialog takes the subject and handles its own output, so nothing follows exec.
    TDlgComproFrm dialog(m_state, m_settings, m_prompter, std::move(*subject), m_parent);
    dialog.exec();
}

void ConnectEntryPrinting()
{
    // Each print request builds a fresh ReportCommands from the state, prompter and parent it is
    // given.
    EntryBrowserWindows().printEntry = [](AppState &state, Prompter &prompter, QWidget *parent, int entryId) {
        ReportCommands(state, prompter, parent).PrintEntry(entryId);
    };
}
