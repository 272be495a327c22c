/*
 * Takes a month typed whole, ending on four year digits.
 */
#include "widgets/monthedit.h"

#include "base/helpers.h"

MonthEdit::MonthEdit(const QDate &month, QWidget *parent) : DateEdit(month, parent)
{
    setDisplayFormat(QStringLiteral("MM/yyyy"));
}

bool MonthEdit::typedWhole(const QString &typed) const
{
    const QStringList parts = typed.split(u'/');
    // "032026" has six digits; "3/2026" has two parts with a four-digit year.
    return (parts.size() == 1 && typed.size() == 6) || (parts.size() == 2 && parts[1].size() == 4);
}

std::optional<QDate> MonthEdit::typedValue(const QString &typed) const
{
    return TypedMonth(typed);
}
