#include "bench/benchargs.h"
#include "bench/benchmeasure.h"
#include "bench/generator/bigcompany.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "reports/reportpdf.h"
#include "reports/tinfdiarioform.h"
#include "reports/tinfomayform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

// Usage: bench_journalreports [entries] [accounts] [company file]. Builds the big company
// (200,000 entries of 5 lines over 20,000 accounts by default) unless the file exists, then
// writes the whole year's journal and ledger to PDF: the procedure alone, then the report
// written to PDF as the program does, each with its time and the peak resident memory (VmHWM).

using namespace Qt::StringLiterals;

namespace {

// As the program writes a PDF: laid out and written page by page.
void run(const char *name, ReportForm &form, db::Transaction &tr, const QString &pdf)
{
    QElapsedTimer timer;
    timer.start();
    const QString error = WriteReportPdf(form, tr, pdf, {});
    std::printf("%s: PDF %.1f MB in %.2f s, VmHWM %lld MB%s%s\n", name, double(QFileInfo(pdf).size()) / 1e6,
                seconds(timer), peakKb() / 1024, error.isEmpty() ? "" : " error: ", qPrintable(error));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = BenchArguments(argc, argv, "bench_journalreports [ENTRIES] [ACCOUNTS] [COMPANY.nb3]", 0, 3,
                                            {1, 2});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        const QString file = BigCompanyForArguments(args, dir.path());
        std::printf("start: VmHWM %lld MB\n", peakKb() / 1024);
        db::ConnectionParams params;
        params.database = file;
        db::Transaction tr = db::OpenCompanyConnection(params);
        db::Statement year = tr.query(u"select max(id), min(fech1), max(fech2) from ejerc"_s);
        year.next();
        const int idej = int(year.integer(0));
        const ReportPeriod period{year.date(1), year.date(2)};
        db::Statement range = tr.query(u"select min(cod), max(cod) from cuentas"_s);
        range.next();
        const AccountRange accounts{range.text(0), range.text(1)};

        JournalQuery journal;
        journal.fiscalYear = idej;
        journal.period = period;
        QElapsedTimer timer;
        timer.start();
        qint64 rows = 0;
        for (db::Statement s = QueryJournal(tr, journal); s.next();)
            ++rows;
        std::printf("PDIARIO, whole year: %lld rows in %.2f s\n", rows, seconds(timer));
        const LedgerQuery ledger{idej, accounts, period, true};
        timer.restart();
        rows = 0;
        for (db::Statement s = QueryLedger(tr, ledger); s.next();)
            ++rows;
        std::printf("pMayorF, whole year with month totals: %lld rows in %.2f s\n", rows, seconds(timer));
        std::fflush(stdout);

        tReportConf conf;
        conf.Titulo = u"Libro Diario"_s;
        CompanyData company;
        company.nombre = u"Grande S.A."_s;
        TInfDiarioForm diario(conf, company, journal, true);
        run("journal", diario, tr, dir.filePath(u"diario.pdf"_s));
        conf.Titulo = u"LIBRO MAYOR"_s;
        TInfoMayForm mayor(conf, company, ledger, {false, true});
        run("ledger", mayor, tr, dir.filePath(u"mayor.pdf"_s));
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
