/*
 * Implements the journal-entry rules on top of a db::Transaction: pure checks (totals, balance,
 * date, save refusals), then the storing, loading, changing, deleting and renumbering of entries
 * (asientos) and their lines (pases). Every writer first checks the entry's year as stored inside
 * the same transaction, so a refusal string comes back and nothing is written. Writes that depend
 * on the year's numbering or opening entry call LockEntryNumbering before reading, which
 * serialises workstations until commit. Line inserts always go through insertLines, which
 * refreshes the entry's totals after the lines exist.
 */
#include "entries/journalentry.h"

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"

using namespace Qt::StringLiterals;

QString AmountCellText(Cents amount)
{
    // Zero gives an empty cell so blank debit or credit columns stay blank; for example 1234.5
    // shows as "1234.50" padded on the left to 13 characters.
    if (amount.isZero())
        return {};
    return amount.toDecimalText().rightJustified(13, u' ');
}

EntryTotals RecalcTotals(const QList<EntryLine> &lines)
{
    EntryTotals totals;
    // Sums both columns over every line; an empty list gives zero totals and counts as balanced.
    for (const EntryLine &line : lines) {
        totals.debit += line.debit;
        totals.credit += line.credit;
    }
    return totals;
}

bool IsBalanced(const QList<EntryLine> &lines)
{
    // Amounts are whole cents, so "less than half a cent" means equal.
    return RecalcTotals(lines).difference().isZero();
}

std::optional<QString> DateRefusal(const FiscalYear &year, const QDate &date)
{
    // Both bounds are inclusive, so an entry dated on the year's first or last day is accepted.
    if (date >= year.fech1 && date <= year.fech2)
        return std::nullopt;
    const QString f = QStringLiteral("dd/MM/yyyy");
    return u"La fecha del asiento debe corresponder al ejercicio ("_s + year.fech1.toString(f) + u" - "_s
        + year.fech2.toString(f) + u')';
}

std::optional<QString> SaveRefusal(const FiscalYear &year, const JournalEntry &entry, bool checkDate)
{
    // The date check runs first, so an out-of-year date is reported even on a closed year.
    if (checkDate)
        if (auto refusal = DateRefusal(year, entry.fecha))
            return refusal;
    if (year.isClosed())
        return ClosedYearChangeMessage;
    if (!IsBalanced(entry.lines))
        return UnbalancedMessage;
    return std::nullopt;
}

void LockEntryNumbering(db::Transaction &tr, int yearId)
{
    // A no-op update takes the row's lock: a second workstation waits here until the first
    // commits, then its snapshot (which cannot see the new entry) fails as a concurrent change
    // instead of reading the same highest number.
    tr.exec(u"update ejerc set id = id where id = ?"_s, {yearId});
}

int NextEntryNumber(db::Transaction &tr, int yearId)
{
    // The lock is taken before the read so two workstations cannot both read the same highest
    // number.
    LockEntryNumbering(tr, yearId);
    db::Statement s = tr.query(u"select numasi from psiguienteasiento(?)"_s, {yearId});
    // No row gives 1.
    return s.next() ? int(s.integer(0)) : 1;
}

bool HasOpeningEntry(db::Transaction &tr, int yearId)
{
    db::Statement s = tr.query(u"select count(id) from asientos where idej = ? and clas = -1"_s, {yearId});
    return s.next() && s.integer(0) > 0;
}

ClassChoice ChooseEntryClass(db::Transaction &tr, int yearId, bool openingChecked, int classAtStart)
{
    if (!openingChecked)
        return {GenericEntry, std::nullopt};
    // An entry that already is the opening entry keeps that class without locking or counting.
    if (classAtStart == OpeningEntry)
        return {OpeningEntry, std::nullopt};
    // Two entries turned into the opening entry at once would each find none in their snapshot.
    LockEntryNumbering(tr, yearId);
    // This count runs after the lock, so it also sees an opening entry another workstation
    // committed meanwhile, or fails as a concurrent change.
    if (HasOpeningEntry(tr, yearId))
        return {classAtStart, u"El asiento no se guardará como de Apertura dado que este ya existe."_s};
    return {OpeningEntry, std::nullopt};
}

