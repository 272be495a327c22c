/*
 * Tests the TFDial question dialog and the small widget helpers around it: which buttons each mode
 * shows, which keys pick which answer, whether the layout fits each message, modal prompting
 * through WidgetPrompter, date picker formats and combo filling. Each test builds its own widget,
 * shows it, drives it with QTest key or mouse events, and checks answer(), result() and
 * visibility. Modal cases queue a zero-delay timer before the blocking call, so the timer's code
 * runs inside the dialog's own event loop.
 */
#include "testsupport/testsupport.h"
#include "widgets/screenplace.h"
#include "widgets/tfdial.h"
#include "widgets/widgethelpers.h"
#include "widgets/widgetprompter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Answer = TFDial::Answer;

// gtest calls this to print Answer values in failure messages. The array is indexed by the enum's
// integer value, so it assumes the order None, Si, No, Cancelar.
static void PrintTo(Answer answer, std::ostream *os)
{
    static const char *const names[] = {"None", "Si", "No", "Cancelar"};
    *os << names[int(answer)];
}

namespace {

QPushButton *button(const QWidget &dialog, const char *name)
{
    // Looks the button up by object name. A wrong name gives null, and callers dereference it
    // directly.
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Keys go where a person's keys go: to the control that has the focus.
void pressKey(QWidget &dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Falls back to the dialog itself when no child has focus yet, so the key still reaches the
    // dialog's own key handling.
    QWidget *target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key, modifiers);
}

} // namespace

TEST(TFDial, QuestionShowsSiAndNo)
{
    // The message uses "\r\n". The label check below expects a plain "\n", so the dialog turns
    // CRLF line ends into single newlines.
    TFDial dialog(TFDial::Mode::YesNo, u"¿Borrar el asiento?\r\nNo se puede deshacer."_s);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Atención!");
    EXPECT_EQ(dialog.findChild<QLabel *>(u"LMensaje"_s)->text(), u"¿Borrar el asiento?\nNo se puede deshacer.");
    EXPECT_TRUE(button(dialog, "BtSi")->isVisible());
    EXPECT_TRUE(button(dialog, "BtNo")->isVisible());
    EXPECT_FALSE(button(dialog, "BtCancelar")->isVisible());
    EXPECT_FALSE(button(dialog, "BtAceptar")->isVisible());
    EXPECT_EQ(button(dialog, "BtSi")->text(), u"Si");
    // The trailing space in "Cancelar " is part of the expected caption and is checked exactly.
    EXPECT_EQ(button(dialog, "BtCancelar")->text(), u"Cancelar ");
}

// Plain and shifted S both mean Si, and Ctrl+S means No. Ctrl+Shift+S, Alt+S and a bare N do
// nothing, so the modifiers are matched exactly, not loosely.
TEST(TFDial, KeysChooseTheAnswer)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Answer answer;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, Answer::Si},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, Answer::Si},
        {"s", Qt::Key_S, Qt::NoModifier, Answer::Si},
        {"S", Qt::Key_S, Qt::ShiftModifier, Answer::Si},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, Answer::Cancelar},
        {"c", Qt::Key_C, Qt::NoModifier, Answer::Cancelar},
        {"C", Qt::Key_C, Qt::ShiftModifier, Answer::Cancelar},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, Answer::No},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, Answer::No},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, Answer::No},
        {"Ctrl+Shift+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, Answer::None},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, Answer::None},
        {"n", Qt::Key_N, Qt::NoModifier, Answer::None},
    };
    for (const auto &c : cases) {
        TFDial dialog(TFDial::Mode::YesNo, u"¿Seguro?"_s);
        dialog.show();
        pressKey(dialog, c.key, c.modifiers);
        EXPECT_EQ(dialog.answer(), c.answer) << c.name;
        // The dialog stays open only when the key chose nothing.
        EXPECT_EQ(dialog.isVisible(), c.answer == Answer::None) << c.name;
        if (c.answer != Answer::None) {
            // Only Si accepts the dialog. No and Cancelar both reject it, so callers that look
            // only at result() cannot tell those two apart.
            EXPECT_EQ(dialog.result(), c.answer == Answer::Si ? QDialog::Accepted : QDialog::Rejected) << c.name;
        }
    }
}

TEST(TFDial, EnterMeansSiEvenWithFocusOnNo)
{
    TFDial dialog(TFDial::Mode::YesNo, u"¿Seguro?"_s);
    dialog.show();
    // Puts the focus on No first. pressKey then sends Return to that button, and the dialog must
    // still answer Si.
    button(dialog, "BtNo")->setFocus();
    pressKey(dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.answer(), Answer::Si);
}

TEST(TFDial, ButtonsChooseTheAnswer)
{
    const struct
    {
        const char *button;
        Answer answer;
    } cases[] = {{"BtSi", Answer::Si}, {"BtNo", Answer::No}};
    for (const auto &c : cases) {
        TFDial dialog(TFDial::Mode::YesNo, u"¿Seguro?"_s);
        dialog.show();
        QTest::mouseClick(button(dialog, c.button), Qt::LeftButton);
        EXPECT_EQ(dialog.answer(), c.answer) << c.button;
        EXPECT_FALSE(dialog.isVisible()) << c.button;
    }
}

