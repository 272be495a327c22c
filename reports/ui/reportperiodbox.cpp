/*
 * A group box with two date fields and a "Sin límite de fechas" check box. Each click on the check
 * box asks the supplied span function and writes its two dates into the fields. In locking mode a
 * click also enables or disables the fields, and unchecking only frees them and leaves the dates
 * as they are.
 */
#include "reports/ui/reportperiodbox.h"

#include "widgets/dateedit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>

using namespace Qt::StringLiterals;

ReportPeriodBox::ReportPeriodBox(SpanFunction postingSpan, QWidget *parent)
    : QGroupBox(u"Período"_s, parent), m_postingSpan(std::move(postingSpan))
{
    setObjectName(u"GbPeriodo"_s);
    m_EdDesde = new DateEdit(this);
    m_EdDesde->setObjectName(u"EdDesdeFecha"_s);
    m_EdHasta = new DateEdit(this);
    m_EdHasta->setObjectName(u"EdHastaFecha"_s);
    for (QDateEdit *e : {m_EdDesde, m_EdHasta}) {
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
        e->setCalendarPopup(true);
    }
    m_CbSinLimite = new QCheckBox(u"Sin límite de fechas"_s, this);
    m_CbSinLimite->setObjectName(u"CbSinLimite"_s);
    connect(m_CbSinLimite, &QCheckBox::clicked, this, [this](bool checked) {
        // Without locking, every click, checked or unchecked, refills both dates. With locking,
        // only a checking click refills, after both fields are disabled.
        if (m_locking) {
            m_EdDesde->setEnabled(!checked);
            m_EdHasta->setEnabled(!checked);
            if (!checked)
                return;
        }
        // The span function runs on each click, so the dates reflect the database at the moment of
        // the click.
        setPeriod(m_postingSpan());
    });

    auto *form = new QFormLayout(this);
    form->addRow(u"Desde la fecha"_s, m_EdDesde);
    form->addRow(u"Hasta la fecha"_s, m_EdHasta);
    form->addRow(m_CbSinLimite);
}

void ReportPeriodBox::setPeriod(const ReportPeriod &period)
{
    m_EdDesde->setDate(period.start);
    m_EdHasta->setDate(period.end);
}

ReportPeriod ReportPeriodBox::period() const
{
    return {m_EdDesde->date(), m_EdHasta->date()};
}

bool ReportPeriodBox::isUnlimited() const
{
    return m_CbSinLimite->isChecked();
}

void ReportPeriodBox::setUnlimited(bool checked)
{
    m_CbSinLimite->setChecked(checked);
}
