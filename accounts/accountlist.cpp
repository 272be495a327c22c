/*
 * Builds the account browser's list from the pbrcuentas and pbrfiltro procedures and matches
 * wildcard searches. One helper turns an AccountListFilter into pbrfiltro's five arguments, shared
 * by the cursor, CountAccounts and LoadAccountKeys, so the count and the keys cover the same rows
 * as the list. AccountListCursor keeps its statement open and reads further rows on each fetch
 * until the procedure runs out.
 */
#include "accounts/accountlist.h"

#include "base/storedform.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

QString PickerSearchArgument(const QString &search)
{
    QString text = search.toUpper();
    // Only one leading "*" is dropped, then the rest is cut to 40 characters: "*abc" gives "ABC".
    if (text.startsWith(u'*'))
        text = text.mid(1, 40);
    return text.left(40);
}

namespace {

// The filter arguments of pbrfiltro, which pbrcuentas passes on.
db::Params filterArguments(const AccountListFilter &filter)
{
    // The numbers go as text, and the search and locate texts pass through StoredForm; the order
    // is that of pbrfiltro's parameters.
    return {QString::number(filter.posting), QString::number(filter.kind), QString::number(filter.section),
            StoredForm(PickerSearchArgument(filter.search)), StoredForm(filter.locate.trimmed())};
}

} // namespace

AccountListCursor::AccountListCursor(db::Transaction &tr, const AccountListFilter &filter, const QString &fromCode)
    : m_statement(tr.query(u"select * from pbrcuentas(?, ?, ?, ?, ?, ?, ?)"_s,
                           db::Params{QString::number(filter.yearId)} + filterArguments(filter) + db::Params{fromCode}))
{
}

QList<AccountRow> AccountListCursor::fetch(int count)
{
    QList<AccountRow> rows;
    // Once the statement has run out, later calls return an empty list without reading it again.
    if (m_atEnd)
        return rows;
    static const char16_t *const names[] = {
        u"NRO",    u"COD",   u"CUENTA", u"CUENTA2", u"MONEDA", u"FULLPATH", u"NIV",   u"AJU",   u"SUBCTAS", u"CLASE",
        u"SCLASE", u"TOKEN", u"ID",     u"IMP",     u"INICIO", u"DEBE",     u"HABER", u"SALDO", u"FINAL"};
    int c[std::size(names)];
    // Column positions are resolved again on each call; the indexes of c follow the order of
    // names.
    for (size_t i = 0; i < std::size(names); ++i)
        c[i] = m_statement.column(QString::fromUtf16(names[i]));
    rows.reserve(count);
    while (rows.size() < count) {
        // A short batch marks the end, so atEnd turns true on the same call that returns the last
        // rows.
        if (!m_statement.next()) {
            m_atEnd = true;
            break;
        }
        const db::Statement &s = m_statement;
        AccountRow r;
        r.nro = int(s.integer(c[0]));
        r.cod = s.text(c[1]).trimmed();
        r.cuenta = s.text(c[2]);
        r.cuenta2 = s.text(c[3]);
        r.moneda = s.text(c[4]);
        r.fullpath = s.text(c[5]);
        r.niv = int(s.integer(c[6]));
        r.aju = int(s.integer(c[7]));
        r.subctas = int(s.integer(c[8]));
        r.clase = int(s.integer(c[9]));
        r.sclase = s.text(c[10]);
        r.token = s.text(c[11]).trimmed();
        r.id = s.integer(c[12]);
        r.imp = s.integer(c[13]);
        r.inicio = s.wholeCents(c[14]);
        r.debe = s.wholeCents(c[15]);
        r.haber = s.wholeCents(c[16]);
        r.saldo = s.wholeCents(c[17]);
        r.final = s.wholeCents(c[18]);
        rows.append(std::move(r));
    }
    return rows;
}

WildcardMatcher::WildcardMatcher(const QString &pattern)
{
    QString expression;
    // Every character but the two wildcards is escaped, so "." or "+" in a pattern match only
    // themselves.
    for (const QChar ch : pattern) {
        if (ch == u'*')
            expression += u".*"_s;
        else if (ch == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(ch));
    }
    // The expression is not anchored, so a match anywhere counts: "a*c" matches "xABxc". An empty
    // pattern matches any text.
    m_re = QRegularExpression(
        expression, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    m_re.optimize();
}

bool WildcardMatcher::matches(const QString &text) const
{
    return m_re.match(text).hasMatch();
}

bool WildcardContains(const QString &text, const QString &pattern)
{
    // Compiles the pattern on every call; for many rows, a WildcardMatcher built once avoids that.
    return WildcardMatcher(pattern).matches(text);
}

int CountAccounts(db::Transaction &tr, const AccountListFilter &filter)
{
    db::Statement s = tr.query(u"select count(*) from pbrfiltro(?, ?, ?, ?, ?)"_s, filterArguments(filter));
    // No row gives 0.
    return s.next() ? int(s.integer(0)) : 0;
}

QList<AccountKey> LoadAccountKeys(db::Transaction &tr, const AccountListFilter &filter)
{
    db::Statement s = tr.query(u"select cod, cuenta from pbrfiltro(?, ?, ?, ?, ?)"_s, filterArguments(filter));
    QList<AccountKey> keys;
    while (s.next())
        keys.append({s.text(0).trimmed(), s.text(1)});
    return keys;
}
