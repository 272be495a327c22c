/*
 * Parses and formats money held as a whole count of cents. fromText accepts typed amounts with
 * parentheses or a sign and comma or dot separators, turns them into a plain decimal and passes
 * that to fromDecimalText, which rounds to two places with RoundDecimalText and reads the digits
 * as cents. format compiles a mask once per thread into a CentsMask; a simple mask formats the
 * cents directly and any other goes through FormatNumberMask on toDecimalText. scaled multiplies
 * by a ratio in 128-bit arithmetic so the product cannot overflow, and rounds half away from zero.
 */
#include "app/cents.h"

#include "app/numbermask.h"

#include <memory>
#include <vector>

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
    // At least one digit is required, so "", "-" and "." are refused while "5." and "+.5" pass.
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
    return digit;
}

// Typed separators turned into a plain decimal; the empty text when they make no sense.
QString plainFromTyped(QStringView body)
{
    // When both separators appear the last one is the decimal point, as in "1.234,56" giving
    // "1234.56"; when only one kind appears once it is the point, so "1,5" gives "1.5" and "1.234"
    // gives "1.234". Any character other than digits and separators, or an empty body, gives the
    // empty text, which the caller treats as failure.
    const qsizetype lastComma = body.lastIndexOf(u',');
    const qsizetype lastDot = body.lastIndexOf(u'.');
    qsizetype point = qMax(lastComma, lastDot);
    if (lastComma < 0 || lastDot < 0) {
        const QChar separator = lastComma >= 0 ? u',' : u'.';
        if (body.count(separator) > 1)
            point = -1; // "1.234.567": thousands only
    }
    QString plain;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (i == point)
            plain += u'.';
        else if (c >= u'0' && c <= u'9')
            plain += c;
        else if (c == u'.' || c == u',')
            continue; // thousands separator
        else
            return {};
    }
    return plain;
}

// A mask compiled for cents when every section it uses is plain text or "<text>,0.00<text>"
// (whole placeholders, an optional grouping comma, a point and exactly two decimals): reports
// format millions of amounts with a handful of such masks. Gives the same text as
// FormatNumberMask; any other mask takes that general path.
class CentsMask
{
public:
    // Splits the mask on ';' outside quotes into positive, negative and zero sections; addSection
    // drops any section past the third.
    explicit CentsMask(QStringView mask) : m_mask(mask.toString())
    {
        qsizetype start = 0;
        QChar quote;
        for (qsizetype i = 0; i < mask.size(); ++i) {
            const QChar c = mask[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u';') {
                addSection(mask.mid(start, i - start));
                start = i + 1;
            }
        }
        addSection(mask.mid(start));
        // Zero is judged on the first section's decimals: plain only when that section has two.
        m_simple = m_simple && quote.isNull() && m_sections[0].hasNumber;
    }

    bool simple() const { return m_simple; }
    bool is(QStringView mask) const { return mask == m_mask; }

    // Zero uses the third section's literal when there is one, else the first section unsigned. A
    // negative amount with a second section uses that section without a '-', so -123456 with
    // "#,##0.00;(#,##0.00)" gives "(1.234,56)"; without one it takes the first section with a
    // leading '-'.
    QString format(qint64 cents) const
    {
        if (cents == 0)
            return m_sections.size() > 2 ? m_sections[2].literal() : m_sections[0].text(0, false);
        if (cents < 0 && m_sections.size() > 1)
            return m_sections[1].text(0 - quint64(cents), false);
        return m_sections[0].text(cents < 0 ? 0 - quint64(cents) : quint64(cents), cents < 0);
    }

private:
    struct Section
    {
        QString prefix, suffix;
        QString placeholders; // the whole part's '0' and '#', left to right
        bool grouping = false;
        bool hasNumber = false;

        QString literal() const { return hasNumber ? text(0, false) : prefix; }

