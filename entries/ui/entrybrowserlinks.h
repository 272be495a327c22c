#pragma once

#include "accounts/account.h"

#include <QString>
#include <functional>
#include <optional>

class Prompter;
class QWidget;
struct AppState;

// The vouchers' windows and the printed entry belong to the subsystems above the journal; they
// connect here on start, and the entry browser opens them through these.
struct EntryBrowserLinks
{
    using PartyPicker = std::function<std::optional<Account>(int kind, const QString &startCode)>;
    struct VoucherCall
    {
        AppState &state;
        Prompter &prompter;
        QWidget *parent;
        const PartyPicker &picker; // none: the account browser
        bool sales;
        bool special; // the special voucher's window
        int yearId;
    };
    // New vouchers one after another, starting in the browser's `month`, until one is cancelled;
    // `saved` hears each stored one's id.
    std::function<void(const VoucherCall &, int month, const std::function<void(int id)> &saved)> addVouchers;
    // Whether the voucher was changed.
    std::function<bool(const VoucherCall &, int id)> changeVoucher;
    // The new voucher's id, or 0 when none was stored.
    std::function<int(const VoucherCall &, int id)> duplicateVoucher;
    std::function<void(AppState &, Prompter &, QWidget *parent, int entryId)> printEntry;
};

EntryBrowserLinks &EntryBrowserWindows();
