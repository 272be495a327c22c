#pragma once

#include "accounts/account.h"

#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// Short reads of the chart that windows and dialogs make. Codes are taken in either form.

std::optional<Account> FindAccount(db::Transaction &tr, const QString &code);

// The name of the account with that code; with `posting` 0 or 1 only when its kind matches.
// Empty when there is none.
QString AccountName(db::Transaction &tr, const QString &code, int posting = -1);

struct CodeAndName
{
    QString code; // dotted
    QString name;
};

// The posting account with that token (upper-cased here); empty texts when none.
CodeAndName AccountByToken(db::Transaction &tr, const QString &token);

// "ACTIVO -> ACTIVO CORRIENTE -> (Caja)": the ancestors' names, then the account's own in
// brackets; "()" at the end when no account has the code.
QString AccountPath(db::Transaction &tr, const QString &dotted);

// The dotted code padded to 10, a blank and the name: how report dialogs show a range end.
QString CodeWithName(db::Transaction &tr, const QString &code);

// The code after the highest sibling of the same kind as the given account; empty for a
// level-1 account, an unknown one, or when there is no such sibling.
QString NextFreeCode(db::Transaction &tr, const QString &dotted);

// The code after the highest posting account of the class; empty when the class has none.
QString NextFreeCodeOfClass(db::Transaction &tr, int clase);
