/*
 * Answers small questions about the chart with single queries on the cuentas table, turning each
 * code into stored form first. AccountPath reuses one prepared statement for every ancestor. The
 * next-free-code functions build on FindAccount, CodeLevel, ParentCode and NextSiblingCode.
 */
#include "accounts/accountlookups.h"

#include "accounts/accountcodes.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QStringList>

using namespace Qt::StringLiterals;

std::optional<Account> FindAccount(db::Transaction &tr, const QString &code)
{
    db::Statement s = tr.query(u"select id, cod, cuenta, imp, clase, ajus, token from cuentas where cod = ?"_s,
                               {DottedToCode(code)});
    if (!s.next())
        return std::nullopt;
    Account account;
    account.id = s.integer(0);
    account.code = s.text(1).trimmed();
    account.name = s.text(2);
    // Only imp equal to 1 counts as posting.
    account.posting = s.integer(3) == 1;
    account.clase = int(s.integer(4));
    account.ajus = int(s.integer(5));
    account.token = s.text(6).trimmed();
    return account;
}

QString AccountName(db::Transaction &tr, const QString &code, int posting)
{
    db::Statement s = posting == -1
        ? tr.query(u"select cuenta from cuentas where cod = ?"_s, {DottedToCode(code)})
        : tr.query(u"select cuenta from cuentas where imp = ? and cod = ?"_s, {posting, DottedToCode(code)});
    return s.next() ? s.text(0) : QString();
}

CodeAndName AccountByToken(db::Transaction &tr, const QString &token)
{
    // Ordered by code, so when several posting accounts share the token, the lowest code wins.
    db::Statement s = tr.query(u"select cod, cuenta from cuentas where imp = 1 and token = ? order by cod"_s,
                               {token.toUpper()});
    if (!s.next())
        return {};
    return {CodeToDotted(s.text(0)), s.text(1)};
}

QString AccountPath(db::Transaction &tr, const QString &dotted)
{
    QString code = dotted.trimmed();
    if (code.endsWith(u'.'))
        code.chop(1);
    const QString stored = DottedToCode(code);
    db::Statement name = tr.prepare(u"select cuenta from cuentas where cod = ?"_s);
    auto nameOf = [&name](const QString &storedCode) {
        name.execute({storedCode});
        return name.next() ? name.text(0) : QString();
    };
    QStringList parts;
    // Each stored prefix one group longer is an ancestor: "1.3.12" gives "0001" and "00010003". A
    // missing ancestor leaves an empty name in its place.
    for (qsizetype end = kCodeGroupWidth; end < stored.size(); end += kCodeGroupWidth)
        parts << nameOf(stored.left(end));
    parts << u'(' + nameOf(stored) + u')';
    return parts.join(u" -> "_s);
}

QString CodeWithName(db::Transaction &tr, const QString &code)
{
    // leftJustified pads but never cuts, so a code over 10 characters pushes the name further
    // right.
    return CodeToDotted(code).leftJustified(10) + u' ' + AccountName(tr, code);
}

QString NextFreeCode(db::Transaction &tr, const QString &dotted)
{
    const std::optional<Account> account = FindAccount(tr, dotted);
    if (!account || CodeLevel(dotted) < 2)
        return {};
    // The four "_" wildcards match exactly one more group below the parent, so only direct
    // siblings of the same kind count: with 1.3.12 and a highest sibling 1.3.15, the result is
    // 1.3.16.
    db::Statement s = tr.query(u"select max(cod) from cuentas where imp = ? and f_lrtrim(cod) like ?"_s,
                               {int(account->posting), DottedToCode(ParentCode(dotted)) + u"____"_s});
    if (!s.next() || s.isNull(0))
        return {};
    return NextSiblingCode(CodeToDotted(s.text(0)));
}

QString NextFreeCodeOfClass(db::Transaction &tr, int clase)
{
    db::Statement s = tr.query(u"select max(cod) from cuentas where imp = 1 and clase = ?"_s, {clase});
    if (!s.next() || s.isNull(0))
        return {};
    // A highest account at level 1 gives an empty result too, since NextFreeCode returns nothing
    // for level 1.
    return NextFreeCode(tr, CodeToDotted(s.text(0)));
}
