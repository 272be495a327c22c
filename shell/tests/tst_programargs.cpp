/*
 * Tests command-line handling for nubo3 and siapedit. The parsers sort the words into a Kind
 * (Windows, Help, Version, Command or Wrong) with an optional file and error text. RunCommandLine
 * prints help, version or errors through a CommandLineIO. CompanyArgument resolves a company path
 * against a work folder and checks that it exists, and ResourceDir picks the data folder.
 */
#include "base/programargs.h"
#include "base/workfolder.h"
#include "company/commandline.h"
#include "company/companyfiles.h"
#include "testsupport/tablecase.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Kind = ProgramArguments::Kind;

// Builds an argument list from one '|'-separated line. Empty parts are skipped, so "" gives no
// arguments, while " " stays a single blank argument.
QStringList split(const char16_t *line)
{
    return str(line).split(u'|', Qt::SkipEmptyParts);
}

} // namespace

TEST(ProgramArgumentsTest, KindAndFileOfEachLine)
{
    // Lines are split at '|'; nubo3 knows --export-tax-files as a command, siapedit no command.
    const struct
    {
        const char16_t *line;
        bool nubo;
        Kind kind;
        const char16_t *file;
    } cases[] = {
        {u"", true, ProgramArguments::Windows, u""},
        {u"acme.nb3", true, ProgramArguments::Windows, u"acme.nb3"},
        {u"srv:/datos/acme.nb3", true, ProgramArguments::Windows, u"srv:/datos/acme.nb3"},
        {u"--help", true, ProgramArguments::Help, u""},
        {u"-h", false, ProgramArguments::Help, u""},
        {u"acme.nb3|--help", true, ProgramArguments::Help, u""},
        {u"--version", false, ProgramArguments::Version, u""},
        {u"--export-tax-files|acme.nb3|2024-05", true, ProgramArguments::Command, u""},
        {u"--export-tax-files", true, ProgramArguments::Command, u""},
        // only the first word starts a command; siapedit has none
        {u"acme.nb3|--export-tax-files", true, ProgramArguments::Wrong, u""},
        {u"--export-tax-files|VENTAS.txt", false, ProgramArguments::Wrong, u""},
        {u"--abrir", true, ProgramArguments::Wrong, u""},
        {u"-x|VENTAS.txt", false, ProgramArguments::Wrong, u""},
        {u"a.nb3|b.nb3", true, ProgramArguments::Wrong, u""},
        {u" ", false, ProgramArguments::Wrong, u""},
        // "--" ends the options: a file may start with a dash
        {u"--|-raro.txt", false, ProgramArguments::Windows, u"-raro.txt"},
        {u"--|--help", false, ProgramArguments::Windows, u"--help"},
    };
    for (const auto &c : cases) {
        const QStringList arguments = split(c.line);
        // nubo3 goes through ParseNuboArguments, which knows the --export-tax-files command. Other
        // cases go through ParseProgramArguments, which knows no command.
        const ProgramArguments parsed = c.nubo ? ParseNuboArguments(arguments) : ParseProgramArguments(arguments);
        EXPECT_EQ(parsed.kind, c.kind) << qPrintable(str(c.line));
        EXPECT_EQ(parsed.file, str(c.file)) << qPrintable(str(c.line));
        // Only Wrong carries an error text. IsCommandLine is true for every kind except Windows,
        // so help, version, commands and bad input are all handled without opening a window.
        EXPECT_EQ(parsed.error.isEmpty(), c.kind != ProgramArguments::Wrong) << qPrintable(str(c.line));
        EXPECT_EQ(IsCommandLine(arguments), c.kind != ProgramArguments::Windows) << qPrintable(str(c.line));
    }
}

