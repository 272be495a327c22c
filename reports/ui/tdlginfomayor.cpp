/*
 * Builds the options dialog shared by the trial balance and the ledger: one class with two forms
 * chosen at construction, where each form shows only its own controls and hides the other's. The
 * constructor fills the level fields from the report's stored configuration and the three ledger
 * check boxes from the system settings. query(), ledgerQuery() and ledgerOptions() read the
 * account range, period and options back for the report. closing() writes the texts, levels,
 * ledger options (ledger form only), period and range back to the state, then saves both settings
 * stores.
 */
#include "reports/ui/tdlginfomayor.h"

#include "base/appstate.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "reports/reportsettings.h"
#include "reports/ui/accountrangebox.h"
#include "reports/ui/reportperiodbox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// With no form given the dialog is the trial-balance form.
TDlgInfoMayor::TDlgInfoMayor(const ReportDialogContext &context, const QString &defaultTitle, QWidget *parent)
    : TDlgInfoMayor(context, defaultTitle, Form::TrialBalance, parent)
{
}

TDlgInfoMayor::TDlgInfoMayor(const ReportDialogContext &context, const QString &defaultTitle, Form which,
                             QWidget *parent)
    : ReportOptionsDialog(context, defaultTitle, parent), m_form(which)
{
    setObjectName(u"TDlgInfoMayor"_s);
    m_range = addAccountRange(u"Todas las cuentas"_s);
    m_period = addPeriod();
    // The period starts as the whole current fiscal year, from fech1 to fech2.
    m_period->setPeriod({m_context.state.CurrentFiscalYear.fech1, m_context.state.CurrentFiscalYear.fech2});

    auto *levels = new QGroupBox(u"Niveles (1 - 5)"_s, this);
    levels->setObjectName(u"GbNiveles"_s);
    m_EdDesdeNivel = new QLineEdit(QString::number(m_context.report.conf.Nivel0), levels);
    m_EdDesdeNivel->setObjectName(u"EdDesdeNivel"_s);
    m_EdHastaNivel = new QLineEdit(QString::number(m_context.report.conf.Nivel1), levels);
    m_EdHastaNivel->setObjectName(u"EdHastaNivel"_s);
    for (QLineEdit *e : {m_EdDesdeNivel, m_EdHastaNivel}) {
        // Each level edit accepts only integers from 0 to 9.
        e->setValidator(new QIntValidator(0, 9, e));
        e->setMaximumWidth(60);
    }
    auto *form = new QFormLayout(levels);
    form->addRow(u"Desde nivel"_s, m_EdDesdeNivel);
    form->addRow(u"Hasta nivel"_s, m_EdHastaNivel);
    body()->addWidget(levels);
    // The level box is built in both forms and only hidden, so closing() can read both level edits
    // in either form.
    levels->setVisible(m_form == Form::TrialBalance);

    const tSysConfig &sys = m_context.state.settings.sys;
    // One entry per ledger check box: where its pointer goes, its object name, its label and its
    // initial value from the system settings. The loop below creates them in this order.
    const struct
    {
        QCheckBox **box;
        const char *name;
        const char16_t *text;
        bool value;
    } ledger[] = {
        {&m_CbHojas, "CbHojas", u"Cuentas en hojas separadas", sys.Mhojasseparadas},
        {&m_CbArrastrar, "CbArrastrar", u"Arrastrar Saldos", sys.Marrastrasaldos},
        {&m_CbTotMes, "CbTotMes", u"Totales mensuales", sys.MTotMes},
    };
    for (const auto &l : ledger) {
        *l.box = new QCheckBox(QString::fromUtf16(l.text), this);
        (*l.box)->setObjectName(QString::fromLatin1(l.name));
        (*l.box)->setChecked(l.value);
        (*l.box)->setVisible(m_form == Form::Ledger);
        body()->addWidget(*l.box);
    }
}

SumasQuery TDlgInfoMayor::query() const
{
    SumasQuery q;
    q.fiscalYear = m_context.state.CurrentFiscalYear.id;
    q.range = m_range->range();
    q.period = m_period->period();
    // The levels come from the stored configuration, not from the two edits, which closing()
    // writes into that configuration.
    q.level0 = m_context.report.conf.Nivel0;
    q.level1 = m_context.report.conf.Nivel1;
    return q;
}

LedgerQuery TDlgInfoMayor::ledgerQuery() const
{
    LedgerQuery q;
    q.fiscalYear = m_context.state.CurrentFiscalYear.id;
    q.range = m_range->range();
    q.period = m_period->period();
    q.monthlyTotals = m_CbTotMes->isChecked();
    return q;
}

TInfoMayForm::Options TDlgInfoMayor::ledgerOptions() const
{
    return {m_CbHojas->isChecked(), m_CbArrastrar->isChecked()};
}

void TDlgInfoMayor::closing()
{
    tReportConf &conf = m_context.report.conf;
    conf.Titulo = m_EdTitulo->text();
    conf.subtitulo = m_EdSubtitulo->text();
    conf.Textpie = m_EdLeyenda->text();
    // The level text goes through IntOrDefault with 0 as the fallback before it is stored.
    conf.Nivel0 = int(IntOrDefault(m_EdDesdeNivel->text(), 0).toInt());
    conf.Nivel1 = int(IntOrDefault(m_EdHastaNivel->text(), 0).toInt());
    // Only the ledger form writes its check boxes back. The trial-balance form filled its hidden
    // boxes from the same settings but leaves them stored as they were.
    if (m_form == Form::Ledger) {
        tSysConfig &sys = m_context.state.settings.sys;
        sys.Mhojasseparadas = m_CbHojas->isChecked();
        sys.Marrastrasaldos = m_CbArrastrar->isChecked();
        sys.MTotMes = m_CbTotMes->isChecked();
    }
    const ReportPeriod period = m_period->period();
    m_context.state.companyData.desdefecha = period.start;
    m_context.state.companyData.hastafecha = period.end;
    m_context.state.companyData.desdecuenta = m_range->range().start;
    m_context.state.companyData.hastacuenta = m_range->range().end;
    QString error;
    // The two saves short-circuit. When writing the settings file fails, the report settings are
    // not saved and that failure's text is shown. Otherwise a failure of the report save fills
    // error.
    if (!WriteSettings(SettingsPath(), m_context.state.settings, &error)
        || !m_context.report.SaveReportSettings(m_context.report.key, &error))
        m_context.prompter.showError(error);
}
