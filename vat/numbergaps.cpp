/*
 * Builds the report of sale voucher numbers missing within each voucher type and point of sale of
 * a fiscal year. LoadSaleNumbers reads the year's vouchers, drops the withholding certificates and
 * sorts the rest. NumberGapLines then walks them once: it opens a group whenever the type or point
 * of sale changes and lists each jump between the highest number covered so far and the next
 * voucher's number. Vouchers whose number is not 12 digits are listed apart at the end.
 * SaveNumberGapLines writes the finished lines to a file.
 */
#include "vat/numbergaps.h"

#include "base/helpers.h"
#include "base/windows1252.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Example: 123 pads to "000000000123" and shows as "0000-00000123".
QString formatted(qint64 value)
{
    const QString digits = QString::number(value).rightJustified(12, u'0');
    return digits.left(4) + u'-' + digits.mid(4);
}

bool isNumber(const QString &nro)
{
    // Exactly 12 digits: 4 of point of sale, then 8 of number.
    return nro.size() == 12 && IsAllDigits(nro);
}

void openGroup(QStringList &lines, const NumberedVoucher &row)
{
    lines << u"NUMEROS FALTANTES  Tipo: %1  Sucursal: %2"_s.arg(row.type).arg(row.nro.left(4))
          << u"  Desde Nro       Hasta Nro       Fecha     Cantidad"_s;
}

// The last number a voucher covers: the end of its range when it has one in the same point of
// sale, else its own number.
qint64 lastNumber(const NumberedVoucher &row)
{
    const qint64 first = row.nro.toLongLong();
    // The whole 12 digits are read as one value, so the point of sale is part of the number. A
    // range end in another point of sale, or one that is not 12 digits, is ignored.
    if (isNumber(row.nro2) && row.nro2.left(4) == row.nro.left(4))
        return qMax(first, row.nro2.toLongLong());
    return first;
}

} // namespace

QList<NumberedVoucher> LoadSaleNumbers(db::Transaction &tr, int yearId)
{
    QList<NumberedVoucher> rows;
    db::Statement s = tr.query(u"select nrocomp, nro2, fech, tip from pcompras(?, 2)"_s, {yearId});
    while (s.next()) {
        const int type = s.text(3).trimmed().toInt();
        // Withholding certificates carry the other party's numbering.
        if (type != 201 && type != 202)
            rows.append({s.text(0).trimmed(), s.text(1).trimmed(), s.date(2), type});
    }
    // A stable sort keeps vouchers of equal type and number in the order the procedure gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const NumberedVoucher &a, const NumberedVoucher &b) {
        return std::tie(a.type, a.nro) < std::tie(b.type, b.nro);
    });
    return rows;
}

QStringList NumberGapLines(const QList<NumberedVoucher> &rows)
{
    if (rows.isEmpty())
        return {NoVouchersLine};
    QStringList lines;
    QStringList apart;
    const NumberedVoucher *group = nullptr;
    qint64 previous = 0;
    for (const NumberedVoucher &row : rows) {
        // A number that is none cannot be placed in its series: it is listed apart.
        if (!isNumber(row.nro)) {
            apart << u"Tipo: %1  Nro: %2  Fecha: %3"_s.arg(row.type).arg(row.nro, row.date.toString(u"dd/MM/yyyy"_s));
            continue;
        }
        if (!group || row.type != group->type || row.nro.left(4) != group->nro.left(4)) {
            if (group)
                lines << QString(58, u'_');
            openGroup(lines, row);
            // group points into rows, so it stays valid only while rows is alive and unchanged.
            group = &row;
            // A range voucher opening a group counts through its end: 0001-00000010 to
            // 0001-00000015 makes 0001-00000016 the next number expected.
            previous = lastNumber(row);
            continue;
        }
        const qint64 v = row.nro.toLongLong();
        // Example: previous 000100000015 and this voucher 000100000019 give a gap of 4. The line
        // reads 0001-00000016 to 0001-00000018, 3 missing, dated with the voucher after the gap.
        const qint64 gap = v - previous;
        if (gap > 1)
            lines << formatted(previous + 1) + u'\t' + formatted(v - 1) + u'\t' + row.date.toString(u"dd/MM/yyyy"_s)
                    + u'\t' + QString::number(gap - 1);
        // qMax stops previous from going back when an earlier range already covered this number,
        // or when a number repeats.
        previous = qMax(previous, lastNumber(row));
    }
    if (!apart.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString(58, u'_');
        lines << u"COMPROBANTES CON NUMERO NO NUMERICO"_s << apart;
    }
    return lines;
}

std::optional<QString> SaveNumberGapLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        Windows1252::appendEncoded(bytes, line);
        bytes.append("\r\n", 2);
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"No se puede escribir el archivo \"%1\". %2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
    return std::nullopt;
}
