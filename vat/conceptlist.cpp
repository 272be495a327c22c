/*
 * Handles the lists that tie each amount kind of a voucher (total, exempt, net taxed, VAT,
 * internal tax, withholdings and perceptions) to an account and a debit or credit side. A list is
 * stored as text, one "side+code" piece per kind separated by "|". It is kept in the company row
 * for purchases and for sales, and in a party's codlist. parse and text convert between that text
 * and ConceptList. The other functions load and save the company lists with their three names,
 * rewrite account prefixes in every stored list, and refuse to delete an account that a list still
 * names.
 */
#include "vat/conceptlist.h"

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QList>
#include <algorithm>

using namespace Qt::StringLiterals;

QString ConceptCaption(int kind)
{
    static const char16_t *const captions[] = {
        u"TOTAL",   u"EXENTO",   u"NETO GRAVADO", u"IVA",     u"Imp.Interno",
        u"Ret.IVA", u"Perc.IVA", u"Ret.IB",       u"Perc.IB", u"Perc.Muni",
    };
    // Kinds 0 to 9 follow the table's order; any other value gives an empty caption.
    return kind >= 0 && kind < int(std::size(captions)) ? QString::fromUtf16(captions[kind]) : QString();
}

QChar DefaultConceptSide(bool sales, int kind)
{
    // Debit when the kind is the total in sales, or any other kind in purchases. So sales put
    // TOTAL on D and everything else on C, and purchases do the reverse.
    const bool debit = (kind == TotalKind) == sales;
    return debit ? u'D' : u'C';
}

ConceptEntry ParseConceptEntry(const QString &piece)
{
    const QString trimmed = piece.trimmed();
    // Needs at least six characters, starting with D or C; an empty or short piece, or one with
    // another first letter, gives an empty entry.
    if (trimmed.size() <= 5 || (trimmed.front() != u'D' && trimmed.front() != u'C'))
        return {};
    const QString code = trimmed.mid(1).trimmed();
    if (!IsValidAccountCode(code))
        return {};
    // The code goes through CodeToDotted and back, so the stored entry has the form DottedToCode
    // gives, whichever form was written.
    return {trimmed.front(), DottedToCode(CodeToDotted(code))};
}

ConceptList ConceptList::parse(const QString &text)
{
    ConceptList list;
    const QStringList pieces = SplitText(u'|', text);
    // Pieces beyond ConceptKinds are ignored, and kinds with no piece keep a default entry.
    for (int kind = 0; kind < ConceptKinds && kind < pieces.size(); ++kind)
        list.entries[kind] = ParseConceptEntry(pieces[kind]);
    return list;
}

QString ConceptList::text() const
{
    QString text;
    // Every entry, even an empty one, adds its "|", so each kind keeps its position: with only the
    // first entry set, the text is that entry followed by one "|" for each kind.
    for (const ConceptEntry &e : entries) {
        // An entry needs its side to be read back.
        if (!e.isEmpty() && (e.side == u'D' || e.side == u'C'))
            text += e.side + e.code;
        text += u'|';
    }
    return text;
}

QStringList ParseConceptNames(const QString &stored)
{
    // Keeps at most three names, trimmed, and pads the list with empty names to exactly three.
    QStringList names = SplitText(u'|', stored).mid(0, 3);
    for (QString &name : names)
        name = name.trimmed();
    while (names.size() < 3)
        names << QString();
    return names;
}

QString ConceptNamesText(const QStringList &names)
{
    QString text;
    for (int i = 0; i < 3; ++i)
        text += SqlText(names.value(i).trimmed(), 24) + u'|';
    return text;
}

CompanyConcepts LoadCompanyConcepts(db::Transaction &tr, bool sales)
{
    db::Statement s = tr.query(sales ? u"select vConcepts, vCodList from empresa"_s
                                     : u"select cConcepts, cCodList from empresa"_s);
    // When there is no company row, the result is an empty CompanyConcepts.
    if (!s.next())
        return {};
    return {s.text(0), s.text(1)};
}

