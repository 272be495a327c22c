#pragma once

#include "entries/fiscalyear.h"
#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Prompter;
namespace db {
class Company;
class Transaction;
} // namespace db

// Journal entries: the checks a saved entry passes and
// the storing, numbering, changing and deleting of entries with their lines.

enum EntryClass { OpeningEntry = -1, GenericEntry = 0, PurchaseEntry = 1, SaleEntry = 2 };

// The cell text of an amount: "0.00" with a point, padded to 13; zero gives "".
QString AmountCellText(Cents amount);

struct EntryLine
{
    int row = 0;  // nro: the line's row in the editor
    QString code; // either written form
    QString detalle;
    Cents debit;
    Cents credit;

    // A line whose debit is not larger than its credit is stored as a credit.
    bool isDebit() const { return debit > credit; }
    Cents amount() const { return isDebit() ? debit : credit; }
};

struct EntryTotals
{
    Cents debit;
    Cents credit;
    Cents difference() const { return (debit - credit).abs(); }
};

EntryTotals RecalcTotals(const QList<EntryLine> &lines);
bool IsBalanced(const QList<EntryLine> &lines);

struct JournalEntry
{
    int id = 0;
    int yearId = 0;
    int num = 0;
    int clas = GenericEntry;
    int idtip = 0;
    QDate fecha;
    QString descrip;
    QList<EntryLine> lines;
};

inline const QString ClosedYearChangeMessage = QStringLiteral(
    "Ejercicio cerrado. No se pueden agregar ni modificar asientos.");
inline const QString ClosedYearDeleteMessage = QStringLiteral("Ejercicio cerrado. No se pueden borrar asientos.");
inline const QString ClosingEntryMessage = QStringLiteral(
    "Los asientos de refundición y de cierre no se pueden modificar");
inline const QString UnbalancedMessage = QStringLiteral("Los importes no cierran, el asiento no se guardará.");

// "La fecha del asiento debe corresponder al ejercicio (dd/mm/yyyy - dd/mm/yyyy)" when the
// date lies outside the year.
std::optional<QString> DateRefusal(const FiscalYear &year, const QDate &date);
// Why the editor may not store these lines in this year: date (when checked), closed year, balance.
std::optional<QString> SaveRefusal(const FiscalYear &year, const JournalEntry &entry, bool checkDate);

// Serialises across workstations, until the transaction ends, what is checked then written per
// year: new entry numbers, voucher numbers, the opening entry. A workstation that committed such
// a change of the year meanwhile makes it throw a db::Error that isConcurrentChange().
void LockEntryNumbering(db::Transaction &tr, int yearId);
// The highest number of the year plus 1 (1 for the first entry), with the year's numbering
// locked first.
int NextEntryNumber(db::Transaction &tr, int yearId);
bool HasOpeningEntry(db::Transaction &tr, int yearId);

// The class an edited entry is stored with: -1 when "Guardar como Asiento de Apertura" is
// checked and the year may take it, the class at start when it already has one (with the
// notice to show), 0 when unchecked. Turning an entry into the opening one locks the year.
struct ClassChoice
{
    int clas = GenericEntry;
    std::optional<QString> notice;
};
ClassChoice ChooseEntryClass(db::Transaction &tr, int yearId, bool openingChecked, int classAtStart);

// Stores a new entry numbered after the year's highest, its id and number set. The year's state
// is checked again inside the transaction: a refusal is given and nothing is stored.
[[nodiscard]] std::optional<QString> AddEntry(db::Transaction &tr, JournalEntry &entry);
// Replaces an entry's description, date, class (unless keepClass) and lines; or gives the refusal.
[[nodiscard]] std::optional<QString> ChangeEntry(db::Transaction &tr, const JournalEntry &entry,
                                                 bool keepClass = false);

// Adds the entry (its id set) or changes it; the refusal of the year's state checked inside the
// transaction, or nothing when stored.
std::optional<QString> StoreEntry(db::Transaction &tr, JournalEntry &entry, bool change);

// The entry with its lines in their stored order; id 0 when there is none.
JournalEntry LoadEntry(db::Transaction &tr, int entryId);

// Why an entry may not be changed: its own year's result-closing or closing entry, or its
// own year is closed. Empty when it may.
std::optional<QString> ChangeRefusal(db::Transaction &tr, int entryId);
std::optional<QString> DeletionRefusal(db::Transaction &tr, int entryId);
// Deletes an entry and its lines; refused when its own year is closed.
[[nodiscard]] std::optional<QString> DeleteEntry(db::Transaction &tr, int entryId);
// Deletes the year's entries dated from..to (all without bounds), telling how many in `deleted`;
// refused on a closed year.
[[nodiscard]] std::optional<QString> DeleteEntryRange(db::Transaction &tr, int yearId, std::optional<QDate> from,
                                                      std::optional<QDate> to, int *deleted = nullptr);

// The delete command of the browser and of the ledger view: permission, the entry's own year,
// "Quiere borrar el asiento [num] descrip", then the deletion in a transaction of its own.
// True when deleted; refusals and errors are shown through the prompter.
bool DeleteEntryAsked(db::Company &company, Prompter &prompter, int userLevel, int entryId, int num,
                      const QString &descrip);

void SetEntryMark(db::Transaction &tr, int entryId, int mark);

// Renumbers the year's entries from `first` (opening entry first, result-closing and closing
// last) and recomputes their npas, checksum and imp. Gives how many were processed.
int RenumberEntries(db::Transaction &tr, int yearId, int first, int flag = 1);
// How many entries of the year a renumbering from `first` would give another number: those
// after a gap, out of date order or sharing a number.
int EntriesOutOfNumbering(db::Transaction &tr, int yearId, int first);
// The renumbering when the browser opens: only when the numbering has a gap or is out of
// order, never on a closed year, nor while another workstation is saving entries of the year.
// Gives how many entries got another number (0 when it did not run).
int RenumberOnOpening(db::Transaction &tr, const FiscalYear &year, bool enabled, int first);
QString RenumberedMessage(int first, int count);
// The browser's status line after a renumbering on opening.
QString RenumberedOnOpeningMessage(int count);
