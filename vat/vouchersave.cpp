/*
 * Connects vouchers to the database. It reads a party's stored data and rechecks a voucher against
 * the database. A voucher is written as one asientos header and one pases row per built line, read
 * back, and has account codes rewritten inside stored line texts. Both save paths build the lines
 * with BuildVoucherLines, run the same refusals, update the party's remembered lines and then
 * write the lines in built order, numbered from 1, ending with UpdateEntryTotals. LoadVoucher
 * reads the same columns back and hands the ivadata texts, joined by '~', to the line reader.
 * Everything runs in the caller's transaction, and a refusal returns before any row is written.
 */
#include "vat/voucher.h"

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"
#include "vat/ttipcompro.h"

#include <algorithm>

using namespace Qt::StringLiterals;

std::optional<PartyChoice> ChooseParty(db::Transaction &tr, bool sales, const QString &code)
{
    // The code is normalised through the dotted form, so either form typed finds the same cod.
    if (!IsValidAccountCode(code.trimmed()))
        return std::nullopt;
    const QString stored = DottedToCode(CodeToDotted(code.trimmed()));
    db::Statement s = tr.query(u"select cuenta, ultimasi, codlist, porib, idtipoper, respiva, doc, imp "
                               "from cuentas where cod = ?"_s,
                               {stored});
    if (!s.next())
        return std::nullopt;
    PartyChoice p;
    p.code = stored;
    p.name = s.text(0).trimmed();
    p.linesText = s.text(1);
    p.conceptList = s.text(2);
    p.porib = int(s.integer(3));
    p.operationType = s.integer(4);
    p.responsibility = s.text(5).trimmed();
    p.cuit = DigitsOnly(s.text(6));
    // Only imp equal to 1 makes a posting account; NULL or any other value does not.
    p.posting = !s.isNull(7) && s.integer(7) == 1;
    // A concept list shorter than 20 characters is replaced by the company's list for purchases or
    // sales.
    if (p.conceptList.size() < 20)
        p.conceptList = LoadCompanyConcepts(tr, sales).list;
    // Starting lines are built from the list just chosen, so a party without its own list gets the
    // company's first entries.
    if (p.linesText.trimmed().isEmpty())
        p.linesText = StartingLinesText(p.conceptList, sales);
    // An empty CUIT only warns; the party is still returned.
    if (p.cuit.isEmpty())
        p.warning = BadCuitWarning;
    return p;
}

void ApplyParty(Voucher &v, const PartyChoice &party)
{
    v.party = CodeToDotted(party.code);
    v.total.account = party.posting ? v.party : QString();
    v.partyName = party.name;
    v.cuit = party.cuit;
    v.responsibility = party.responsibility.isEmpty() ? u"RI"_s : party.responsibility;
    v.porib = party.porib;
    v.operationType = party.operationType;
    v.conceptList = ConceptList::parse(party.conceptList);
}

void ApplyRememberedLines(Voucher &v, const PartyChoice &party)
{
    if (!IsOrdinaryType(v.type))
        return;
    // Lines remembered from a credit note come to an invoice turned back, and the other way round.
    QList<VoucherLine> lines = ParseVoucherLines(party.linesText);
    const QChar totalSide = VoucherTotalSide(v.sales, IsCreditNoteType(v.type));
    // The total line is the one with group 0 and position 0. If its remembered side differs from
    // the side this voucher's type puts the total on, the sides of all lines are turned. For
    // example, a purchase credit note's total on D, brought to a purchase invoice whose total is
    // on C, turns every side. Character 11 is the side, the last of the 12-character code.
    const bool turn = std::any_of(lines.cbegin(), lines.cend(), [&](const VoucherLine &l) {
        const auto c = LineCode::parse(l.code);
        return c && c->group == 0 && c->position == 0 && c->side != totalSide;
    });
    if (turn)
        for (VoucherLine &l : lines)
            l.code[11] = l.code[11] == u'C' ? u'D' : u'C';
    // ApplyVoucherLines would put the remembered total account in place, so ApplyParty's choice is
    // saved and put back.
    const QString totalAccount = v.total.account;
    ApplyVoucherLines(v, VoucherLinesText(lines), false);
    v.total.account = totalAccount;
    // Runs last, so the type sets the final sides and the "RESTA" flags whatever the remembered
    // lines had.
    OrientVoucherRows(v);
}

