#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Transaction;
}

// Subsystems above the chart keep account codes of their own (concept lists, voucher line texts,
// remembered lines, template lines). The chart cannot know them, so each registers here what it
// does when codes change and why an account it names may not go.
struct AccountCodeUser
{
    // Puts `to` in place of the prefix `from` (with `length`, only in codes of that length);
    // called before the chart's own codes change.
    std::function<void(db::Transaction &, const QString &from, const QString &to, int length)> recode;
    std::function<std::optional<QString>(db::Transaction &, const QString &code)> deletionRefusal;
};

void AddAccountCodeUser(AccountCodeUser user);
// The registered users, in the order their refusals are asked; never empty once the program
// has connected its subsystems (an empty list would leave codes behind, so it throws).
const std::vector<AccountCodeUser> &AccountCodeUsers();
