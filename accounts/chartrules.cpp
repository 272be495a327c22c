#include "accounts/chartrules.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "accounts/codeusers.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

qint64 countOf(db::Transaction &tr, const QString &sql, const db::Params &params)
{
    db::Statement s = tr.query(sql, params);
    return s.next() ? s.integer(0) : 0;
}

bool codeExists(db::Transaction &tr, const QString &code)
{
    return countOf(tr, u"select count(id) from cuentas where cod = ?"_s, {code}) > 0;
}

QString alreadyExists(const QString &code)
{
    return u"La cuenta "_s + CodeToDotted(code) + u" ya existe."_s;
}

QString doesNotExist(const QString &dotted)
{
    return u"La cuenta "_s + dotted + u" no existe."_s;
}

const QString kHasMovements = u"La cuenta no se puede borrar por tener movimientos."_s;

// Every column that holds an account code in stored form.
const struct
{
    const char16_t *table, *column;
} kCodeColumns[] = {
    {u"cuentas", u"cod"}, {u"pases", u"cod"},           {u"asientos", u"codprov"},
    {u"tippase", u"cod"}, {u"empresa", u"desdecuenta"}, {u"empresa", u"hastacuenta"},
};

// Replaces the prefix `from` by `to` in every code that starts with it, wherever codes are
// kept; with `length` only in codes of that length.
void moveCodes(db::Transaction &tr, const QString &from, const QString &to, int length = 0)
{
    for (const AccountCodeUser &user : AccountCodeUsers())
        user.recode(tr, from, to.isNull() ? u""_s : to, length);
    for (const auto &c : kCodeColumns) {
        const QString column = QString::fromUtf16(c.column);
        QString sql = u"update "_s + QString::fromUtf16(c.table) + u" set "_s + column
            + u" = cast(? as varchar(20)) || substring("_s + column + u" from cast(? as integer)) where "_s + column
            + u" starting with ?"_s;
        // A null text would bind as null: lifting to level 1 puts the empty prefix.
        db::Params params{to.isNull() ? u""_s : to, int(from.size()) + 1, from};
        if (length > 0) {
            sql += u" and char_length("_s + column + u") = ?"_s;
            params << length;
        }
        tr.exec(sql, params);
    }
}

// What else keeps an account's code and would be left naming no account.
std::optional<QString> namedElsewhereRefusal(db::Transaction &tr, const QString &code)
{
    for (const AccountCodeUser &user : AccountCodeUsers())
        if (std::optional<QString> refusal = user.deletionRefusal(tr, code))
            return refusal;
    return std::nullopt;
}

} // namespace

std::optional<QString> CheckNewAccount(db::Transaction &tr, const QString &dotted, bool posting)
{
    const QString code = CodeToDotted(dotted);
    if (!IsValidAccountCode(code))
        return u"Código de cuenta inválido."_s;
    if (codeExists(tr, DottedToCode(code)))
        return u"La Cuenta ya existe."_s;

    // A level-1 account's parent is "0000", which names no account.
    const QString parent = ParentCode(code);
    const QString parentCode = DottedToCode(parent);
    db::Statement kind = tr.query(u"select imp from cuentas where cod = ?"_s, {parentCode});
    if (kind.next() && kind.integer(0) == 1)
        return u"La cuenta madre "_s + parent + u" no debe ser imputable."_s;

    const QString siblings = u"select count(id) from cuentas where imp = ? and cod like ?"_s;
    if (countOf(tr, siblings, {int(!posting), parentCode + u"____"_s}) > 0)
        return (posting ? u"No se puede crear una cuenta imputable para la cuenta madre "_s
                        : u"No se puede crear una cuenta de grupo para la cuenta madre "_s)
            + parent;
    return std::nullopt;
}

std::optional<QString> DeletionRefusal(db::Transaction &tr, const QString &dotted)
{
    const QString code = DottedToCode(dotted);
    if (countOf(tr, u"select count(id) from cuentas where cod starting with ?"_s, {code}) >= 2)
        return u"La cuenta no se puede borrar por tener subcuentas."_s;
    if (countOf(tr, u"select count(id) from pases where cod = ?"_s, {code}) > 0)
        return kHasMovements;
    return namedElsewhereRefusal(tr, code);
}

