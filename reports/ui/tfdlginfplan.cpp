/*
 * Builds the chart-of-accounts options: an account range seeded from the full-range setting and
 * three account-class boxes. query() reads them into a PlanQuery. storeOptions() copies the class
 * choices and range end points into the in-memory settings and company data. closing() saves only
 * the texts.
 */
#include "reports/ui/tfdlginfplan.h"

#include "base/appstate.h"
#include "reports/ui/accountrangebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Unlike the balance dialog's helper, each box here always starts checked.
QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(true);
    return c;
}

} // namespace

TFDlgInfPlan::TFDlgInfPlan(const ReportDialogContext &context, QWidget *parent)
    : ReportOptionsDialog(context, u"Informe Plan de Cuentas"_s, parent)
{
    setObjectName(u"TFDlgInfPlan"_s);
    setWindowTitle(u"Informe Plan de Cuentas"_s);
    m_range = addAccountRange(u"Rango completo"_s);
    // Only the full-range choice is restored from the settings here.
    m_range->setFullRange(m_context.state.settings.sys.Todascuentas);
    auto *classes = new QGroupBox(u"Clases de cuentas a incluir"_s, this);
    classes->setObjectName(u"GbClases"_s);
    m_CbGenericas = check(classes, "CbGenericas", u"Genéricas"_s);
    m_CbClientes = check(classes, "CbClientes", u"Clientes"_s);
    m_CbProveedores = check(classes, "CbProveedores", u"Proveedores"_s);
    auto *row = new QHBoxLayout(classes);
    row->addWidget(m_CbGenericas);
    row->addWidget(m_CbClientes);
    row->addWidget(m_CbProveedores);
    body()->addWidget(classes);
}

PlanQuery TFDlgInfPlan::query() const
{
    PlanQuery q;
    // Each class box feeds its own query flag: generic to gen, suppliers to prov, customers to
    // cli.
    q.gen = m_CbGenericas->isChecked();
    q.prov = m_CbProveedores->isChecked();
    q.cli = m_CbClientes->isChecked();
    q.range = m_range->range();
    return q;
}

void TFDlgInfPlan::storeOptions()
{
    // In memory only: they reach nubo.ini with its next rewrite.
    tSysConfig &sys = m_context.state.settings.sys;
    sys.BGen = m_CbGenericas->isChecked();
    sys.BCli = m_CbClientes->isChecked();
    sys.BProv = m_CbProveedores->isChecked();
    // The range end points go into the same company fields the balance dialog writes.
    m_context.state.companyData.desdecuenta = m_range->range().start;
    m_context.state.companyData.hastacuenta = m_range->range().end;
}

void TFDlgInfPlan::closing()
{
    // The options themselves are kept only by storeOptions(); closing adds nothing but the texts.
    saveTexts();
}