TEST(ProgramArgumentsTest, HelpVersionAndUnknownOptionsPrintAndExit)
{
    const struct
    {
        const char16_t *line;
        int status;
        const char16_t *out;
        const char16_t *err;
    } cases[] = {
        {u"--help", CommandSucceeded, u"nubo3 --version", u""},
        {u"--version", CommandSucceeded, u"nubo3 ", u""},
        {u"--abrir", CommandFailed, u"", u"Opción desconocida: --abrir"},
        {u"a.nb3|b.nb3", CommandFailed, u"", u"Se abre un solo archivo por vez"},
    };
    for (const auto &c : cases) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // The third member is a callback that takes a string and a flag and always returns no
        // value. The cases here only print and exit, so they do not rely on what it returns.
        CommandLineIO io{outStream, errStream, [](const QString &, bool) { return std::optional<QString>(); }};
        EXPECT_EQ(RunCommandLine(split(c.line), io), c.status) << qPrintable(str(c.line));
        // QTextStream buffers its writes, so both streams are flushed before the strings they
        // write into are checked.
        outStream.flush();
        errStream.flush();
        EXPECT_EQ(out.isEmpty(), str(c.out).isEmpty()) << qPrintable(out);
        EXPECT_TRUE(out.contains(str(c.out))) << qPrintable(out);
        EXPECT_TRUE(err.contains(str(c.err))) << qPrintable(err);
        if (c.status != CommandSucceeded) {
            EXPECT_TRUE(err.contains(u"Uso:"_s)) << "usage follows the error";
        }
    }
    // The version line is the program name, a space and the build's NUBO_TEST_VERSION.
    EXPECT_EQ(VersionLine(u"siapedit"_s), u"siapedit " NUBO_TEST_VERSION);
}

TEST(ProgramArgumentsTest, CompanyArgumentIsAbsoluteOrServerAndMustExist)
{
    QTemporaryDir work;
    QDir(work.path()).mkpath(u"sub"_s);
    QFile file(QDir(work.path()).filePath(u"sub/acme.nb3"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString acme = QDir(work.path()).filePath(u"sub/acme.nb3"_s);

    // Relative paths, including ones with "." and "..", and padded text resolve to the absolute
    // path of the file made under the work folder. The two server forms with a colon are returned
    // as given. A missing file, a folder or empty text give no company.
    const struct
    {
        QString argument;
        QString company;
    } cases[] = {
        {u"sub/acme.nb3"_s, acme},
        {u"./sub/../sub/acme.nb3"_s, acme},
        {acme, acme},
        {u" sub/acme.nb3 "_s, acme},
        {u"srv:/datos/acme.nb3"_s, u"srv:/datos/acme.nb3"_s},
        {u"srv/3051:c:/datos/acme.nb3"_s, u"srv/3051:c:/datos/acme.nb3"_s},
        {u"sub/otra.nb3"_s, {}},
        {u"sub"_s, {}}, // a folder is no company
        {u""_s, {}},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(CompanyArgument(c.argument, work.path(), &error), c.company) << qPrintable(c.argument);
        // An error is set exactly when no company is returned, and it starts with the fixed "No
        // existe la empresa" prefix.
        EXPECT_EQ(error.isEmpty(), !c.company.isEmpty()) << qPrintable(c.argument);
        if (c.company.isEmpty()) {
            EXPECT_TRUE(error.startsWith(u"No existe la empresa"_s)) << qPrintable(error);
        }
    }
}

TEST(ResourceDirTest, BesideTheProgramInTheBuildElseTheInstalledShareFolder)
{
    QTemporaryDir tree;
    const QDir root(tree.path());
    root.mkpath(u"build/bin"_s);
    root.mkpath(u"usr/bin"_s);
    root.mkpath(u"usr/share/nubo3"_s);
    QFile beside(root.filePath(u"build/bin/nubo0.fdb"_s));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();

    // The folder with nubo0.fdb beside the program is used as it is. The bin folder without that
    // file resolves to ../share/nubo3 next to it.
    EXPECT_EQ(ResourceDir(root.filePath(u"build/bin"_s)), root.filePath(u"build/bin"_s));
    EXPECT_EQ(ResourceDir(root.filePath(u"usr/bin"_s)), root.filePath(u"usr/share/nubo3"_s));
}
