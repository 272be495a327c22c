#pragma once

#include <QString>

namespace db {

class Company;

struct CorrectiveResult
{
    bool applied = false; // the tool ran and the whole script succeeded
    QString output;       // what the tool printed, errors included
};

// Applies an SQL script to the company with isql. The credentials reach the tool through its
// environment, never its command line. The company's kept connections are closed first (the
// embedded engine admits one process per file) and reopened after. The tool stops at the first
// error, and a script with an error is reported as not applied.
CorrectiveResult ApplyCorrectiveScript(Company &company, const QString &scriptFile,
                                       const QString &isqlProgram = QStringLiteral("isql-fb"));

} // namespace db
