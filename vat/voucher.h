#pragma once

#include "money/cents.h"
#include "vat/conceptlist.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

struct FiscalYear;

// Purchase and sale vouchers: the line code and line text every VAT report reads, the
// calculation of a voucher's amounts and the lines it is stored as.

// The 12-character code of a voucher line: kind (2 digits), group, position in the group, a
// digit whose meaning depends on the line (rate position, concept index), four digits (rate
// code or concept percentage in hundredths), calc flag, subtract flag, side.
struct LineCode
{
    int kind = 0;
    int group = 0;
    int position = 0;
    int sub = 0;
    int figure = 0; // characters 6-9
    bool calc = false;
    bool subtract = false;
    QChar side = u'D';

    QString text() const;
    static std::optional<LineCode> parse(const QString &text);
    bool operator==(const LineCode &) const = default;
};

// One voucher line text: "code|dotted account|detail|cents|jurisdiction|regime|".
struct VoucherLine
{
    QString code;
    QString account; // dotted
    QString detail;
    Cents amount;
    QString jurisdiction;
    QString regime;

    QString text() const;
    // Nothing unless the text has at least 4 pieces and a 12-character code.
    static std::optional<VoucherLine> parse(const QString &text);
    bool operator==(const VoucherLine &) const = default;
};

// A lines text: each line text followed by "~"; texts that are no line are left out.
QList<VoucherLine> ParseVoucherLines(const QString &text);
QString VoucherLinesText(const QList<VoucherLine> &lines);

// The rate list of the VAT lines, by rate position 0 to 5.
inline constexpr int RateCount = 6;
int RateTenths(int ratePosition);   // 210, 105, 270, 50, 25, 0
QString RateCode(int ratePosition); // "2100", ... ; 0 % is written "2100"
// A concept percentage in hundredths: above 0 and at most 99.99 %.
inline constexpr int MaxConceptPercent = 9999;

// A line of the window: account as typed (either form), detail, side, subtract box, amount.
struct VoucherRow
{
    QString account;
    QString detail;
    QChar side = u'D';
    bool subtract = false;
    Cents amount;
};

struct ConceptRow : VoucherRow
{
    int conceptIndex = 0; // 1 to 9; 0 no concept (ends the rows)
    int percent = 0;      // hundredths of a percent; 0 when the amount is typed
    QString regime;       // a VAT withholding or perception's own (3 digits); empty: the voucher's
};

struct TaxGroup
{
    bool on = false;
    VoucherRow net;
    VoucherRow vat;
    int ratePosition = 0;
    bool calc = true;
};

// A special voucher's row: its concept choice 1 to 15.
struct SpecialRow : VoucherRow
{
    int choice = 0;
    QString regime; // as a concept row's
};
inline constexpr int SpecialChoices = 15;
int SpecialChoiceKind(int choice);

inline constexpr int ConceptRows = 6;
inline constexpr int TaxGroups = 3;

struct Voucher
{
    bool sales = false;
    bool special = false;
    int id = 0; // 0 until stored
    int yearId = 0;
    int num = 0;

    QString party; // account code, either form
    QString partyName;
    QString cuit; // digits
    QString responsibility = QStringLiteral("RI");
    std::array<int, 4> activities{}; // groups 1 to 3, exempt line

    int type = 1;
    int simpleConcept = 0; // a simple-imputation type's concept index
    QString typeLetter = QStringLiteral("FA");
    int branch = 0;
    qint64 number = 0;
    qint64 lastNumber = 0; // the end of a range; 0 none
    int certBranch = 0;    // 201 and 202
    qint64 certNumber = 0;
    QDate date;
    QDate due;     // null: the zero date
    int month = 0; // VAT month index
    QString descrip;
    QString ref;
    qint64 operationType = 0;
    int porib = 0;        // hundredths
    QString jurisdiction; // 3 digits
    // 201: the certificate's regime; otherwise the regime of the withholding and perception
    // lines that have none of their own (3 digits).
    QString regime;
    ConceptList conceptList;