namespace {

std::optional<QString> openYearRefusal(db::Transaction &tr, int yearId, const QString &message)
{
    const FiscalYear year = LoadFiscalYear(tr, yearId);
    // An unknown year (id 0) gets the same message as a closed one.
    if (year.id == 0 || year.isClosed())
        return message;
    return std::nullopt;
}

void insertLines(db::Transaction &tr, const JournalEntry &entry)
{
    // Prepared once and executed per line; nconcep is always stored as 0.
    db::Statement insert = tr.prepare(
        u"insert into pases (cod, idasi, idej, nro, clas, nconcep, fecha, detalle, dh, imp) "
        "values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"_s);
    for (const EntryLine &line : entry.lines)
        insert.execute({DottedToCode(line.code), entry.id, entry.yearId, line.row, entry.clas, entry.fecha,
                        SqlText(line.detalle.trimmed(), 30), line.isDebit() ? u"D"_s : u"C"_s, line.amount().value()});
    // Runs after all lines are in so the entry's totals reflect them.
    UpdateEntryTotals(tr, entry.id);
}

int yearOfEntry(db::Transaction &tr, int entryId)
{
    db::Statement s = tr.query(u"select idej from asientos where id = ?"_s, {entryId});
    // An entry that no longer exists gives year 0, which LoadFiscalYear turns into an empty year.
    return s.next() ? int(s.integer(0)) : 0;
}

} // namespace

std::optional<QString> AddEntry(db::Transaction &tr, JournalEntry &entry)
{
    if (auto refusal = openYearRefusal(tr, entry.yearId, ClosedYearChangeMessage))
        return refusal;
    if (!IsBalanced(entry.lines))
        return UnbalancedMessage;
    // The number is taken only after both checks pass, so a refused entry leaves the year's
    // numbering untouched.
    entry.num = NextEntryNumber(tr, entry.yearId);
    entry.id = int(db::LastInsertedId(
        tr, u"insert into asientos (num, clas, idej, descrip, fecha, idtip) values (?, ?, ?, ?, ?, ?)"_s,
        {entry.num, entry.clas, entry.yearId, SqlText(entry.descrip, 60), entry.fecha, entry.idtip}));
    insertLines(tr, entry);
    return std::nullopt;
}

std::optional<QString> ChangeEntry(db::Transaction &tr, const JournalEntry &entry, bool keepClass)
{
    if (auto refusal = ChangeRefusal(tr, entry.id))
        return refusal;
    if (!IsBalanced(entry.lines))
        return UnbalancedMessage;
    JournalEntry stored = entry;
    // The lines go into the year the entry is stored in, whatever yearId the caller passed.
    stored.yearId = yearOfEntry(tr, entry.id);
    if (keepClass) {
        // With keepClass the stored class is reread so the new lines get the same class as the
        // entry; a missing row falls back to GenericEntry.
        db::Statement s = tr.query(u"select clas from asientos where id = ?"_s, {entry.id});
        stored.clas = s.next() ? int(s.integer(0)) : GenericEntry;
        tr.exec(u"update asientos set descrip = ?, fecha = ? where id = ?"_s,
                {SqlText(entry.descrip, 60), entry.fecha, entry.id});
    } else {
        tr.exec(u"update asientos set descrip = ?, clas = ?, fecha = ? where id = ?"_s,
                {SqlText(entry.descrip, 60), entry.clas, entry.fecha, entry.id});
    }
    // The old lines are deleted and the whole list is inserted again, so row numbers come from the
    // edited list.
    tr.exec(u"delete from pases where idasi = ?"_s, {entry.id});
    insertLines(tr, stored);
    return std::nullopt;
}

