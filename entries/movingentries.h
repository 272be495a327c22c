#pragma once

#include "entries/fiscalyear.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// Moving the entries of a date range from one fiscal year to another.

// One month of the origin year: the months from its first to its last, at most 18.
struct MoveMonth
{
    int month = 0;
    int year = 0;
    int days = 0;
};
QList<MoveMonth> MonthTable(const QDate &fech1, const QDate &fech2);
// "2024 ENERO ": the year followed by the month name with its blanks.
QString MonthNameYear(int month, int year);
// "1 : 01/01/24 - 31/12/24": a year's item in the lists, by its position from 1.
QString MoveYearItemText(int position, const TEjData &year);

// One entry of the list shown before moving.
struct MoveListRow
{
    int num = 0;
    QDate fecha;
    QString descrip;
};
QList<MoveListRow> EntriesToMove(db::Transaction &tr, int originId, const QDate &from, const QDate &to);

// Why the move may not run: the same year twice, a range outside the destination year, either
// year closed (their stored state). Nothing when it may.
std::optional<QString> MoveRefusal(db::Transaction &tr, int originId, int destinationId, const QDate &from,
                                   const QDate &to);
// Moves the origin year's entries dated from..to, with their lines, to the destination year and
// renumbers the destination year in date order from its first number, telling in `moved` how many
// entries it moved; gives the refusal and moves nothing when it may not run.
[[nodiscard]] std::optional<QString> MoveEntries(db::Transaction &tr, int originId, int destinationId,
                                                 const QDate &from, const QDate &to, int &moved);
QString MovedMessage(int count);
