#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Transaction;
}

// The report of numbers missing between the sale vouchers of a fiscal year, per voucher type
// and point of sale.

// A voucher as PCOMPRAS gives it: first number and, for a range, the last one.
struct NumberedVoucher
{
    QString nro; // point of sale (4) + number (8)
    QString nro2;
    QDate date;
    int type = 0;
};

// The sale vouchers of the year in type and number order.
QList<NumberedVoucher> LoadSaleNumbers(db::Transaction &tr, int yearId);
// The report's lines; rows must come in type and number order.
QStringList NumberGapLines(const QList<NumberedVoucher> &rows);

inline const QString NoVouchersLine = QStringLiteral("NO EXISTEN COMPROBANTES");

// Saves the lines as they are shown (Windows-1252, CR LF), atomically; gives the error text.
std::optional<QString> SaveNumberGapLines(const QString &path, const QStringList &lines);
