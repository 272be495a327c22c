/*
 * Builds the journal options dialog in three forms. Summarised shows the entry-generation combo
 * and first-number box. Journal hides those, forces the result and closing boxes off, hides them
 * and locks the period. Entry additionally hides the period and the opening box. query() fills a
 * JournalQuery according to the form. closing() saves the texts and only the settings the form
 * lets the user change, then rewrites the settings file.
 */
#include "reports/ui/tfdlginfdia.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "reports/reportsettings.h"
#include "reports/ui/reportperiodbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

using namespace Qt::StringLiterals;

TFDlgInfDia::TFDlgInfDia(const ReportDialogContext &context, const QString &defaultTitle, Form form, int entry,
                         QWidget *parent)
    : ReportOptionsDialog(context, defaultTitle, parent), m_form(form), m_entry(entry)
{
    setObjectName(u"TFDlgInfDia"_s);
    m_pSuperior = new QWidget(this);
    m_pSuperior->setObjectName(u"pSuperior"_s);
    m_cmAsientos = new QComboBox(m_pSuperior);
    m_cmAsientos->setObjectName(u"cmAsientos"_s);
    m_cmAsientos->addItems({u"Un solo asiento resumido de todo el periodo"_s, u"Por mes: Un solo asiento resumido"_s,
                            u"Por mes: Resumidos Compras y Ventas. Genericos sin resumir"_s});
    m_EdPrimero = new QSpinBox(m_pSuperior);
    m_EdPrimero->setObjectName(u"EdPrimero"_s);
    // The first number accepts the whole int range, zero and negatives included; it starts at 1.
    m_EdPrimero->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_EdPrimero->setValue(1);
    auto *upper = new QFormLayout(m_pSuperior);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->addRow(u"Asientos a generar"_s, m_cmAsientos);
    upper->addRow(u"Número del primer asiento"_s, m_EdPrimero);
    body()->addWidget(m_pSuperior);

    const tSysConfig &sys = m_context.state.settings.sys;
    // Creates the four option boxes in order, storing each in its member through the pointer and
    // seeding it from its setting.
    const struct
    {
        QCheckBox **box;
        const char *name;
        const char16_t *text;
        bool value;
    } checks[] = {
        {&m_chSumasIguales, "chSumasIguales", u"Incluir sumas iguales al final de cada asiento", sys.DSumasIguales},
        {&m_chApertura, "chApertura", u"Incluir asiento de apertura", sys.DApertura},
        {&m_chRefun, "chRefun", u"Incluir asiento de refundición de resultados", sys.DRefun},
        {&m_chCierre, "chCierre", u"Incluir asiento de cierre", sys.DCierre},
    };
    for (const auto &c : checks) {
        *c.box = new QCheckBox(QString::fromUtf16(c.text), this);
        (*c.box)->setObjectName(QString::fromLatin1(c.name));
        (*c.box)->setChecked(c.value);
        body()->addWidget(*c.box);
    }
    m_period = addPeriod();
    // The period starts as the current fiscal year's dates, not the company's remembered ones.
    m_period->setPeriod({m_context.state.CurrentFiscalYear.fech1, m_context.state.CurrentFiscalYear.fech2});
    // Connected in every form, though only the summarised form shows the combo.
    connect(m_cmAsientos, &QComboBox::currentIndexChanged, this, &TFDlgInfDia::cmAsientosChange);

    if (m_form == Form::Summarised) {
        // Applies the rule to the starting index 0, so the result and closing boxes start checked
        // and disabled.
        cmAsientosChange();
        return;
    }
    m_period->setLocking(true);
    m_pSuperior->hide();
    // Outside the summarised form these entries are forced off and hidden, so query() reports both
    // false.
    for (QCheckBox *box : {m_chRefun, m_chCierre}) {
        box->setChecked(false);
        box->hide();
    }
    if (m_form == Form::Entry) {
        m_period->hide();
        m_chApertura->hide();
    }
    // Only the height is set for the smaller forms; the width stays as laid out.
    resize(width(), 340);
}

void TFDlgInfDia::cmAsientosChange()
{
    // The whole period always takes the closing entries.
    const bool whole = m_cmAsientos->currentIndex() <= 0;
    for (QCheckBox *box : {m_chRefun, m_chCierre}) {
        if (whole)
            box->setChecked(true);
        box->setEnabled(!whole);
    }
}

JournalQuery TFDlgInfDia::query() const
{
    JournalQuery q;
    q.fiscalYear = m_context.state.CurrentFiscalYear.id;
    q.period = m_period->period();
    q.opening = m_chApertura->isChecked();
    q.resultClosing = m_chRefun->isChecked();
    q.closing = m_chCierre->isChecked();
    // Entry takes the entry number given to the constructor; Journal keeps the query's default
    // form.
    if (m_form == Form::Entry) {
        q.form = JournalQuery::Form::Entry;
        q.entry = m_entry;
    }
    if (m_form != Form::Summarised)
        return q;
    static constexpr JournalQuery::Form forms[] = {JournalQuery::Form::WholePeriod, JournalQuery::Form::ByMonth,
                                                   JournalQuery::Form::ByMonthPurchasesSales};
    // The array follows the combo's three items in order, and max guards index -1; for example,
    // index 2 gives ByMonthPurchasesSales.
    q.form = forms[std::max(0, m_cmAsientos->currentIndex())];
    q.first = m_EdPrimero->value();
    return q;
}

bool TFDlgInfDia::sumasIguales() const
{
    return m_chSumasIguales->isChecked();
}

void TFDlgInfDia::closing()
{
    saveTexts();
    tSysConfig &sys = m_context.state.settings.sys;
    sys.DSumasIguales = m_chSumasIguales->isChecked();
    // In the entry form the period and opening box are hidden, so their stored values are left as
    // they were.
    if (m_form != Form::Entry) {
        const ReportPeriod period = m_period->period();
        m_context.state.companyData.desdefecha = period.start;
        m_context.state.companyData.hastafecha = period.end;
        sys.DApertura = m_chApertura->isChecked();
    }
    // The result and closing settings are written only from the form where these boxes can be
    // changed.
    if (m_form == Form::Summarised) {
        sys.DRefun = m_chRefun->isChecked();
        sys.DCierre = m_chCierre->isChecked();
    }
    QString error;
    // A failed write only shows the error; the changed settings stay in memory.
    if (!WriteSettings(SettingsPath(), m_context.state.settings, &error))
        m_context.prompter.showError(error);
}
