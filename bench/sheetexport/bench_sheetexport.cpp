#include "bench/benchargs.h"
#include "bench/benchmeasure.h"
#include "bench/generator/bigcompany.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "reports/reportexport.h"
#include "reports/tinfdiarioform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

// Usage: bench_sheetexport [entries] [accounts] [company file]. Builds the big company
// (200,000 entries of 5 lines over 20,000 accounts by default) unless the file exists, then
// writes the whole year's journal as a worksheet the way the program does: to .xlsx (its
// 1.6 million rows go on over a second sheet), and to .xls, which refuses a book beyond
// 16,384 rows. First the procedure alone, then each export, with its time and the peak
// resident memory (VmHWM): the .xlsx writer streams its rows to disk, so the export must
// not raise the peak the procedure left.

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    const QStringList args = BenchArguments(argc, argv, "bench_sheetexport [ENTRIES [ACCOUNTS [COMPANY]]]", 0, 3,
                                            {1, 2});
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        const QString file = BigCompanyForArguments(args, dir.path());
        std::printf("start: VmHWM %lld MB\n", peakKb() / 1024);
        std::fflush(stdout);
        db::ConnectionParams params;
        params.database = file;
        db::Transaction tr = db::OpenCompanyConnection(params);
        db::Statement year = tr.query(u"select max(id), min(fech1), max(fech2) from ejerc"_s);
        year.next();
        JournalQuery journal;
        journal.fiscalYear = int(year.integer(0));
        journal.period = {year.date(1), year.date(2)};

        // The engine's own share of the peak (page cache, sort space), before any sheet.
        QElapsedTimer timer;
        timer.start();
        qint64 lines = 0;
        for (db::Statement s = QueryJournal(tr, journal); s.next();)
            ++lines;
        std::printf("PDIARIO alone: %lld rows in %.2f s, VmHWM %lld MB\n", lines, seconds(timer), peakKb() / 1024);
        std::fflush(stdout);

        tReportConf conf;
        CompanyData company;
        company.nombre = u"Grande S.A."_s;
        TInfDiarioForm diario(conf, company, journal, true);
        for (const QString &name : {u"diario.xlsx"_s, u"diario.xls"_s}) {
            const QString out = dir.filePath(name);
            qint64 rows = 0;
            timer.restart();
            const QString error = ExportReportToSpreadsheet(diario, tr, out, [&rows](qint64 n) {
                rows = n;
                return true;
            });
            std::printf("journal to %s: %lld+ query rows, %.1f MB in %.2f s, VmHWM %lld MB%s%s\n", qPrintable(name),
                        rows, double(QFileInfo(out).size()) / 1e6, seconds(timer), peakKb() / 1024,
                        error.isEmpty() ? "" : " refused: ", qPrintable(error));
            std::fflush(stdout);
        }
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
