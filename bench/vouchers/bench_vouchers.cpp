/*
 * Times saving many generated vouchers through SaveNewVoucher into a fresh copy of the template
 * company. By default each voucher gets its own transaction, which is committed right away. With
 * NUBO_BENCH_SHARED set, one transaction spans the loop and is committed once. Afterwards it
 * counts the asientos rows and sums their npas to print entries and lines, along with total, mean
 * and slowest times.
 */
#include "bench/benchargs.h"
#include "bench/vouchers/vouchercompany.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

// NUBO_BENCH_VOUCHERS sets how many vouchers are saved (10,000 by default).
int main(int argc, char **argv)
{
    BenchArguments(argc, argv, "bench_vouchers (NUBO_BENCH_VOUCHERS=count, NUBO_BENCH_SHARED=1 for one transaction)", 0,
                   0);
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString path = work.filePath(u"vouchers.nb3"_s);
    // Only whether the variable is set is tested, so an empty or non-numeric value counts as set
    // and gives 0.
    const int total = qEnvironmentVariableIsSet("NUBO_BENCH_VOUCHERS")
        ? qEnvironmentVariableIntValue("NUBO_BENCH_VOUCHERS")
        : 10000;
    try {
        // The template nubo0.fdb is looked for beside the executable.
        const int year = PrepareVoucherCompany(QDir(app.applicationDirPath()).filePath(u"nubo0.fdb"_s), path);
        db::Company company({path});
        // The window saves each voucher in a connection and transaction of its own; "shared" saves
        // them all in one, which shows what the core costs without the connection.
        const bool shared = qEnvironmentVariableIsSet("NUBO_BENCH_SHARED");
        // The shared transaction is opened only in shared mode and lives through the whole loop.
        std::optional<db::Transaction> common;
        if (shared)
            common.emplace(company.operation());
        QElapsedTimer t;
        t.start();
        qint64 slowest = 0;
        for (int i = 0; i < total; ++i) {
            QElapsedTimer one;
            one.start();
            Voucher v = BenchVoucher(i, year);
            // Destroyed at the end of each pass; a refused voucher returns before its commit.
            std::optional<db::Transaction> own;
            if (!shared)
                own.emplace(company.operation());
            // Refers into whichever optional was filled for this mode.
            db::Transaction &tr = shared ? *common : *own;
            if (auto refusal = SaveNewVoucher(tr, v)) {
                std::fprintf(stderr, "voucher %d refused: %s\n", i, qPrintable(*refusal));
                return 1;
            }
            if (!shared)
                tr.commit();
            // Includes building the voucher and, per voucher, opening and committing its
            // transaction.
            slowest = qMax(slowest, one.nsecsElapsed());
        }
        if (shared)
            common->commit();
        const double seconds = t.nsecsElapsed() / 1e9;
        // Counted in a new transaction after every commit, so all saved rows are seen.
        db::Transaction tr = company.operation();
        db::Statement s = tr.query(u"select count(*), sum(npas) from asientos"_s);
        s.next();
        std::printf("save %d vouchers (%lld entries, %lld lines), %s: %.1f s, %.2f ms each, "
                    "slowest %.1f ms\n",
                    total, s.integer(0), s.integer(1),
                    shared ? "all in one transaction" : "each in its own connection and transaction", seconds,
                    seconds * 1000 / total, slowest / 1e6);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