std::optional<QString> VoucherRefusal(const Voucher &v, const BuiltLines &built)
{
    // Only the form of the code is checked here; checkParty also requires the account to exist.
    if (!IsValidAccountCode(v.party.trimmed()))
        return NoPartyMessage;
    if (!built.unwritten.isEmpty())
        return u"La línea "_s + built.unwritten.first()
            + u" no tiene una cuenta válida: el comprobante no se guardará."_s;
    // Unwritten rows are reported before an empty build, so the message names the specific row
    // when there is one.
    if (built.lines.isEmpty())
        return u"El comprobante no tiene una cuenta de total válida."_s;
    if (built.recordRefusal)
        return *built.recordRefusal;
    // Exact equality; any one-cent difference refuses.
    if (built.debit != built.credit)
        return UnbalancedMessage;
    return std::nullopt;
}

std::optional<QString> RegimeRefusal(const BuiltLines &built)
{
    if (built.withoutRegime.isEmpty())
        return std::nullopt;
    return u"La línea "_s + built.withoutRegime.first()
        + u" no tiene su régimen de retención o percepción (3 dígitos): el comprobante no se guardará."_s;
}

std::optional<QString> VoucherDateRefusal(const FiscalYear &year, const QDate &date)
{
    // An invalid date is refused. The window runs from 30 days before fech1 through fech2
    // inclusive.
    if (date.isValid() && date >= year.fech1.addDays(-30) && date <= year.fech2)
        return std::nullopt;
    const QString f = u"dd/MM/yyyy"_s;
    return u"La fecha debe corresponder al ejercicio ("_s + year.fech1.toString(f) + u" - "_s + year.fech2.toString(f)
        + u')';
}

namespace {

QString storedCode(const QString &code)
{
    return DottedToCode(CodeToDotted(code.trimmed()));
}

QDate dueDate(const Voucher &v)
{
    // A null due date is stored as DayZero; LoadVoucher turns DayZero back into a null date.
    return v.due.isValid() ? v.due : DayZero();
}

// A voucher dated in the days before its year is booked on the year's first day, so that
// the year's ledger and balances count it; the voucher keeps its own date in the header.
QDate bookingDate(const Voucher &v, const FiscalYear &year)
{
    return year.fech1.isValid() && v.date < year.fech1 ? year.fech1 : v.date;
}

std::optional<QString> duplicateRefusal(db::Transaction &tr, const Voucher &v, int excludeId)
{
    // Found through the number alone ("+ 0" keeps the year's indexes out): walking the whole
    // year's index for every voucher made saving thousands of vouchers quadratic.
    db::Statement s = v.sales
        ? tr.query(u"select count(id) from asientos where clas = 2 and idej + 0 = ? and tipo = ? and nro = ? "
                   "and nro2 = ? and id + 0 <> ?"_s,
                   {v.yearId, QString::number(v.type), v.nro(), v.nro2(), excludeId})
        : tr.query(u"select count(id) from asientos where clas = 1 and idej + 0 = ? and tipo = ? "
                   "and codprov || '' = ? and nro = ? and id + 0 <> ?"_s,
                   {v.yearId, QString::number(v.type), storedCode(v.party), v.nro(), excludeId});
    if (s.next() && s.integer(0) > 0)
        return DuplicateVoucherMessage;
    return std::nullopt;
}

void rememberForParty(db::Transaction &tr, const Voucher &v, const BuiltLines &built)
{
    // A build of one line or fewer, or a non-ordinary type, leaves the party's remembered lines as
    // they were.
    if (built.count() <= 1 || !IsOrdinaryType(v.type))
        return;
    tr.exec(u"update cuentas set ultimasi = ?, codlist = ? where cod = ?"_s,
            {built.text(), v.conceptList.text(), storedCode(v.party)});
}

struct LineWriter
{
    db::Transaction &tr;
    const Voucher &v;
    QDate booked;

