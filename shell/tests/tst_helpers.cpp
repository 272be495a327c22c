/*
 * Tests the general text, number, tax-id and process helpers. The text helpers clean input for
 * SQL, digit checks and splitting. Two check-digit functions validate an eleven-digit tax id, and
 * one of them also rewrites the caller's string. RunAndWait starts an external program, waits for
 * it to end, and returns a RunResult with the start, crash and exit status and both captured
 * output streams. The process tests call /bin/sh, so they assume a POSIX system.
 */
#include "base/helpers.h"
#include "testsupport/tablecase.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SqlText, CutsAndReplacesApostrophes)
{
    // Every apostrophe becomes a backtick and the text is cut to the given width in characters.
    // Accented letters count as one character each, so "Año Ñandú" fits in 30, and a width of 0
    // gives empty text.
    const struct
    {
        const char16_t *in;
        int width;
        const char16_t *out;
    } cases[] = {
        {u"O'Brien", 60, u"O`Brien"},     {u"abcdef", 3, u"abc"}, {u"'a'", 2, u"`a"},
        {u"Año Ñandú", 30, u"Año Ñandú"}, {u"x", 0, u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlText(str(c.in), c.width), str(c.out)) << qPrintable(str(c.in));
}

TEST(TextTests, DigitsAndNumbers)
{
    EXPECT_EQ(DigitsOnly(u"20-12345678-6"_s), u"20123456786");
    EXPECT_EQ(DigitsOnly(u"a٣b"_s), u""); // only ASCII digits count

    // IsAllDigits ignores surrounding spaces but rejects empty or blank text, signs, decimal
    // separators, letters and inner spaces.
    const struct
    {
        const char16_t *in;
        bool allDigits;
    } cases[] = {
        {u"0012", true}, {u" 7 ", true}, {u"12,5", false}, {u" 1.2 ", false}, {u"", false},
        {u"   ", false}, {u"-1", false}, {u"1a", false},   {u"1 2", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAllDigits(str(c.in)), c.allDigits) << qPrintable(str(c.in));
}

TEST(TextTests, IntegersWithDefaults)
{
    // The result is text. Valid digits come back as typed, leading zeros included, and so does a
    // 20-digit number that does not fit in qint64. Anything else is replaced by the fallback
    // written as text.
    const struct
    {
        const char16_t *in;
        qint64 fallback;
        const char16_t *text;
    } cases[] = {
        {u"12", 5, u"12"}, {u" 42 ", 5, u"42"},   {u"1a", 5, u"5"},
        {u"", -1, u"-1"},  {u"0007", 0, u"0007"}, {u"99999999999999999999", 0, u"99999999999999999999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IntOrDefault(str(c.in), c.fallback), str(c.text)) << qPrintable(str(c.in));
}

TEST(SplitText, EmptyPartsButNoTrailingOne)
{
    // Empty parts between separators are kept, but one trailing empty part is dropped. So "a||"
    // gives {"a", ""}, "|" gives {""}, and empty input gives an empty list.
    const struct
    {
        const char16_t *in;
        QStringList out;
    } cases[] = {
        {u"a|b|c", {u"a"_s, u"b"_s, u"c"_s}},
        {u"a||b", {u"a"_s, u""_s, u"b"_s}},
        {u"", {}},
        {u"a|", {u"a"_s}},
        {u"|a", {u""_s, u"a"_s}},
        {u"a||", {u"a"_s, u""_s}},
        {u"|", {u""_s}},
        {u"abc", {u"abc"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitText(u'|', str(c.in)), c.out) << qPrintable(str(c.in));
}

TEST(Cuit, CheckDigit)
{
    // Non-digit characters are ignored before checking, so dashes, spaces and letters around the
    // id do not matter. Ten or fourteen digits fail.
    const struct
    {
        const char16_t *in;
        bool ok;
    } cases[] = {
        {u"20-12345678-6", true},
        {u"20123456786", true},
        {u"20-12345678-5", false},
        {u"2012345678", false},
        {u"30700000008", true},
        {u"x20 12345678 6x", true},
        // an expected 10 can only be met by two digits
        {u"201234567610", true},
        {u"20123456761", false},
        {u"20123456786999", false},
        {u"00000000000", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CuitCheckDigitOk(str(c.in)), c.ok) << qPrintable(str(c.in));
}

TEST(Cuit, DocumentTypeAndNormalisedText)
{
    // CheckCuit returns a type code and rewrites the text in place. A valid id gives "80", and the
    // formatted flag chooses between dashed 2-8-1 and plain digits. Too few digits or all zeros
    // give "99" with a zeroed id, even though all zeros passes CuitCheckDigitOk. Any other input,
    // including a bad check digit, gives "96" and keeps only the digits.
    const struct
    {
        const char16_t *in;
        bool formatted;
        const char16_t *type, *out;
    } cases[] = {
        {u"20-12345678-6", true, u"80", u"20-12345678-6"}, {u"20-12345678-6", false, u"80", u"20123456786"},
        {u"20123456786", true, u"80", u"20-12345678-6"},   {u"12345", false, u"99", u"00000000000"},
        {u"12345", true, u"99", u"00-00000000-0"},         {u"", false, u"99", u"00000000000"},
        {u"00000000000", false, u"99", u"00000000000"},    {u"1234567", true, u"96", u"1234567"},
        {u"DNI 12.345.678", true, u"96", u"12345678"},     {u"20-12345678-5", true, u"96", u"20123456785"},
    };
    for (const auto &c : cases) {
        QString text = str(c.in);
        EXPECT_EQ(CheckCuit(text, c.formatted), str(c.type)) << qPrintable(str(c.in));
        EXPECT_EQ(text, str(c.out)) << qPrintable(str(c.in));
    }
}

TEST(RunAndWait, GivesExitCodeAndOutput)
{
    // The shell writes to both streams and exits with 3, so the test can see that stdout and
    // stderr are kept apart and that a nonzero exit is not a success.
    const RunResult r = RunAndWait(u"/bin/sh"_s, {u"-c"_s, u"echo out; echo err >&2; exit 3"_s});
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(r.output, "out\n");
    EXPECT_EQ(r.errorOutput, "err\n");
}

TEST(RunAndWait, ArgumentsReachTheProgramUntouched)
{
    // With -c, the word after the script becomes $0 and the rest become "$@". Spaces, a literal
    // $HOME and quote characters come back unchanged, which shows that no shell quoting is applied
    // to the arguments.
    const RunResult r = RunAndWait(u"/bin/sh"_s,
                                   {u"-c"_s, u"printf '%s|' \"$@\""_s, u"sh"_s, u"a b"_s, u"$HOME"_s, u"Ñ'\""_s});
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(QString::fromUtf8(r.output), u"a b|$HOME|Ñ'\"|");
}

TEST(RunAndWait, ExtraEnvironmentAndWorkingFolder)
{
    QTemporaryDir folder;
    QProcessEnvironment extra;
    extra.insert(u"NUBO_TEST_VALUE"_s, u"abc"_s);
    // The extra variables are added to the inherited environment, as the check that PATH is still
    // set shows. The expected folder uses canonicalPath because the shell's $PWD reports the
    // resolved path.
    const RunResult r = RunAndWait(u"/bin/sh"_s,
                                   {u"-c"_s, u"printf '%s %s ' \"$NUBO_TEST_VALUE\" \"$PWD\"; test -n \"$PATH\""_s},
                                   extra, folder.path());
    EXPECT_TRUE(r.succeeded()) << r.exitCode;
    EXPECT_EQ(QString::fromUtf8(r.output), QStringLiteral("abc ") + QDir(folder.path()).canonicalPath() + QChar(u' '));
}

TEST(RunAndWait, MissingProgramIsNotStarted)
{
    // A program that cannot be started gives started false and an error text, rather than an exit
    // code.
    const RunResult r = RunAndWait(u"/nonexistent/isql-fb"_s, {u"-q"_s});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.succeeded());
    EXPECT_FALSE(r.errorText.isEmpty());
}

TEST(RunAndWait, CrashIsNoSuccess)
{
    // The shell kills itself with SIGKILL, so it starts but ends by a signal, which counts as
    // crashed and not as a success.
    const RunResult r = RunAndWait(u"/bin/sh"_s, {u"-c"_s, u"kill -KILL $$"_s});
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.crashed);
    EXPECT_FALSE(r.succeeded());
}
