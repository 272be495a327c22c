/*
 * Converts one fixed-width record field between its stored form and what the user types. format
 * pads or cuts a value to the field's width, zero-padding digits and blank-padding text. entering
 * turns the stored form into a display form (amounts as "1.234,56", dates as dd/MM/yyyy), and
 * leaving turns typed text back, keeping the typed text when accepted refuses it. accepted parses
 * amounts and dates and falls back to format for the other kinds.
 */
#include "recordfield.h"

#include "blanks.h"
#include "windows1252.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

bool RecordField::isDigits(QStringView s)
{
    // Empty is no number, so a blank value falls to "0" in formatNumber.
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString RecordField::formatNumber(QStringView value, int width)
{
    QStringView digits = trimBlanks(value);
    if (!isDigits(digits))
        digits = u"0";
    // Strips leading zeros but keeps one digit, so "000" becomes "0"; then it pads back, and
    // "1234" at width 15 is "000000000001234".
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.sliced(1);
    // A longer value is kept whole: the record length check then refuses it.
    return digits.toString().rightJustified(width, u'0');
}

QString RecordField::formatText(QStringView value, int width)
{
    // Widths count encoded bytes: measure the text as it will be written.
    return Windows1252::representable(trimBlanks(value)).leftJustified(width, u' ', true);
}

QString RecordField::format(QStringView value) const
{
    switch (kind) {
    case FieldKind::Text:
        return formatText(value, width);
    case FieldKind::Amount:
    case FieldKind::Date:
        // What the file held that is no number is written back as it was read.
        if (value.size() == width && !isDigits(trimBlanks(value)))
            return value.toString();
        if (kind == FieldKind::Date && mayBeBlank && trimBlanks(value).isEmpty())
            return QString(width, u' ');
        return formatNumber(value, width);
    case FieldKind::Number:
        break;
    }
    return formatNumber(value, width);
}

QString RecordField::entering(QStringView stored) const
{
    if (kind == FieldKind::Text)
        return stored.toString();
    if (kind == FieldKind::Amount)
        return showAmount(stored);
    if (kind == FieldKind::Date) {
        const QDate date = QDate::fromString(stored.toString(), u"yyyyMMdd"_s);
        return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : stored.toString();
    }
    // Numbers show without leading zeros; anything but digits shows as "0".
    return formatNumber(stored, 1);
}

QString RecordField::leaving(QStringView typed) const
{
    if (kind == FieldKind::Amount || kind == FieldKind::Date)
        return accepted(typed).value_or(typed.toString());
    return format(typed);
}

std::optional<QString> RecordField::parseAmount(QStringView typed) const
{
    // The last separator followed by one or two digits marks the decimals; any other groups
    // the thousands by three.
    static const QRegularExpression plain(u"^(\\d+)(?:[.,](\\d{1,2}))?$"_s);
    // "1.234,56" and "1.234" match here: with no decimals the dots can only group thousands, so
    // "1.234" is 123400 cents.
    static const QRegularExpression dotThousands(u"^(\\d{1,3}(?:\\.\\d{3})+)(?:,(\\d{1,2}))?$"_s);
    // "1,234.56" only with its decimals: "12,345" is no Spanish amount.
    static const QRegularExpression commaThousands(u"^(\\d{1,3}(?:,\\d{3})+)\\.(\\d{1,2})$"_s);
    const QString text = trimBlanks(typed).toString();
    if (text.isEmpty())
        return formatNumber(u"0", width);
    for (const QRegularExpression *form : {&plain, &dotThousands, &commaThousands}) {
        const QRegularExpressionMatch m = form->match(text);
        if (!m.hasMatch())
            continue;
        QString units = m.captured(1);
        // For "1.234,56", units is "1234" and the decimals "56", giving 123456 cents; a single
        // decimal, as in "12,3", pads to "30" and gives 1230.
        units.remove(u'.').remove(u',');
        const QString cents = units + m.captured(2).leftJustified(2, u'0');
        const QString digits = formatNumber(cents, width);
        // formatNumber keeps a longer value whole, so this catches amounts beyond the width: 16
        // typed digits gain two for the cents.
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
    if (text.isEmpty())
        return mayBeBlank ? std::optional<QString>(QString(width, u' ')) : std::nullopt;
    for (const QRegularExpression *form : {&withSlashes, &digitsOnly}) {
        const QRegularExpressionMatch m = form->match(text);
        if (!m.hasMatch())
            continue;
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 50 ? 2000 : 1900;
        // QDate refuses impossible days, so "29/02/2023" is no date.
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
    case FieldKind::Amount:
        return parseAmount(typed);
    case FieldKind::Date:
        return parseDate(typed);
    case FieldKind::Number:
    case FieldKind::Text:
        break;
    }
    // Numbers and texts always pass, written as format writes them.
    return leaving(typed);
}

QString RecordField::showAmount(QStringView stored)
{
    const QStringView digits = trimBlanks(stored);
    // More than 18 digits could overflow qint64, so such a value is shown as stored, like any
    // value with a non-digit.
    if (!isDigits(digits) || digits.size() > 18)
        return stored.toString();
    const qint64 cents = digits.toLongLong();
    QString units = QString::number(cents / 100);
    // Groups thousands from the right: 123456789 cents gives units "1234567", then "1.234.567,89".
    for (qsizetype i = units.size() - 3; i > 0; i -= 3)
        units.insert(i, u'.');
    return units + u',' + QString::number(cents % 100).rightJustified(2, u'0');
}