CompanyConcepts SaveCompanyConcepts(db::Transaction &tr, bool sales, const QStringList &names, const ConceptList &list)
{
    // Returns the texts exactly as written, so callers can keep them without reading them back.
    const CompanyConcepts stored{ConceptNamesText(names), list.text()};
    tr.exec(sales ? u"update empresa set vConcepts = ?, vCodList = ?"_s
                  : u"update empresa set cConcepts = ?, cCodList = ?"_s,
            {stored.names, stored.list});
    return stored;
}

QString RecodeConceptList(const QString &text, const QString &from, const QString &to, int length)
{
    // Piece by piece, so entries that name other accounts, or none, stay exactly as stored.
    QStringList pieces = text.split(u'|');
    for (QString &piece : pieces) {
        const ConceptEntry entry = ParseConceptEntry(piece);
        // A piece is left alone when it parses to nothing, does not start with from, or, when
        // length is positive, has a different length.
        if (entry.isEmpty() || !entry.code.startsWith(from) || (length > 0 && entry.code.size() != length))
            continue;
        // For a valid entry "D11010" with from "11" and to "12", the result is "D12010". The piece
        // is rebuilt from the parsed entry, so a dotted code comes out in the parsed form.
        piece = entry.side + to + entry.code.mid(from.size());
    }
    return pieces.join(u'|');
}

void RecodeConceptLists(db::Transaction &tr, const QString &from, const QString &to, int length)
{
    db::Statement company = tr.query(u"select ccodlist, vcodlist from empresa"_s);
    if (company.next()) {
        const QString purchases = company.text(0), sales = company.text(1);
        const QString newPurchases = RecodeConceptList(purchases, from, to, length);
        const QString newSales = RecodeConceptList(sales, from, to, length);
        // The company row is written only when one of its lists changed.
        if (newPurchases != purchases || newSales != sales)
            tr.exec(u"update empresa set ccodlist = ?, vcodlist = ?"_s, {newPurchases, newSales});
    }

    // Parties' lists may hold dotted codes, so the prefix cannot be matched in the query.
    QList<std::pair<qint64, QString>> changed;
    for (db::Statement s = tr.query(u"select id, codlist from cuentas where coalesce(codlist, '') <> ''"_s);
         s.next();) {
        const QString list = s.text(1);
        const QString recoded = RecodeConceptList(list, from, to, length);
        if (recoded != list)
            changed.append({s.integer(0), recoded});
    }
    // The changes are collected while the select is read, then written afterwards through one
    // prepared update.
    db::Statement update = tr.prepare(u"update cuentas set codlist = ? where id = ?"_s);
    for (const auto &[id, list] : changed)
        update.execute({list, id});
}

std::optional<QString> ConceptListDeletionRefusal(db::Transaction &tr, const QString &code)
{
    // The code is put in the form that ParseConceptEntry stores, so entries match however they
    // were written.
    const QString stored = DottedToCode(CodeToDotted(code.trimmed()));
    auto names = [&stored](const QString &list) {
        const ConceptList parsed = ConceptList::parse(list);
        return std::any_of(parsed.entries.cbegin(), parsed.entries.cend(),
                           [&stored](const ConceptEntry &e) { return e.code == stored; });
    };
    const QString prefix = u"La cuenta no se puede borrar por figurar en la lista de conceptos "_s;
    db::Statement company = tr.query(u"select ccodlist, vcodlist from empresa"_s);
    if (company.next()) {
        // The company's purchases list is checked first, then its sales list, then the parties in
        // code order; the first list that names the code gives the message.
        if (names(company.text(0)))
            return prefix + u"de compras de la empresa."_s;
        if (names(company.text(1)))
            return prefix + u"de ventas de la empresa."_s;
    }
    // Parties' lists may hold dotted codes, so the code cannot be matched in the query.
    for (db::Statement s = tr.query(u"select cod, cuenta, codlist from cuentas where coalesce(codlist, '') <> '' "
                                    "order by cod"_s);
         s.next();)
        if (names(s.text(2)))
            return prefix + u"de "_s + CodeToDotted(s.text(0).trimmed()) + u' ' + s.text(1).trimmed() + u'.';
    // No list names the code, so the deletion may go ahead.
    return std::nullopt;
}
