/*
 * Rounds and formats decimal texts on digit strings, so no binary floating point touches the
 * value. A text is parsed into sign, whole digits and fraction, rounded half away from zero to a
 * section's decimal count, then written placeholder by placeholder. A mask splits at unquoted
 * semicolons into positive, negative and zero sections. For cents, masks of the common
 * "<text>,0.00<text>" shape are compiled once into a per-thread cache; FormatCentsMask gives
 * nothing for any other mask, so the caller takes the general path.
 */
#include "money/numbermask.h"

#include <QList>
#include <QLocale>
#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Decimal
{
    bool negative = false;
    QString whole;    // no leading zeros; empty for 0
    QString fraction; // as typed, may end in zeros

    // True for all-zero digits, including empty parts, so both "0.000" and "" count as zero.
    bool isZero() const
    {
        for (QChar c : whole + fraction)
            if (c != u'0')
                return false;
        return true;
    }
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Any character other than an ASCII digit makes the whole text read as zero; only one leading sign
// and the first point are allowed. In "1.2.3" the second point lands in the fraction, so the text
// fails.
Decimal parse(QStringView text)
{
    Decimal d;
    text = text.trimmed();
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        d.negative = text[0] == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    for (QStringView part : {whole, fraction})
        for (QChar c : part)
            if (!isAsciiDigit(c))
                return {};
    d.whole = whole.toString();
    // Leading zeros are stripped so that the whole part holds only significant digits: "007"
    // becomes "7", and "0" becomes empty.
    while (d.whole.startsWith(u'0'))
        d.whole.remove(0, 1);
    d.fraction = fraction.toString();
    // A negative zero loses its sign, so "-0.00" prints without a minus.
    if (d.isZero())
        d.negative = false;
    return d;
}

// Adds one unit in the last place of a digit string; "999" becomes "1000".
QString incremented(QString digits)
{
    // Nines turn into zeros and carry to the left until a digit can be raised.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    // Every digit was a nine, so the carry adds a new leading one.
    return u'1' + digits;
}

Decimal rounded(Decimal d, int decimals)
{
    decimals = qMax(decimals, 0);
    // A fraction with fewer decimals than asked is padded with zeros, never rounded: "1.5" at two
    // places is "1.50".
    if (d.fraction.size() <= decimals) {
        d.fraction = d.fraction.leftJustified(decimals, u'0');
        return d;
    }
    // Only the first dropped digit decides, and the sign stays apart, so this rounds half away
    // from zero. "2.345" at two places joins "234", bumps it to "235" and splits it back into "2"
    // and "35"; "9.995" becomes "1000", which gives "10" and "00".
    const bool up = d.fraction[decimals] >= u'5';
    QString digits = d.whole + d.fraction.left(decimals);
    if (up)
        digits = incremented(digits);
    d.whole = digits.left(digits.size() - decimals);
    d.fraction = digits.right(decimals);
    while (d.whole.startsWith(u'0'))
        d.whole.remove(0, 1);
    // A value rounded to zero drops its sign: "-0.004" at two places is "0.00".
    if (d.isZero())
        d.negative = false;
    return d;
}

QString toText(const Decimal &d)
{
    QString s = d.negative ? QStringLiteral("-") : QString();
    s += d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (!d.fraction.isEmpty())
        s += u'.' + d.fraction;
    return s;
}

// Calls f(index, c, quoted) for each character of a mask but the quotes around quoted text.
template<typename F> void scanMask(QStringView mask, F f)
{
    // Null outside quoted text. Inside, it holds the opening quote, either kind, until the same
    // kind closes it, so the other kind is written literally.
    QChar quote;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                f(i, c, true);
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            f(i, c, false);
        }
    }
}

// Only unquoted semicolons split. A mask without one gives a single section, and a trailing
// semicolon gives an empty last section.
QList<QStringView> splitSections(QStringView mask)
{
    QList<QStringView> sections;
    qsizetype start = 0;
    scanMask(mask, [&](qsizetype i, QChar c, bool quoted) {
        if (c == u';' && !quoted) {
            sections.append(mask.mid(start, i - start));
            start = i + 1;
        }
    });
    sections.append(mask.mid(start));
    return sections;
}

