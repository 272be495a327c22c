#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

// The command line of a benchmark program, checked before anything is built or written:
// "--help" or "-h" prints the usage line and exits 0; an unknown option, too few or too many
// arguments, or a position in `numbers` (from 1) that is not a whole number above 0 prints
// what is wrong with the usage line and exits 2. Gives the arguments.
inline QStringList BenchArguments(int argc, char **argv, const char *usage, int fewest, int most,
                                  const QList<int> &numbers = {})
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    auto refuse = [&](const QString &why) {
        std::fprintf(stderr, "%s\nusage: %s\n", qPrintable(why), usage);
        std::exit(2);
    };
    for (const QString &arg : args) {
        if (arg == u"--help" || arg == u"-h") {
            std::printf("usage: %s\n", usage);
            std::exit(0);
        }
    }
    for (const QString &arg : args) {
        if (arg.startsWith(u'-'))
            refuse(QStringLiteral("unknown option: %1").arg(arg));
    }
    if (args.size() < fewest || args.size() > most)
        refuse(QStringLiteral("wrong number of arguments: %1").arg(args.size()));
    for (int position : numbers) {
        if (position > args.size())
            continue;
        bool ok = false;
        if (args[position - 1].toLongLong(&ok) <= 0 || !ok)
            refuse(QStringLiteral("not a whole number above 0: %1").arg(args[position - 1]));
    }
    return args;
}
