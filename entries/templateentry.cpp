/*
 * Loads, saves and deletes entry templates (tipasi heads with their tippase lines) and converts
 * between templates, stored journal entries and the fixed list of 15 slots the template entry
 * editor edits. A new entry starts from TemplateSlots. An existing one comes from
 * LoadTemplateEntry, which fills slots from LoadEntry and takes captions from the template through
 * SetSlotCaptions. RecalcSlotTotals and SlotBalanceText feed the running balance.
 * StoreTemplateEntry runs TemplateEntryRefusal, rebuilds a JournalEntry from the checked slots and
 * hands it to AddEntry or ChangeEntry. Every function works inside the caller's transaction and
 * none of them commits.
 */
#include "entries/templateentry.h"

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/journalentry.h"

using namespace Qt::StringLiterals;

QList<EntryTemplate> LoadTemplateList(db::Transaction &tr, bool byUpper)
{
    QList<EntryTemplate> list;
    // With `byUpper` the sort key is upper(descrip), so names that differ only in case sort
    // together; otherwise descrip is ordered as the database compares it.
    db::Statement s = tr.query(byUpper ? u"select id, descrip from tipasi order by upper(descrip)"_s
                                       : u"select id, descrip from tipasi order by descrip"_s);
    while (s.next())
        list << EntryTemplate{int(s.integer(0)), s.text(1), {}};
    return list;
}

EntryTemplate LoadTemplate(db::Transaction &tr, int templateId)
{
    EntryTemplate t;
    db::Statement head = tr.query(u"select id, descrip from tipasi where id = ?"_s, {templateId});
    // With no head row the default-constructed template is returned, with id 0 and no lines, which
    // callers take as "none".
    if (!head.next())
        return t;
    t.id = int(head.integer(0));
    t.descrip = head.text(1);
    // Stored order: the order the lines were written in.
    db::Statement s = tr.query(u"select cod, dh, concepto from tippase where idtipasi = ? order by id"_s, {templateId});
    while (s.next())
        t.lines << TemplateLine{s.text(0).trimmed(), s.text(1).trimmed(), s.text(2)};
    return t;
}

std::optional<QString> TemplateNameRefusal(const QString &name)
{
    // A name of only spaces counts as empty, and the length is measured after trimming, so "  abc
    // " counts as 3 characters.
    if (name.trimmed().isEmpty())
        return u"Debe asignar un nombre al asiento tipo."_s;
    if (name.trimmed().size() > TemplateNameLength)
        return u"El nombre del asiento tipo no puede superar los %1 caracteres."_s.arg(TemplateNameLength);
    return std::nullopt;
}

std::optional<QString> SaveTemplate(db::Transaction &tr, EntryTemplate &entryTemplate)
{
    // The name is checked before any write, so a refused save leaves both tables untouched.
    if (auto refusal = TemplateNameRefusal(entryTemplate.descrip))
        return refusal;
    const QString name = SqlText(entryTemplate.descrip.trimmed(), TemplateNameLength);
    // An existing template is renamed and all of its lines are dropped, then the loop below
    // inserts the current list, so saving replaces the lines as a whole rather than merging them.
    if (entryTemplate.id > 0) {
        tr.exec(u"update tipasi set descrip = ? where id = ?"_s, {name, entryTemplate.id});
        tr.exec(u"delete from tippase where idtipasi = ?"_s, {entryTemplate.id});
    } else {
        // The new id is written back into the caller's struct, so saving the same struct again
        // updates this row instead of inserting a second template.
        entryTemplate.id = int(db::LastInsertedId(tr, u"insert into tipasi (descrip) values (?)"_s, {name}));
    }
    db::Statement insert = tr.prepare(u"insert into tippase (idtipasi, cod, dh, concepto) values (?, ?, ?, ?)"_s);
    for (const TemplateLine &line : std::as_const(entryTemplate.lines)) {
        // Lines with a blank code are skipped, so the stored template can have fewer lines than
        // the list had.
        if (line.code.trimmed().isEmpty())
            continue;
        // Any side other than "C" after trimming is stored as "D": "", "X" and lowercase "c" all
        // become "D". The concept goes through SqlText with 60 as its limit.
        insert.execute({entryTemplate.id, line.code.trimmed(), line.dh.trimmed() == u"C" ? u"C"_s : u"D"_s,
                        SqlText(line.concepto, 60)});
    }
    return std::nullopt;
}

void DeleteTemplate(db::Transaction &tr, int templateId)
{
    // The lines are deleted before their head so no line is left naming a template that no longer
    // exists.
    tr.exec(u"delete from tippase where idtipasi = ?"_s, {templateId});
    tr.exec(u"delete from tipasi where id = ?"_s, {templateId});
}