    VoucherRow total;
    bool exemptOn = false;
    VoucherRow exempt;
    QString exemptCaption = QStringLiteral("EXENTO");
    std::array<ConceptRow, ConceptRows> concepts;
    std::array<TaxGroup, TaxGroups> groups;

    QList<SpecialRow> specialRows; // special vouchers only, without the total

    QList<int> storedLineIds; // of a loaded voucher, in ivadata order

    QString nro() const;
    QString nro2() const;
    QString actividad() const;
};

// Every row of an ordinary voucher, as its lines are built: total, exempt, the concept rows,
// then net and VAT of each group. `V` is Voucher or const Voucher.
template<class V, class Use> void ForEachVoucherRow(V &v, Use &&use)
{
    use(v.total);
    use(v.exempt);
    for (auto &c : v.concepts)
        use(c);
    for (auto &g : v.groups) {
        use(g.net);
        use(g.vat);
    }
}

// The description a window proposes: the type's short code, branch and number (for 201 and
// 202 the certificate's, for 202 followed by "(Juris:" + jurisdiction + ")"), a blank, the
// party's name.
QString ProposedVoucherDescription(const QString &shortCode, const Voucher &v);

// The date a new voucher starts at: today, or the first day of the browser's month (1-12, a
// month of the year's span) when today lies in another month; today when no month is given.
QDate NewVoucherDate(const FiscalYear &year, int browserMonth, const QDate &today);

// "FA" from "FAC-A": first character (F, R, D, C, else O) and fifth.
QString TypeLetter(const QString &shortCode);

// The credit notes among the built-in types: 3, 8, 13, 21, 38, 53, 85 and 104.
bool IsCreditNoteType(int type);
// The side of a voucher's total: a purchase's on the credit, a sale's on the debit; a credit
// note's on the other.
inline QChar VoucherTotalSide(bool sales, bool creditNote)
{
    return sales != creditNote ? u'D' : u'C';
}
// Sides and "RESTA" of an ordinary voucher's rows (types below 200) as its type books them: an
// invoice's total on the party's usual side (a purchase's "C", a sale's "D"), a credit note's on
// the other, every row turning with the total so each keeps its side relative to it; every row
// of a credit note subtracts, no row of another type does. Other types are left as they are.
void OrientVoucherRows(Voucher &v);

// Fills the computed amounts and gives the total (forward calculation).
Cents CalculateForward(Voucher &v);
// Works the nets back from a typed total; net + VAT + concepts equal it exactly, the rounding
// residue going into the first group's VAT.
void CalculateBackward(Voucher &v, Cents total);

struct BuiltLines
{
    QList<VoucherLine> lines;
    Cents debit;
    Cents credit;
    QString concepto;                     // the gross-income record, "I" + regime, or ""
    QStringList unwritten;                // rows with an amount but no account to write them on
    QStringList withoutRegime;            // VAT withholding and perception lines written without one
    std::optional<QString> recordRefusal; // a gross-income record that cannot be built

    QString text() const { return VoucherLinesText(lines); }
    int count() const { return int(lines.size()); }
};
BuiltLines BuildVoucherLines(const Voucher &v);

// The gross-income record: "P" 45 characters, "R" 57; the refusal names the missing field.
struct GrossIncomeData
{
    QChar kind; // 'P' or 'R'
    QString jurisdiction;
    QString cuit;
    QDate date;
    int branch = 0;
    qint64 number = 0;
    QString typeLetter;
    int originBranch = 0; // withholding only
    qint64 originNumber = 0;
    Cents amount;
};
struct GrossIncomeRecord
{
    QString text;
    std::optional<QString> refusal;
};
GrossIncomeRecord BuildGrossIncomeRecord(const GrossIncomeData &d);

// The regime typed in a window's one regime field: it goes on the rows that had the voucher's
// regime or none; a row of another regime (a voucher imported with two) keeps its own.
void TypeVoucherRegime(Voucher &v, const QString &typed);

// The line reader: fills the targets the codes name. Amounts only when loading a stored voucher.
void ApplyVoucherLines(Voucher &v, const QString &linesText, bool withAmounts);
// A special voucher's lines back into its rows, one row per line after the total.
void ApplySpecialLines(Voucher &v, const QString &linesText);

