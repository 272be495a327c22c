#pragma once

#include "db/value.h"
#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Statement;
class Transaction;
} // namespace db

// What the entry browser lists: the filter panel's state turned into a procedure call.
struct EntryFilter
{
    enum Type { All = 0, Generic, Purchases, Sales, Unbalanced }; // cbTipo's items
    int yearId = 0;
    int type = All;
    int month = 0;  // cbMes: 0 all, 1 to 12
    QString amount; // EdImp as typed
    QString text;   // EdTxt
    std::optional<QDate> from;
    std::optional<QDate> to;
};

struct EntryListQuery
{
    QString sql;
    db::Params params;
};

EntryListQuery BuildEntryListQuery(const EntryFilter &filter);
// "TODOS LOS ASIENTOS  DE MARZO", "ASIENTOS DE COMPRAS  DEL EJERCICIO", "ASIENTOS DESBALANCEADOS".
QString EntryListTitle(const EntryFilter &filter);
// The number of rows the query gives.
qint64 CountEntryList(db::Transaction &tr, const EntryFilter &filter);

// One row of the entries list.
struct EntryRow
{
    int id = 0;
    int num = 0;
    QString descrip;
    QDate fecha;
    int npas = 0;
    int idej = 0;
    QString clase;
    int clas = 0;
    QString nfact;
    int idtip = 0;
    int marc = 0;
    QString concepto;
    Cents import;
};

EntryRow ReadEntryRow(const db::Statement &s);

// One line of an entry as the browser's lines grid shows it.
struct EntryLineView
{
    QString cod2, cuent, detalle;
    Cents debe;
    Cents haber;
};
QList<EntryLineView> LoadEntryLines(db::Transaction &tr, int entryId);
