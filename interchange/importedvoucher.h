#pragma once

#include "vat/conceptlist.h"
#include "vat/ttipcompro.h"
#include "vat/voucher.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace db {
class Transaction;
}

// What the voucher importers share: a voucher read from a file coded as the voucher window
// codes it, the duplicate check, and the storing of the run's vouchers numbered under its lot.

// One VAT rate of an imported voucher.
struct ImportedRate
{
    bool on = true;
    int position = 0; // in the voucher rate list
    Cents net;
    Cents vat;
};

// A voucher as an import read it.
struct ImportedVoucher
{
    bool sales = true;
    bool creditNote = false; // the total on the other side, every other row subtracting
    int yearId = 0;
    int type = 0;
    QString shortCode; // the type's, opening the description
    QString typeLetter;
    QString party;                 // stored code
    qint64 partyOperationType = 0; // 0: the run's
    qint64 runOperationType = 0;
    QString name;
    QString document; // digits
    QString responsibility;
    int branch = 0;
    qint64 number = 0;
    qint64 lastNumber = 0;                // a range's end; the number itself or 0 when none
    std::optional<QString> descripNumber; // the number as the description shows it; none: branch and number
    QDate date;
    QDate due;
    int porib = 0;        // hundredths
    QString jurisdiction; // of a gross-income perception
    // The concept-list account of each line kind, stored form; an empty one stays out of the list.
    // Concept row i is written on the account of kind i + 3.
    std::array<QString, ConceptKinds> accounts;
    Cents total;
    Cents exempt;
    QList<std::pair<int, Cents>> concepts; // concept index and amount, filling rows from the first; 0 fills none
    QList<ImportedRate> rates;             // one tax group each, at most three
};

Voucher BuildImportedVoucher(const ImportedVoucher &in);

// Whether the voucher is stored already in any year (an invoice number does not come back the
// next year): same side, type and number, and the same party (`byParty`) or the same last number.
bool ImportedVoucherExists(db::Transaction &tr, const Voucher &v, bool byParty);
// Whether a sale of that type, point of sale and number is stored already in any year, whoever
// its customer: the issuer numbers its sales once, so another customer's is a second copy.
bool ImportedSaleExists(db::Transaction &tr, const Voucher &v);

// One import run's storing, in the caller's transaction: the lot is reserved and the year's
// next entry number read as the run starts; every stored voucher takes the next number.
class ImportedVoucherWriter
{
public:
    ImportedVoucherWriter(db::Transaction &tr, int yearId, bool sales);

    const TTipCompro &types() const { return m_types; }
    // Stores the voucher numbered and under the lot. `voucherDuplicateCheck` also lets the
    // voucher store refuse a duplicate by its own rule. The refusal, if any; nothing stored then.
    std::optional<QString> store(Voucher &v, bool voucherDuplicateCheck);
    // The run's lot once something was stored, else 0.
    int storedLot() const { return m_stored > 0 ? m_lot : 0; }

private:
    db::Transaction &m_tr;
    int m_lot = 0;
    int m_num = 0;
    int m_stored = 0;
    TTipCompro m_types;
};