std::optional<QString> TemplateLinesDeletionRefusal(db::Transaction &tr, const QString &code)
{
    // A round trip through the dotted form brings either input form to the stored form: "1.1.1"
    // and "000100010001" both query for "000100010001".
    const QString stored = DottedToCode(CodeToDotted(code.trimmed()));
    // "first 1" with "order by t.descrip" picks the alphabetically first template that uses the
    // account, however many use it.
    db::Statement s = tr.query(u"select first 1 t.descrip from tippase p join tipasi t on t.id = p.idtipasi "
                               "where p.cod = ? order by t.descrip"_s,
                               {stored});
    if (!s.next())
        return std::nullopt;
    return u"La cuenta no se puede borrar por figurar en el asiento tipo "_s + s.text(0).trimmed() + u'.';
}

SlotTotals RecalcSlotTotals(const QList<TemplateSlot> &slots)
{
    SlotTotals totals;
    for (const TemplateSlot &slot : slots) {
        // Unchecked slots never count, whatever amount they hold. A side of "D" adds to debit, and
        // any other side, an empty one included, adds to credit.
        if (!slot.checked)
            continue;
        (slot.side == u"D" ? totals.debit : totals.credit) += slot.amount;
    }
    return totals;
}

QString SlotBalanceText(const SlotTotals &totals)
{
    // For example, debit 15.00 and credit 3.00 give "Saldo Deudor: 12.00"; equal totals give an
    // empty string.
    if (totals.debit > totals.credit)
        return u"Saldo Deudor: "_s + (totals.debit - totals.credit).toDecimalText();
    if (totals.credit > totals.debit)
        return u"Saldo Acreedor: "_s + (totals.credit - totals.debit).toDecimalText();
    return {};
}

QList<TemplateSlot> TemplateSlots(const EntryTemplate &entryTemplate)
{
    // The list always has exactly 15 slots. Template lines past the fifteenth are dropped, and
    // slots past the template's last line keep their defaults: unchecked, side "D", no code.
    QList<TemplateSlot> slots(TemplateSlotCount);
    for (int i = 0; i < TemplateSlotCount && i < entryTemplate.lines.size(); ++i) {
        const TemplateLine &line = entryTemplate.lines[i];
        TemplateSlot &slot = slots[i];
        slot.checked = true;
        slot.caption = line.concepto;
        // Only an exact "C" gives a credit slot; LoadTemplate has already trimmed the side, so
        // padded values still match.
        slot.side = line.dh == u"C" ? u"C"_s : u"D"_s;
        slot.code = line.code;
    }
    return slots;
}

void SetSlotCaptions(QList<TemplateSlot> &slots, const EntryTemplate &entryTemplate)
{
    // Works on a list of any length; a slot with no matching template line gets an empty caption,
    // and no slot's contents change.
    for (int i = 0; i < slots.size(); ++i)
        slots[i].caption = i < entryTemplate.lines.size() ? entryTemplate.lines[i].concepto : QString();
}

bool OpensInTemplateEditor(db::Transaction &tr, int entryId)
{
    // coalesce turns a missing template id into 0, and the subquery counts the entry's lines. An
    // id that matches no entry gives no row, so the result is false.
    db::Statement s = tr.query(u"select coalesce(a.idtip, 0), (select count(*) from pases p where p.idasi = a.id) "
                               "from asientos a where a.id = ?"_s,
                               {entryId});
    // A negative template id marks a special voucher, which has its own window.
    return s.next() && s.integer(0) > 0 && s.integer(1) <= TemplateSlotCount;
}

std::optional<TemplateEntry> LoadTemplateEntry(db::Transaction &tr, int entryId)
{
    // An id of 0 is taken as "no such entry". More lines than slots is refused here rather than
    // losing the extra lines.
    const JournalEntry stored = LoadEntry(tr, entryId);
    if (stored.id == 0 || stored.lines.size() > TemplateSlotCount)
        return std::nullopt;
    TemplateEntry entry;
    entry.id = stored.id;
    entry.yearId = stored.yearId;
    entry.num = stored.num;
    entry.idtip = stored.idtip;
    entry.fecha = stored.fecha;
    entry.descrip = stored.descrip;
    entry.slots = QList<TemplateSlot>(TemplateSlotCount);
    // The captions come from the template named by idtip. If that template was deleted,
    // LoadTemplate returns no lines and every caption is empty.
    SetSlotCaptions(entry.slots, LoadTemplate(tr, stored.idtip));
    // Stored lines fill slots from the first one on, and their codes are turned from the dotted
    // form into the stored form the slots hold; the remaining slots stay unchecked.
    for (int i = 0; i < stored.lines.size(); ++i) {
        const EntryLine &line = stored.lines[i];
        TemplateSlot &slot = entry.slots[i];
        slot.checked = true;
        slot.side = line.isDebit() ? u"D"_s : u"C"_s;
        slot.code = DottedToCode(line.code);
        slot.amount = line.amount();
        slot.detail = line.detalle;
    }
    return entry;
}