    // The parameter order follows the update's column list. The line's code is dereferenced
    // without a check, so every built line's code must parse. The side and the subtract flag come
    // from the code, conc is written empty, ivadata gets the full line text and nro gets the row
    // number.
    db::Params params(const VoucherLine &l, int row) const
    {
        const auto c = LineCode::parse(l.code);
        return {DottedToCode(l.account),
                SqlText(l.detail, 30),
                QString(c->side),
                c->subtract ? u"1"_s : u"0"_s,
                c->kind,
                booked,
                dueDate(v),
                l.amount.value(),
                v.sales ? 2 : 1,
                QString(),
                l.text(),
                row};
    }
    void insert(const VoucherLine &l, int row)
    {
        // idasi and idej are slotted in after cod, so the same parameters match the insert's
        // column order.
        db::Params p = params(l, row);
        p.insert(1, v.id);
        p.insert(2, v.yearId);
        db::LastInsertedId(tr,
                           u"insert into pases (cod, idasi, idej, detalle, dh, resta, nconcep, fecha, fechav, "
                           "imp, clas, conc, ivadata, nro) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           p);
    }
    void update(const VoucherLine &l, int row, int id)
    {
        db::Params p = params(l, row);
        // The pases id goes last, for the where clause.
        p << id;
        tr.exec(u"update pases set cod = ?, detalle = ?, dh = ?, resta = ?, nconcep = ?, fecha = ?, fechav = ?, "
                "imp = ?, clas = ?, conc = ?, ivadata = ?, nro = ? where id = ?"_s,
                p);
    }
};

std::optional<QString> checkParty(db::Transaction &tr, const Voucher &v)
{
    if (!IsValidAccountCode(v.party.trimmed()))
        return NoPartyMessage;
    // A valid code alone is not enough: an account row with that cod must exist.
    db::Statement s = tr.query(u"select count(*) from cuentas where cod = ?"_s, {storedCode(v.party)});
    if (!s.next() || s.integer(0) == 0)
        return NoPartyMessage;
    return std::nullopt;
}

// The checks of a new and of a changed voucher: date, what it is built of, its party.
std::optional<QString> saveRefusal(db::Transaction &tr, const FiscalYear &year, const Voucher &v,
                                   const BuiltLines &built)
{
    // Checks run in this order: date, then the build, then the party's existence in cuentas.
    if (auto refusal = VoucherDateRefusal(year, v.date))
        return refusal;
    if (auto refusal = VoucherRefusal(v, built))
        return refusal;
    return checkParty(tr, v);
}

// A text saved as it was keeps its stored form, NULL or empty; a changed one is stored as it is.
db::Value keptForm(const db::Statement &stored, int column, const QString &now)
{
    // For example, a stored NULL compared with an unchanged empty text stays NULL. A stored ""
    // stays "" even when the new value is a null QString. Only a real change in the text replaces
    // the stored form.
    if (now != stored.text(column))
        return now;
    if (stored.isNull(column))
        return {};
    return now.isNull() ? QStringLiteral("") : now;
}

} // namespace

std::optional<QString> SaveNewVoucher(db::Transaction &tr, Voucher &v, const VoucherStoreOptions &options)
{
    const FiscalYear year = LoadFiscalYear(tr, v.yearId);
    // A year id of 0 means no year was found; a missing year is refused the same way as a closed
    // one.
    if (year.id == 0 || year.isClosed())
        return ClosedYearChangeMessage;
    const BuiltLines built = BuildVoucherLines(v);
    if (auto refusal = saveRefusal(tr, year, v, built))
        return refusal;
    if (options.duplicateCheck)
        if (auto refusal = duplicateRefusal(tr, v, 0))
            return refusal;
    if (options.rememberParty)
        rememberForParty(tr, v, built);
    // An import passes its own number; otherwise NextEntryNumber hands out the year's next one.
    v.num = options.num > 0 ? options.num : NextEntryNumber(tr, v.yearId);
    // idtip -1 marks a special voucher, and LoadVoucher reads any negative idtip back as special.
    // clas is 2 for sales and 1 for purchases, and the two-character type letter is split across
    // tip2 and letra.
    v.id = int(db::LastInsertedId(
        tr,
        u"insert into asientos (num, idtip, idej, clas, descrip, concepto, ref, fecha, fechav, codprov, idtipop, "
        "mes, tipo, tip2, letra, nro, nro2, porib, actividad) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {v.num, v.special ? -1 : 0, v.yearId, v.sales ? 2 : 1, SqlText(v.descrip.trimmed(), 60), built.concepto,
         SqlText(v.ref.trimmed(), 30), v.date, dueDate(v), storedCode(v.party), v.operationType, v.month,
         QString::number(v.type), v.typeLetter.left(1), v.typeLetter.mid(1, 1), v.nro(), v.nro2(), v.porib,
         v.actividad()}));
    LineWriter writer{tr, v, bookingDate(v, year)};
    for (int i = 0; i < built.count(); ++i)
        writer.insert(built.lines[i], i + 1);
    // Totals are recomputed only after every line is in place.
    UpdateEntryTotals(tr, v.id);
    return std::nullopt;
}

