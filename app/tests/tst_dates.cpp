/*
 * Checks the date helpers against fixed tables: SQL date text, day-month-year and year-month-day
 * parsing, typed-date normalising, month lengths, a month counter from January 1900 with its
 * inverse, and Spanish month labels. Each loop passes its input to the failure message, so a
 * failing row names itself. Rows that expect QDate::currentDate() assume the test runs within one
 * day.
 */
#include "app/helpers.h"
#include "app/tests/tablecase.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SqlDate, IsMonthDayYearWhateverTheLocale)
{
    // The default locale is saved and restored around the checks. Spanish (Argentina) writes the
    // day first, so "03/05/2024" shows that SqlDate puts the month first whatever the locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(SqlDate(QDate(2024, 3, 5)), u"03/05/2024");
    EXPECT_EQ(SqlDate(QDate(1999, 12, 31)), u"12/31/1999");
    QLocale::setDefault(previous);
}

TEST(ParseDateDMY, ReadsFixedPositions)
{
    // Two-digit years read as 20yy ("00" is 2000), a dash works as a separator, and text after the
    // date, such as a time, is ignored.
    const struct { const char16_t *in; QDate out; } cases[] = {
        {u"05/03/2024", QDate(2024, 3, 5)},
        {u"05/03/24", QDate(2024, 3, 5)},
        {u"29/02/00", QDate(2000, 2, 29)},
        {u"31-12-2023", QDate(2023, 12, 31)},
        {u"01/02/2024 10:30", QDate(2024, 2, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseDateDMY(str(c.in)), c.out) << qPrintable(str(c.in));
}

TEST(ParseDateDMY, ShortTextIsToday)
{
    // Texts shorter than "dd/mm/yy", including the empty text, give today and no error.
    EXPECT_EQ(ParseDateDMY(u"1/2/24"_s), QDate::currentDate());
    EXPECT_EQ(ParseDateDMY(QString()), QDate::currentDate());
}

TEST(ParseDateDMY, ImpossibleDateIsAnError)
{
    // "1/2/2024" has eight characters, but its fixed positions hold "1/" and "2/", so it fails
    // like an impossible day.
    for (const char16_t *in : {u"31/02/2024", u"29/02/2023", u"00/01/2024", u"ab/cd/efgh", u"1/2/2024"}) {
        try {
            ParseDateDMY(str(in));
            ADD_FAILURE() << "no error for " << qPrintable(str(in));
        } catch (const DateConversionError &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("'") + str(in) + QStringLiteral("' no es una fecha válida"));
        }
    }
}

TEST(NormalizeDateText, CasesOfTheForm)
{
    // Parts are zero-padded and blanks are trimmed. Years 00..49 become 20yy and 81 becomes 1981,
    // while "10/10/50" and 1980 are rejected. Impossible days, month 13, day 0, empty parts,
    // letters and five-digit years give the empty text.
    const struct { const char16_t *in, *out; } cases[] = {
        {u"1/2/24", u"01/02/2024"},     {u"29/02/00", u"29/02/2000"},
        {u"29/02/2023", u""},           {u"1/1/1980", u""},
        {u"10/10/50", u""},             {u"10/10/49", u"10/10/2049"},
        {u"  5/6/2024  ", u"05/06/2024"}, {u"31/12/81", u"31/12/1981"},
        {u"29/02/2024", u"29/02/2024"}, {u"31/04/2024", u""},
        {u"1/13/2024", u""},            {u"0/1/2024", u""},
        {u"/1/02024", u""},             {u"1//20245", u""},
        {u"1/2/", u""},                 {u"1/2", u""},
        {u"1a/2/2024", u""},            {u"1.0/2/2024", u"01/02/2024"},
        {u"01/02/20245", u""},          {u"12345", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeDateText(str(c.in)), str(c.out)) << qPrintable(str(c.in));
}

TEST(ParseDateYMD, DigitsAsYearMonthDay)
{
    // Separators are skipped and the digits read as yyyymmdd or yymmdd. A bad month, day 32, year
    // 0 or too few digits give today, but a day past the month's end throws.
    const struct { const char16_t *in; QDate out; } cases[] = {
        {u"2024-03-05", QDate(2024, 3, 5)},
        {u"20240305", QDate(2024, 3, 5)},
        {u"240305", QDate(2024, 3, 5)},
        {u"20240305123", QDate(2024, 3, 5)},
        {u"2024-13-01", QDate::currentDate()},
        {u"2024-01-32", QDate::currentDate()},
        {u"0000-01-01", QDate::currentDate()},
        {u"12345", QDate::currentDate()},
        {u"", QDate::currentDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseDateYMD(str(c.in)), c.out) << qPrintable(str(c.in));
    EXPECT_THROW(ParseDateYMD(u"2024-02-30"_s), DateConversionError);
    EXPECT_THROW(ParseDateYMD(u"230431"_s), DateConversionError);
}

TEST(DaysInMonth, ByMonthAndLeapRule)
{
    // Month 0 or 13 has 0 days. February of 1900 and 2100 has 28 days, and February of 2000, year
    // 0 and year 96 has 29.
    const struct { int month, year, days; } cases[] = {
        {0, 2024, 0},   {13, 2024, 0},  {1, 2024, 31},  {2, 2024, 29},  {2, 2023, 28},
        {2, 0, 29},     {2, 96, 29},    {2, 1900, 28},  {2, 2000, 29},  {2, 2100, 28},
        {4, 2024, 30},  {6, 2024, 30},  {9, 2024, 30},  {11, 2024, 30}, {12, 2024, 31},
        {7, 2024, 31},  {8, 2024, 31},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(MonthIndex, CountsFromJanuary1900)
{
    // The index is (year − 1900) × 12 + month, and two-digit years count as 20yy. For example,
    // 1/24 gives 124 × 12 + 1 = 1489 and 3/99 gives 199 × 12 + 3 = 2391.
    const struct { int month, year, index; } cases[] = {
        {1, 2024, 1489}, {1, 24, 1489}, {1, 1900, 1}, {12, 1900, 12}, {12, 1899, 0}, {3, 99, 2391},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonthIndex(c.month, c.year), c.index) << c.month << "/" << c.year;
    EXPECT_EQ(MonthIndexOfDate(QDate(2024, 3, 31)), 1491);
}

TEST(FirstDayOfMonthIndex, InvertsMonthIndex)
{
    // Index 1500 = 124 × 12 + 12 is December 2024. Indices 0 and below give 30 December 1899.
    const struct { int index; QDate out; } cases[] = {
        {1489, QDate(2024, 1, 1)}, {12, QDate(1900, 12, 1)}, {1, QDate(1900, 1, 1)},
        {1500, QDate(2024, 12, 1)}, {0, QDate(1899, 12, 30)}, {-7, QDate(1899, 12, 30)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FirstDayOfMonthIndex(c.index), c.out) << c.index;
    for (int index = 1480; index < 1500; ++index)
        EXPECT_EQ(MonthIndexOfDate(FirstDayOfMonthIndex(index)), index);
}

TEST(MonthNames, AbbreviationsAndFullNames)
{
    const struct { QDate date; const char16_t *out; } abbreviations[] = {
        {QDate(2024, 3, 10), u"MAR/24"}, {QDate(2005, 9, 1), u"SET/05"},
        {QDate(2000, 12, 31), u"DIC/00"}, {QDate(1999, 1, 2), u"ENE/99"},
        {QDate(2024, 8, 2), u"AGO/24"},
    };
    for (const auto &c : abbreviations)
        EXPECT_EQ(MonthAbbrevYear(c.date), str(c.out)) << qPrintable(c.date.toString());

    // The year comes first, then a blank and the name. January's expected text ends with a blank,
    // and month 13 gives the year alone.
    const struct { int month, year; const char16_t *out; } names[] = {
        {1, 2024, u"2024 ENERO "}, {2, 2024, u"2024 FEBRERO"}, {9, 2023, u"2023 SEPTIEMBRE"},
        {12, 2023, u"2023 DICIEMBRE"}, {13, 2023, u"2023"},
    };
    for (const auto &c : names)
        EXPECT_EQ(MonthNameYear(c.month, c.year), str(c.out)) << c.month;
}
