/*
 * Tests the date helpers used by data entry and reports. NormalizeDateText rewrites typed
 * day/month/year text into a padded dd/mm/yyyy form, or into empty text when the date is invalid.
 * TypedDate and TypedMonth return an optional QDate for whole dates and month/year input.
 * DaysInMonth, MonthIndex and MonthAbbrevYear work on month and year numbers directly. Each test
 * walks a table of cases and reports the failing input.
 */
#include "base/helpers.h"
#include "testsupport/tablecase.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(NormalizeDateText, CasesOfTheForm)
{
    // Two-digit years 00 to 49 become 20xx and 81 becomes 1981, while 50 and the four-digit year
    // 1980 are rejected. Invalid days such as 29/02/2023 or 31/04, a month of 13, day 0, a missing
    // part or a year of five digits all give empty text. Surrounding spaces are trimmed.
    const struct
    {
        const char16_t *in, *out;
    } cases[] = {
        {u"1/2/24", u"01/02/2024"},
        {u"29/02/00", u"29/02/2000"},
        {u"29/02/2023", u""},
        {u"1/1/1980", u""},
        {u"10/10/50", u""},
        {u"10/10/49", u"10/10/2049"},
        {u"  5/6/2024  ", u"05/06/2024"},
        {u"31/12/81", u"31/12/1981"},
        {u"29/02/2024", u"29/02/2024"},
        {u"31/04/2024", u""},
        {u"1/13/2024", u""},
        {u"0/1/2024", u""},
        {u"/1/02024", u""},
        {u"1//20245", u""},
        {u"1/2/", u""},
        {u"1/2", u""},
        {u"1a/2/2024", u""},
        {u"1.0/2/2024", u"01/02/2024"},
        {u"01/02/20245", u""},
        {u"12345", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeDateText(str(c.in)), str(c.out)) << qPrintable(str(c.in));
}

TEST(TypedDate, WholeDatesWithOrWithoutSlashes)
{
    // Eight digits are read as ddmmyyyy and six as ddmmyy, with or without slashes. Seven digits,
    // a missing year or an impossible day give no date, which value_or turns into a null QDate.
    const struct
    {
        const char16_t *in;
        QDate out;
    } cases[] = {
        {u"02/01/2026", QDate(2026, 1, 2)},
        {u"02012026", QDate(2026, 1, 2)},
        {u"2/1/26", QDate(2026, 1, 2)},
        {u"020126", QDate(2026, 1, 2)},
        {u" 29022024 ", QDate(2024, 2, 29)},
        {u"29022023", QDate()},
        {u"0201202", QDate()},
        {u"2/1", QDate()},
        {u"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TypedDate(str(c.in)).value_or(QDate()), c.out) << qPrintable(str(c.in));
}

TEST(TypedMonth, MonthAndFourDigitYearWithOrWithoutSlash)
{
    // The result is always the first day of the month. The year must have exactly four digits, so
    // "3/26", "3/20266" and the five digits of "32026" are rejected.
    const struct
    {
        const char16_t *in;
        QDate out;
    } cases[] = {
        {u"03/2026", QDate(2026, 3, 1)},
        {u"3/2026", QDate(2026, 3, 1)},
        {u"032026", QDate(2026, 3, 1)},
        {u" 12/2025 ", QDate(2025, 12, 1)},
        {u"13/2026", QDate()},
        {u"00/2026", QDate()},
        {u"3/26", QDate()},
        {u"3/20266", QDate()},
        {u"a3/2026", QDate()},
        {u"03/20/26", QDate()},
        {u"32026", QDate()},
        {u"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TypedMonth(str(c.in)).value_or(QDate()), c.out) << qPrintable(str(c.in));
}

TEST(DaysInMonth, ByMonthAndLeapRule)
{
    // Months outside 1 to 12 give 0. The leap rule is applied to the year as given, with no
    // two-digit expansion: year 0 and 2000 are leap years, while 1900 and 2100 are not.
    const struct
    {
        int month, year, days;
    } cases[] = {
        {0, 2024, 0},  {13, 2024, 0},  {1, 2024, 31},  {2, 2024, 29}, {2, 2023, 28}, {2, 0, 29},
        {2, 96, 29},   {2, 1900, 28},  {2, 2000, 29},  {2, 2100, 28}, {4, 2024, 30}, {6, 2024, 30},
        {9, 2024, 30}, {11, 2024, 30}, {12, 2024, 31}, {7, 2024, 31}, {8, 2024, 31},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(MonthIndex, CountsFromJanuary1900)
{
    // Worked case: 1/2024 gives (2024 - 1900) * 12 + 1 = 1489. A two-digit year is read as 20xx,
    // so 3/99 gives (2099 - 1900) * 12 + 3 = 2391, and 12/1899 gives 0.
    const struct
    {
        int month, year, index;
    } cases[] = {
        {1, 2024, 1489}, {1, 24, 1489}, {1, 1900, 1}, {12, 1900, 12}, {12, 1899, 0}, {3, 99, 2391},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonthIndex(c.month, c.year), c.index) << c.month << "/" << c.year;
    // The day is ignored, so 31 March 2024 gives 124 * 12 + 3 = 1491.
    EXPECT_EQ(MonthIndexOfDate(QDate(2024, 3, 31)), 1491);
}

TEST(MonthNames, Abbreviations)
{
    // Each expected text is an upper-case three-letter month abbreviation, a slash and the last
    // two digits of the year.
    const struct
    {
        QDate date;
        const char16_t *out;
    } abbreviations[] = {
        {QDate(2024, 3, 10), u"MAR/24"}, {QDate(2005, 9, 1), u"SET/05"}, {QDate(2000, 12, 31), u"DIC/00"},
        {QDate(1999, 1, 2), u"ENE/99"},  {QDate(2024, 8, 2), u"AGO/24"},
    };
    for (const auto &c : abbreviations)
        EXPECT_EQ(MonthAbbrevYear(c.date), str(c.out)) << qPrintable(c.date.toString());
}
