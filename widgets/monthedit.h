#pragma once

#include "widgets/dateedit.h"

// A month field ("MM/yyyy"): the accountant types "03/2026" or "032026" whole, as in a date
// field; its date is always the month's first day.
class MonthEdit : public DateEdit
{
    Q_OBJECT

public:
    explicit MonthEdit(const QDate &month, QWidget *parent = nullptr);

protected:
    bool typedWhole(const QString &typed) const override;
    std::optional<QDate> typedValue(const QString &typed) const override;
};
