/*
 * Prepares the benchmark company and builds the vouchers stored in it. PrepareVoucherCompany must
 * run first: BenchVoucher names the provider and customer accounts it creates and the fiscal-year
 * id it returns. Both benchmarks then save BenchVoucher(i, year) for i from 0 upwards.
 */
#include "bench/vouchers/vouchercompany.h"

#include "accounts/accountcodes.h"
#include "accounts/standardchart.h"
#include "base/helpers.h"
#include "db/company.h"
#include "db/dberror.h"
#include "entries/fiscalyear.h"

#include <QFile>

using namespace Qt::StringLiterals;

int PrepareVoucherCompany(const QString &templatePath, const QString &path)
{
    // The old file is removed first, because QFile::copy does not overwrite.
    QFile::remove(path);
    if (!QFile::copy(templatePath, path))
        throw db::Error(u"cannot copy the template "_s + templatePath);
    // The copy becomes readable and writable by its owner only, whatever the template's mode.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Company company({path});
    db::Transaction tr = company.operation();
    InsertStandardChart(tr, 4);
    const int year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
    // i from 0 to 19 gives accounts ending in .10 through .29, the range BenchVoucher cycles over.
    for (int i = 0; i < 20; ++i) {
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase, doc) values (?, ?, 1, 1, '30-50001091-2')"_s,
                {DottedToCode(u"2.1.8."_s + QString::number(10 + i)), u"Proveedor "_s + QString::number(i)});
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase, doc) values (?, ?, 1, 2, '30-50001091-2')"_s,
                {DottedToCode(u"1.1.8."_s + QString::number(10 + i)), u"Cliente "_s + QString::number(i)});
    }
    tr.commit();
    return year;
}

Voucher BenchVoucher(int i, int yearId)
{
    // Odd i are sales and even i purchases.
    const bool sales = i % 2 == 1;
    Voucher v;
    v.sales = sales;
    v.yearId = yearId;
    v.type = 1;
    // For example, i = 25 gives a sale to 1.1.8.15.
    v.party = (sales ? u"1.1.8."_s : u"2.1.8."_s) + QString::number(10 + i % 20);
    v.cuit = u"30500010912"_s;
    // i % 360 keeps every date within 2024; day 359 is 25 December.
    v.date = QDate(2024, 1, 1).addDays(i % 360);
    v.month = MonthIndexOfDate(v.date);
    v.branch = 1 + i % 3;
    v.number = i + 1;
    v.descrip = u"FAC-A "_s + QString::number(i + 1);
    v.total.account = v.party;
    v.total.side = sales ? u'D' : u'C';
    for (int k = 0; k < 2; ++k) {
        TaxGroup &g = v.groups[k];
        g.on = true;
        g.ratePosition = k;
        g.net.account = sales ? u"4.1.1.1"_s : u"1.1.6.1"_s;
        g.vat.account = sales ? u"2.1.3.1"_s : u"1.1.4.3"_s;
        g.net.side = g.vat.side = sales ? u'C' : u'D';
    }
    // Only group 1 gets a fixed net, from Cents(1000) to Cents(5999); CalculateBackward works from
    // the total.
    v.groups[1].net.amount = Cents(1000 + i % 5000);
    v.concepts[0].conceptIndex = 3;
    v.concepts[0].percent = 300;
    v.concepts[0].account = sales ? u"4.1.1.8"_s : u"1.1.4.14"_s;
    v.concepts[0].side = v.groups[0].net.side;
    // The total grows by 37 cents per voucher; i = 2 gives Cents(100074).
    CalculateBackward(v, Cents(100000 + 37 * i));
    return v;
}