std::optional<QString> SaveChangedVoucher(db::Transaction &tr, Voucher &v)
{
    // ChangeRefusal is consulted before the stored header is read.
    if (auto refusal = ChangeRefusal(tr, v.id))
        return refusal;
    db::Statement h = tr.query(u"select idej, tipo, nro, nro2, codprov, ref, concepto from asientos where id = ?"_s,
                               {v.id});
    if (!h.next())
        return u"El asiento ya no existe."_s;
    // The year comes from the stored entry, not from the voucher, so a changed voucher stays in
    // its own year.
    v.yearId = int(h.integer(0));
    const FiscalYear year = LoadFiscalYear(tr, v.yearId);
    const BuiltLines built = BuildVoucherLines(v);
    if (auto refusal = saveRefusal(tr, year, v, built))
        return refusal;
    // Any change to type, either number or party makes the voucher renumbered; only then is the
    // duplicate check run, under the year's numbering lock.
    const bool renumbered = h.text(1).trimmed() != QString::number(v.type) || h.text(2).trimmed() != v.nro()
        || h.text(3).trimmed() != v.nro2() || h.text(4).trimmed() != storedCode(v.party);
    if (renumbered) {
        // Serialised with new vouchers and imports of the year: a snapshot cannot see a number
        // another workstation is storing at the same moment.
        LockEntryNumbering(tr, v.yearId);
        if (auto refusal = duplicateRefusal(tr, v, v.id))
            return refusal;
    }
    rememberForParty(tr, v, built);
    tr.exec(u"update asientos set codprov = ?, mes = ?, tipo = ?, tip2 = ?, letra = ?, ref = ?, nro = ?, nro2 = ?, "
            "porib = ?, fechav = ?, idtipop = ?, concepto = ?, actividad = ?, descrip = ?, fecha = ? where id = ?"_s,
            {storedCode(v.party), v.month, QString::number(v.type), v.typeLetter.left(1), v.typeLetter.mid(1, 1),
             keptForm(h, 5, SqlText(v.ref.trimmed(), 30)), v.nro(), v.nro2(), v.porib, dueDate(v), v.operationType,
             keptForm(h, 6, built.concepto), v.actividad(), SqlText(v.descrip.trimmed(), 60), v.date, v.id});
    // Stored lines are read in the same nro, id order LoadVoucher uses. Built line i rewrites
    // stored row i, extra built lines are inserted and leftover rows are deleted. For example, 5
    // stored rows and 3 built lines give 3 updates and 2 deletes.
    QList<int> stored;
    db::Statement s = tr.query(u"select id from pases where idasi = ? order by nro, id"_s, {v.id});
    while (s.next())
        stored << int(s.integer(0));
    LineWriter writer{tr, v, bookingDate(v, year)};
    for (int i = 0; i < built.count(); ++i) {
        if (i < stored.size())
            writer.update(built.lines[i], i + 1, stored[i]);
        else
            writer.insert(built.lines[i], i + 1);
    }
    for (int i = built.count(); i < stored.size(); ++i)
        tr.exec(u"delete from pases where id = ?"_s, {stored[i]});
    UpdateEntryTotals(tr, v.id);
    return std::nullopt;
}