JournalEntry LoadEntry(db::Transaction &tr, int entryId)
{
    JournalEntry entry;
    // Null class and idtip read as 0.
    db::Statement a = tr.query(u"select id, idej, num, coalesce(clas, 0), coalesce(idtip, 0), fecha, descrip "
                               "from asientos where id = ?"_s,
                               {entryId});
    // No row leaves the default entry, whose id is 0.
    if (!a.next())
        return entry;
    entry.id = int(a.integer(0));
    entry.yearId = int(a.integer(1));
    entry.num = int(a.integer(2));
    entry.clas = int(a.integer(3));
    entry.idtip = int(a.integer(4));
    entry.fecha = a.date(5);
    entry.descrip = a.text(6);
    // Ordering by id after nro keeps lines sharing a row in insertion order.
    db::Statement p = tr.query(u"select nro, cod, detalle, dh, imp from pases where idasi = ? order by nro, id"_s,
                               {entryId});
    while (p.next()) {
        EntryLine line;
        line.row = int(p.integer(0));
        line.code = CodeToDotted(p.text(1));
        line.detalle = p.text(2);
        (p.text(3).trimmed() == u"D" ? line.debit : line.credit) = Cents(p.integer(4));
        entry.lines << line;
    }
    return entry;
}

std::optional<QString> ChangeRefusal(db::Transaction &tr, int entryId)
{
    const FiscalYear year = LoadFiscalYear(tr, yearOfEntry(tr, entryId));
    // Checked first: a deleted entry gives year 0 and must not read as closed or closing.
    if (year.id == 0)
        return u"El asiento ya no existe."_s;
    // The year's own result-closing and closing entries are refused before the closed-year check,
    // so they get their own message.
    if (entryId == year.idrefun || entryId == year.idcierre)
        return ClosingEntryMessage;
    if (year.isClosed())
        return ClosedYearChangeMessage;
    return std::nullopt;
}

std::optional<QString> DeletionRefusal(db::Transaction &tr, int entryId)
{
    const FiscalYear year = LoadFiscalYear(tr, yearOfEntry(tr, entryId));
    if (year.id == 0)
        return u"El asiento ya no existe."_s;
    // A year's result-closing and closing entries make it closed, so this refuses them too.
    if (year.isClosed())
        return ClosedYearDeleteMessage;
    return std::nullopt;
}

std::optional<QString> DeleteEntry(db::Transaction &tr, int entryId)
{
    if (auto refusal = DeletionRefusal(tr, entryId))
        return refusal;
    // Lines go before the entry itself.
    tr.exec(u"delete from pases where idasi = ?"_s, {entryId});
    tr.exec(u"delete from asientos where id = ?"_s, {entryId});
    return std::nullopt;
}

std::optional<QString> DeleteEntryRange(db::Transaction &tr, int yearId, std::optional<QDate> from,
                                        std::optional<QDate> to, int *deleted)
{
    if (auto refusal = openYearRefusal(tr, yearId, ClosedYearDeleteMessage))
        return refusal;
    // Missing bounds become dates far outside any year, so without from and to every entry of the
    // year is deleted.
    const QDate first = from.value_or(QDate(1800, 1, 1));
    const QDate last = to.value_or(QDate(3000, 12, 31));
    // The lines are deleted first, while the subquery can still find their entries by year and
    // date.
    tr.exec(u"delete from pases p where p.idasi in "
            "(select a.id from asientos a where a.idej = ? and a.fecha >= ? and a.fecha <= ?)"_s,
            {yearId, first, last});
    // The count comes from the entries delete, not from the lines.
    const int count = int(
        tr.exec(u"delete from asientos where idej = ? and fecha >= ? and fecha <= ?"_s, {yearId, first, last}));
    if (deleted)
        *deleted = count;
    return std::nullopt;
}