        // Output uses '.' for grouping and ',' for the decimals whatever the mask's own
        // characters. A 64-bit magnitude over 100 has at most 18 digits, which fit the 24 slots.
        // Positions beyond the real digits print '0' only where the placeholder is '0': 5 cents
        // with "###0" gives "0,05". Grouping counts positions from the units, so 1234 whole units
        // with grouping give "1.234".
        QString text(quint64 magnitude, bool sign) const
        {
            if (!hasNumber)
                return prefix;
            char16_t digits[24];
            int count = 0;
            for (quint64 whole = magnitude / 100; whole > 0; whole /= 10)
                digits[count++] = char16_t(u'0' + whole % 10); // units first
            const int places = int(placeholders.size());
            QString out;
            out.reserve(prefix.size() + suffix.size() + 40);
            out += prefix;
            if (sign)
                out += u'-';
            for (int position = qMax(count, places) - 1; position >= 0; --position) {
                if (position < count)
                    out += QChar(digits[position]);
                else if (placeholders[places - 1 - position] == u'0')
                    out += u'0';
                else
                    continue;
                if (grouping && position > 0 && position % 3 == 0)
                    out += u'.';
            }
            out += u',';
            out += QChar(u'0' + int(magnitude / 10 % 10));
            out += QChar(u'0' + int(magnitude % 10));
            out += suffix;
            return out;
        }
    };

    void addSection(QStringView text)
    {
        if (m_sections.size() < 3)
            m_sections.push_back(compile(text));
    }

    // Plain text, or text around one run of placeholders that ends in ".00".
    Section compile(QStringView text)
    {
        Section section;
        QString *literal = &section.prefix;
        QString number;
        QChar quote;
        bool numberDone = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    *literal += c;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
                if (!number.isEmpty())
                    numberDone = true;
            } else if (c == u'0' || c == u'#' || c == u',' || c == u'.') {
                if (numberDone)
                    m_simple = false;
                number += c;
                literal = &section.suffix;
            } else {
                if (!number.isEmpty())
                    numberDone = true;
                *literal += c;
            }
        }
        if (number.isEmpty())
            return section;
        const qsizetype point = number.indexOf(u'.');
        if (point < 0 || number.mid(point) != u".00")
            m_simple = false;
        section.hasNumber = true;
        section.grouping = number.contains(u',');
        section.placeholders = number.left(point).remove(u',');
        if (section.placeholders.isEmpty())
            m_simple = false;
        return section;
    }

    QString m_mask;
    std::vector<Section> m_sections;
    bool m_simple = true;
};

// The cache is per thread, so no lock is needed; it is searched by mask text and emptied entirely
// once it holds 32 masks. The returned reference stays valid only until a later call on the same
// thread clears the cache, so callers use it at once.
const CentsMask &compiledMask(QStringView mask)
{
    thread_local std::vector<std::unique_ptr<CentsMask>> cache;
    for (const auto &compiled : cache)
        if (compiled->is(mask))
            return *compiled;
    if (cache.size() >= 32)
        cache.clear();
    cache.push_back(std::make_unique<CentsMask>(mask));
    return *cache.back();
}

} // namespace

// The rounded text is expected to carry exactly two decimals, so dropping the point leaves the
// count of cents; toLongLong fails when the digits overflow 64 bits.
Cents Cents::fromDecimalText(QStringView text, bool *ok)
{
    text = text.trimmed();
    if (!isPlainDecimal(text))
        return failed(ok);
    QString digits = RoundDecimalText(text, 2);
    digits.remove(u'.');
    bool converted = false;
    const qint64 cents = digits.toLongLong(&converted);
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
    // Parentheses mean a negative amount: "(1.234,50)" gives -123450 cents.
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
    return negative ? -magnitude : magnitude;
}

Cents Cents::scaled(qint64 numerator, qint64 denominator) const
{
    Q_ASSERT(denominator != 0);
    // The quotient truncates toward zero; when twice the remainder reaches the divisor it moves
    // one away from zero in the result's sign. For 5 cents times 1/2, 2 rem 1 becomes 3; for -5 it
    // becomes -3.
    const __int128 product = __int128(m_cents) * numerator;
    __int128 quotient = product / denominator;
    const __int128 remainder = product % denominator;
    const __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    const __int128 divisor = denominator < 0 ? -__int128(denominator) : __int128(denominator);
    if (twice >= divisor)
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    return Cents(qint64(quotient));
}

QString Cents::toDecimalText() const
{
    // Negating as unsigned also covers the most negative value. For -5 cents the text is "-0.05".
    const quint64 magnitude = m_cents < 0 ? 0 - quint64(m_cents) : quint64(m_cents);
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QChar(u'0'));
}

QString Cents::format(QStringView mask) const
{
    const CentsMask &compiled = compiledMask(mask);
    return compiled.simple() ? compiled.format(m_cents) : FormatNumberMask(toDecimalText(), mask);
}
