/*
 * Runs the isql tool on a script against the company's database and turns the run into a
 * CorrectiveResult, with the tool's normal and error output joined into one text.
 */
#include "company/corrective.h"

#include "base/helpers.h"
#include "db/company.h"

namespace db {

CorrectiveResult ApplyCorrectiveScript(Company &company, const QString &scriptFile, const QString &isqlProgram)
{
    // The user and password go into the tool's environment, so the command line carries only the
    // flags, the script and the database.
    QProcessEnvironment credentials;
    credentials.insert(QStringLiteral("ISC_USER"), company.params().user);
    credentials.insert(QStringLiteral("ISC_PASSWORD"), company.params().password);

    RunResult run;
    {
        // The braces bound the guard, so the connections stay closed only while the tool runs.
        ConnectionsClosed closed(company);
        run = RunAndWait(isqlProgram,
                         {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                          QStringLiteral("-i"), scriptFile, company.databaseName()},
                         credentials);
    }

    CorrectiveResult result;
    result.applied = run.succeeded();
    result.output = QString::fromUtf8(run.output + run.errorOutput);
    // When the tool never started it printed nothing, so the launch error is what explains the
    // failure.
    if (!run.started)
        result.output += run.errorText;
    return result;
}

} // namespace db
