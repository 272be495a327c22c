#pragma once

#include "vat/voucher.h"

#include <QDate>
#include <QString>
#include <optional>

// The rules a voucher follows before it is built and stored, whichever window or importer made it.

// A new voucher of `yearId` dated `date`, its month and due date with it, the total on the
// party's usual side. An ordinary one starts with its first taxed group on, nets and VAT on the
// other side; a special one has no groups.
Voucher NewVoucher(bool sales, bool special, int yearId, const QDate &date);

// The voucher of an entry opened as a new one ("Duplicar"): stored as a new voucher of `yearId`,
// with lines of its own.
void MakeDuplicate(Voucher &v, int yearId);

// Sections that are off keep no amounts: the exempt row while unchecked, a group while off, a
// concept row without its concept.
void ClearSectionsOff(Voucher &v);

// The type-letter an ordinary voucher is stored with comes from its type's short code; any other
// type keeps the origin voucher's (two characters), "FA" when it has none.
QString VoucherTypeLetter(int type, const QString &shortCode, const QString &originLetter);
// A special voucher's: "F" and the letter of its type's short code.
QString SpecialTypeLetter(const QString &shortCode);

// The voucher's own number, or a certificate's number, regime (201) and jurisdiction and origin
// voucher (202). A special voucher asks only an ordinary type for its number.
std::optional<QString> VoucherNumberRefusal(const Voucher &v);

// The question asked before storing a voucher that looks empty: an ordinary one without amounts
// (or off balance by more than a cent), a special one without concepts. Nothing otherwise.
std::optional<QString> EmptyVoucherQuestion(const Voucher &v, const BuiltLines &built);

// Lines whose debit and credit differ are not stored.
std::optional<QString> BalanceRefusal(const BuiltLines &built);

// What the withholding and perception rows of a voucher need typed besides their amounts: a
// regime for VAT ones, a jurisdiction for gross-income ones, a certificate for a gross-income
// withholding. An ordinary voucher's rows count up to the first without a concept.
struct OptionalVoucherData
{
    bool regime = false;
    bool jurisdiction = false;
    bool certificate = false;
};
OptionalVoucherData NeededOptionalData(const Voucher &v);

// A special voucher's activity line must name an activity of six digits.
std::optional<QString> ActivityRefusal(const QString &activityLine);
