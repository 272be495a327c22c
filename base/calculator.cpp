/*
 * Evaluates an arithmetic expression exactly, as fractions, and rounds the result to cents. Parser
 * is recursive descent: sum handles + and -, product handles *, x, X and /, factor handles unary
 * signs and parentheses, and number reads decimals written with '.' or ','. Each intermediate
 * value is reduced and kept within Limit. A syntax error, leftover text, division by zero or
 * overflow gives nothing.
 */
#include "base/calculator.h"

#include <algorithm>
#include <limits>

namespace {

using Int = __int128;

// An exact fraction, reduced at every step. Numerator and denominator stay within Limit, so
// that the cross products of a sum fit in 128 bits; beyond it the calculation gives up.
struct Fraction
{
    Int num = 0;
    Int den = 1;
};

// With both values at most 2^62, each cross product stays below 2^124 and the sum of two such
// products below 2^125, inside signed 128 bits.
constexpr Int Limit = Int(1) << 62;

Int magnitude(Int v)
{
    return v < 0 ? -v : v;
}

Int gcd(Int a, Int b)
{
    a = magnitude(a);
    b = magnitude(b);
    while (b != 0) {
        const Int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The sign moves to the numerator so that den > 0 holds everywhere, which the Limit checks and the
// rounding rely on.
std::optional<Fraction> reduced(Int num, Int den)
{
    if (den == 0)
        return std::nullopt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Int g = gcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (magnitude(num) > Limit || den > Limit)
        return std::nullopt;
    return Fraction{num, den};
}

class Parser
{
public:
    explicit Parser(QStringView text) : m_text(text) { }

    std::optional<Fraction> parse()
    {
        std::optional<Fraction> value = sum();
        skipBlanks();
        // The whole text must be consumed: in "2 3" the sum stops after 2, and the leftover "3"
        // rejects it.
        if (!value || m_pos != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    std::optional<Fraction> sum()
    {
        std::optional<Fraction> left = product();
        while (left) {
            const QChar op = peek();
            if (op != u'+' && op != u'-')
                break;
            ++m_pos;
            const std::optional<Fraction> right = product();
            if (!right)
                return std::nullopt;
            const Int sign = op == u'+' ? 1 : -1;
            // Both denominators stay below the limit, so the products fit in 128 bits.
            left = reduced(left->num * right->den + sign * right->num * left->den, left->den * right->den);
        }
        return left;
    }

    std::optional<Fraction> product()
    {
        std::optional<Fraction> left = factor();
        while (left) {
            const QChar op = peek();
            if (op != u'*' && op != u'/' && op != u'x' && op != u'X')
                break;
            ++m_pos;
            const std::optional<Fraction> right = factor();
            if (!right)
                return std::nullopt;
            // Cross-reduce first so that the products cannot overflow.
            if (op == u'/') {
                if (right->num == 0)
                    return std::nullopt;
                // Division multiplies by the reciprocal, whose denominator is negative when the
                // divisor is, so multiplied moves that sign up first.
                left = multiplied(*left, Fraction{right->den, right->num});
            } else {
                left = multiplied(*left, *right);
            }
        }
        return left;
    }

    static std::optional<Fraction> multiplied(Fraction a, Fraction b)
    {
        if (b.den < 0) {
            b.num = -b.num;
            b.den = -b.den;
        }
        // Cross-reduction example: (4/9) × (3/8) uses gcd(4,8) = 4 and gcd(3,9) = 3, giving (1/3)
        // × (1/2) = 1/6.
        const Int g1 = std::max<Int>(gcd(a.num, b.den), 1), g2 = std::max<Int>(gcd(b.num, a.den), 1);
        const Int n1 = a.num / g1, d2 = b.den / g1, n2 = b.num / g2, d1 = a.den / g2;
        // The bound is tested by dividing Limit, so the check itself cannot overflow.
        if ((n1 != 0 && magnitude(n2) > Limit / magnitude(n1)) || (d1 != 0 && d2 > Limit / d1))
            return std::nullopt;
        return reduced(n1 * n2, d1 * d2);
    }

    std::optional<Fraction> factor()
    {
        const QChar c = peek();
        if (c == u'-' || c == u'+') {
            ++m_pos;
            // Unary signs recurse, so "--3" is 3 and "-(2)" is -2.
            std::optional<Fraction> value = factor();
            if (value && c == u'-')
                value->num = -value->num;
            return value;
        }
        if (c == u'(') {
            ++m_pos;
            std::optional<Fraction> value = sum();
            if (!value || peek() != u')')
                return std::nullopt;
            ++m_pos;
            return value;
        }
        return number();
    }

    std::optional<Fraction> number()
    {
        skipBlanks();
        Int num = 0, den = 1;
        bool digits = false, point = false;
        for (; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text[m_pos];
            if (c >= u'0' && c <= u'9') {
                // Each decimal digit also multiplies den by 10, so "1,5" becomes 15/10 and then
                // 3/2. A second separator ends the number.
                num = num * 10 + (c.unicode() - u'0');
                if (point)
                    den *= 10;
                digits = true;
                if (num > Limit || den > Limit)
                    return std::nullopt;
            } else if ((c == u'.' || c == u',') && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (!digits)
            return std::nullopt;
        return reduced(num, den);
    }

    QChar peek()
    {
        skipBlanks();
        return m_pos < m_text.size() ? m_text[m_pos] : QChar();
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<Cents> Calculate(QStringView expression)
{
    const std::optional<Fraction> value = Parser(expression).parse();
    if (!value)
        return std::nullopt;
    // Rounds half away from zero. 2/3 gives 200 / 3 = 66 with remainder 2, and 4 ≥ 3, so 67. -2/3
    // gives -67, and 1/3 stays 33.
    const Int scaled = value->num * 100;
    Int cents = scaled / value->den;
    if (2 * magnitude(scaled % value->den) >= value->den)
        cents += scaled < 0 ? -1 : 1;
    // The fraction may be bounded yet still exceed qint64 once scaled to cents.
    if (cents > std::numeric_limits<qint64>::max() || cents < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Cents(qint64(cents));
}