// An account recode (see RecodeConceptList) in a lines text: the account of each line whose
// stored code starts with `from` (and has `length` characters, when above 0) starts with `to`
// instead; everything else stays exactly as it was.
QString RecodeVoucherLinesText(const QString &text, const QString &from, const QString &to, int length = 0);

// The starting lines of a party with no remembered ones: the first three concept-list entries.
QString StartingLinesText(const QString &conceptListText, bool sales);

namespace db {
class Transaction;
}

inline const QString DuplicateVoucherMessage = QStringLiteral("Comprobante duplicado.");
inline const QString NoPartyMessage = QStringLiteral("Elija el proveedor o cliente del comprobante.");
inline const QString BadCuitWarning = QStringLiteral(
    "Le advertimos que el CUIT de este proveedor/cliente no es correcto.");

struct PartyChoice
{
    QString code; // stored
    QString name;
    QString linesText;
    QString conceptList;
    int porib = 0;
    qint64 operationType = 0;
    QString responsibility;
    QString cuit;         // digits
    bool posting = false; // a posting account of its own: the voucher's total goes to it
    std::optional<QString> warning;
};
// The party's memory; nothing when the code names no account.
std::optional<PartyChoice> ChooseParty(db::Transaction &tr, bool sales, const QString &code);
// Copies the party's name, CUIT, responsibility ("RI" when none), gross-income percentage,
// operation type and concept list into the voucher. The total's account is the party when it is
// a posting account; otherwise none, so the concept list's total entry applies.
void ApplyParty(Voucher &v, const PartyChoice &party);
// The party's remembered lines on an ordinary voucher (types below 200): accounts, details,
// concepts and rates, not amounts. The total's account stays as ApplyParty chose it; sides and
// "RESTA" follow the voucher's type, not the voucher remembered: lines remembered from a credit
// note come to an invoice turned back, and the other way round (OrientVoucherRows).
void ApplyRememberedLines(Voucher &v, const PartyChoice &party);

// Why the voucher cannot be stored as built (party, unwritten rows, gross-income record, balance).
std::optional<QString> VoucherRefusal(const Voucher &v, const BuiltLines &built);
// A VAT withholding or perception line without its regime would be left out of the SIAP files:
// the windows refuse it, naming the line. Imports, whose files carry no regime, store it.
std::optional<QString> RegimeRefusal(const BuiltLines &built);

// A voucher may be dated from 30 days before its fiscal year to the year's last day:
// "La fecha debe corresponder al ejercicio (dd/mm/yyyy - dd/mm/yyyy)" otherwise.
struct FiscalYear;
std::optional<QString> VoucherDateRefusal(const FiscalYear &year, const QDate &date);

// How an import stores its vouchers: numbers it hands out itself (it holds the year's numbering
// lock for the whole run), and no party memory.
struct VoucherStoreOptions
{
    int num = 0;                // 0: the year's next number
    bool rememberParty = true;  // the party's ultimasi and codlist
    bool duplicateCheck = true; // off when the caller checks duplicates by its own rule
};

// Store in the caller's transaction, which commits; a refusal stores nothing.
std::optional<QString> SaveNewVoucher(db::Transaction &tr, Voucher &v, const VoucherStoreOptions &options = {});
std::optional<QString> SaveChangedVoucher(db::Transaction &tr, Voucher &v);
// The voucher of an entry; id 0 when there is none.
Voucher LoadVoucher(db::Transaction &tr, int entryId);

// Why an account may not be deleted because another party's remembered lines (`ultimasi`) name
// it; nothing when none do. A party's own memory goes with it. `code` in either form.
std::optional<QString> RememberedLinesDeletionRefusal(db::Transaction &tr, const QString &code);

// An account recode in what vouchers keep as text: the stored lines' texts (`pases.ivadata`)
// and the parties' remembered lines (`cuentas.ultimasi`). Runs before the lines' own codes move.
void RecodeVoucherTexts(db::Transaction &tr, const QString &from, const QString &to, int length = 0);
