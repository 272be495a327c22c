#pragma once

#include "db/connection.h"
#include "db/schemaupgrade.h"

#include <QString>
#include <optional>

// How a company file is brought to this program's schema when it is opened.
struct SchemaCheckOptions
{
    QString workFolder;            // holds RESPALDOS and the record of checked files
    bool mayUpgradeServer = false; // the user may apply corrective scripts
    db::UpgradeProgress progress;
};

// Makes sure this program can open the company: gives the refusal to show, or nothing.
// - A local file this program last left at its schema (see RememberCheckedCompany) costs one
//   read. Any other local file is first checked on a copy beside it, so a file this program
//   cannot open is never touched: an older one is upgraded on that copy, which replaces the file
//   only when the whole upgrade succeeded (the file as it was is kept in RESPALDOS); a newer one
//   is refused with both versions named.
// - A server file is read in place; upgrading it needs `mayUpgradeServer` and nobody else
//   connected. Its steps commit one by one, so a failure leaves it at the last whole step.
// A failed upgrade leaves the file as it was and is tried again on the next open.
std::optional<QString> PrepareCompanySchema(const db::ConnectionParams &params, const SchemaCheckOptions &options,
                                            const db::SchemaPlan &plan = db::SchemaPlan::program());

// Records a local company file, as the program lets go of it, as being at the plan's schema, so
// the next open reads it directly. Call it with the file's connections closed.
void RememberCheckedCompany(const QString &file, const QString &workFolder,
                            const db::SchemaPlan &plan = db::SchemaPlan::program());
