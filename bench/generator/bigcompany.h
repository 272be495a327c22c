#pragma once

#include <QString>
#include <QStringList>

// Builds a large company for the benchmarks through the program's own code: the template,
// a fiscal year, a chart of posting accounts, balanced generic entries, and the renumbering
// that leaves npas, checksum and imp consistent.
struct BigCompanySize
{
    int accounts = 20000;  // posting accounts, under 10 level-3 groups
    int entries = 200000;  // in one calendar year
    int linesPerEntry = 5; // 4 debits and 1 credit
    int year = 2024;
};

struct BigCompany
{
    QString path;
    int yearId = 0;
    qint64 lines = 0;
    double seconds = 0;
};

// Copies `templatePath` to `path` and fills it. Throws db::Error on failure.
BigCompany GenerateBigCompany(const QString &templatePath, const QString &path, const BigCompanySize &size = {});

// The company a benchmark of arguments [ENTRIES [ACCOUNTS [COMPANY]]] works on: COMPANY, or a file
// in `scratchFolder`; generated from the template beside the program (its size printed) unless
// it exists. Throws db::Error on failure.
QString BigCompanyForArguments(const QStringList &args, const QString &scratchFolder);
