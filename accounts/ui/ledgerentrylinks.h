#pragma once

#include <QString>
#include <functional>

class Prompter;
class QWidget;
struct AppState;

// The journal's windows, a layer above the chart, change and delete a ledger line's entry for
// the account browser; the journal connects them here on start.
struct LedgerEntryLinks
{
    // Each says whether the entry changed.
    std::function<bool(AppState &, Prompter &, QWidget *parent, int entryId)> change;
    std::function<bool(AppState &, Prompter &, int entryId, int number, const QString &description)> remove;
};

LedgerEntryLinks &LedgerEntryWindows();
