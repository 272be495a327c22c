/*
 * Tests the Cents money type: reading typed amounts and database decimal text, arithmetic, scaling
 * with rounding, decimal output and mask formatting. Each test walks a table of inputs and
 * expected results, with the input in every failure message. The last test compares Cents::format
 * with FormatNumberMask applied to toDecimalText over a grid of masks and values, extremes
 * included.
 */
#include "base/amountreading.h"
#include "money/cents.h"
#include "money/numbermask.h"
#include "testsupport/tablecase.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The largest amount, typed as 92233720368547758,07. One cent more fails to read.
constexpr qint64 maxCents = std::numeric_limits<qint64>::max();

} // namespace

TEST(Cents, FromTypedText)
{
    // A lone separator is the decimal mark even before three digits, as 1.234 -> 123 and 12.345 ->
    // 1235 show. A separator reads as thousands only when repeated or followed by the other mark,
    // as in 1.234.567 and 1,234.56. Parentheses or a leading sign make the amount negative, and
    // extra decimals round half away from zero: 99,995 -> 10000 and 0,005 -> 1.
    const struct
    {
        const char16_t *in;
        bool ok;
        qint64 cents;
    } cases[] = {
        {u"1.234,56", true, 123456},
        {u"1234.56", true, 123456},
        {u"1234,5", true, 123450},
        {u"-3", true, -300},
        {u"(12,00)", true, -1200},
        {u"( 7 )", true, -700},
        {u"99,995", true, 10000},
        {u"-99,995", true, -10000},
        {u"0,004", true, 0},
        {u"0,005", true, 1},
        {u"1,234.56", true, 123456},
        {u"1.234.567", true, 123456700},
        {u"1,234,567", true, 123456700},
        {u" 12 ", true, 1200},
        {u"+5", true, 500},
        {u",5", true, 50},
        {u"1.234", true, 123},
        {u"0", true, 0},
        {u"92233720368547758,07", true, maxCents},
        {u"92233720368547758,08", false, 0},
        {u"", false, 0},
        {u"abc", false, 0},
        {u"12-", false, 0},
        {u"1 234", false, 0},
        {u"(-5)", false, 0},
        {u"-", false, 0},
        {u".", false, 0},
        {u"1,5x", false, 0},
        // Thousands separators stand between groups of three digits: anything else is no amount.
        {u"1.234.567,89", true, 123456789},
        {u"12.345", true, 1235},
        {u"0,00150,00", false, 0},
        {u"1.2.3", false, 0},
        {u"12.34,5", false, 0},
        {u"1,23,456.7", false, 0},
        {u"1234.567,8", false, 0},
        {u".123.456", false, 0},
        {u"1.234.56", false, 0},
        {u"1,234.5,6", false, 0},
    };
    for (const auto &c : cases) {
        const std::optional<Cents> read = ReadAmount(str(c.in), AmountReading::Typed);
        // Failed reads compare as zero through value_or, so the ok flag is checked on the next
        // line.
        EXPECT_EQ(read.value_or(Cents()), Cents(c.cents)) << qPrintable(str(c.in));
        EXPECT_EQ(read.has_value(), c.ok) << qPrintable(str(c.in));
    }
}

TEST(Cents, FromDatabaseDecimalText)
{
    // Database text takes only a point as the decimal mark, so 1,5 fails. It rounds half away from
    // zero: 1.005 -> 101 and -1.005 -> -101.
    const struct
    {
        const char16_t *in;
        bool ok;
        qint64 cents;
    } cases[] = {
        {u"1234567890123456.78", true, 123456789012345678},
        {u"90000000000000000.00", true, 9000000000000000000},
        {u"-0.5", true, -50},
        {u"12", true, 1200},
        {u"1.005", true, 101},
        {u"-1.005", true, -101},
        {u"1,5", false, 0},
        {u"", false, 0},
        {u".", false, 0},
        {u"1.2.3", false, 0},
    };
    for (const auto &c : cases) {
        // ok starts opposite to the expected value, so the check fails if fromDecimalText never
        // sets it.
        bool ok = !c.ok;
        EXPECT_EQ(Cents::fromDecimalText(str(c.in), &ok), Cents(c.cents)) << qPrintable(str(c.in));
        EXPECT_EQ(ok, c.ok) << qPrintable(str(c.in));
    }
}

