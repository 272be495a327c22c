/*
 * Builds the balance report's options on top of ReportOptionsDialog: account range, five level
 * boxes, a period, three account-class boxes and a movements-only box, seeded from the system
 * settings and company data. query() reads the controls into a BalanceQuery. storeOptions() writes
 * the same controls back into the settings and company data, then rewrites the settings file and
 * shows any write error through the prompter.
 */
#include "reports/ui/tfdlginfbal.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "reports/ui/accountrangebox.h"
#include "reports/ui/reportperiodbox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used for every check box here so each gets its object name, text and initial state in one call.
QCheckBox *check(QWidget *parent, const QString &name, const QString &text, bool checked)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    return c;
}

} // namespace

TFDlgInfBal::TFDlgInfBal(const ReportDialogContext &context, QWidget *parent)
    : ReportOptionsDialog(context, u"Informe Balance"_s, parent)
{
    setObjectName(u"TFDlgInfBal"_s);
    const tSysConfig &sys = m_context.state.settings.sys;
    m_range = addAccountRange(u"Rango completo"_s);
    m_range->setFullRange(sys.Todascuentas);

    auto *levels = new QGroupBox(u"Niveles a incluir"_s, this);
    levels->setObjectName(u"GbNiveles"_s);
    auto *levelRow = new QHBoxLayout(levels);
    // Levels CbNivel1 to CbNivel5, labelled 1 to 5; index i of m_CbNivel matches index i of Bnivel
    // and of the query's levels.
    for (int i = 0; i < 5; ++i) {
        m_CbNivel[size_t(i)] = check(levels, u"CbNivel%1"_s.arg(i + 1), QString::number(i + 1), sys.Bnivel[size_t(i)]);
        levelRow->addWidget(m_CbNivel[size_t(i)]);
    }
    body()->addWidget(levels);

    m_period = addPeriod();
    // The remembered dates are used only when both are valid; otherwise postingSpan() gives the
    // period.
    ReportPeriod period{m_context.state.companyData.desdefecha, m_context.state.companyData.hastafecha};
    if (!period.start.isValid() || !period.end.isValid())
        period = postingSpan();
    m_period->setPeriod(period);

    auto *classes = new QGroupBox(u"Clases de cuentas a incluir"_s, this);
    classes->setObjectName(u"GbClases"_s);
    // The three class boxes always start checked.
    m_CbGenericas = check(classes, u"CbGenericas"_s, u"Genéricas"_s, true);
    m_CbClientes = check(classes, u"CbClientes"_s, u"De Clientes"_s, true);
    m_CbProveedores = check(classes, u"CbProveedores"_s, u"De Proveedores"_s, true);
    auto *classRow = new QHBoxLayout(classes);
    classRow->addWidget(m_CbGenericas);
    classRow->addWidget(m_CbClientes);
    classRow->addWidget(m_CbProveedores);
    body()->addWidget(classes);

    // Checked only when the stored mode is 1; query() and storeOptions() map the box back to 1 or
    // 0.
    m_CbMovimientos = check(this, u"CbMovimientos"_s, u"Solo cuentas con movimientos"_s, sys.BModo == 1);
    body()->addWidget(m_CbMovimientos);
}

BalanceQuery TFDlgInfBal::query() const
{
    BalanceQuery q;
    // The fiscal year comes from the application state, not from a control.
    q.fiscalYear = m_context.state.CurrentFiscalYear.id;
    q.mode = m_CbMovimientos->isChecked() ? 1 : 0;
    q.range = m_range->range();
    q.period = m_period->period();
    for (size_t i = 0; i < 5; ++i)
        q.levels[i] = m_CbNivel[i]->isChecked();
    return q;
}

void TFDlgInfBal::storeOptions()
{
    saveTexts();
    tSysConfig &sys = m_context.state.settings.sys;
    sys.BModo = m_CbMovimientos->isChecked() ? 1 : 0;
    const ReportPeriod period = m_period->period();
    m_context.state.companyData.desdefecha = period.start;
    m_context.state.companyData.hastafecha = period.end;
    m_context.state.companyData.desdecuenta = m_range->range().start;
    m_context.state.companyData.hastacuenta = m_range->range().end;
    // The full-range flag stored here is what the constructor reads to set up the range box next
    // time.
    sys.Todascuentas = m_range->isFullRange();
    sys.Todasfechas = m_period->isUnlimited();
    for (size_t i = 0; i < 5; ++i)
        sys.Bnivel[i] = m_CbNivel[i]->isChecked();
    sys.BGen = m_CbGenericas->isChecked();
    sys.BProv = m_CbProveedores->isChecked();
    sys.BCli = m_CbClientes->isChecked();
    QString error;
    // A failed write only reports the error; the in-memory settings and company data keep the new
    // values.
    if (!WriteSettings(SettingsPath(), m_context.state.settings, &error))
        m_context.prompter.showError(error);
}
