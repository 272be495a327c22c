/*
 * Checks how each benchmark program handles its command line by running it as a child process in
 * an empty temporary folder. --help must exit 0 and print the usage on standard output. An unknown
 * option, an unknown short option, too many arguments and, where listed, a bad numeric argument
 * must each exit 2 with the usage on standard error. After all runs the folder must still be
 * empty, so no refused command line may leave a company, PDF or other file behind.
 */
#include "testsupport/testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome
{
    // -1 marks a crashed run or one stopped for running too long, so it never matches the 0 or 2
    // the test expects.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a benchmark program in an empty folder; refused command lines end at once, so one that
// does not is stopped and counted as a failure.
Outcome run(const QString &program, const QStringList &args, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QDir(testsupport::programDir()).filePath(program), args);
    Outcome r;
    // After 30 seconds the process is killed and waited for again, so it does not outlive the
    // test.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("still running");
        return r;
    }
    // A crash counts as -1 rather than whatever exit code Qt reports for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(BenchPrograms, HelpAndWrongCommandLinesWriteNothing)
{
    // For each program, tooMany lists one argument past its maximum. notANumber is a command line
    // whose numeric position holds an unacceptable value; it is empty for programs with no numeric
    // argument.
    const struct
    {
        const char *program;
        QStringList tooMany, notANumber;
    } programs[] = {
        {"generate_bigcompany", {u"a.nb3"_qs, u"1"_qs, u"2"_qs, u"3"_qs}, {u"a.nb3"_qs, u"diez"_qs}},
        {"bench_entries", {u"a.nb3"_qs}, {}},
        {"bench_accountreports", {u"a.nb3"_qs, u"b.nb3"_qs}, {u"no-existe.nb3"_qs}},
        {"bench_accounts", {u"a.nb3"_qs, u"b.nb3"_qs}, {}},
        {"bench_journalreports", {u"1"_qs, u"2"_qs, u"a.nb3"_qs, u"x"_qs}, {u"0"_qs}},
        {"bench_reports", {u"1"_qs, u"a.pdf"_qs, u"x"_qs}, {u"mil"_qs, u"a.pdf"_qs}},
        {"bench_siapedit", {u"x"_qs}, {}},
        {"bench_vouchers", {u"x"_qs}, {}},
        {"bench_voucherwindow", {u"x"_qs}, {}},
        {"bench_sheetexport", {u"1"_qs, u"2"_qs, u"a.nb3"_qs, u"x"_qs}, {u"mil"_qs}},
        {"bench_closing", {u"1"_qs, u"2"_qs, u"3"_qs}, {u"mil"_qs}},
        {"bench_vatbooks", {u"1"_qs, u"2"_qs}, {u"mil"_qs}},
        {"bench_taxfiles", {u"1"_qs, u"a.nb3"_qs, u"x"_qs}, {u"mil"_qs}},
        {"bench_textimport", {u"1"_qs, u"2"_qs}, {u"mil"_qs}},
    };
    for (const auto &p : programs) {
        const QString program = QString::fromLatin1(p.program);
        // Each program gets a fresh folder, shared by all its runs and checked once they are over.
        QTemporaryDir folder;
        const Outcome help = run(program, {u"--help"_qs}, folder.path());
        EXPECT_EQ(help.exitCode, 0) << p.program << " --help: " << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(u"usage: "_qs + program)) << p.program << ": " << help.out.toStdString();

        // "-x a.nb3" pairs an unknown short option with an otherwise acceptable argument, so only
        // the option can cause the refusal.
        QList<QStringList> wrong = {{u"--bogus"_qs}, {u"-x"_qs, u"a.nb3"_qs}, p.tooMany};
        if (!p.notANumber.isEmpty())
            wrong.append(p.notANumber);
        for (const QStringList &args : wrong) {
            const Outcome r = run(program, args, folder.path());
            EXPECT_EQ(r.exitCode, 2) << p.program << " " << args.join(u' ').toStdString() << ": "
                                     << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(u"usage: "_qs + program)) << p.program << ": " << r.err.toStdString();
        }
        EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << p.program << " wrote "
            << QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }
}

} // namespace
