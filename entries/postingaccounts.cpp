/*
 * Finds posting accounts (imp = 1) for the account search, by name text or by code prefix, in code
 * order and at most limit rows, and turns each row into an Account marked as posting.
 */
#include "entries/postingaccounts.h"

#include "accounts/accountcodes.h"
#include "base/storedform.h"
#include "db/statement.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

QList<Account> SearchPostingAccounts(db::Transaction &tr, const QString &text, int limit)
{
    const QString t = text.trimmed();
    // A trailing dot is dropped, so "1.1." searches like "1.1".
    QString prefix = t.endsWith(u'.') ? t.chopped(1) : t;
    // Text that is no dotted code becomes "-", so it searches by name only.
    prefix = IsDottedCodeText(prefix) ? DottedToCode(prefix) : u"-"_s;
    db::Statement s = tr.query(u"select first (?) id, cod, cuenta, clase, token from cuentas "
                               "where imp = 1 and (? = '' or cuenta collate unicode_ci_ai containing ? "
                               "or cod starting with ?) order by cod"_s,
                               {limit, StoredForm(t), StoredForm(t), prefix});
    QList<Account> out;
    while (s.next()) {
        Account a;
        a.id = s.integer(0);
        a.code = s.text(1).trimmed();
        a.name = s.text(2);
        a.posting = true;
        a.clase = int(s.integer(3));
        a.token = s.text(4).trimmed();
        out << a;
    }
    return out;
}
