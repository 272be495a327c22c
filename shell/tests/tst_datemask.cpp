/*
 * Tests how FormatDateMask turns a date and time into text. Mask letters pick day, month (as a
 * number, an abbreviation or a full name), year, hour, minute and second, and quoted text is
 * copied through as it is.
 */
#include "base/datemask.h"
#include "testsupport/tablecase.h"

#include <gtest/gtest.h>

TEST(FormatDateMask, MasksOfTheReports)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 4));
    // The table expects mm after hh to give minutes (09:07), while mm elsewhere gives the month,
    // and an empty mask gives empty text.
    const struct
    {
        const char16_t *mask, *out;
    } cases[] = {
        {u"dd/mm/yyyy", u"05/03/2024"},
        {u"d/m/yy", u"5/3/24"},
        {u"mm/yyyy", u"03/2024"},
        {u"mmm/yyyy", u"mar/2024"},
        {u"mmmm", u"marzo"},
        {u"hh:nn:ss", u"09:07:04"},
        {u"hh:mm", u"09:07"},
        {u"dd/mm 'de' yyyy", u"05/03 de 2024"},
        {u"\"mes\" m", u"mes 3"},
        {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateMask(when, str(c.mask)), str(c.out)) << str(c.mask).toStdString();
    EXPECT_EQ(FormatDateMask(QDate(1999, 12, 31), u"dd/mm/yyyy"), QStringLiteral("31/12/1999"));
}
