/*
 * Table-driven tests of the account-code text helpers: conversion between the dotted form people
 * type (1.3.12) and the stored form of four-digit zero-padded groups (000100030012), level
 * counting, parent and next-sibling codes, form detection and validation. Most tests pass a list
 * of input/expected pairs through expectEach, which calls one helper per pair and names the helper
 * and input on a mismatch. A round-trip test builds dotted paths of one to five levels and checks
 * that the two conversions invert each other. No database is involved, so the tests are
 * independent of one another.
 */
#include "accounts/accountcodes.h"
#include "testsupport/testsupport.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One input and its expected output for a QString-to-QString helper, kept as UTF-16 literals so
// any text can be written inline.
struct TextCase
{
    const char16_t *in;
    const char16_t *out;
};

// EXPECT_EQ does not abort, so every case runs even after one fails; the helper name and input
// text are streamed into the message to show which helper and which case went wrong.
void expectEach(QString (*function)(const QString &), std::initializer_list<TextCase> cases, const char *name)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(function(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << name << "(" << QString::fromUtf16(c.in).toStdString() << ")";
}

} // namespace

// Each dotted group is left-padded to four digits and the groups are joined, so 1.3.12 becomes
// 0001 0003 0012. The cases also fix the edge rules: surrounding spaces are trimmed, empty text
// and a trailing dot each yield a 0000 group, groups past the fifth are dropped, a long group
// keeps its last four digits, and digit text of four or more characters without a dot is taken as
// already stored.
TEST(AccountCodes, DottedToCode)
{
    expectEach(DottedToCode,
               {
                   {u"1.3.12", u"000100030012"},
                   {u"1.3.1.2.7", u"00010003000100020007"},
                   {u"9999.9999.9999.9999.9999", u"99999999999999999999"},
                   {u" 1.1 ", u"00010001"},
                   {u"7", u"0007"},
                   {u"123", u"0123"},
                   {u"", u"0000"},
                   {u"1.1.", u"000100010000"},                // a sub-account being typed
                   {u"1.2.3.4.5.6", u"00010002000300040005"}, // at most 5 groups
                   {u"1.12345", u"00012345"},                 // a group keeps its last 4 digits
                   {u"00010001", u"00010001"},                // already stored
                   {u"1234", u"1234"},
               },
               "DottedToCode");
}

// Stored text is cut into four-digit groups with their leading zeros dropped. Text containing a
// dot and short digit text such as 12 come back unchanged, and a length that is not a multiple of
// four (13 digits here) gives empty text rather than a partial result.
TEST(AccountCodes, CodeToDotted)
{
    expectEach(CodeToDotted,
               {
                   {u"000100030012", u"1.3.12"},
                   {u"00010003000100020007", u"1.3.1.2.7"},
                   {u"99999999999999999999", u"9999.9999.9999.9999.9999"},
                   {u" 00010002 ", u"1.2"},
                   {u"0001", u"1"},
                   {u"1.3.12", u"1.3.12"}, // already dotted
                   {u"1.1.", u"1.1."},
                   {u"12", u"12"},
                   {u"", u""},
                   {u"0001000300012", u""}, // not whole groups
               },
               "CodeToDotted");
}

// Each path takes levels groups from the list, stepping three places and wrapping: with start 2
// and three levels the indices are 2, 5, 0, giving 10.999.1. The samples cover one to four digits
// at both ends of each width.
TEST(AccountCodes, RoundTripsForOneToFiveLevels)
{
    const QStringList groups = {u"1"_s, u"9"_s, u"10"_s, u"99"_s, u"100"_s, u"999"_s, u"1000"_s, u"9999"_s};
    int checked = 0;
    for (int levels = 1; levels <= kMaxCodeLevels; ++levels) {
        for (qsizetype start = 0; start < groups.size(); ++start) {
            QStringList path;
            for (int level = 0; level < levels; ++level)
                path << groups[(start + level * 3) % groups.size()];
            const QString dotted = path.join(u'.');
            const QString stored = DottedToCode(dotted);
            // Each level takes exactly kCodeGroupWidth characters in stored form, so the length
            // measures the depth.
            EXPECT_EQ(stored.size(), levels * kCodeGroupWidth) << dotted.toStdString();
            EXPECT_EQ(CodeToDotted(stored), dotted);
            // Converting back and forth once more must reproduce the stored text, so neither
            // direction loses information.
            EXPECT_EQ(DottedToCode(CodeToDotted(stored)), stored);
            EXPECT_EQ(CodeLevel(stored), levels) << dotted.toStdString();
            // CodeLevel must give the same depth whichever form it is handed.
            EXPECT_EQ(CodeLevel(dotted), levels) << dotted.toStdString();
            ++checked;
        }
    }
    // Eight starting points for each level count up to kMaxCodeLevels; 40 checks holds only when
    // that maximum is 5.
    EXPECT_EQ(checked, 40);
}

