#pragma once

#include "accounts/account.h"

#include <QList>
#include <QString>

namespace db {
class Transaction;
}

// The posting accounts whose name contains the text (ignoring case and accents) or whose
// code starts with it (dotted), in code order, at most `limit`. All of them for an empty text.
QList<Account> SearchPostingAccounts(db::Transaction &tr, const QString &text, int limit = 500);
