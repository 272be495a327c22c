/*
 * Tests that DateEdit and MonthEdit keep a date typed whole, with or without separators, whether
 * the field was entered by select-all, by a click or with the focus it already had. Each case also
 * checks that an impossible date leaves the previous one in place. Further tests check that Enter
 * takes the typed date without leaving the field, and that arrows still step a section afterwards.
 * DateForm builds a fresh window for every case, so each one starts on 13/01/2026 with the focus
 * in the date field. It also gives a second field to move to, because leaving the field is what
 * makes the typed text count.
 */
#include "testsupport/testsupport.h"
#include "widgets/dateedit.h"
#include "widgets/monthedit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A date field in a window with a second field to leave it for.
struct DateForm
{
    DateForm()
    {
        date = new DateEdit(QDate(2026, 1, 13), &window);
        other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        // The Start::Focus cases type straight into this focus, with nothing selected or clicked
        // first.
        date->setFocus();
    }
    QWidget window;
    DateEdit *date;
    QLineEdit *other;
};

// keyClicks sends one key event per character, so the field sees the text as typing, not as a set
// text.
void typeInto(QWidget *w, const QString &text)
{
    QTest::keyClicks(w, text);
}

} // namespace

TEST(DateEdit, ADateTypedWholeIsTheDateKept)
{
    // How the accountant gets into the field, then what is typed.
    enum class Start { SelectAll, Click, Focus };
    const struct
    {
        Start start;
        const char16_t *typed;
        // Also the expected display: it is formatted as dd/MM/yyyy and compared with the field's
        // text after it is left.
        QDate kept;
    } cases[] = {
        {Start::SelectAll, u"02/01/2026", QDate(2026, 1, 2)},
        {Start::SelectAll, u"02012026", QDate(2026, 1, 2)},
        {Start::Click, u"15/03/2026", QDate(2026, 3, 15)},
        {Start::Click, u"15032026", QDate(2026, 3, 15)},
        {Start::Focus, u"2/1/26", QDate(2026, 1, 2)}, // completed when the field is left
        {Start::Focus, u"020126", QDate(2026, 1, 2)},
        {Start::SelectAll, u"31/02/2026", QDate(2026, 1, 13)}, // no date: the old one stays
        {Start::Click, u"99", QDate(2026, 1, 13)},
    };
    for (const auto &c : cases) {
        DateForm form;
        switch (c.start) {
        case Start::SelectAll: QTest::keyClick(form.date, Qt::Key_A, Qt::ControlModifier); break;
        case Start::Click: QTest::mouseClick(form.date, Qt::LeftButton, {}, QPoint(8, form.date->height() / 2)); break;
        case Start::Focus: break;
        }
        typeInto(form.date, QString::fromUtf16(c.typed));
        // Moving the focus away is the step that takes the typed text; before it, "2/1/26" is not
        // yet completed to 02/01/2026.
        form.other->setFocus();
        EXPECT_EQ(form.date->date(), c.kept) << QString::fromUtf16(c.typed).toStdString();
        // Checking the text too shows that a refused entry such as "99" does not linger: the field
        // shows 13/01/2026 again.
        EXPECT_EQ(form.date->text(), c.kept.toString(u"dd/MM/yyyy"_s)) << QString::fromUtf16(c.typed).toStdString();
    }
}

// "5/6/24" is read day first with a two-digit year, giving 5 June 2024. isTyping goes from true to
// false on Return, and Up on the day section then gives the 6th.
TEST(DateEdit, EnterTakesTheTypedDateAndArrowsStillStep)
{
    DateForm form;
    typeInto(form.date, u"5/6/24"_s);
    EXPECT_TRUE(form.date->isTyping());
    QTest::keyClick(form.date, Qt::Key_Return);
    EXPECT_FALSE(form.date->isTyping());
    EXPECT_EQ(form.date->date(), QDate(2024, 6, 5));
    form.date->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(form.date, Qt::Key_Up);
    EXPECT_EQ(form.date->date(), QDate(2024, 6, 6));
}

// Entering by Backtab selects the whole text, seen through the field's inner QLineEdit. Up still
// steps only the day, 13 to 14, rather than replacing the selection.
TEST(DateEdit, TabSelectsTheWholeDateAndTheArrowsStillStepTheDay)
{
    DateForm form;
    form.other->setFocus();
    QTest::keyClick(form.other, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(form.date->hasFocus());
    EXPECT_EQ(form.date->findChild<QLineEdit *>()->selectedText(), u"13/01/2026"_s);
    QTest::keyClick(form.date, Qt::Key_Up);
    EXPECT_EQ(form.date->date(), QDate(2026, 1, 14));
}

// A month is kept as the first day of that month, so 03/2026 is 1 March 2026. "13/2026" names no
// month and leaves January.
TEST(MonthEdit, AMonthTypedWholeIsTheMonthKept)
{
    const struct
    {
        const char16_t *typed;
        QDate kept;
    } cases[] = {
        {u"03/2026", QDate(2026, 3, 1)},
        {u"032026", QDate(2026, 3, 1)},
        {u"3/2026", QDate(2026, 3, 1)},
        {u"13/2026", QDate(2026, 1, 1)}, // no month: the old one stays
    };
    for (const auto &c : cases) {
        QWidget window;
        auto *month = new MonthEdit(QDate(2026, 1, 1), &window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        month->setFocus();
        typeInto(month, QString::fromUtf16(c.typed));
        other->setFocus();
        EXPECT_EQ(month->date(), c.kept) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(month->text(), c.kept.toString(u"MM/yyyy"_s)) << QString::fromUtf16(c.typed).toStdString();
    }
}