Voucher LoadVoucher(db::Transaction &tr, int entryId)
{
    Voucher v;
    db::Statement a = tr.query(u"select id, idej, num, mes, clas, fecha, fechav, tipo, tip2, letra, nro, nro2, porib, "
                               "idtipop, ref, codprov, descrip, concepto, actividad, coalesce(idtip, 0) "
                               "from asientos where id = ?"_s,
                               {entryId});
    if (!a.next())
        return v;
    v.id = int(a.integer(0));
    v.yearId = int(a.integer(1));
    v.num = int(a.integer(2));
    v.month = int(a.integer(3));
    v.sales = a.integer(4) == 2;
    // A missing date or a DayZero date loads as today. A DayZero due date loads as null, which
    // dueDate writes back as DayZero.
    v.date = a.isNull(5) || a.date(5) == DayZero() ? QDate::currentDate() : a.date(5);
    v.due = a.isNull(6) || a.date(6) == DayZero() ? QDate() : a.date(6);
    v.type = int(a.text(7).trimmed().toInt());
    // Each of the two letter characters is padded with a blank, so the letter always has two
    // characters even when a column is empty.
    v.typeLetter = (a.text(8).trimmed() + u' ').left(1) + (a.text(9) + u' ').left(1);
    const QString nro = a.text(10).trimmed();
    const QString nro2 = a.text(11).trimmed();
    v.porib = int(a.integer(12));
    v.operationType = a.integer(13);
    v.ref = a.text(14);
    v.party = CodeToDotted(a.text(15).trimmed());
    v.descrip = a.text(16);
    const QString concepto = a.text(17).trimmed();
    QString actividad = a.text(18).trimmed();
    v.special = a.integer(19) < 0;
    if (v.month < 1)
        v.month = MonthIndexOfDate(QDate::currentDate());

    // Shorter than five characters falls back to "000RI", and five characters gets a '0' appended.
    // Characters 0 to 2 and 5 give the four activities, and characters 3 to 4 give the
    // responsibility. For example, "123RI4" gives 1, 2, 3, 4 and "RI".
    if (actividad.size() < 5)
        actividad = u"000RI"_s;
    else if (actividad.size() == 5)
        actividad += u'0';
    for (int i = 0; i < 4; ++i) {
        const QChar c = actividad[i < 3 ? i : 5];
        v.activities[i] = c.isDigit() ? c.digitValue() : 0;
    }
    v.responsibility = actividad.mid(3, 2);

    // A stored number is a 4-character branch followed by the number: "000100001234" gives branch
    // 1 and number 1234.
    auto branchOf = [](const QString &n) { return n.left(4).toInt(); };
    auto numberOf = [](const QString &n) { return n.mid(4).toLongLong(); };
    // Certificate types keep the certificate in nro and, for 202, the origin voucher in nro2. A
    // 201's regime is read from a concepto of "I" plus the regime.
    if (v.type == 201 || v.type == 202) {
        v.certBranch = branchOf(nro);
        v.certNumber = numberOf(nro);
        if (v.type == 202) {
            v.branch = branchOf(nro2);
            v.number = numberOf(nro2);
        }
        if (v.type == 201 && concepto.startsWith(u'I'))
            v.regime = concepto.mid(1, 3);
    } else {
        v.branch = branchOf(nro);
        v.number = numberOf(nro);
        // A different nro2 on the same branch is the end of a range; an nro2 equal to nro leaves
        // lastNumber at 0.
        if (nro2 != nro && branchOf(nro2) == v.branch)
            v.lastNumber = numberOf(nro2);
    }
    // Only a gross-income record of the right length is read: "P" with 45 characters or "R" with
    // 57. The jurisdiction is characters 1 to 3, and an "R" record also holds the certificate's
    // branch at 21 to 24 and its number at 25 to 32.
    if ((concepto.startsWith(u'P') && concepto.size() == 45) || (concepto.startsWith(u'R') && concepto.size() == 57)) {
        v.jurisdiction = concepto.mid(1, 3);
        if (concepto.startsWith(u'R')) {
            v.certBranch = concepto.mid(21, 4).toInt();
            v.certNumber = concepto.mid(25, 8).toLongLong();
        }
    }

    // Without a party account, the company's concept list for the voucher's side is used.
    if (auto party = ChooseParty(tr, v.sales, v.party)) {
        v.partyName = party->name;
        v.cuit = party->cuit;
        v.conceptList = ConceptList::parse(party->conceptList);
    } else {
        v.conceptList = ConceptList::parse(LoadCompanyConcepts(tr, v.sales).list);
    }

    QStringList texts;
    // Line ids are kept in the same order SaveChangedVoucher reads them, so each loaded row lines
    // up with the stored row it will rewrite.
    db::Statement p = tr.query(u"select id, ivadata from pases where idasi = ? order by nro, id"_s, {entryId});
    while (p.next()) {
        v.storedLineIds << int(p.integer(0));
        texts << p.text(1);
    }
    const QString linesText = texts.join(u'~');
    if (v.special)
        ApplySpecialLines(v, linesText);
    else
        ApplyVoucherLines(v, linesText, true);
    return v;
}

