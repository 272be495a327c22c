/*
 * Converts a fixed-width field's value between three forms: as stored in a record, as shown in an
 * edit and as typed by the user. format and appendFormatted pad numbers with zeros and texts with
 * blanks to the field's width. entering turns stored values into what the edit shows, while
 * leaving and accepted turn typed values back into stored form, with parseAmount and parseDate
 * deciding what counts as an amount or a date. Several paths keep a value they cannot convert as
 * it came, leaving a record's length check to refuse it.
 */
#include "recordfield.h"

#include "base/windows1252.h"
#include "blanks.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

bool RecordField::isDigits(QStringView s)
{
    // Empty is no number, so a blank value becomes "0" in appendNumber.
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

void RecordField::appendNumber(QString &out, QStringView value, int width)
{
    // "  0042 " at width 6: trimmed to "0042", stripped to "42", padded to "000042". Any non-digit
    // value becomes "0".
    QStringView digits = trimBlanks(value);
    if (!isDigits(digits))
        digits = u"0";
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.sliced(1);
    // A longer value is kept whole: the record length check then refuses it.
    if (digits.size() < width)
        out.resize(out.size() + width - digits.size(), u'0');
    out += digits;
}

void RecordField::appendText(QString &out, QStringView value, int width)
{
    const QStringView text = trimBlanks(value);
    // Widths count encoded bytes: measure the text as it will be written. ASCII is written as
    // it is, so only other text goes through the code page.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        out += Windows1252::representable(text).leftJustified(width, u' ', true);
        return;
    }
    // ASCII is cut to the width, then padded with blanks: "ABC" at width 5 gives "ABC  ".
    const qsizetype kept = qMin(text.size(), qsizetype(width));
    out += text.first(kept);
    out.resize(out.size() + width - kept, u' ');
}

QString RecordField::formatNumber(QStringView value, int width)
{
    QString out;
    appendNumber(out, value, width);
    return out;
}

QString RecordField::formatText(QStringView value, int width)
{
    QString out;
    appendText(out, value, width);
    return out;
}

void RecordField::appendFormatted(QString &out, QStringView value) const
{
    switch (kind) {
    case FieldKind::Text: appendText(out, value, width); return;
    case FieldKind::Amount:
    case FieldKind::Date:
        // What the file held that is no number is written back as it was read.
        if (value.size() == width && !isDigits(trimBlanks(value))) {
            out += value;
            return;
        }
        // A shorter blank value reaches here only for a date that may be blank.
        if (kind == FieldKind::Date && mayBeBlank && trimBlanks(value).isEmpty()) {
            out.resize(out.size() + width, u' ');
            return;
        }
        break;
    // Numbers, and amounts and dates not kept above, are zero-padded.
    case FieldKind::Number: break;
    }
    appendNumber(out, value, width);
}

QString RecordField::format(QStringView value) const
{
    QString out;
    appendFormatted(out, value);
    return out;
}

QString RecordField::entering(QStringView stored) const
{
    if (kind == FieldKind::Text)
        return stored.toString();
    if (kind == FieldKind::Amount)
        return showAmount(stored);
    if (kind == FieldKind::Date) {
        // "20240205" shows as "05/02/2024"; a stored value that is no valid date shows as it is.
        const QDate date = QDate::fromString(stored.toString(), u"yyyyMMdd"_s);
        return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : stored.toString();
    }
    // Width 1 only drops leading zeros: "00012" shows as "12".
    return formatNumber(stored, 1);
}

QString RecordField::leaving(QStringView typed) const
{
    // A typed amount or date that is none stays as typed, so the edit keeps showing the user's
    // text.
    if (kind == FieldKind::Amount || kind == FieldKind::Date)
        return accepted(typed).value_or(typed.toString());
    return format(typed);
}

std::optional<QString> RecordField::parseAmount(QStringView typed) const
{
    // The last separator followed by one or two digits marks the decimals; any other groups
    // the thousands by three.
    static const QRegularExpression plain(u"^(\\d+)(?:[.,](\\d{1,2}))?$"_s);
    static const QRegularExpression dotThousands(u"^(\\d{1,3}(?:\\.\\d{3})+)(?:,(\\d{1,2}))?$"_s);
    // "1,234.56" only with its decimals: "12,345" is no Spanish amount.
    static const QRegularExpression commaThousands(u"^(\\d{1,3}(?:,\\d{3})+)\\.(\\d{1,2})$"_s);
    const QString text = trimBlanks(typed).toString();
    // An empty amount is zero, padded to the width.
    if (text.isEmpty())
        return formatNumber(u"0", width);
    for (const QRegularExpression *form : {&plain, &dotThousands, &commaThousands}) {
        const QRegularExpressionMatch m = form->match(text);
        if (!m.hasMatch())
            continue;
        // "1.234,5" matches dotThousands: units "1234", decimals "5" padded to "50", giving cents
        // "123450" before padding to the width.
        QString units = m.captured(1);
        units.remove(u'.').remove(u',');
        const QString cents = units + m.captured(2).leftJustified(2, u'0');
        const QString digits = formatNumber(cents, width);
        if (digits.size() > width)
            return std::nullopt;
        return digits;
    }
    return std::nullopt;
}

std::optional<QString> RecordField::parseDate(QStringView typed) const
{
    static const QRegularExpression withSlashes(u"^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"_s);
    static const QRegularExpression digitsOnly(u"^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"_s);
    const QString text = trimBlanks(typed).toString();
    // Empty means blank only for a field that may be blank; otherwise it is no date.
    if (text.isEmpty())
        return mayBeBlank ? std::optional<QString>(QString(width, u' ')) : std::nullopt;
    for (const QRegularExpression *form : {&withSlashes, &digitsOnly}) {
        const QRegularExpressionMatch m = form->match(text);
        if (!m.hasMatch())
            continue;
        int year = m.captured(3).toInt();
        // Two-digit years below 50 fall in the 2000s, the rest in the 1900s: "5/2/24" gives
        // 20240205.
        if (m.captured(3).size() == 2)
            year += year < 50 ? 2000 : 1900;
        // Day first, then month; 31/02/2024 is no valid date and gives nothing.
        const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
        if (!date.isValid())
            return std::nullopt;
        return date.toString(u"yyyyMMdd"_s);
    }
    return std::nullopt;
}

std::optional<QString> RecordField::accepted(QStringView typed) const
{
    switch (kind) {
    case FieldKind::Amount: return parseAmount(typed);
    case FieldKind::Date: return parseDate(typed);
    case FieldKind::Number:
    case FieldKind::Text: break;
    }
    // leaving calls back here only for amounts and dates, so numbers and texts reach format
    // without looping.
    return leaving(typed);
}

QString RecordField::showAmount(QStringView stored)
{
    const QStringView digits = trimBlanks(stored);
    // At most 18 digits, which fit in qint64.
    if (!isDigits(digits) || digits.size() > 18)
        return stored.toString();
    const qint64 cents = digits.toLongLong();
    QString units = QString::number(cents / 100);
    // Dots go in every three digits from the right: 123456 cents give "1234", then "1.234", then
    // "1.234,56".
    for (qsizetype i = units.size() - 3; i > 0; i -= 3)
        units.insert(i, u'.');
    return units + u',' + QString::number(cents % 100).rightJustified(2, u'0');
}
