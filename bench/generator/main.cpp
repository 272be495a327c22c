/*
 * Generates a big company at a path relative to the current folder, from the template beside the
 * program, with optional counts of entries and accounts.
 */
#include "bench/benchargs.h"
#include "bench/generator/bigcompany.h"
#include "db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

// generate_bigcompany OUTPUT [ENTRIES] [ACCOUNTS]: builds a big company file for trying things by hand.
int main(int argc, char **argv)
{
    // One to three arguments; ENTRIES and ACCOUNTS, when given, must be whole numbers above 0.
    const QStringList args = BenchArguments(argc, argv, "generate_bigcompany OUTPUT.nb3 [ENTRIES] [ACCOUNTS]", 1, 3,
                                            {2, 3});
    QCoreApplication app(argc, argv);
    BigCompanySize size;
    if (args.size() > 1)
        size.entries = args[1].toInt();
    if (args.size() > 2)
        size.accounts = args[2].toInt();
    try {
        // GenerateBigCompany removes any file already at the output path before copying.
        const BigCompany company = GenerateBigCompany(QDir(app.applicationDirPath()).filePath(u"nubo0.fdb"_qs),
                                                      QDir::current().absoluteFilePath(args[0]), size);
        std::printf("%s: %d accounts, %d entries, %lld lines in %.1f s\n", qPrintable(company.path), size.accounts,
                    size.entries, company.lines, company.seconds);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
