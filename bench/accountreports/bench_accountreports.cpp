/*
 * Benchmarks the "Sumas y Saldos" and balance reports on one company file, builds that file first
 * when none is given, and compares the results with hledger. main times each stage with one
 * QElapsedTimer that it restarts between stages. It keeps each account's year-end balance from the
 * row stream, and then checks them against hledger's CSV output read back through DottedToCode.
 * dayOfWork runs only on a generated company, and the exit code is 0 only when every account
 * agrees, or when hledger is absent.
 */
#include "accounts/accountcodes.h"
#include "bench/benchargs.h"
#include "bench/generator/bigcompany.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "reports/engine/pagedocument.h"
#include "reports/sumasstream.h"
#include "reports/tfinfsumas.h"
#include "reports/tinfbalform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

// Usage: bench_accountreports [COMPANY.nb3]. Without a company, builds the big company (20,000
// accounts, 200,000 entries, 1,000,000 lines in one year) in a temporary folder. Times
// "Sumas y Saldos" for the whole year (its rows, pSumySal2 and the page document, with how soon
// the first page is complete) and the balance, then `hledger bal` on the same entries exported
// as an hledger journal, checks that both give every posting account the same balance, and
// prints the ratio.

using namespace Qt::StringLiterals;

namespace {

// Nanoseconds to seconds.
double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// "-1234.05" from -123405 cents, exactly.
QByteArray amountText(qint64 cents)
{
    // Sign and magnitude are split so that 7 cents gives "0.07" and -7 gives "-0.07".
    const qint64 a = cents < 0 ? -cents : cents;
    return (cents < 0 ? "-" : "") + QByteArray::number(a / 100) + '.'
        + QByteArray::number(a % 100).rightJustified(2, '0');
}

// hledger's account for a stored code: its dotted groups as the account tree.
QByteArray hledgerAccount(const QString &code)
{
    // Dots become colons, so hledger nests each group under the one before.
    return CodeToDotted(code).replace(u'.', u':').toUtf8();
}

// The year's entries as an hledger journal: debits positive, credits negative.
void exportJournal(db::Transaction &tr, int idej, const QString &file)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves no half journal.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the journal");
    db::Statement s = tr.query(u"select a.id, a.fecha, a.descrip, p.cod, p.dh, p.imp from asientos a "
                               "join pases p on p.idasi = a.id where a.idej = ? order by a.id, p.nro"_s,
                               {idej});
    // -1 matches no id, so the first row always opens a transaction header.
    qint64 entry = -1;
    QByteArray buffer;
    while (s.next()) {
        if (s.integer(0) != entry) {
            entry = s.integer(0);
            buffer += '\n' + s.date(1).toString(u"yyyy-MM-dd"_s).toUtf8() + ' ' + s.text(2).toUtf8() + '\n';
        }
        const qint64 amount = s.integer(5);
        // Debits are written positive and credits negative.
        buffer += "    " + hledgerAccount(s.text(3)) + "  " + amountText(s.text(4) == u"D"_s ? amount : -amount) + '\n';
        // Flushed past 1 MiB so the journal for a million lines is never held in memory whole.
        if (buffer.size() > (1 << 20)) {
            out.write(buffer);
            buffer.clear();
        }
    }
    out.write(buffer);
    if (!out.commit())
        throw std::runtime_error("cannot write the journal");
}

// Cents of an hledger amount such as "-1234.5", "0" or "12".
qint64 parseAmount(QString text)
{
    // Quotes and thousands separators are removed before parsing.
    text.remove(u'"').remove(u',');
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    // "-1234.5" gives units "1234" and decimals "50", so 123450 cents, negated. "12" gives
    // decimals "00", so 1200.
    const QString units = text.section(u'.', 0, 0), decimals = text.section(u'.', 1, 1).leftJustified(2, u'0');
    // Only two decimal digits are kept: any further digits are cut, not rounded.
    const qint64 cents = units.toLongLong() * 100 + decimals.left(2).toLongLong();
    return negative ? -cents : cents;
}

