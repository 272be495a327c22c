/*
 * Benchmarks importing sales vouchers from a tab-separated text file into a new company. The
 * program copies the template company and adds the standard chart and a 2024 fiscal year. It then
 * writes count generated lines with fileText and times two steps separately: reading plus
 * verifying the rows, and importing the verified rows in one transaction. A final query counts
 * stored entries, lines and class-2 accounts. The exit status is 1 unless every verified row was
 * imported.
 */
#include "accounts/standardchart.h"
#include "bench/benchargs.h"
#include "bench/benchmeasure.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "interchange/voucherimport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A CUIT of prefix 30 with its check digit.
QString cuit(int n)
{
    // Ten digits: "30" followed by 10000000 + n, so n = 0 gives "3010000000".
    const QString body = u"30"_s + QString::number(10000000 + n);
    // For n = 0 the weighted sum is 5·3 + 4·0 + 3·1 = 18, and 18 % 11 = 7, so r = 4 and the result
    // is "30100000004".
    static const int weights[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += weights[i] * body[i].digitValue();
    const int r = 11 - sum % 11;
    // A result of 10 has no single check digit, so the function tries another number, n + 50000. A
    // result of 11 becomes 0.
    return r == 10 ? cuit(n + 50000) : body + QString::number(r == 11 ? 0 : r);
}

// Sales of 1,000 customers with CUIT and of consumers known by name only, at 21 % and 10.5 %,
// some with internal taxes and exempt amounts.
QByteArray fileText(int count)
{
    QByteArray out;
    // About 110 bytes per line are reserved so the buffer rarely grows.
    out.reserve(count * 110);
    for (int i = 0; i < count; ++i) {
        // Every tenth sale is a type B consumer sale without a CUIT, and every third sale is taxed
        // at 10.5 % instead of 21 %.
        const bool consumer = i % 10 == 0;
        const bool reduced = i % 3 == 0;
        const qint64 net = 1000 + (i * 37) % 900000;
        // Amounts are in cents. Row 0 is reduced, consumer, exempt and internal at once: net 1000,
        // VAT 1000 × 105 / 1000 = 105, internal 567, exempt 1234, total 2906.
        const qint64 vat = net * (reduced ? 105 : 210) / 1000;
        const qint64 exempt = i % 7 == 0 ? 1234 : 0;
        const qint64 internal = i % 11 == 0 ? 567 : 0;
        auto money = [](qint64 c) {
            // Formats cents with a decimal comma: 2906 gives "29,06" and 5 gives "0,05".
            return QString::number(c / 100) + u',' + QString::number(c % 100).rightJustified(2, u'0');
        };
        const QStringList fields = {QDate(2024, 1, 1).addDays(i % 366).toString(u"dd/MM/yyyy"_s),
                                    consumer ? u"B"_s : u"A"_s,
                                    QString::number(1 + i % 4),
                                    QString::number(i + 1),
                                    consumer ? QString() : cuit(i % 1000),
                                    consumer ? u"CF"_s : u"RI"_s,
                                    reduced ? u"10,5"_s : u"21"_s,
                                    consumer ? u"Consumidor "_s + QString::number(i % 200)
                                             : u"Cliente "_s + QString::number(i % 1000),
                                    money(net),
                                    money(vat),
                                    money(internal),
                                    QString(),
                                    money(exempt),
                                    money(net + vat + internal + exempt)};
        // Each line is Latin-1, ends in CR LF, and has fourteen tab-separated fields in the order
        // listed above.
        out += fields.join(u'\t').toLatin1() + "\r\n";
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = BenchArguments(argc, argv, "bench_textimport [vouchers, 50000 by default]", 0, 1, {1});
    QCoreApplication app(argc, argv);
    const int count = args.isEmpty() ? 50000 : args[0].toInt();
    QTemporaryDir work;
    const QString path = work.filePath(u"import.nb3"_s);
    if (!CopyTemplateCompany(path))
        return 1;
    try {
        db::Company company({path});
        int year = 0;
        {
            db::Transaction tr = company.operation();
            InsertStandardChart(tr, 4);
            year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
            tr.commit();
        }
        const QString file = work.filePath(u"ventas.txt"_s);
        {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(fileText(count)) < 0)
                return 1;
        }

        QElapsedTimer t;
        t.start();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        // The whole file is read into memory and split into rows before verification starts.
        const QList<QStringList> rows = ImportRowsOfText(f.readAll());
        ColumnConfiguration conf;
        // The column numbers follow the field order that fileText writes.
        const int columns[ImportFieldCount] = {1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        for (int i = 0; i < ImportFieldCount; ++i)
            conf.fields[i].column = columns[i];
        const VerifiedRows verified = VerifyRows(conf, rows, {false, QDate(2024, 1, 1), QDate(2024, 12, 31)});
        const double verifySeconds = seconds(t);

        t.restart();
        ImportRun run;
        run.yearId = year;
        // Rows without a CUIT, the consumer sales, are booked against this account.
        run.consumerAccount = u"1.1.8.2"_s;
        db::Transaction tr = company.operation();
        run.defaults = LoadImportDefaults(tr, false);
        const ImportResult result = ImportVouchers(tr, verified.correct, run);
        tr.commit();
        const double importSeconds = seconds(t);

        // A separate transaction reads back what the import committed.
        db::Transaction check = company.operation();
        db::Statement s = check.query(u"select count(*), (select count(*) from pases), "
                                      "(select count(*) from cuentas where clase = 2) from asientos"_s);
        s.next();
        std::printf("rows %d: %lld correct, %lld erroneous; read and verified in %.2f s\n", count,
                    qint64(verified.correct.size()), qint64(verified.erroneous.size()), verifySeconds);
        std::printf("imported %d (rejected %lld) in %.2f s: %.0f vouchers/s; stored %lld entries, %lld lines, "
                    "%lld customers; peak memory %lld KB\n",
                    result.imported, qint64(result.rejected.size()), importSeconds, result.imported / importSeconds,
                    s.integer(0), s.integer(1), s.integer(2), peakKb());
        // The run succeeds only when the imported count equals the verified correct rows, so any
        // rejection during import fails it.
        return result.imported == int(verified.correct.size()) ? 0 : 1;
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
