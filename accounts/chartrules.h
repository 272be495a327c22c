#pragma once

#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// The rules that create, delete and recode accounts. Each works inside the caller's
// transaction and leaves committing to it. A refusal is a message for the user; it comes
// before any change, so the transaction holds nothing of a refused operation.

// Why an account with that code and kind may not be created (a code that is not 1 to 5 groups
// of 1 to 9999 is refused before anything else); nothing when it may.
std::optional<QString> CheckNewAccount(db::Transaction &tr, const QString &dotted, bool posting);

// Why an account may not be deleted (it has sub-accounts or journal lines, or a concept list,
// another party's remembered lines or a template's line names it); nothing when it may.
std::optional<QString> DeletionRefusal(db::Transaction &tr, const QString &dotted);
// Deletes an account that may be deleted; otherwise gives the reason.
std::optional<QString> DeleteAccount(db::Transaction &tr, const QString &dotted);

// Gives an account, its sub-accounts and everything that names them (journal lines, vouchers'
// parties, template lines, the default account range, the concept lists of the company and
// of the parties, the vouchers' line texts and the parties' remembered lines) the new code in place of the old one. The reason of a refusal, or nothing
// when done.
std::optional<QString> ChangeAccountCode(db::Transaction &tr, const QString &oldDotted, const QString &newDotted);

// Deletes an account and lifts its sub-accounts one level, to its parent; the other accounts
// keep their codes. The reason of a refusal, or nothing when done.
std::optional<QString> RemoveLevel(db::Transaction &tr, const QString &dotted);

// Numbers the posting accounts' tokens class by class (general, providers, customers), from
// `start`, in code order; only those without a token unless `overwrite`. With `classLetters`
// each class has its own series behind its letter ("G1", "P1", "C1"). Gives how many were set.
int GenerateTokens(db::Transaction &tr, bool overwrite, bool classLetters, int start);