TEST(Cents, Arithmetic)
{
    Cents total = Cents(100) + Cents(250) - Cents(25);
    EXPECT_EQ(total, Cents(325));
    total += Cents(5);
    total -= Cents(30);
    EXPECT_EQ(total, Cents(300));
    EXPECT_EQ(total * 3, Cents(900));
    EXPECT_EQ(-total, Cents(-300));
    EXPECT_EQ(Cents(-300).abs(), total);
    EXPECT_LT(Cents(-1), Cents(0));
    EXPECT_GT(Cents(101), Cents(100));
    EXPECT_TRUE(Cents().isZero());
    EXPECT_TRUE(Cents(-1).isNegative());
}

TEST(Cents, ScaledRoundsHalfAwayFromZero)
{
    // scaled multiplies by numerator/denominator and rounds half away from zero. For example,
    // 1050*21/100 = 220.5 -> 221 and 333/2 = 166.5 -> 167. maxCents*2/2 must come back unchanged,
    // although maxCents*2 does not fit in qint64.
    const struct
    {
        qint64 cents, numerator, denominator, out;
    } cases[] = {
        {10000, 21, 100, 2100}, {1050, 21, 100, 221}, {-1050, 21, 100, -221},
        {333, 1, 2, 167},       {-333, 1, 2, -167},   {1, 1, 3, 0},
        {2, 1, 3, 1},           {333, -1, 2, -167},   {maxCents, 2, 2, maxCents},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cents(c.cents).scaled(c.numerator, c.denominator), Cents(c.out))
            << c.cents << " * " << c.numerator << " / " << c.denominator;
}