bool DeleteEntryAsked(db::Company &company, Prompter &prompter, int userLevel, int entryId, int num,
                      const QString &descrip)
{
    if (!Allowed(userLevel, Command::DeleteEntry)) {
        prompter.showNotice(UnauthorizedMessage());
        return false;
    }
    const StoreRunner runner(company, prompter);
    // Asked with no transaction open; the deletion checks the year again.
    return runner.operation([&](db::Transaction &tr) { return DeletionRefusal(tr, entryId); })
        && ConfirmYesNo(prompter, u"Quiere borrar el asiento ["_s + QString::number(num) + u"] "_s + descrip)
        && runner.operation([&](db::Transaction &tr) { return DeleteEntry(tr, entryId); });
}

void SetEntryMark(db::Transaction &tr, int entryId, int mark)
{
    tr.exec(u"update asientos set marca = ? where id = ?"_s, {mark, entryId});
}

int RenumberEntries(db::Transaction &tr, int yearId, int first, int flag)
{
    // A new entry numbered meanwhile on another workstation could take a number this gives out.
    LockEntryNumbering(tr, yearId);
    // No row gives 0.
    db::Statement s = tr.query(u"select result from preenum(?, ?, ?)"_s, {yearId, first, flag});
    return s.next() ? int(s.integer(0)) : 0;
}

int EntriesOutOfNumbering(db::Transaction &tr, int yearId, int first)
{
    // The order preenum numbers in (with flag 1).
    db::Statement s = tr.query(
        u"select a.num from asientos a join ejerc e on e.id = a.idej where a.idej = ? "
        "order by case when a.id = coalesce(e.idcierre, 0) then 3 when a.id = coalesce(e.idrefun, 0) then 2 "
        "when coalesce(a.clas, 0) < 0 then 0 else 1 end, a.fecha, a.num, a.id"_s,
        {yearId});
    // Walks the entries in renumbering order and counts every one whose number is null or differs
    // from its position; for first 1 and numbers 1, 3, 4 the expected 2 and 3 both miss, giving 2.
    int expected = first, moved = 0;
    while (s.next()) {
        if (s.isNull(0) || s.integer(0) != expected)
            ++moved;
        ++expected;
    }
    return moved;
}

int RenumberOnOpening(db::Transaction &tr, const FiscalYear &year, bool enabled, int first)
{
    // Disabled or no year selected: nothing runs and 0 is reported.
    if (!enabled || year.id == 0)
        return 0;
    // The stored state decides: a year closed since it was selected stays as it is.
    if (LoadFiscalYear(tr, year.id).isClosed())
        return 0;
    // Numbers people wrote down stay valid while the numbering is whole and in order.
    const int moved = EntriesOutOfNumbering(tr, year.id, first);
    if (moved == 0)
        return 0;
    try {
        // Flag 1 matches the order EntriesOutOfNumbering counted in, so the reported count is the
        // entries that change.
        RenumberEntries(tr, year.id, first, 1);
    } catch (const db::Error &e) {
        // Another workstation is saving entries of the year: the next opening renumbers. The
        // failed statement left nothing behind.
        if (!e.isConcurrentChange())
            throw;
        return 0;
    }
    return moved;
}

QString RenumberedOnOpeningMessage(int count)
{
    // Singular form for exactly one entry.
    return count == 1 ? u"Se renumeró 1 asiento"_s : u"Se renumeraron "_s + QString::number(count) + u" asientos"_s;
}

QString RenumberedMessage(int first, int count)
{
    // The last number is first + count - 1; for first 5 and count 3 it reads "desde el número 5
    // hasta el número 7".
    return u"Los asientos han sido reenumerados desde el número "_s + QString::number(first) + u" hasta el número "_s
        + QString::number(first + count - 1) + u"\r\n"_s + u"En total se procesaron "_s + QString::number(count)
        + u" asientos."_s;
}

std::optional<QString> StoreEntry(db::Transaction &tr, JournalEntry &entry, bool change)
{
    // A change always replaces the class too, since keepClass is left false.
    return change ? ChangeEntry(tr, entry) : AddEntry(tr, entry);
}
