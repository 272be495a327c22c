#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace db { class Transaction; }

// The result-closing and closing entries of a fiscal year: making them through the database
// procedures, recording them in the year, and removing them again.

// What the closing dialog asks for; codes in stored form. A flag that does not fit the year's
// state (making an entry it already has) is refused.
struct ClosingRequest
{
    int yearId = 0;
    bool makeResultClosing = false;
    QDate resultClosingDate;
    QString groupCode;  // the group account holding the result accounts
    QString resultCode; // the account of the year's result
    bool makeClosing = false;
    QDate closingDate;
    bool deleteResultClosing = false;
    bool deleteClosing = false;
};

struct ClosingOutcome
{
    std::optional<QString> refusal; // when set, the caller rolls back: nothing may be kept
    QString report;                  // "(1)...\r\n(2)...\r\n"; empty when nothing was asked
};

// Why the request may not run, checked before anything is written: unknown or empty codes,
// dates outside the year, entries already made, the result-closing entry removed while the
// closing entry stays.
std::optional<QString> ClosingRefusal(db::Transaction &tr, const ClosingRequest &request);

// Runs the request in the caller's transaction: removals first (the closing entry before the
// result-closing one), then the result-closing entry, then the closing entry, which so sees
// the result-closing one. A step that fails gives the refusal and stops the rest.
ClosingOutcome RunClosing(db::Transaction &tr, const ClosingRequest &request);
