/*
 * ReadAmount trims the text and hands it to one parser per reading, each giving Cents or nothing.
 * Typed text is rewritten into a plain decimal by plainFromTyped and converted by
 * Cents::fromDecimalText. The other readings build the cent count from digit runs themselves and
 * cap the number of digits, so the step that multiplies by 100 stays within 64 bits.
 */
#include "base/amountreading.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

bool isAsciiDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Typed separators turned into a plain decimal; the empty text when they make no sense. A
// thousands separator stands between groups of three digits, so "0,00150,00" is no amount
// rather than 15.000,00.
QString plainFromTyped(QStringView body)
{
    const qsizetype lastComma = body.lastIndexOf(u',');
    const qsizetype lastDot = body.lastIndexOf(u'.');
    // The later separator is the decimal point and the other one marks thousands. With one kind
    // only, it is the point when it appears once, so "12,5" gives "12.5", and it marks thousands
    // when repeated, so "1.234.567" gives "1234567".
    qsizetype point = qMax(lastComma, lastDot);
    QChar thousands = lastComma > lastDot ? u'.' : u',';
    if (lastComma < 0 || lastDot < 0) {
        const QChar separator = lastComma >= 0 ? u',' : u'.';
        if (body.count(separator) > 1) {
            point = -1; // "1.234.567": thousands only
            thousands = separator;
        }
    }
    QString plain;
    qsizetype group = -1;  // digits since the last thousands separator; -1 before the first one
    qsizetype leading = 0; // digits before the first thousands separator
    // Worked trace for "1.234,56": '1' sets leading to 1, the '.' opens a group, "234" fills it to
    // 3, the ',' at point closes it, and the rest are decimals, giving "1234.56".
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (i == point) {
            if (group >= 0 && group != 3)
                return {};
            group = -2; // decimals: no more separators
            plain += u'.';
        } else if (c >= u'0' && c <= u'9') {
            plain += c;
            if (group >= 0)
                ++group;
            else if (group == -1)
                ++leading;
        } else if (c == thousands && group != -2) {
            // The first group needs one to three leading digits, and every later group needs
            // exactly three.
            if ((group == -1 && (leading == 0 || leading > 3)) || (group >= 0 && group != 3))
                return {};
            group = 0;
        } else {
            return {};
        }
    }
    if (group >= 0 && group != 3)
        return {};
    return plain;
}

std::optional<Cents> readTyped(QStringView text)
{
    bool negative = false;
    // Parentheses and a leading sign are removed before separators are checked, so "(12,00)" and
    // "-12,00" both give -1200.
    if (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    } else if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text = text.mid(1).trimmed();
    }
    const QString plain = plainFromTyped(text);
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    const Cents magnitude = Cents::fromDecimalText(plain, &ok);
    if (!ok)
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

std::optional<Cents> readEntryGrid(QStringView t)
{
    if (t.isEmpty())
        return Cents(0);
    qsizetype start = t.size();
    // Scans back to the start of the final run of digits. For "1.234.567" the fraction is "567"
    // and the whole part "1234", giving 123400 + 56 = 123456 cents. For "-5" the whole part is
    // empty, so 5 is read as units.
    while (start > 0 && t[start - 1].isDigit())
        --start;
    const QString fraction = t.mid(start).toString();
    QString whole;
    for (qsizetype i = 0; i < start - 1; ++i)
        if (t[i].isDigit())
            whole += t[i];
    // Only digits, or none before the last separator: all of them are units.
    const bool unitsOnly = start == 0 || whole.isEmpty();
    if (unitsOnly)
        whole = fraction;
    else if (fraction.isEmpty())
        return std::nullopt;
    // 17 digits of units still fit in cents.
    if (whole.size() > 16)
        return std::nullopt;
    const qint64 units = whole.toLongLong();
    // The fraction is padded with '0' and cut to two digits, so "5" adds 50. The 16-digit cap
    // keeps units × 100 below 10^18.
    return Cents(units * 100 + (unitsOnly ? 0 : (fraction + u'0').left(2).toInt()));
}

std::optional<Cents> readImportCell(QStringView t, QChar decimalSeparator)
{
    if (t.isEmpty())
        return Cents(0);
    static const QRegularExpression plain(u"^([0-9]+)(?:[.,]([0-9]{1,2}))?$"_s);
    static const QRegularExpression commaGrouped(u"^([0-9]{1,3}(?:\\.[0-9]{3})+)(?:,([0-9]{1,2}))?$"_s);
    static const QRegularExpression pointGrouped(u"^([0-9]{1,3}(?:,[0-9]{3})+)(?:\\.([0-9]{1,2}))?$"_s);
    const QString cell = t.toString();
    // The plain form is tried first, so "1,5" is 1,50 under either import reading. Grouped forms
    // are accepted only with the reading's own separator.
    QRegularExpressionMatch m = plain.match(cell);
    if (!m.hasMatch())
        m = (decimalSeparator == u'.' ? pointGrouped : commaGrouped).match(cell);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(1);
    whole.remove(u'.').remove(u',');
    const QString decimals = m.captured(2);
    // Thirteen digits keep every sum of a row far inside 64 bits and NUMERIC(18,2).
    if (whole.size() > 13)
        return std::nullopt;
    return Cents(whole.toLongLong() * 100 + (decimals.size() == 1 ? decimals.toInt() * 10 : decimals.toInt()));
}

std::optional<Cents> readRecordDigits(QStringView t)
{
    if (t.isEmpty())
        return Cents(0);
    if (!isAsciiDigits(t))
        return std::nullopt;
    // Leading zeros are dropped before the length check, so a zero-padded field of any width is
    // accepted when its significant digits fit. The digits are already cents.
    while (t.startsWith(u'0'))
        t = t.mid(1);
    if (t.size() > 17)
        return std::nullopt;
    return Cents(t.toLongLong());
}

} // namespace

std::optional<Cents> ReadAmount(QStringView text, AmountReading reading)
{
    text = text.trimmed();
    switch (reading) {
    case AmountReading::Typed: return readTyped(text);
    case AmountReading::EntryGrid: return readEntryGrid(text);
    case AmountReading::ImportComma: return readImportCell(text, u',');
    case AmountReading::ImportPoint: return readImportCell(text, u'.');
    case AmountReading::RecordDigits: return readRecordDigits(text);
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}