TEST(Cents, DecimalText)
{
    // The output always has two decimals, a point and a leading minus. The qint64 minimum, whose
    // magnitude no qint64 holds, is still printed exactly.
    const struct
    {
        qint64 cents;
        const char16_t *out;
    } cases[] = {
        {0, u"0.00"},         {5, u"0.05"},     {-5, u"-0.05"},
        {123456, u"1234.56"}, {-100, u"-1.00"}, {std::numeric_limits<qint64>::min(), u"-92233720368547758.08"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cents(c.cents).toDecimalText(), str(c.out)) << c.cents;
}

TEST(Cents, FormatWithReportMasks)
{
    // Masks are positive;negative;zero sections. The negative section drops the sign and shows its
    // own text, and an empty zero section gives empty output. With only two sections, zero uses
    // the first one. A "," among the digits turns on grouping, and output always uses point for
    // thousands and comma for decimals. Quoted text is printed as is.
    const struct
    {
        // Rounding to the mask's decimals happens before a section is chosen. For example, 40
        // cents under "0;(0); " rounds to 0 and takes the zero section " ", while 1250 gives 13.
        // Empty "#" decimals are dropped, so 1200 under "0.##" prints 12.
        qint64 cents;
        const char16_t *mask, *out;
    } cases[] = {
        {123450, u",0.00", u"1.234,50"},
        {123456789, u",0.00", u"1.234.567,89"},
        {123456789012345678, u",0.00", u"1.234.567.890.123.456,78"},
        {-123450, u",0.00", u"-1.234,50"},
        {99999, u",0.00", u"999,99"},
        {100000, u",0.00", u"1.000,00"},
        {5, u",0.00", u"0,05"},
        {0, u",0.00", u"0,00"},

        {123450, u",0.00 D;,0.00 C;", u"1.234,50 D"},
        {-123450, u",0.00 D;,0.00 C;", u"1.234,50 C"},
        {0, u",0.00 D;,0.00 C;", u""},
        {0, u",0.00 D;,0.00 C;  ", u"  "},
        {0, u",0.00 D;,0.00 C;0.00  ", u"0,00  "},
        {-500, u",0.00 C;,0.00 D;,0.00", u"5,00 D"},
        {0, u",0.00 C;,0.00 D;,0.00", u"0,00"},
        {0, u"0.00 D;0.00 C", u"0,00 D"},
        {-123450, u"0.00 D;0.00 C", u"1234,50 C"},

        {-123450, u",0.00;-0.00;  ", u"-1234,50"},
        {123450, u",0.00;-0.00;  ", u"1.234,50"},
        {0, u",0.00;-0.00;,0.00", u"0,00"},
        {-123450, u",0.00;(,0.00); ", u"(1.234,50)"},
        {0, u",0.00;(,0.00); ", u" "},
        {-123456, u",0.00;(,0.0); ", u"(1.234,6)"},
        {-123444, u",0.00;(,0.0); ", u"(1.234,4)"},

        {123450, u"#####0.00", u"1234,50"},
        {5, u"#####0.00", u"0,05"},
        {-5, u"#####0.00", u"-0,05"},
        {123456789, u"########0.00;(########0.00)", u"1234567,89"},
        {-123456789, u"########0.00;(########0.00)", u"(1234567,89)"},
        {1250, u"0.00", u"12,50"},
        {-1250, u"0.00;(0.00)", u"(12,50)"},
        {-1250, u"0.00;\"(\"0.00\")\"; ", u"(12,50)"},
        {1250, u"0.00 'D';'-'0.00", u"12,50 D"},

        {1250, u"0;(0); ", u"13"},
        {-1250, u"0;(0); ", u"(13)"},
        {40, u"0;(0); ", u" "},
        {500, u"000;(000); ", u"005"},
        {12345, u"0.0;(0.0); ", u"123,5"},
        {1234567, u"#,##0.##", u"12.345,67"},
        {1200, u"0.##", u"12"},
        {1210, u"0.0#", u"12,1"},
        {5, u"#.00", u",05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cents(c.cents).format(QStringView(c.mask)), str(c.out)) << c.cents << " " << qPrintable(str(c.mask));
}

// Common masks are formatted straight from cents; they must read exactly as the general
// formatter has them, for every shape of value.
TEST(Cents, FormatFastPathAgreesWithGeneralMasks)
{
    // Includes empty sections, a quoted ";", text around the digits and an unclosed quote, so
    // agreement is checked on unusual shapes too.
    const char16_t *const masks[] = {
        u",0.00",
        u",0.00 D;,0.00 C;  ",
        u",0.00;(,0.00);  ",
        u",0.00 C;,0.00 D;,0.00",
        u"#####0.00",
        u"0.00;\"(\"0.00\")\"; ",
        u"0,000.00",
        u"$ #,##0.00 'ARS'",
        u",0.00;;",
        u"0.00 D;0.00 C",
        u"'a;b' ,0.00",
        u"00-00.00",
        u"#.00",
        u",0.0",
        u"\"open",
    };
    // Values on both sides of each digit-count and grouping boundary, both signs, and the qint64
    // extremes.
    const qint64 values[] = {0,
                             1,
                             -1,
                             5,
                             99,
                             -99,
                             100,
                             999,
                             1000,
                             99999,
                             100000,
                             123456,
                             -123456,
                             100000000,
                             -123456789012,
                             std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()};
    // Every mask is paired with every value, so the two formatters must agree on each pair.
    for (const char16_t *mask : masks)
        for (qint64 v : values)
            EXPECT_EQ(Cents(v).format(QStringView(mask)), FormatNumberMask(Cents(v).toDecimalText(), QStringView(mask)))
                << v << " " << qPrintable(str(mask));
}