// A day of work after the report (2,000 more lines, as other users would post them): the next
// report merges their pending monthly sums first and reads past what the merge left behind.
void dayOfWork(const QString &file, int idej, const SumasQuery &sumas)
{
    const db::Connection connection = db::Connection::open(db::ConnectionParams{file});
    db::Transaction work = connection.begin();
    QStringList codes;
    // The 1000 accounts with imp = 1 that were added last, newest first.
    for (db::Statement s = work.query(u"select first 1000 cod from cuentas where imp = 1 order by id desc"_s);
         s.next();)
        codes << s.text(0);
    db::Statement line = work.prepare(
        u"insert into pases (idasi, idej, nro, cod, dh, imp, fecha) values (0, ?, 1, ?, ?, ?, ?)"_s);
    for (int i = 0; i < 1000; ++i) {
        // The months cycle 1..12, always on the 15th of the report's year.
        const QDate date(sumas.period.start.year(), i % 12 + 1, 15);
        // Each pass posts one debit and one equal credit on neighbouring codes, wrapping the last
        // to the first. That gives 2,000 lines with the year still balanced.
        line.execute({idej, codes[i], u"D"_s, 1000 + i, date});
        line.execute({idej, codes[(i + 1) % codes.size()], u"C"_s, 1000 + i, date});
    }
    // Committed before the merge, so FoldMonthlySums sees the new lines.
    work.commit();

    QElapsedTimer timer;
    timer.start();
    // Timed apart from the page document, which is timed below.
    FoldMonthlySums(connection, idej);
    const double foldTime = seconds(timer);
    timer.restart();
    db::Transaction tr = connection.begin();
    report::PageDocument doc;
    TFInfSumas form(tReportConf{}, CompanyData{}, sumas);
    form.generate(tr, doc);
    std::printf("after 2,000 more lines: pending sums merged in %.2f s, page document in %.2f s\n", foldTime,
                seconds(timer));
}

} // namespace

