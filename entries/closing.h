#pragma once

#include "entries/fiscalyear.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// The result-closing and closing entries of a fiscal year: making them through the database
// procedures, recording them in the year, and removing them again.

// What becomes of the next year's opening entry, built from the closing entry, when the closing
// entry is removed or made again.
enum class NextOpeningAction { Keep, Remove, Remake };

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
    NextOpeningAction nextOpening = NextOpeningAction::Keep;

    bool asksAnything() const { return makeResultClosing || makeClosing || deleteResultClosing || deleteClosing; }
    // Whether the closing entry, the ground of the next year's opening entry, changes.
    bool changesClosing() const { return makeClosing || deleteClosing; }
};

// The year after a year (the first one starting after its end) and its opening entries.
struct NextYearOpening
{
    FiscalYear year;     // id 0 when there is no next year
    QList<int> entryIds; // class -1, in number order
    QList<int> numbers;
};
NextYearOpening FindNextYearOpening(db::Transaction &tr, int yearId);

// "¿Confirma ...?", naming what the request makes and removes.
QString ClosingConfirmation(const ClosingRequest &request);
// What to ask about the next year's opening entry when the request changes the closing entry
// and that year has one; the notice when that year is closed (the entry then stays); empty when
// there is nothing to ask.
struct NextOpeningQuestion
{
    QString question; // answered "Si": the action below
    NextOpeningAction onYes = NextOpeningAction::Keep;
    QString notice;
};
NextOpeningQuestion AskAboutNextOpening(db::Transaction &tr, const ClosingRequest &request);

struct ClosingOutcome
{
    std::optional<QString> refusal; // when set, the caller rolls back: nothing may be kept
    QString report;                 // "(1)...\r\n(2)...\r\n"; empty when nothing was asked
};

// Why the request may not run, checked before anything is written: unknown or empty codes,
// dates outside the year, entries already made, the result-closing entry removed while the
// closing entry stays.
std::optional<QString> ClosingRefusal(db::Transaction &tr, const ClosingRequest &request);

// Runs the request in the caller's transaction: removals first (the closing entry before the
// result-closing one), then the result-closing entry, then the closing entry, which so sees
// the result-closing one, and last what was chosen for the next year's opening entry. A step
// that fails gives the refusal and stops the rest.
ClosingOutcome RunClosing(db::Transaction &tr, const ClosingRequest &request);
