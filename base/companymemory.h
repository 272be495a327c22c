#pragma once

#include <QDate>
#include <QString>

// What the program remembers of each company between runs, in WorkFolder()/empresas.ini: the
// fiscal year last used and the month last chosen for the VAT book and position.
struct CompanyMemory
{
    int yearId = 0; // 0: none remembered
    QDate vatMonth; // the month's first day; invalid: none remembered
};

// Nothing remembered for a company never seen, or when the file cannot be read.
CompanyMemory ReadCompanyMemory(const QString &company);
// Keeps the other companies' lines; on failure `error` says why and the old file stays.
bool WriteCompanyMemory(const QString &company, const CompanyMemory &memory, QString *error);
