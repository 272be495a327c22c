#pragma once

#include "reports/accountqueries.h"

#include <QGroupBox>
#include <functional>

class QCheckBox;
class QDateEdit;

// "Período": the two dates of a report and "Sin límite de fechas", which puts the span of the
// postings into both (the fields stay editable).
class ReportPeriodBox : public QGroupBox
{
    Q_OBJECT

public:
    using SpanFunction = std::function<ReportPeriod()>;

    explicit ReportPeriodBox(SpanFunction postingSpan, QWidget *parent = nullptr);

    void setPeriod(const ReportPeriod &period);
    ReportPeriod period() const;
    bool isUnlimited() const;
    void setUnlimited(bool checked);
    // The journal's form: checking puts the span in and locks both fields, unchecking frees them.
    void setLocking(bool locking) { m_locking = locking; }

private:
    SpanFunction m_postingSpan;
    QDateEdit *m_EdDesde, *m_EdHasta;
    QCheckBox *m_CbSinLimite;
    bool m_locking = false;
};