int main(int argc, char **argv)
{
    // Accepts zero or one positional argument.
    const QStringList args = BenchArguments(argc, argv, "bench_accountreports [COMPANY.nb3]", 0, 1);
    if (!args.isEmpty() && !QFileInfo(args[0]).isFile()) {
        std::fprintf(stderr, "no company file: %s\nusage: bench_accountreports [COMPANY.nb3]\n", qPrintable(args[0]));
        return 2;
    }
    // An existing QT_QPA_PLATFORM is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // pages are laid out with fonts, never shown
    QGuiApplication app(argc, argv);
    // Removed with its contents on return, taking the generated company and the journal with it.
    QTemporaryDir dir;
    QString file = args.value(0);
    QElapsedTimer timer;
    try {
        const bool generated = file.isEmpty();
        if (generated) {
            file = dir.filePath(u"grande.nb3"_s);
            const BigCompany big = GenerateBigCompany(
                QDir(QCoreApplication::applicationDirPath()).filePath(u"nubo0.fdb"_s), file);
            std::printf("big company: %lld lines in %.1f s\n", big.lines, big.seconds);
        }
        db::Transaction tr = db::OpenCompanyConnection(db::ConnectionParams{file});
        // The year is the largest idej. Count and totals span every row of pases, not only that
        // year's.
        db::Statement year = tr.query(
            u"select max(idej), count(*), sum(iif(dh = 'D', imp, 0)), sum(iif(dh = 'D', 0, imp)),"
            " min(cod), max(cod) from pases"_s);
        year.next();
        const int idej = int(year.integer(0));
        std::printf("%lld journal lines, debits %s, credits %s\n", year.integer(1),
                    amountText(year.integer(2)).constData(), amountText(year.integer(3)).constData());
        const AccountRange range = FullAccountRange(tr);
        db::Statement bounds = tr.query(u"select fech1, fech2 from ejerc where id = ?"_s, {idej});
        bounds.next();
        const ReportPeriod period{bounds.date(0), bounds.date(1)};
        const SumasQuery sumas{idej, range, period, 1, 5};

        // What the report does before its own transaction: merge the sums left pending.
        timer.start();
        // A separate connection, closed at the end of this statement, as the report does before
        // its own transaction.
        FoldMonthlySums(db::Connection::open(db::ConnectionParams{file}), idej);
        const double foldTime = seconds(timer);
        std::printf("pending monthly sums merged in %.2f s\n", foldTime);

        // The rows the report reads, and the balance of each account at the end of the year.
        timer.restart();
        // -1 until a row arrives; with no rows it is printed as -1.00.
        double firstRow = -1;
        qint64 rows = 0;
        QHash<QString, qint64> balances;
        for (SumasStream s(tr, sumas); s.next(); ++rows) {
            if (firstRow < 0)
                firstRow = seconds(timer);
            // Year-end balance as debits minus credits, keyed by account code.
            balances[s.row().cod] = (s.row().deb2 - s.row().hab2).value();
        }
        const double streamTime = seconds(timer);
        std::printf(
            "Sumas y Saldos rows (monthly sums in code order, levels rolled up while reading): %lld rows in %.2f s, "
            "first row after %.2f s\n",
            rows, streamTime, firstRow);

        timer.restart();
        rows = 0;
        // Rows are only counted, to time the stored procedure against the stream above.
        for (db::Statement s = QuerySumas(tr, sumas); s.next();)
            ++rows;
        std::printf("pSumySal2 procedure: %lld rows in %.2f s\n", rows, seconds(timer));

        tReportConf conf;
        CompanyData company;
        company.nombre = u"Grande S.A."_s;
        timer.restart();
        double firstPage = -1;
        report::BandReport::Control control;
        // The progress callback is asked for every 20 ms.
        control.intervalMs = 20;
        report::PageDocument doc;
        control.progress = [&](const report::BandReport::Progress &) {
            // A second page existing means the first is complete. The time is taken only once, and
            // the callback always returns true.
            if (firstPage < 0 && doc.pageCount() >= 2)
                firstPage = seconds(timer);
            return true;
        };
        TFInfSumas form(conf, company, sumas);
        form.generate(tr, doc, control);
        const double documentTime = seconds(timer);
        std::printf("Sumas y Saldos page document: %d pages in %.2f s, first page complete after %.2f s\n",
                    doc.pageCount(), documentTime, firstPage);

        timer.restart();
        rows = 0;
        for (db::Statement s = QueryBalance(tr, {idej, 0, range, period}); s.next();)
            ++rows;
        std::printf("pbalance: %lld rows in %.2f s\n", rows, seconds(timer));
        timer.restart();
        report::PageDocument balance;
        TInfBalForm balanceForm(conf, company, {idej, 0, range, period});
        balanceForm.generate(tr, balance);
        std::printf("Balance page document: %d pages in %.2f s\n", balance.pageCount(), seconds(timer));

        const QString hledger = QStandardPaths::findExecutable(u"hledger"_s);
        // Without hledger the run ends with 0 here, so dayOfWork is also skipped.
        if (hledger.isEmpty()) {
            std::printf("hledger comparison: not run (hledger is not installed; scripts/bench.sh installs it)\n");
            return 0;
        }
        const QString journal = dir.filePath(u"grande.journal"_s);
        timer.restart();
        exportJournal(tr, idej, journal);
        std::printf("journal exported in %.2f s\n", seconds(timer));
        QProcess p;
        timer.restart();
        // --flat gives one CSV row per account rather than a tree.
        p.start(hledger, {u"-f"_s, journal, u"bal"_s, u"--flat"_s, u"-O"_s, u"csv"_s});
        // -1 means no timeout.
        p.waitForFinished(-1);
        const double hledgerTime = seconds(timer);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "hledger failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        int compared = 0, disagree = 0;
        const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            const QString text = QString::fromUtf8(line).trimmed();
            const QString account = text.section(u',', 0, 0).remove(u'"');
            // The header row and hledger's total row are skipped.
            if (account.isEmpty() || account == u"account"_s || account == u"total"_s)
                continue;
            // The reverse of hledgerAccount: colons back to dots, then the stored code.
            const QString code = DottedToCode(QString(account).replace(u':', u'.'));
            ++compared;
            // A code that the stream never produced reads as 0 here, so it agrees only when
            // hledger's balance is also 0.
            if (balances.value(code) != parseAmount(text.section(u',', 1)))
                ++disagree;
        }
        db::Statement posting = tr.query(u"select count(distinct cod) from pases where idej = ?"_s, {idej});
        posting.next();
        // Agreement also needs one compared row for each distinct account with lines, so an
        // account missing from hledger's output counts as a disagreement.
        const bool agree = disagree == 0 && compared == posting.integer(0);
        std::printf("hledger bal: %.2f s; %d posting accounts compared (%lld with lines), %d disagree: %s\n",
                    hledgerTime, compared, posting.integer(0), disagree, agree ? "agree" : "DISAGREE");
        std::printf(
            "ratio hledger / Sumas y Saldos (with the merge): rows %.1fx, page document %.1fx (target: at least 10x)\n",
            hledgerTime / (foldTime + streamTime), hledgerTime / (foldTime + documentTime));
        // Only the generated company gets extra lines; a file given on the command line is left
        // unchanged.
        if (generated)
            dayOfWork(file, idej, sumas);
        return agree ? 0 : 1;
    } catch (const db::Error &e) {
        // Database errors report their own message; other exceptions go through what().
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