std::optional<QString> DeleteAccount(db::Transaction &tr, const QString &dotted)
{
    if (std::optional<QString> refusal = DeletionRefusal(tr, dotted))
        return refusal;
    tr.exec(u"delete from cuentas where cod = ?"_s, {DottedToCode(dotted)});
    return std::nullopt;
}

std::optional<QString> ChangeAccountCode(db::Transaction &tr, const QString &oldDotted, const QString &newDotted)
{
    const QString from = CodeToDotted(oldDotted);
    const std::optional<Account> account = FindAccount(tr, from);
    if (!account)
        return doesNotExist(from);

    if (std::optional<QString> refusal = CheckNewAccount(tr, newDotted, account->posting))
        return refusal;
    const QString fromCode = account->code;
    const QString toCode = DottedToCode(CodeToDotted(newDotted));
    if (toCode.startsWith(fromCode))
        return u"La cuenta no se puede pasar a una de sus propias subcuentas."_s;

    const qint64 deepest = countOf(tr, u"select max(char_length(cod)) from cuentas where cod starting with ?"_s,
                                   {fromCode});
    if (deepest - fromCode.size() + toCode.size() > kMaxCodeLevels * kCodeGroupWidth)
        return u"Las subcuentas de la cuenta pasarían de "_s + QString::number(kMaxCodeLevels) + u" niveles."_s;

    // Sub-accounts of a code that no account has yet would be in the way of the moved ones.
    db::Statement taken = tr.query(u"select first 1 cod from cuentas where cod starting with ? order by cod"_s,
                                   {toCode});
    if (taken.next())
        return alreadyExists(taken.text(0));

    moveCodes(tr, fromCode, toCode);
    return std::nullopt;
}

std::optional<QString> RemoveLevel(db::Transaction &tr, const QString &dotted)
{
    const QString code = CodeToDotted(dotted);
    const std::optional<Account> account = FindAccount(tr, code);
    if (!account)
        return doesNotExist(code);
    // The account goes: its own lines would be left without an account.
    if (countOf(tr, u"select count(id) from pases where cod = ?"_s, {account->code}) > 0)
        return kHasMovements;
    if (std::optional<QString> refusal = namedElsewhereRefusal(tr, account->code))
        return refusal;

    const QString own = account->code;
    const QString parent = CodePrefixUpToLevel(code, CodeLevel(code));
    db::Statement below = tr.query(u"select cod from cuentas where cod starting with ? and cod <> ? order by cod"_s,
                                   {own, own});
    db::Statement exists = tr.prepare(u"select count(id) from cuentas where cod = ?"_s);
    while (below.next()) {
        const QString lifted = parent + below.text(0).mid(own.size());
        // A code inside the subtree is itself lifted out of the way first (see below).
        if (lifted.startsWith(own))
            continue;
        exists.execute({lifted});
        if (exists.next() && exists.integer(0) > 0)
            return alreadyExists(lifted);
    }

    tr.exec(u"delete from cuentas where cod = ?"_s, {own});
    // Shallowest first: a lifted code is one level shorter, so the only code it can meet is a
    // shallower one of the same subtree, which has already moved.
    for (int length = int(own.size()) + kCodeGroupWidth; length <= kMaxCodeLevels * kCodeGroupWidth;
         length += kCodeGroupWidth)
        moveCodes(tr, own, parent, length);
    return std::nullopt;
}

int GenerateTokens(db::Transaction &tr, bool overwrite, bool classLetters, int start)
{
    if (overwrite)
        tr.exec(u"update cuentas set token = ''"_s);
    // Accounts stored without a token have a null one.
    const QString select = overwrite
        ? u"select id from cuentas where imp = 1 and clase = ? order by cod"_s
        : u"select id from cuentas where coalesce(token, '') = '' and imp = 1 and clase = ? order by cod"_s;
    db::Statement update = tr.prepare(u"update cuentas set token = ? where id = ?"_s);
    const QChar letters[] = {u'G', u'P', u'C'};
    int counter = start;
    int numbered = 0;
    for (int clase = 0; clase < 3; ++clase) {
        if (classLetters)
            counter = start;
        QList<qint64> ids;
        for (db::Statement s = tr.query(select, {clase}); s.next();)
            ids << s.integer(0);
        for (qint64 id : ids) {
            const QString token = (classLetters ? QString(letters[clase]) : QString()) + QString::number(counter);
            update.execute({token.left(5), id});
            ++counter;
            ++numbered;
        }
    }
    return numbered;
}