// In dotted form the level is the number of groups, an empty group after a trailing dot included
// (1.1. is level 3) and empty text counting as level 1; in stored form it is the length divided by
// four.
TEST(AccountCodes, CodeLevel)
{
    const struct
    {
        const char16_t *code;
        int level;
    } cases[] = {
        {u"1", 1},
        {u"12", 1},
        {u"1.", 1},
        {u"", 1},
        {u"1.1", 2},
        {u"1.1.", 3},
        {u"0001", 1},
        {u"000100010001", 3},
        {u"00010003000100020007", 5},
        {u"9999.9999.9999.9999.9999", 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodeLevel(QString::fromUtf16(c.code)), c.level) << QString::fromUtf16(c.code).toStdString();
}

// ParentCode answers in dotted form for either input form by dropping the last group, and a
// one-group code gives empty text. NextSiblingCode adds one to the last group, reading a trailing
// empty group as zero, so 1.1. gives 1.1.1 and empty text gives 1.
TEST(AccountCodes, ParentAndNextSibling)
{
    expectEach(ParentCode,
               {
                   {u"1.3.12", u"1.3"},
                   {u"000100030012", u"1.3"},
                   {u"7", u""},
                   {u"0007", u""},
                   {u"1.1.", u"1.1"},
                   {u"9999.9999.9999.9999.9999", u"9999.9999.9999.9999"},
               },
               "ParentCode");
    expectEach(NextSiblingCode,
               {
                   {u"1.3.12", u"1.3.13"},
                   {u"000100030012", u"1.3.13"},
                   {u"7", u"8"},
                   {u"1.1.", u"1.1.1"},
                   {u"1.1.1.9", u"1.1.1.10"},
                   {u"", u"1"},
               },
               "NextSiblingCode");
}

// IsDottedForm counts up to three digits, any dot and empty text as dotted, and four or more bare
// digits as stored. PadGroup keeps the rightmost four digits (12345 gives 2345). IsDottedCodeText
// is stricter than the converters: it rejects empty text, empty leading or inner groups,
// non-digits and any space, yet accepts one trailing dot.
TEST(AccountCodes, FormsAndGroups)
{
    const struct
    {
        const char16_t *text;
        bool dotted;
    } forms[] = {
        {u"1", true}, {u"123", true},   {u" 12 ", true},  {u"1.1", true},
        {u"", true},  {u"1234", false}, {u"0001", false}, {u"00010001", false},
    };
    for (const auto &c : forms)
        EXPECT_EQ(IsDottedForm(QString::fromUtf16(c.text)), c.dotted) << QString::fromUtf16(c.text).toStdString();

    expectEach(PadGroup, {{u"1", u"0001"}, {u"12", u"0012"}, {u"9999", u"9999"}, {u"12345", u"2345"}, {u"", u"0000"}},
               "PadGroup");

    const struct
    {
        const char16_t *text;
        bool ok;
    } texts[] = {
        {u"1.2.3", true}, {u"1", true},     {u"1.", true},   {u"10.200", true}, {u"", false},
        {u".1", false},   {u"1..2", false}, {u"1.a", false}, {u"1 .2", false},  {u" 1", false},
    };
    for (const auto &c : texts)
        EXPECT_EQ(IsDottedCodeText(QString::fromUtf16(c.text)), c.ok) << QString::fromUtf16(c.text).toStdString();
}

// CodePrefixUpToLevel gives, in stored form, the first min(level, groups - 1) groups: 1.2.3 at
// level 3 gives 00010002, and a one-group code gives empty text. RemoveCodeLevel drops the group
// at that 1-based level unless it is the last group, in which case the code comes back unchanged.
TEST(AccountCodes, PrefixAndRemovedLevel)
{
    const struct
    {
        const char16_t *dotted;
        int level;
        const char16_t *prefix;
        const char16_t *removed;
    } cases[] = {
        {u"1.2.3", 1, u"0001", u"2.3"},
        {u"1.2.3", 2, u"00010002", u"1.3"},
        {u"1.2.3", 3, u"00010002", u"1.2.3"}, // the last group is never removed
        {u"1.2.3.4", 2, u"00010002", u"1.3.4"},
        {u"1.2.", 3, u"00010002", u"1.2."},
        {u"1", 1, u"", u"1"},
        {u"4.1.1.8", 2, u"00040001", u"4.1.8"},
    };
    for (const auto &c : cases) {
        const QString dotted = QString::fromUtf16(c.dotted);
        EXPECT_EQ(CodePrefixUpToLevel(dotted, c.level), QString::fromUtf16(c.prefix))
            << c.level << " " << dotted.toStdString();
        EXPECT_EQ(RemoveCodeLevel(dotted, c.level), QString::fromUtf16(c.removed))
            << c.level << " " << dotted.toStdString();
    }
}

// A valid code has one to five groups of one to four digits, none empty and none all zeros;
// leading zeros inside a group are allowed (01.1), and stored text made of such groups (00010002,
// 1234) is accepted, while a five-digit run such as 12345 is not.
TEST(AccountCodes, ValidCodes)
{
    const struct
    {
        const char16_t *code;
        bool valid;
    } cases[] = {
        {u"1", true},      {u"1.1.4.17", true}, {u"9999.9999.9999.9999.9999", true},
        {u"01.1", true},   {u"00010002", true}, {u"1234", true},
        {u"", false},      {u"1.", false},      {u"1.0", false},
        {u"0000", false},  {u"1.12345", false}, {u"1.2.3.4.5.6", false},
        {u"12345", false}, {u"1..2", false},    {u"1.x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidAccountCode(QString::fromUtf16(c.code)), c.valid) << QString::fromUtf16(c.code).toStdString();
}
