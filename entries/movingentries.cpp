/*
 * Supports moving the entries of a date range between fiscal years: the month table and texts the
 * moving dialog lists, the preview of the entries that would move, the checks, and the move
 * itself. MoveEntries locks both years' numbering, then runs MoveRefusal against the stored years
 * within the same transaction, so the checked state holds until commit. It moves the lines before
 * the entries, then renumbers the destination year from its lowest existing number.
 */
#include "entries/movingentries.h"

#include "db/statement.h"
#include "db/transaction.h"
#include "entries/journalentry.h"

using namespace Qt::StringLiterals;

QList<MoveMonth> MonthTable(const QDate &fech1, const QDate &fech2)
{
    QList<MoveMonth> months;
    // An invalid bound gives an empty table.
    if (!fech1.isValid() || !fech2.isValid())
        return months;
    // Both ends are set to the first of their month so the loop counts whole months; 15/07/2024 to
    // 30/06/2025 gives 12 months, July to June.
    QDate month(fech1.year(), fech1.month(), 1);
    const QDate last(fech2.year(), fech2.month(), 1);
    // The table stops at 18 months however long the year is.
    while (month <= last && months.size() < 18) {
        months << MoveMonth{month.month(), month.year(), month.daysInMonth()};
        month = month.addMonths(1);
    }
    return months;
}

QString MonthNameYear(int month, int year)
{
    static const char *const names[] = {" ENERO ", " FEBRERO", " MARZO",      " ABRIL",   " MAYO",      " JUNIO",
                                        " JULIO",  " AGOSTO",  " SEPTIEMBRE", " OCTUBRE", " NOVIEMBRE", " DICIEMBRE"};
    // A month outside 1..12 gives the year alone.
    if (month < 1 || month > 12)
        return QString::number(year);
    return QString::number(year) + QString::fromLatin1(names[month - 1]);
}

QString MoveYearItemText(int position, const TEjData &year)
{
    const QString f = u"dd/MM/yy"_s;
    return QString::number(position) + u" : "_s + year.fech1.toString(f) + u" - "_s + year.fech2.toString(f);
}

QList<MoveListRow> EntriesToMove(db::Transaction &tr, int originId, const QDate &from, const QDate &to)
{
    QList<MoveListRow> rows;
    // Both dates are inclusive; entries come in date order, then number, then id.
    db::Statement s = tr.query(u"select num, fecha, descrip from asientos where idej = ? and fecha >= ? and fecha <= ? "
                               "order by fecha, num, id"_s,
                               {originId, from, to});
    while (s.next())
        rows << MoveListRow{int(s.integer(0)), s.date(1), s.text(2)};
    return rows;
}

std::optional<QString> MoveRefusal(db::Transaction &tr, int originId, int destinationId, const QDate &from,
                                   const QDate &to)
{
    // The checks run in this order, so the first failing one is the one reported.
    if (originId == destinationId)
        return u"Los ejercicios Origen y Destino no deben ser Iguales."_s;
    const FiscalYear origin = LoadFiscalYear(tr, originId);
    const FiscalYear destination = LoadFiscalYear(tr, destinationId);
    if (origin.id == 0 || destination.id == 0)
        return u"El ejercicio ya no existe."_s;
    // The range must lie within the destination year's dates.
    if (to > destination.fech2 || from < destination.fech1)
        return u"El Rango de Fechas seleccionado no cabe dentro del Rango de Fechas del ejercicio Destino"_s;
    if (auto refusal = PeriodRefusal(from, to))
        return refusal;
    // Moving would change a closed year's books, from either side.
    if (origin.isClosed() || destination.isClosed())
        return u"Ejercicio cerrado. No se pueden mover asientos desde ni hacia un ejercicio cerrado."_s;
    return std::nullopt;
}

std::optional<QString> MoveEntries(db::Transaction &tr, int originId, int destinationId, const QDate &from,
                                   const QDate &to, int &moved)
{
    // Both years' numbering waits for workstations adding entries to them, and they for this.
    LockEntryNumbering(tr, originId);
    LockEntryNumbering(tr, destinationId);
    if (auto refusal = MoveRefusal(tr, originId, destinationId, from, to))
        return refusal;
    db::Statement first = tr.query(u"select min(num) from asientos where idej = ?"_s, {destinationId});
    // The destination's lowest number before the move; an empty destination starts at 1.
    const int firstNumber = first.next() && !first.isNull(0) ? int(first.integer(0)) : 1;
    // The lines first, so each line's year stays its entry's; the monthly sums follow their trigger.
    tr.exec(u"update pases p set p.idej = ? where p.idasi in "
            "(select a.id from asientos a where a.idej = ? and a.fecha >= ? and a.fecha <= ?)"_s,
            {destinationId, originId, from, to});
    moved = int(tr.exec(u"update asientos set idej = ? where idej = ? and fecha >= ? and fecha <= ?"_s,
                        {destinationId, originId, from, to}));
    // The renumbering runs only when something moved; std::max keeps the first number at 1 or
    // above, and its result is not used.
    if (moved > 0)
        tr.query(u"select result from preenum(?, ?, 1)"_s, {destinationId, std::max(firstNumber, 1)}).next();
    return std::nullopt;
}

QString MovedMessage(int count)
{
    return u"Se movieron "_s + QString::number(count) + u" asientos"_s;
}
