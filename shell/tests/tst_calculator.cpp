/*
 * Tests the expression calculator and its dialog. The first test runs a table of expressions
 * through Calculate and checks each cents result, then checks expressions that must fail. The
 * second test drives TNBCalcFrm through whenModal and checks the value that ask returns.
 */
#include "base/calculator.h"
#include "testsupport/testsupport.h"
#include "widgets/tnbcalcfrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(Calculator, WorksExactlyAndRoundsToCents)
{
    // Results are in cents, rounded half away from zero, as 2/3 -> 67, -2/3 -> -67 and 0.005 -> 1
    // show. Both comma and point act as the decimal mark, and x multiplies.
    const struct
    {
        const char16_t *text;
        qint64 cents;
    } cases[] = {
        {u"100+21", 12100}, {u"100*1.21", 12100}, {u" 2 x 3 ", 600}, {u"1,5*2", 300},  {u"(1+2)*3", 900},
        {u"1+2*3", 700},    {u"10-2-3", 500},     {u"8/2/2", 200},   {u"100/3", 3333}, {u"2/3", 67},
        {u"-2/3", -67},     {u"0.005", 1},        {u"-0.005", -1},   {u"0.1+0.2", 30}, {u"1/3*3", 100},
        {u"-(5-8)", 300},   {u"121/1.21", 10000}, {u".5", 50},       {u"7.", 700},
    };
    for (const auto &c : cases) {
        const std::optional<Cents> got = Calculate(QStringView(c.text));
        ASSERT_TRUE(got.has_value()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(got->value(), c.cents) << QString::fromUtf16(c.text).toStdString();
    }
    // The failures cover division by zero, unbalanced or trailing syntax, two numbers with no
    // operator, and overflow from a long literal or from a large product.
    for (const char16_t *bad : {u"", u"1/0", u"1/(2-2)", u"1+", u"(1", u"1)", u"abc", u"1.2.3", u"2 3",
                                u"99999999999999999999", u"9999999999*9999999999"})
        EXPECT_FALSE(Calculate(QStringView(bad)).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(Calculator, WindowShowsTheResultAsTypedAndGivesItOnEnter)
{
    testsupport::whenModal<TNBCalcFrm>([](TNBCalcFrm &calc) {
        auto *edit = calc.findChild<QLineEdit *>(QStringLiteral("EdCalc"));
        auto *ok = calc.findChild<QPushButton *>(QStringLiteral("BtAceptar"));
        // The starting text "  100.00" passed to ask shows up trimmed.
        EXPECT_EQ(edit->text(), QStringLiteral("100.00"));
        QTest::keyClicks(edit, QStringLiteral("*"));
        // After "*" the expression is incomplete, so Aceptar is disabled.
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(edit, Qt::Key_Return); // nothing to give yet
        EXPECT_TRUE(calc.isVisible());
        QTest::keyClicks(edit, QStringLiteral("1.21*1000"));
        // 100.00*1.21*1000 = 121000, shown with point thousands and comma decimals. The Return
        // below should close the dialog with 12100000 cents.
        EXPECT_EQ(calc.findChild<QLabel *>(QStringLiteral("LResultado"))->text(), QStringLiteral("= 121.000,00"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Rejects only if Return failed to close the dialog, so such a failure shows as a missing
        // result and not as a hang.
        if (calc.isVisible())
            calc.reject();
    });
    const std::optional<Cents> result = TNBCalcFrm::ask(QStringLiteral("  100.00"), nullptr);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->value(), 12100000);

    // A rejected dialog gives no value.
    testsupport::whenModal<TNBCalcFrm>([](TNBCalcFrm &calc) { calc.reject(); });
    EXPECT_FALSE(TNBCalcFrm::ask(QStringLiteral("5"), nullptr).has_value());
}
