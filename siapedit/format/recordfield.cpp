#include "recordfield.h"

#include "blanks.h"
#include "windows1252.h"

bool RecordField::isDigits(QStringView s)
{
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
    return kind == FieldKind::Number ? formatNumber(value, width) : formatText(value, width);
}

QString RecordField::entering(QStringView stored) const
{
    if (kind == FieldKind::Text || editAsText)
        return stored.toString();
    return formatNumber(stored, 1);
}

QString RecordField::leaving(QStringView typed) const
{
    return editAsText ? formatText(typed, width) : format(typed);
}
