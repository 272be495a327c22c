#pragma once

#include "entries/fiscalyear.h"
#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// Template entries: named lists of accounts with their side and concept, and the entries typed
// on them by filling in amounts and details in at most 15 slots.

inline constexpr int TemplateSlotCount = 15;
inline constexpr int TemplateNameLength = 40;

struct TemplateLine
{
    QString code; // stored form
    QString dh;   // "D" or "C"
    QString concepto;
};

struct EntryTemplate
{
    int id = 0;
    QString descrip;
    QList<TemplateLine> lines;
};

// The templates' ids and names; `byUpper` orders them ignoring case (the main window's list).
QList<EntryTemplate> LoadTemplateList(db::Transaction &tr, bool byUpper);
// The template with its lines in stored order; id 0 when there is none.
EntryTemplate LoadTemplate(db::Transaction &tr, int templateId);

// Why the name may not be stored: empty, or longer than the table keeps.
std::optional<QString> TemplateNameRefusal(const QString &name);
// Adds (id 0, which then gets the new id) or replaces a template with its lines with a code.
std::optional<QString> SaveTemplate(db::Transaction &tr, EntryTemplate &entryTemplate);
// Entries typed on the template keep its id.
void DeleteTemplate(db::Transaction &tr, int templateId);
// Why an account may not be deleted because a template's line names it (the first template by
// name); nothing when none does. `code` in either form.
std::optional<QString> TemplateLinesDeletionRefusal(db::Transaction &tr, const QString &code);

// One slot of the template entry editor.
struct TemplateSlot
{
    bool checked = false;
    QString caption; // the check box's caption
    QString side = QStringLiteral("D");
    QString code; // stored form
    Cents amount;
    QString detail;
};

struct SlotTotals
{
    Cents debit;
    Cents credit;
};
SlotTotals RecalcSlotTotals(const QList<TemplateSlot> &slots);
// "Saldo Deudor: 12.00", "Saldo Acreedor: 3.00" or nothing when balanced.
QString SlotBalanceText(const SlotTotals &totals);

// The slots a new entry on the template starts with: one checked slot per template line, up to 15.
QList<TemplateSlot> TemplateSlots(const EntryTemplate &entryTemplate);
// Puts the template's concepts on the slots' captions, leaving their contents.
void SetSlotCaptions(QList<TemplateSlot> &slots, const EntryTemplate &entryTemplate);

// What the template entry editor stores.
struct TemplateEntry
{
    int id = 0; // 0 adds
    int yearId = 0;
    int num = 0;
    int idtip = 0;
    QDate fecha;
    QString descrip;
    QList<TemplateSlot> slots;
};

// Whether a stored entry changes in the template editor: it was typed on a template and its
// lines fit the slots (more would be lost on saving).
bool OpensInTemplateEditor(db::Transaction &tr, int entryId);
// The entry with its lines in the slots (checked) and the template's captions; nothing when it
// has more lines than slots.
std::optional<TemplateEntry> LoadTemplateEntry(db::Transaction &tr, int entryId);

// The checks of "Aceptar", in order, against the entry's own year: date, closed year, amounts,
// balance and accounts.
std::optional<QString> TemplateEntryRefusal(const FiscalYear &year, const QDate &date,
                                            const QList<TemplateSlot> &slots);
// Adds or changes the entry: its checked slots with an amount, in slot order, as its lines; the
// id and number set when added. The refusal (and nothing stored) or nothing when stored.
std::optional<QString> StoreTemplateEntry(db::Transaction &tr, TemplateEntry &entry);
