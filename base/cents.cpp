/*
 * Turns typed amounts into whole cents, scales amounts with rounding, and prints them back.
 * fromText takes off a leading sign or surrounding parentheses, plainFromTyped rewrites the typed
 * separators as a plain decimal, and fromDecimalText checks that decimal, rounds it to two places
 * and reads its digits as a 64-bit count. Each failure goes through failed, so the caller's
 * optional ok flag is set and a default Cents comes back. format tries FormatCentsMask first and
 * falls back to masking the decimal text.
 */
#include "base/cents.h"

#include "base/numbermask.h"

namespace {

// The flag is optional, so it is written only when given.
Cents failed(bool *ok)
{
    if (ok)
        *ok = false;
    return Cents();
}

// A plain decimal text made of a sign, digits and one optional point.
bool isPlainDecimal(QStringView text)
{
    // The sign is skipped before checking, so a bare "-" has no digit and fails.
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
    // At least one digit is needed: "" and "." fail, while ".5" passes.
    return digit;
}

// Typed separators turned into a plain decimal; the empty text when they make no sense. A
// thousands separator stands between groups of three digits, so "0,00150,00" is no amount
// rather than 15.000,00.
QString plainFromTyped(QStringView body)
{
    const qsizetype lastComma = body.lastIndexOf(u',');
    const qsizetype lastDot = body.lastIndexOf(u'.');
    // The later of the two kinds of mark is the point and the other kind groups thousands: in
    // "1.234,56" the comma at 5 is the point and "." groups.
    qsizetype point = qMax(lastComma, lastDot);
    QChar thousands = lastComma > lastDot ? u'.' : u',';
    // When only one kind appears once it is the point, so "1,234" reads as 1.234. When it appears
    // more than once, there is no point.
    if (lastComma < 0 || lastDot < 0) {
        const QChar separator = lastComma >= 0 ? u',' : u'.';
        if (body.count(separator) > 1) {
            point = -1; // "1.234.567": thousands only
            thousands = separator;
        }
    }
    QString plain;
    qsizetype group = -1; // digits since the last thousands separator; -1 before the first one
    qsizetype leading = 0; // digits before the first thousands separator
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        // The thousands group before the point must be complete: "1.23,4" fails here because the
        // group holds 2 digits.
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
            // The first separator needs one to three digits before it, and each later one exactly
            // three since the last.
            if ((group == -1 && (leading == 0 || leading > 3)) || (group >= 0 && group != 3))
                return {};
            group = 0;
        } else {
            // Anything else fails, including a thousands mark after the point.
            return {};
        }
    }
    // The last group must also be complete: "1.234.56" fails.
    if (group >= 0 && group != 3)
        return {};
    return plain;
}

} // namespace

Cents Cents::fromDecimalText(QStringView text, bool *ok)
{
    text = text.trimmed();
    if (!isPlainDecimal(text))
        return failed(ok);
    // The point is removed from the rounded text, so the digits are read as a count of cents.
    QString digits = RoundDecimalText(text, 2);
    digits.remove(u'.');
    bool converted = false;
    const qint64 cents = digits.toLongLong(&converted);
    // A count too long for qint64 fails the conversion and the parse.
    if (!converted)
        return failed(ok);
    if (ok)
        *ok = true;
    return Cents(cents);
}

Cents Cents::fromText(QStringView text, bool *ok)
{
    text = text.trimmed();
    bool negative = false;
    // Accounting style: "(12,50)" is negative, like "-12,50".
    if (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    } else if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text = text.mid(1).trimmed();
    }
    const QString plain = plainFromTyped(text);
    if (plain.isEmpty())
        return failed(ok);
    const Cents magnitude = fromDecimalText(plain, ok);
    // The ok flag was already set by fromDecimalText.
    return negative ? -magnitude : magnitude;
}

Cents Cents::scaled(qint64 numerator, qint64 denominator) const
{
    Q_ASSERT(denominator != 0);
    // The product is held in 128 bits, so m_cents times the numerator cannot overflow before
    // dividing.
    const __int128 product = __int128(m_cents) * numerator;
    __int128 quotient = product / denominator;
    const __int128 remainder = product % denominator;
    const __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    const __int128 divisor = denominator < 0 ? -__int128(denominator) : __int128(denominator);
    // Rounds half away from zero. For 5 cents × 1/2, the quotient is 2 and the remainder 1; twice
    // 1 reaches 2, so the result is 3. For -5 the quotient moves from -2 to -3.
    if (twice >= divisor)
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    return Cents(qint64(quotient));
}

QString Cents::toDecimalText() const
{
    // The magnitude is taken in unsigned arithmetic, so even the most negative value negates
    // without overflow; -5 prints "-0.05".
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
