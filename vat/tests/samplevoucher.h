#pragma once

#include "base/helpers.h"
#include "vat/voucher.h"

#include <QDate>
#include <QString>

// A voucher with one taxed group at 21 %, typed as the windows do: accounts of the standard
// chart, the total, the backward calculation.
inline Voucher SampleVoucher(int yearId, bool sales, const QString &party, const QDate &date, qint64 number,
                             qint64 total)
{
    using namespace Qt::StringLiterals;
    Voucher v;
    v.sales = sales;
    v.yearId = yearId;
    v.type = 1;
    v.party = party;
    v.cuit = u"30500010912"_s;
    v.date = date;
    v.month = MonthIndexOfDate(date);
    v.branch = 2;
    v.number = number;
    v.descrip = u"FAC-A0002"_s + QString::number(number);
    v.total.account = party;
    v.total.side = sales ? u'D' : u'C';
    TaxGroup &g = v.groups[0];
    g.on = true;
    g.net.account = sales ? u"4.1.1.1"_s : u"1.1.6.1"_s;
    g.vat.account = sales ? u"2.1.3.1"_s : u"1.1.4.3"_s;
    g.net.side = g.vat.side = sales ? u'C' : u'D';
    CalculateBackward(v, Cents(total));
    return v;
}
