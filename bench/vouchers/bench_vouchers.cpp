#include "accounts/accountcodes.h"
#include "bench/benchargs.h"
#include "accounts/standardchart.h"
#include "app/helpers.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "vat/voucher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

// NUBO_BENCH_VOUCHERS sets how many vouchers are saved (10,000 by default).
int main(int argc, char **argv)
{
    BenchArguments(argc, argv, "bench_vouchers (NUBO_BENCH_VOUCHERS=count, NUBO_BENCH_SHARED=1 for one transaction)", 0, 0);
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString path = work.filePath(u"vouchers.nb3"_s);
    if (!QFile::copy(QDir(app.applicationDirPath()).filePath(u"nubo0.fdb"_s), path)) {
        std::fprintf(stderr, "cannot copy the template\n");
        return 1;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const int total = qEnvironmentVariableIsSet("NUBO_BENCH_VOUCHERS") ? qEnvironmentVariableIntValue("NUBO_BENCH_VOUCHERS")
                                                                       : 10000;
    try {
        db::Company company({path});
        int year = 0;
        {
            db::Transaction tr = company.operation();
            InsertStandardChart(tr, 4);
            year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
            // Twenty providers and twenty customers.
            for (int i = 0; i < 20; ++i) {
                tr.exec(u"insert into cuentas (cod, cuenta, imp, clase, doc) values (?, ?, 1, 1, '30-50001091-2')"_s,
                        {DottedToCode(u"2.1.8."_s + QString::number(10 + i)), u"Proveedor "_s + QString::number(i)});
                tr.exec(u"insert into cuentas (cod, cuenta, imp, clase, doc) values (?, ?, 1, 2, '30-50001091-2')"_s,
                        {DottedToCode(u"1.1.8."_s + QString::number(10 + i)), u"Cliente "_s + QString::number(i)});
            }
            tr.commit();
        }
        // The window saves each voucher in a connection and transaction of its own; "shared" saves
        // them all in one, which shows what the core costs without the connection.
        const bool shared = qEnvironmentVariableIsSet("NUBO_BENCH_SHARED");
        std::optional<db::Transaction> common;
        if (shared)
            common.emplace(company.operation());
        QElapsedTimer t;
        t.start();
        qint64 slowest = 0;
        for (int i = 0; i < total; ++i) {
            QElapsedTimer one;
            one.start();
            const bool sales = i % 2 == 1;
            Voucher v;
            v.sales = sales;
            v.yearId = year;
            v.type = 1;
            v.party = (sales ? u"1.1.8."_s : u"2.1.8."_s) + QString::number(10 + i % 20);
            v.cuit = u"30500010912"_s;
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
            v.groups[1].net.amount = Cents(1000 + i % 5000);
            v.concepts[0].conceptIndex = 3;
            v.concepts[0].percent = 300;
            v.concepts[0].account = sales ? u"4.1.1.8"_s : u"1.1.4.14"_s;
            v.concepts[0].side = v.groups[0].net.side;
            CalculateBackward(v, Cents(100000 + 37 * i));
            std::optional<db::Transaction> own;
            if (!shared)
                own.emplace(company.operation());
            db::Transaction &tr = shared ? *common : *own;
            if (auto refusal = SaveNewVoucher(tr, v)) {
                std::fprintf(stderr, "voucher %d refused: %s\n", i, qPrintable(*refusal));
                return 1;
            }
            if (!shared)
                tr.commit();
            slowest = qMax(slowest, one.nsecsElapsed());
        }
        if (shared)
            common->commit();
        const double seconds = t.nsecsElapsed() / 1e9;
        db::Transaction tr = company.operation();
        db::Statement s = tr.query(u"select count(*), sum(npas) from asientos"_s);
        s.next();
        std::printf("save %d vouchers (%lld entries, %lld lines), %s: %.1f s, %.2f ms each, "
                    "slowest %.1f ms\n",
                    total, s.integer(0), s.integer(1),
                    shared ? "all in one transaction" : "each in its own connection and transaction", seconds, seconds * 1000 / total, slowest / 1e6);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
