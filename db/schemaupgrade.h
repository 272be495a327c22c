#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace db {

class Connection;
class Transaction;

// The scripts that make a company database of this program's schema, in the order they run.
struct SchemaScript
{
    QString name;
    QString text;
};

struct SchemaPlan
{
    SchemaScript versionTable;          // creates the version table in a file of the first version
    std::vector<SchemaScript> steps;    // numbered "0002_name.sql": the number is the version it makes
    std::vector<SchemaScript> routines; // procedures, functions, triggers, views (CREATE OR ALTER)
    SchemaScript derived;               // rebuilds what triggers keep (the monthly sums)

    // The number of the last step (1 with none).
    int version() const;
    // SHA-1 of the routine scripts' bytes in order, then the rebuild's, as the template build computes it.
    QString routinesDigest() const;
    // The scripts the template was built from, carried by the program.
    static const SchemaPlan &program();
};

// What a company file records of its schema. A file without the record is of the first version.
struct SchemaVersion
{
    int version = 1;
    QString routines;
    bool hasTable = false;
    bool hasRow = false;
};

// One read.
SchemaVersion ReadSchemaVersion(Transaction &tr);

// Rebuilds what triggers keep (the monthly sums) from the journal, in one pass.
void RebuildDerivedData(Transaction &tr, const SchemaPlan &plan = SchemaPlan::program());

// Steps done and steps to do, with what is being done, for a progress window.
using UpgradeProgress = std::function<void(int done, int total, const QString &what)>;

// Brings the database to the plan's schema. Each step commits with the version it makes, so a
// failure leaves the file at the last whole step; the routines are installed again and the
// derived data rebuilt, and only then is their digest recorded. A failure throws db::Error whose
// text names the script that failed.
void UpgradeSchema(const Connection &connection, const SchemaPlan &plan, const UpgradeProgress &progress = {});

} // namespace db
