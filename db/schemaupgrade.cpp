/*
 * Loads the program's schema scripts from Qt resources and applies them to a company database in
 * committed stages. UpgradeSchema reads the recorded version, then runs each numbered step above
 * it together with its new version number. It reinstalls every routine statement by statement,
 * then rebuilds derived data and records the routines digest in one last transaction. Any Error
 * raised while a script runs is rethrown with the script's name in front.
 */
#include "db/schemaupgrade.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/sqlscript.h"
#include "db/statement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace db {

namespace {

SchemaScript readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Falta el script de la base de datos %1 en el programa.").arg(path));
    // Only the file name is kept, so step numbers and error messages use "0002_name.sql" rather
    // than the resource path.
    return {QFileInfo(path).fileName(), QString::fromUtf8(file.readAll())};
}

std::vector<SchemaScript> readResourceFolder(const QString &folder)
{
    std::vector<SchemaScript> scripts;
    const QDir dir(folder);
    // The list is sorted by name, so zero-padded numbers such as "0002_name.sql" put the steps in
    // numeric order.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        scripts.push_back(readResource(dir.filePath(name)));
    return scripts;
}

int stepNumber(const SchemaScript &step)
{
    // Takes the text before the first underscore as an integer: "0002_name.sql" gives 2, and a
    // name that starts without a number gives 0.
    return step.name.section(u'_', 0, 0).toInt();
}

// Runs statements of a script; an error names the script.
template<typename Run> void naming(const SchemaScript &script, Run &&run)
{
    try {
        run();
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1: %2").arg(script.name, e.message()), e.sqlCode(), e.gdsCode());
    }
}

void runScript(Transaction &tr, const SchemaScript &script)
{
    naming(script, [&] {
        for (const QString &statement : SplitSqlScript(script.text))
            tr.exec(statement);
    });
}

} // namespace

int SchemaPlan::version() const
{
    // With no steps the plan stays at version 1, the version of a file that has no record.
    return steps.empty() ? 1 : stepNumber(steps.back());
}

QString SchemaPlan::routinesDigest() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const SchemaScript &script : routines)
        hash.addData(script.text.toUtf8());
    hash.addData(derived.text.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

const SchemaPlan &SchemaPlan::program()
{
    static const SchemaPlan plan = [] {
        SchemaPlan p;
        p.versionTable = readResource(QStringLiteral(":/schema/version.sql"));
        p.steps = readResourceFolder(QStringLiteral(":/schema/upgrade"));
        p.routines = readResourceFolder(QStringLiteral(":/schema/routines"));
        p.derived = readResource(QStringLiteral(":/schema/derived.sql"));
        return p;
    }();
    return plan;
}

SchemaVersion ReadSchemaVersion(Transaction &tr)
{
    try {
        Statement s = tr.query(QStringLiteral("select version, rutinas from esquema"));
        SchemaVersion v;
        v.hasTable = true;
        if ((v.hasRow = s.next())) {
            v.version = int(s.integer(0));
            v.routines = s.text(1);
        }
        return v;
    } catch (const Error &e) {
        // Any other failure propagates. An unknown table gives the default SchemaVersion: version
        // 1, no table, no row.
        if (e.sqlCode() != -204) // table unknown: a file of the first version
            throw;
        return {};
    }
}

void RebuildDerivedData(Transaction &tr, const SchemaPlan &plan)
{
    runScript(tr, plan.derived);
}

void UpgradeSchema(const Connection &connection, const SchemaPlan &plan, const UpgradeProgress &progress)
{
    SchemaVersion current;
    {
        Transaction tr = connection.begin();
        current = ReadSchemaVersion(tr);
        tr.commit();
    }
    std::vector<const SchemaScript *> steps;
    for (const SchemaScript &step : plan.steps) {
        if (stepNumber(step) > current.version)
            steps.push_back(&step);
    }
    // One unit per pending step, one per routine script, one for the rebuild, and one more for
    // creating the record when it is missing. Example: 3 pending steps, 5 routines and no row give
    // 3 + 5 + 2 = 10.
    const int total = int(steps.size() + plan.routines.size()) + (current.hasRow ? 1 : 2);
    int done = 0;
    auto report = [&](const QString &what) {
        if (progress)
            progress(done, total, what);
    };

    if (!current.hasRow) {
        report(plan.versionTable.name);
        // A table that exists without a row only needs the insert below.
        if (!current.hasTable) {
            Transaction tr = connection.begin();
            runScript(tr, plan.versionTable);
            tr.commit();
        }
        // A table is usable once its creation is committed.
        Transaction fill = connection.begin();
        // The row starts at the version that was read, 1 for a file of the first version, so the
        // steps above it still run.
        fill.exec(QStringLiteral("insert into esquema (version, rutinas) values (?, '')"), {current.version});
        fill.commit();
        ++done;
    }
    for (const SchemaScript *step : steps) {
        report(step->name);
        Transaction tr = connection.begin();
        runScript(tr, *step);
        // The step and its new version commit together, so a failed step leaves the previous
        // version recorded and runs again whole the next time.
        tr.exec(QStringLiteral("update esquema set version = ?"), {stepNumber(*step)});
        tr.commit();
        ++done;
    }
    // A procedure is compiled against what is committed: each statement commits, as isql does
    // when it builds the template.
    for (const SchemaScript &script : plan.routines) {
        report(script.name);
        naming(script, [&] {
            for (const QString &statement : SplitSqlScript(script.text)) {
                Transaction tr = connection.begin();
                tr.exec(statement);
                tr.commit();
            }
        });
        ++done;
    }
    // The rebuild of derived data commits together with the record of what was installed.
    report(plan.derived.name);
    Transaction tr = connection.begin();
    RebuildDerivedData(tr, plan);
    tr.exec(QStringLiteral("update esquema set rutinas = ?"), {plan.routinesDigest()});
    tr.commit();
    done = total;
    report({});
}

} // namespace db
