#include "testsupport/testsupport.h"
#include "widgets/amountedit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An amount field after another field, in an active window.
struct AmountForm
{
    AmountForm()
    {
        before = new QLineEdit(&window);
        amount = new AmountEdit(&window);
        amount->move(0, 40);
        amount->setText(u"0,00"_s);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
    }
    QWidget window;
    QLineEdit *before;
    AmountEdit *amount;
};

} // namespace

// However the field gets the focus, what is typed replaces the amount shown.
TEST(AmountEdit, TheAmountTypedReplacesTheOneShown)
{
    enum class Start { Tab, Window, Click, ShownWhileFocused, SameShownWhileFocused };
    for (Start start :
         {Start::Tab, Start::Window, Start::Click, Start::ShownWhileFocused, Start::SameShownWhileFocused}) {
        AmountForm f;
        switch (start) {
        case Start::Tab: QTest::keyClick(f.before, Qt::Key_Tab); break;
        case Start::Window: // the window moves the focus, as after a concept is chosen
            f.amount->setFocus();
            break;
        case Start::Click: QTest::mouseClick(f.amount, Qt::LeftButton, {}, QPoint(3, f.amount->height() / 2)); break;
        case Start::ShownWhileFocused: // a recalculation shows a new amount in the focused field
            f.amount->setFocus();
            f.amount->setCursorPosition(1);
            f.amount->setText(u"12,00"_s);
            break;
        case Start::SameShownWhileFocused: // the same amount shown again leaves the cursor at its end
            f.amount->setFocus();
            f.amount->setText(f.amount->text());
            break;
        }
        ASSERT_TRUE(f.amount->hasFocus()) << int(start);
        QTest::keyClicks(f.amount, u"150,00"_s);
        EXPECT_EQ(f.amount->text(), u"150,00") << int(start);
        EXPECT_EQ(f.amount->amount(), Cents(15000)) << int(start);
    }
}

// A text that is not one amount never stands for another: letters do not get in, and Enter or
// leaving the field brings back the amount shown before.
TEST(AmountEdit, ATextThatIsNoAmountIsRefused)
{
    const struct
    {
        const char16_t *typed;
        Qt::Key leave;
        const char16_t *shown;
    } cases[] = {
        {u"0,00150,00", Qt::Key_Tab, u"12,00"},  {u"0,00150,00", Qt::Key_Return, u"12,00"},
        {u"1.2.3", Qt::Key_Tab, u"12,00"},       {u"12abc", Qt::Key_Tab, u"12"}, // the letters never got in
        {u"1.234,50", Qt::Key_Tab, u"1.234,50"}, {u"", Qt::Key_Tab, u""},        // an empty field is zero
    };
    for (const auto &c : cases) {
        AmountForm f;
        f.amount->setText(u"12,00"_s);
        f.amount->setFocus();
        QTest::keyClick(f.amount, Qt::Key_Delete);
        QTest::keyClicks(f.amount, QString::fromUtf16(c.typed));
        QTest::keyClick(f.amount, c.leave);
        EXPECT_EQ(f.amount->text(), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.typed).toStdString();
        if (c.leave == Qt::Key_Return && QString::fromUtf16(c.shown) != QString::fromUtf16(c.typed)) {
            // Refused with Enter, the field keeps the focus with the amount selected for a new one.
            EXPECT_TRUE(f.amount->hasFocus()) << QString::fromUtf16(c.typed).toStdString();
            EXPECT_EQ(f.amount->selectedText(), f.amount->text()) << QString::fromUtf16(c.typed).toStdString();
        }
        EXPECT_TRUE(AmountEdit::IsAmountText(f.amount->text())) << QString::fromUtf16(c.typed).toStdString();
    }
}