// What the placeholders of one section ask for.
struct SectionShape
{
    int wholePlaceholders = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

// minDecimals ends at the last '0' after the point, so "0.0#" needs one decimal and allows two. A
// comma anywhere in the section asks for grouping.
SectionShape shapeOf(QStringView section)
{
    SectionShape shape;
    bool afterPoint = false;
    scanMask(section, [&](qsizetype, QChar c, bool quoted) {
        if (quoted)
            return;
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            shape.grouping = true;
        } else if (c == u'0' || c == u'#') {
            if (!afterPoint) {
                ++shape.wholePlaceholders;
            } else {
                ++shape.maxDecimals;
                if (c == u'0')
                    shape.minDecimals = shape.maxDecimals;
            }
        }
    });
    return shape;
}

QString formatSection(Decimal value, QStringView section, bool withSign, QChar decimalSeparator, QChar groupSeparator)
{
    const SectionShape shape = shapeOf(section);
    // The value is rounded to the most decimals, then trailing zeros are trimmed down to the
    // fewest: 1.5 with "0.0#" becomes "1.50", then "1.5".
    value = rounded(value, shape.maxDecimals);
    QString fraction = value.fraction;
    while (fraction.size() > shape.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString &whole = value.whole;

    QString out;
    auto emitWholeDigit = [&](int position, bool forced) {
        // position counts from the units digit (0) leftwards
        if (position < whole.size())
            out += whole[whole.size() - 1 - position];
        else if (forced)
            out += u'0';
        else
            return;
        // A separator follows every digit at a multiple of three from the units. 1234567 with ",0"
        // and Spanish separators prints 1.234.567. An optional '#' with no digit writes neither a
        // digit nor a separator.
        if (shape.grouping && position > 0 && position % 3 == 0)
            out += groupSeparator;
    };

    bool afterPoint = false;
    int wholeSeen = 0;
    int decimalsSeen = 0;
    scanMask(section, [&](qsizetype, QChar c, bool quoted) {
        if (quoted) {
            out += c;
        } else if (c == u',') {
            // only asks for grouping
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            // The separator is written only when some fraction is left after trimming, so "#.##"
            // prints 5 as "5".
            if (!fraction.isEmpty())
                out += decimalSeparator;
        } else if ((c == u'0' || c == u'#') && !afterPoint) {
            const int position = shape.wholePlaceholders - 1 - wholeSeen;
            // At the first whole placeholder the sign is written, then any digits beyond the
            // mask's placeholders, so high digits are never lost: 12345 in "#0" prints all five.
            if (wholeSeen == 0) {
                if (withSign)
                    out += u'-';
                for (int extra = int(whole.size()) - 1; extra > position; --extra)
                    emitWholeDigit(extra, true);
            }
            emitWholeDigit(position, c == u'0');
            ++wholeSeen;
        } else if (c == u'0' || c == u'#') {
            // Decimal placeholders past the trimmed fraction print nothing.
            if (decimalsSeen < fraction.size())
                out += fraction[decimalsSeen];
            ++decimalsSeen;
        } else {
            // Any other unquoted character is copied as it stands.
            out += c;
        }
    });
    return out;
}

// A mask compiled for cents when every section it uses is plain text or "<text>,0.00<text>"
// (whole placeholders, an optional grouping comma, a point and exactly two decimals): reports
// format millions of amounts with a handful of such masks. Gives the same text as
// FormatNumberMask with Spanish separators; any other mask takes that general path.
class CentsMask
{
public:
    explicit CentsMask(QStringView mask) : m_mask(mask.toString())
    {
        // Only the first three sections are kept, as these are the only ones the choice of section
        // below can reach.
        for (QStringView section : splitSections(mask))
            if (m_sections.size() < 3)
                m_sections.push_back(compile(section));
        // Zero is judged on the first section's decimals: plain only when that section has two.
        m_simple = m_simple && m_sections[0].hasNumber;
    }

    bool simple() const { return m_simple; }
    bool is(QStringView mask) const { return mask == m_mask; }

    QString format(qint64 cents) const
    {
        const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
        // Zero takes the third section when there is one, else the first, never the second, the
        // same choice FormatNumberMask makes.
        if (cents == 0)
            return m_sections[m_sections.size() > 2 ? 2 : 0].text(0, false);
        // A negative value with a second section prints its magnitude with no minus; otherwise the
        // first section gets a minus.
        if (cents < 0 && m_sections.size() > 1)
            return m_sections[1].text(magnitude, false);
        return m_sections[0].text(magnitude, cents < 0);
    }

private:
    struct Section
    {
        QString prefix, suffix;
        QString placeholders; // the whole part's '0' and '#', left to right
        bool grouping = false;
        bool hasNumber = false;

        QString text(quint64 magnitude, bool sign) const
        {
            if (!hasNumber)
                return prefix;
            // The whole part of a quint64 count of cents has at most 18 digits, so 24 slots are
            // ample.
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
            // Walks from the highest needed position down. It writes the value's digit where there
            // is one, a '0' placeholder beyond the value as zero, and skips a '#' there. For 5
            // cents in ",0.00", position 0 has only the '0' placeholder, so the output is "0,05".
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
            // The comma and the two cent digits are written directly, because a mask on this path
            // always ends in ".00".
            out += u',';
            out += QChar(u'0' + int(magnitude / 10 % 10));
            out += QChar(u'0' + int(magnitude % 10));
            out += suffix;
            return out;
        }
    };

    // Plain text, or text around one run of placeholders that ends in ".00".
    Section compile(QStringView text)
    {
        Section section;
        // Text goes to the prefix until the first number character, and to the suffix after it.
        QString *literal = &section.prefix;
        QString number;
        bool numberDone = false;
        scanMask(text, [&](qsizetype, QChar c, bool quoted) {
            if (!quoted && (c == u'0' || c == u'#' || c == u',' || c == u'.')) {
                // A second run of number characters after literal text makes the mask not simple.
                if (numberDone)
                    m_simple = false;
                number += c;
                literal = &section.suffix;
            } else {
                if (!number.isEmpty())
                    numberDone = true;
                *literal += c;
            }
        });
        if (number.isEmpty())
            return section;
        const qsizetype point = number.indexOf(u'.');
        // The number run must end in exactly ".00"; masks such as "0.0", "0.0#" or ",0.000" take
        // the general path.
        if (point < 0 || number.mid(point) != u".00")
            m_simple = false;
        section.hasNumber = true;
        section.grouping = number.contains(u',');
        // Commas are removed from the placeholders, since grouping is recorded separately: "#,##0"
        // gives "###0".
        section.placeholders = number.left(point).remove(u',');
        if (section.placeholders.isEmpty())
            m_simple = false;
        return section;
    }

    QString m_mask;
    std::vector<Section> m_sections;
    bool m_simple = true;
};

const CentsMask &compiledMask(QStringView mask)
{
    // Each thread keeps its own cache. At 32 distinct masks the cache is emptied as a whole rather
    // than dropping one entry.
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

// A text that does not parse gives zero at the asked decimals: at two places it is "0.00".
QString RoundDecimalText(QStringView decimalText, int decimals)
{
    return toText(rounded(parse(decimalText), decimals));
}

QString DoubleToDecimalText(double value)
{
    // Infinity and NaN give "0".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The shortest text that reads back to the same double, in fixed notation without an exponent:
    // 0.1 gives "0.1".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString FormatNumberMask(QStringView decimalText, QStringView mask, QChar decimalSeparator, QChar groupSeparator)
{
    const Decimal value = parse(decimalText);
    const QList<QStringView> sections = splitSections(mask);
    // Zero is judged after rounding to the first section's decimals, as the value will be shown.
    const bool zero = rounded(value, shapeOf(sections[0]).maxDecimals).isZero();
    if (zero && sections.size() > 2)
        return formatSection({}, sections[2], false, decimalSeparator, groupSeparator);
    if (zero)
        return formatSection({}, sections[0], false, decimalSeparator, groupSeparator);
    // The second section gets the magnitude, so any minus must come from that section's own text.
    if (value.negative && sections.size() > 1) {
        Decimal magnitude = value;
        magnitude.negative = false;
        return formatSection(magnitude, sections[1], false, decimalSeparator, groupSeparator);
    }
    return formatSection(value, sections[0], value.negative, decimalSeparator, groupSeparator);
}

// Gives nothing when the mask is not of the compiled shape, so the caller falls back to
// FormatNumberMask.
std::optional<QString> FormatCentsMask(qint64 cents, QStringView mask)
{
    const CentsMask &compiled = compiledMask(mask);
    if (!compiled.simple())
        return std::nullopt;
    return compiled.format(cents);
}