// A notice shows only Aceptar. The click, Return and Escape each close it, and the test checks the
// closing, not the answer.
TEST(TFDial, NoticeHasOnlyAceptar)
{
    TFDial dialog(TFDial::Mode::Notice, u"Correctivo aplicado"_s);
    dialog.show();
    EXPECT_FALSE(button(dialog, "BtSi")->isVisible());
    EXPECT_FALSE(button(dialog, "BtNo")->isVisible());
    EXPECT_FALSE(button(dialog, "BtCancelar")->isVisible());
    ASSERT_TRUE(button(dialog, "BtAceptar")->isVisible());
    QTest::mouseClick(button(dialog, "BtAceptar"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        TFDial again(TFDial::Mode::Notice, u"Listo"_s);
        again.show();
        pressKey(again, key);
        EXPECT_FALSE(again.isVisible()) << key;
    }
}

// Questions follow one another (the closing's confirmation, then its question about the next
// year's opening, then its report): each shows its whole message, whatever the one before took.
TEST(TFDial, EachMessageShowsWholeAfterAShorterOne)
{
    // owner is passed to KeepDialogsOnScreen and outlives every dialog built in the loop below.
    QObject owner;
    KeepDialogsOnScreen(&owner);
    const QString messages[] = {
        u"¿Confirma el borrado del asiento de Cierre?"_s,
        u"El ejercicio siguiente \"EJERCICIO 2026\" (01/01/2026 - 31/12/2026) tiene un asiento de apertura "
        u"(Nº 1), hecho con el asiento de Cierre que se borra. ¿Desea borrarlo también?"_s,
        u"(1)El asiento de Refundición ha sido borrado\n(2)El asiento de Cierre ha sido borrado\n"
        u"(3)El asiento de Apertura del ejercicio siguiente ha sido borrado\n"_s,
    };
    for (const QString &message : messages) {
        TFDial dialog(TFDial::Mode::YesNo, message);
        dialog.show();
        // Lets the pending layout and resize events run, so the sizes read below are the final
        // ones.
        QApplication::processEvents();
        auto *text = dialog.findChild<QLabel *>(u"LMensaje"_s);
        // The label must be at least as tall as its text needs at its current width; a shorter
        // label would cut off lines.
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << message.toStdString();
        for (const char *name : {"BtSi", "BtNo"})
            EXPECT_TRUE(dialog.rect().contains(button(dialog, name)->geometry())) << name;
        // Hides this dialog before the next, longer or shorter, message is shown.
        dialog.hide();
    }
}

// ConfirmYesNo returns true only for Si. Ctrl+N and Escape both come back as false.
TEST(WidgetPrompter, ModalQuestionAnsweredByKeys)
{
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool yes;
    } cases[] = {
        {Qt::Key_S, Qt::NoModifier, true},
        {Qt::Key_N, Qt::ControlModifier, false},
        {Qt::Key_Escape, Qt::NoModifier, false},
    };
    WidgetPrompter prompter;
    for (const auto &c : cases) {
        QString seen;
        // Runs inside the dialog's own event loop, once it is up.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TFDial *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = dialog->findChild<QLabel *>(u"LMensaje"_s)->text();
            pressKey(*dialog, c.key, c.modifiers);
        });
        EXPECT_EQ(ConfirmYesNo(prompter, u"¿Aplicar?"_s), c.yes) << c.key;
        // Checks that the prompter passed the message text to the dialog unchanged.
        EXPECT_EQ(seen, u"¿Aplicar?");
    }

    // ShowNotice blocks until the lambda clicks Aceptar; shown proves that a modal TFDial really
    // appeared.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TFDial *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        QTest::mouseClick(button(*dialog, "BtAceptar"), Qt::LeftButton);
    });
    ShowNotice(prompter, u"Listo"_s);
    EXPECT_TRUE(shown);
}

TEST(SetupDatePicker, FormatByLanguageAndMonthAbbreviations)
{
    QDateEdit spanish;
    // With "spa" the picker shows day/month/year: 5 September 2024 reads "05/09/2024". With "eng",
    // below, the same date reads "09/05/2024".
    SetupDatePicker(&spanish, u"spa"_s);
    spanish.setDate(QDate(2024, 9, 5));
    EXPECT_EQ(spanish.text(), u"05/09/2024");

    QDateEdit english;
    SetupDatePicker(&english, u"eng"_s);
    english.setDate(QDate(2024, 9, 5));
    EXPECT_EQ(english.text(), u"09/05/2024");

    QCalendarWidget *calendar = spanish.calendarWidget();
    // qt_calendar_monthbutton is the object name of QCalendarWidget's month button. processEvents
    // lets the calendar update it after the page change.
    calendar->setCurrentPage(2024, 9);
    QCoreApplication::processEvents();
    auto *monthButton = calendar->findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
    ASSERT_NE(monthButton, nullptr);
    EXPECT_EQ(monthButton->text(), u"SET");
    QStringList captions;
    for (QAction *action : monthButton->menu()->actions())
        captions.append(action->text());
    // The month names are upper-case three-letter abbreviations, with September as "SET".
    EXPECT_EQ(captions.join(u' '), u"ENE FEB MAR ABR MAY JUN JUL AGO SET OCT NOV DIC");
}

TEST(FillComboFromWords, ReplacesTheItems)
{
    QComboBox box;
    box.addItem(u"viejo"_s);
    // The old item "viejo" is dropped. The text is split on single spaces: the double space gives
    // an empty item and the trailing space gives none, so "uno dos  tres " yields uno, dos, "",
    // tres.
    FillComboFromWords(u"uno dos  tres "_s, &box);
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    EXPECT_EQ(items, QStringList({u"uno"_s, u"dos"_s, u""_s, u"tres"_s}));
}
