/*
 * Builds the Voucher the voucher window edits from an ImportedVoucher, checks whether such a
 * voucher is already stored, and stores the vouchers of one import run. ImportedVoucherWriter
 * reserves the run's lot and reads the year's next entry number once, at construction. Each
 * successful store saves the voucher under that number, tags it with the lot, and moves to the
 * next number. Every query runs in the caller's transaction.
 */
#include "interchange/importedvoucher.h"

#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/journalentry.h"
#include "interchange/importlots.h"

using namespace Qt::StringLiterals;

Voucher BuildImportedVoucher(const ImportedVoucher &in)
{
    Voucher v;
    v.sales = in.sales;
    v.yearId = in.yearId;
    v.type = in.type;
    v.party = in.party;
    v.partyName = in.name;
    v.cuit = in.document;
    v.responsibility = in.responsibility;
    v.typeLetter = in.typeLetter;
    v.branch = in.branch;
    v.number = in.number;
    // A last number equal to the number itself is stored as 0, meaning no range.
    v.lastNumber = in.lastNumber != in.number ? in.lastNumber : 0;
    v.date = in.date;
    v.due = in.due;
    v.month = MonthIndexOfDate(in.date);
    // The description is made of the type's short code, then descripNumber or else v.nro(), then
    // the document in parentheses and the name.
    v.descrip = in.shortCode + in.descripNumber.value_or(v.nro()) + u" ("_s + in.document + u") "_s + in.name;
    // The party's own operation type wins when positive; otherwise the run's applies.
    v.operationType = in.partyOperationType > 0 ? in.partyOperationType : in.runOperationType;
    v.porib = in.porib;
    v.jurisdiction = in.jurisdiction;

    const QChar totalSide = VoucherTotalSide(in.sales, in.creditNote);
    const QChar otherSide = totalSide == u'D' ? u'C' : u'D';
    // Kind 0 goes on the total's side and every other kind on the opposite side; a kind with an
    // empty account is left out of the list.
    for (int k = 0; k < ConceptKinds; ++k)
        if (!in.accounts[k].isEmpty())
            v.conceptList.entries[k] = {k == 0 ? totalSide : otherSide, in.accounts[k]};
    // Every row starts on the side opposite the total and subtracts on a credit note; the total is
    // moved back to its own side right after.
    auto fill = [&](VoucherRow &r, const QString &account, Cents amount) {
        r.account = account;
        r.side = otherSide;
        r.subtract = in.creditNote;
        r.amount = amount;
    };
    fill(v.total, in.party, in.total);
    v.total.side = totalSide;
    v.exemptOn = in.exempt > Cents();
    fill(v.exempt, in.accounts[1], in.exempt);
    int row = 0;
    // A concept is skipped when its amount is not positive, when the rows are full, or when its
    // index is below 1 or has no account kind. The row advances only for written concepts, so
    // index 2 fills the next free row on account kind 5.
    for (const auto &[index, amount] : in.concepts) {
        if (amount <= Cents() || row >= ConceptRows || index < 1 || index + 3 >= ConceptKinds)
            continue;
        v.concepts[row].conceptIndex = index;
        fill(v.concepts[row], in.accounts[index + 3], amount);
        ++row;
    }
    // Rates past TaxGroups are ignored.
    for (int g = 0; g < in.rates.size() && g < TaxGroups; ++g) {
        TaxGroup &t = v.groups[g];
        t.on = in.rates[g].on;
        t.ratePosition = in.rates[g].position;
        fill(t.net, in.accounts[2], in.rates[g].net);
        fill(t.vat, in.accounts[3], in.rates[g].vat);
        // "Calc" only when the VAT is what the window would compute: a reopened voucher keeps its VAT.
        t.calc = t.vat.amount == t.net.amount.scaled(RateTenths(t.ratePosition), 1000);
    }
    return v;
}

bool ImportedVoucherExists(db::Transaction &tr, const Voucher &v, bool byParty)
{
    // Sales are class 2 and purchases class 1, and the type is compared as text.
    const int clas = v.sales ? 2 : 1;
    db::Statement s = byParty
        ? tr.query(u"select count(id) from asientos where nro = ? and clas = ? and tipo = ? and codprov = ?"_s,
                   {v.nro(), clas, QString::number(v.type), v.party})
        : tr.query(u"select count(id) from asientos where nro = ? and clas = ? and tipo = ? and nro2 = ?"_s,
                   {v.nro(), clas, QString::number(v.type), v.nro2()});
    // A count of zero, or no row at all, reads as not stored.
    return s.next() && s.integer(0) > 0;
}

bool ImportedSaleExists(db::Transaction &tr, const Voucher &v)
{
    db::Statement s = tr.query(u"select count(id) from asientos where nro = ? and clas = 2 and tipo = ?"_s,
                               {v.nro(), QString::number(v.type)});
    return s.next() && s.integer(0) > 0;
}

// The lot and the first number are taken once for the whole run, and the types are loaded for the
// run's side.
ImportedVoucherWriter::ImportedVoucherWriter(db::Transaction &tr, int yearId, bool sales)
    : m_tr(tr), m_lot(ReserveImportLot(tr)), m_num(NextEntryNumber(tr, yearId))
{
    m_types.LoadTypes(tr, sales);
}

std::optional<QString> ImportedVoucherWriter::store(Voucher &v, bool voucherDuplicateCheck)
{
    // On a refusal neither the number nor the stored count advances, so the next voucher reuses
    // the number.
    if (auto refusal = SaveNewVoucher(m_tr, v, {m_num, false, voucherDuplicateCheck}))
        return refusal;
    RecordLotEntry(m_tr, m_lot, v.id);
    ++m_num;
    ++m_stored;
    return std::nullopt;
}