std::optional<QString> TemplateEntryRefusal(const FiscalYear &year, const QDate &date, const QList<TemplateSlot> &slots)
{
    // The checks run in a fixed order and the first one that fails is the only message returned.
    // The closed-year check comes after the date check.
    if (auto refusal = DateRefusal(year, date))
        return refusal;
    if (year.isClosed())
        return ClosedYearChangeMessage;
    const SlotTotals totals = RecalcSlotTotals(slots);
    if (totals.debit.isZero() && totals.credit.isZero())
        return u"Imposible generar asiento. No se han ingresado importes"_s;
    bool accountsOk = true;
    // Every checked slot needs a code of at least 4 characters after trimming, even when its
    // amount is zero. Unchecked slots may be blank.
    for (const TemplateSlot &slot : slots)
        if (slot.checked && slot.code.trimmed().size() < 4)
            accountsOk = false;
    // An unbalanced total and a short account code share the same message.
    if (totals.debit != totals.credit || !accountsOk)
        return u"Imposible generar asiento. La imputación contable no cierra"_s;
    return std::nullopt;
}

std::optional<QString> StoreTemplateEntry(db::Transaction &tr, TemplateEntry &entry)
{
    if (entry.id > 0) {
        // For an existing entry the year is read again from the table and replaces entry.yearId,
        // so the checks below run against the year the entry really belongs to.
        db::Statement s = tr.query(u"select idej from asientos where id = ?"_s, {entry.id});
        if (!s.next())
            return u"El asiento ya no existe."_s;
        entry.yearId = int(s.integer(0));
        // ChangeRefusal comes before the date, amount and balance checks, so when it refuses, its
        // message is the one returned.
        if (auto refusal = ChangeRefusal(tr, entry.id))
            return refusal;
    }
    if (auto refusal = TemplateEntryRefusal(LoadFiscalYear(tr, entry.yearId), entry.fecha, entry.slots))
        return refusal;

    JournalEntry journal;
    journal.id = entry.id;
    journal.yearId = entry.yearId;
    journal.idtip = entry.idtip;
    journal.fecha = entry.fecha;
    journal.descrip = entry.descrip;
    for (int i = 0; i < entry.slots.size(); ++i) {
        const TemplateSlot &slot = entry.slots[i];
        // Checked slots with a zero or negative amount produce no line, although RecalcSlotTotals
        // counted them, so the totals are checked again after this loop.
        if (!slot.checked || slot.amount <= Cents(0))
            continue;
        const bool debit = slot.side == u"D";
        // The row number is the slot's position plus one, so gaps stay: slots 1 and 3 give rows 1
        // and 3.
        journal.lines << EntryLine{i + 1, slot.code, slot.detail.trimmed(), debit ? slot.amount : Cents(0),
                                   debit ? Cents(0) : slot.amount};
    }
    const EntryTotals totals = RecalcTotals(journal.lines);
    // Fewer than two lines and an imbalance can both be reported in one message.
    if (journal.lines.size() < 2 || totals.debit != totals.credit) {
        QString message = u"Asiento erroneo, "_s;
        if (journal.lines.size() < 2)
            message += u"tiene menos de dos pases. "_s;
        if (totals.debit != totals.credit)
            message += u"El asiento no cierra: Debito="_s + totals.debit.toDecimalText() + u" Credito="_s
                + totals.credit.toDecimalText();
        return message;
    }
    if (entry.id > 0) {
        // Changing keeps the entry's number and class.
        if (auto refusal = ChangeEntry(tr, journal, true))
            return refusal;
        // The template id is written by its own update, and only after ChangeEntry has succeeded.
        tr.exec(u"update asientos set idtip = ? where id = ?"_s, {entry.idtip, entry.id});
    } else {
        if (auto refusal = AddEntry(tr, journal))
            return refusal;
        // The new id and number are copied back, so the caller's entry now names the stored one
        // and a later store changes it instead of adding it again.
        entry.id = journal.id;
        entry.num = journal.num;
    }
    return std::nullopt;
}
