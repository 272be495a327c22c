#include "reports/ui/reportcommands.h"

#include "app/appstate.h"
#include "reports/reportframe.h"
#include "reports/tfinfsumas.h"
#include "reports/tinfbalform.h"
#include "reports/tinfctasform.h"
#include "reports/ui/runreport.h"
#include "reports/ui/tdlginfomayor.h"
#include "reports/ui/tfdlginfbal.h"
#include "reports/ui/tfdlginfplan.h"

using namespace Qt::StringLiterals;

namespace {

// Shows the dialog; on an output button makes the report and sends it there.
template<class Dialog, class Form, class... Args>
void run(ReportSettings &settings, const QString &key, const QString &caption, AppState &state, Prompter &prompter,
         QWidget *parent, Args &&...args)
{
    settings.LoadReportSettings(key);
    Dialog dialog(ReportDialogContext{state, settings, prompter}, std::forward<Args>(args)..., parent);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.exec();
    if (!dialog.output())
        return;
    Form form(settings.conf, state.companyData, dialog.query());
    RunReport(form, *dialog.output(), state.company, prompter, parent);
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
    run<TDlgInfoMayor, TFInfSumas>(m_settings, u"SumasySaldos"_s, u"Informe: SUMAS Y SALDOS"_s, m_state, m_prompter, m_parent,
                                   u"SUMAS Y SALDOS"_s);
}