namespace {

// Reads (id, lines text) rows, then writes back through `update` (text, id) the texts the recode changes.
void recodeTexts(db::Transaction &tr, const QString &select, const db::Params &params, const QString &update,
                 const QString &from, const QString &to, int length)
{
    // All rows are read before any is written, and only texts the recode actually changed are
    // written back.
    QList<std::pair<qint64, QString>> changed;
    for (db::Statement s = tr.query(select, params); s.next();) {
        const QString text = s.text(1);
        const QString recoded = RecodeVoucherLinesText(text, from, to, length);
        if (recoded != text)
            changed.append({s.integer(0), recoded});
    }
    db::Statement write = tr.prepare(update);
    for (const auto &[id, text] : changed)
        write.execute({text, id});
}

} // namespace

void RecodeVoucherTexts(db::Transaction &tr, const QString &from, const QString &to, int length)
{
    // A line's text names the account its code does, so the lines to look at are found by code.
    QString sql = u"select id, ivadata from pases where cod starting with ? and coalesce(ivadata, '') <> ''"_s;
    db::Params params{from};
    if (length > 0) {
        sql += u" and char_length(cod) = ?"_s;
        params << length;
    }
    recodeTexts(tr, sql, params, u"update pases set ivadata = ? where id = ?"_s, from, to, length);
    // Remembered lines name any accounts, in dotted form.
    recodeTexts(tr, u"select id, ultimasi from cuentas where coalesce(ultimasi, '') <> ''"_s, {},
                u"update cuentas set ultimasi = ? where id = ?"_s, from, to, length);
}

std::optional<QString> RememberedLinesDeletionRefusal(db::Transaction &tr, const QString &code)
{
    // Both sides go through storedCode, so dotted and plain forms compare equal. Lines whose
    // account is not a valid code are skipped, and the first matching party in cod order is named.
    const QString stored = storedCode(code);
    // Remembered lines name accounts in dotted form, so the code cannot be matched in the query.
    for (db::Statement s = tr.query(u"select cod, cuenta, ultimasi from cuentas where coalesce(ultimasi, '') <> '' "
                                    "and cod <> ? order by cod"_s,
                                    {stored});
         s.next();) {
        const QList<VoucherLine> lines = ParseVoucherLines(s.text(2));
        const bool names = std::any_of(lines.cbegin(), lines.cend(), [&stored](const VoucherLine &l) {
            return IsValidAccountCode(l.account.trimmed()) && storedCode(l.account) == stored;
        });
        if (names)
            return u"La cuenta no se puede borrar por figurar en el último comprobante de "_s
                + CodeToDotted(s.text(0).trimmed()) + u' ' + s.text(1).trimmed() + u'.';
    }
    return std::nullopt;
}
