/*
 * Implements the Cents conversions. A database decimal is checked for shape, rounded to two places
 * by RoundDecimalText and read as a whole count of cents. Scaling multiplies in 128 bits, so the
 * product cannot overflow before the division. Formatting tries the compiled cents mask first and
 * falls back to the general mask formatter on the two-decimal text.
 */
#include "money/cents.h"

#include "money/numbermask.h"

namespace {

Cents failed(bool *ok)
{
    if (ok)
        *ok = false;
    return Cents();
}

// A plain decimal text made of a sign, digits and one optional point.
bool isPlainDecimal(QStringView text)
{
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        text = text.mid(1);
    bool digit = false;
    bool point = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    // A lone sign or a lone point has no digit and is rejected.
    return digit;
}

} // namespace

Cents Cents::fromDecimalText(QStringView text, bool *ok)
{
    text = text.trimmed();
    if (!isPlainDecimal(text))
        return failed(ok);
    // Rounding to two places always leaves exactly two decimals, so dropping the point gives
    // cents: "-12.345" rounds to "-12.35" and becomes "-1235"; "5" becomes "5.00", then "500".
    QString digits = RoundDecimalText(text, 2);
    digits.remove(u'.');
    bool converted = false;
    const qint64 cents = digits.toLongLong(&converted);
    // toLongLong fails when the digits exceed qint64, so a huge amount fails instead of wrapping.
    if (!converted)
        return failed(ok);
    if (ok)
        *ok = true;
    return Cents(cents);
}

Cents Cents::scaled(qint64 numerator, qint64 denominator) const
{
    Q_ASSERT(denominator != 0);
    const __int128 product = __int128(m_cents) * numerator;
    __int128 quotient = product / denominator;
    const __int128 remainder = product % denominator;
    const __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    const __int128 divisor = denominator < 0 ? -__int128(denominator) : __int128(denominator);
    // A remainder of at least half the divisor moves the quotient one step away from zero, in the
    // exact quotient's direction. For 5 × 1 / 2 the quotient is 2 with remainder 1, twice 2 ≥ 2,
    // so the result is 3; for -5 the quotient is -2 with remainder -1, so the result is -3.
    if (twice >= divisor)
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    return Cents(qint64(quotient));
}

QString Cents::toDecimalText() const
{
    // The magnitude is taken unsigned so that negating the most negative value cannot overflow.
    const quint64 magnitude = m_cents < 0 ? 0 - quint64(m_cents) : quint64(m_cents);
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QChar(u'0'));
}

QString Cents::format(QStringView mask) const
{
    if (const std::optional<QString> fast = FormatCentsMask(m_cents, mask))
        return *fast;
    return FormatNumberMask(toDecimalText(), mask);
}
