/*
 * Checks a window against a small screen in two stages. First, its minimum size hint must fit the
 * room. Then the window is resized, laid out and given a turn of the event loop, and each visible
 * button that belongs to it, outside any scroll area, must lie inside its rectangle.
 */
#include "testsupport/screenfit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

void expectFitsSmallScreen(QWidget *window)
{
    // The room is 1366x698: the 768 screen height less 40 for the task bar and 30 for the title
    // bar.
    const QSize room(1366, 768 - 40 - 30);
    const std::string name = window->objectName().toStdString();
    EXPECT_LE(window->minimumSizeHint().width(), room.width()) << name;
    EXPECT_LE(window->minimumSizeHint().height(), room.height()) << name;
    // The preferred size is clipped to the room but never goes below the minimum, so a window too
    // big for the room fails the size checks below instead of being squeezed.
    window->resize(window->sizeHint().boundedTo(room).expandedTo(window->minimumSizeHint()));
    if (window->layout())
        window->layout()->activate();
    QCoreApplication::processEvents();
    EXPECT_LE(window->width(), room.width()) << name;
    EXPECT_LE(window->height(), room.height()) << name;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // Skips hidden buttons and buttons whose top-level window is another one, such as a child
        // dialog's.
        if (!b->isVisibleTo(window) || b->window() != window)
            continue;
        // A button in a scrolled list is reached by scrolling, not by the window's size.
        bool scrolled = false;
        for (QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        if (scrolled)
            continue;
        const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
        EXPECT_TRUE(window->rect().contains(r))
            << name << ": " << b->objectName().toStdString() << " " << b->text().toStdString();
    }
}

} // namespace testsupport
