#pragma once

#include "base/companydata.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace db {
class Transaction;
}

// An item of the fiscal-year list: "12. ENE/24 - DIC/24 !# Ejercicio 2024".
struct FiscalYearItem
{
    FiscalYear year;
    QString text;
    bool checked = false;
};

// The short form the moving dialog lists.
struct TEjData
{
    int id = 0;
    int idrefun = 0;
    int idcierre = 0;
    QString descrip;
    QDate fech1;
    QDate fech2;
};

QString FiscalYearItemText(const FiscalYear &year);
// The id an item text starts with: the text before the first "." (0 when there is none).
int FiscalYearIdFromItemText(const QString &text);

QList<FiscalYearItem> LoadFiscalYearList(db::Transaction &tr);
// The year with that id; an empty year (id 0) for a negative or unknown id.
FiscalYear LoadFiscalYear(db::Transaction &tr, int id);
QList<TEjData> LoadFiscalYearTable(db::Transaction &tr);

// The warnings shown when a year is selected; they never stop the selection.
QStringList FiscalYearDateWarnings(const FiscalYear &year, const QDate &today);

// The dates offered for a new year: the day after the current year and one year long, or the
// calendar year (next year from August on) when no year is current.
std::pair<QDate, QDate> ProposeNewYearDates(const FiscalYear &current, const QDate &today);

void SetFiscalYearActive(db::Transaction &tr, int id, bool active);
// Adds a year ("-" for activ) and gives its id.
int AddFiscalYear(db::Transaction &tr, const QString &descrip, const QDate &fech1, const QDate &fech2);
void ChangeFiscalYear(db::Transaction &tr, int id, const QString &descrip, const QDate &fech1, const QDate &fech2);
qint64 CountEntriesOfYear(db::Transaction &tr, int id);
// Why a year may not be deleted (it has entries); nothing when it may.
std::optional<QString> FiscalYearDeletionRefusal(db::Transaction &tr, int id);
// Deletes a year without entries; the refusal (and nothing deleted) when it has some.
std::optional<QString> DeleteFiscalYear(db::Transaction &tr, int id);

// Why a period from..to is no period (a start after its end); nothing when it is one.
std::optional<QString> PeriodRefusal(const QDate &from, const QDate &to);

// What the fiscal-year panel holds when "Aceptar" is pressed.
struct FiscalYearForm
{
    int id = 0; // the year changed; 0 adds one (and gets the new id)
    QString descrip;
    QDate fech1;
    QDate fech2;
    int openingEntryFrom = 0; // adding: the closing entry whose reversal opens the new year
};
// Adds or changes a year, a new one with its opening entry when asked; the refusal (a missing
// name, a start after the end) or nothing when stored.
std::optional<QString> SaveFiscalYear(db::Transaction &tr, FiscalYearForm &form);

// The opening entry of a new year: number 1, class -1, each line reversing one line of the
// given closing entry. Gives the new entry's id.
int CreateOpeningEntry(db::Transaction &tr, int newYearId, const QDate &date, int closingEntryId);
// Replaces an opening entry's lines by the reversal of the given closing entry's lines, dated
// the entry's own date; the entry keeps its number.
void RebuildOpeningEntry(db::Transaction &tr, int openingEntryId, int closingEntryId);
