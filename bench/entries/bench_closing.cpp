/*
 * Generates a big company from the template and times three database steps on it, each in its own
 * transaction committed before the next is timed. The first step's closing entry id, read back
 * from the fiscal year, feeds the opening entry of the next year, so the steps must run in this
 * order. The removal then asks RunClosing to delete both entries made by the first step. A refusal
 * or a db::Error prints its message and ends the program with 1.
 */
#include "bench/benchargs.h"
#include "bench/generator/bigcompany.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/closing.h"
#include "entries/fiscalyear.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

// Closing the year of a big company: the result-closing entry over the accounts of group 4,
// the closing entry over every account, the next year's opening entry, then removing both.
int main(int argc, char **argv)
{
    // Zero to two arguments, both whole numbers above 0 when present. ACCOUNTS comes first here,
    // the reverse of BigCompanyForArguments.
    const QStringList args = BenchArguments(argc, argv,
                                            "bench_closing [ACCOUNTS ENTRIES] "
                                            "(default 20000 200000, 5 lines each)",
                                            0, 2, {1, 2});
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    try {
        BigCompanySize size;
        if (args.size() >= 1)
            size.accounts = args[0].toInt();
        if (args.size() >= 2)
            size.entries = args[1].toInt();
        const QString path = work.filePath(u"big.nb3"_s);
        const BigCompany big = GenerateBigCompany(QDir(app.applicationDirPath()).filePath(u"nubo0.fdb"_s), path, size);
        std::printf("generate: %d accounts, %d entries, %lld lines: %.1f s\n", size.accounts, size.entries, big.lines,
                    big.seconds);
        db::ConnectionParams params;
        params.database = path;

        ClosingRequest request;
        request.yearId = big.yearId;
        request.makeResultClosing = true;
        // The generated year runs from 1 January to 31 December of size.year, so both entries fall
        // on its last day.
        request.resultClosingDate = QDate(size.year, 12, 31);
        request.groupCode = u"0004"_s;
        // In GenerateBigCompany this is posting account i = 2: 2 % 4 + 1 = 3, 2 / 4 % 10 + 1 = 1,
        // 2 / 40 + 1 = 1. It exists whenever at least 3 accounts are asked for.
        request.resultCode = u"0003000100010001"_s; // 3.1.1.1, a posting account outside group 4
        request.makeClosing = true;
        request.closingDate = request.resultClosingDate;

        QElapsedTimer t;
        t.start();
        int closingEntry = 0;
        {
            db::Transaction tr = db::OpenCompanyConnection(params);
            const ClosingOutcome outcome = RunClosing(tr, request);
            // A refusal returns before commit, so nothing from this step is kept and the later
            // steps never run.
            if (outcome.refusal) {
                std::fprintf(stderr, "%s\n", qPrintable(*outcome.refusal));
                return 1;
            }
            // Read inside the same transaction, after RunClosing, so it holds the closing entry
            // just made.
            closingEntry = LoadFiscalYear(tr, big.yearId).idcierre;
            tr.commit();
        }
        // nsecsElapsed does not reset the timer, hence the explicit restart before each step.
        std::printf("result-closing and closing entries: %.0f ms\n", t.nsecsElapsed() / 1e6);

        t.restart();
        {
            db::Transaction tr = db::OpenCompanyConnection(params);
            // The new year's id, which the opening entry is created in.
            const int next = AddFiscalYear(tr, u"Siguiente"_s, QDate(size.year + 1, 1, 1),
                                           QDate(size.year + 1, 12, 31));
            CreateOpeningEntry(tr, next, QDate(size.year + 1, 1, 1), closingEntry);
            tr.commit();
        }
        std::printf("opening entry of the next year: %.0f ms\n", t.nsecsElapsed() / 1e6);

        t.restart();
        {
            // A fresh request, so only the deletion flags are set and nothing new is closed.
            ClosingRequest remove;
            remove.yearId = big.yearId;
            remove.deleteResultClosing = true;
            remove.deleteClosing = true;
            db::Transaction tr = db::OpenCompanyConnection(params);
            RunClosing(tr, remove);
            tr.commit();
        }
        std::printf("removing both entries: %.0f ms\n", t.nsecsElapsed() / 1e6);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
