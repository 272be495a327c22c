#include "widgets/screenplace.h"

#include <QDialog>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(FitInside, ShrinksAndMovesAWindowOntoTheScreen)
{
    const QRect screen(0, 0, 1366, 728);
    const struct { QRect in, out; } cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},   // already inside: left where it was
        {{900, 500, 800, 600}, {566, 128, 800, 600}},   // dragged past the corner: back inside
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},       // past the top left
        {{0, 0, 1542, 772}, {0, 0, 1366, 728}},         // larger than the screen: shrunk
        {{300, 200, 1542, 300}, {0, 200, 1366, 300}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitInside(c.in, screen), c.out) << c.in.x() << "," << c.in.y();
}

TEST(KeepOnScreen, AWindowReopensWhereItWasInsideTheScreen)
{
    const QRect area = QDialog().screen()->availableGeometry();
    QRect closedAt;
    {
        QDialog first;
        first.setObjectName(QStringLiteral("PlacedDialog"));
        KeepOnScreen(&first);
        first.resize(300, 200);
        first.show();
        first.move(area.left() + 40, area.top() + 30);
        closedAt = first.geometry();
        first.hide();
    }
    QDialog again;
    again.setObjectName(QStringLiteral("PlacedDialog"));
    KeepOnScreen(&again);
    again.resize(200, 100);
    again.show();
    EXPECT_EQ(again.geometry(), closedAt);
    again.hide();

    // Left partly off the screen, it comes back whole.
    again.move(area.right() - 100, area.bottom() - 50);
    again.hide();
    QDialog third;
    third.setObjectName(QStringLiteral("PlacedDialog"));
    KeepOnScreen(&third);
    third.show();
    EXPECT_TRUE(area.contains(third.frameGeometry())) << third.geometry().x() << "," << third.geometry().y();
}

// Every dialog without a keeper of its own is kept too, while its owner lives.
TEST(KeepOnScreen, EveryDialogOfTheProgramReopensWhereItWasInsideTheScreen)
{
    QObject owner;
    KeepDialogsOnScreen(&owner);
    const QRect area = QDialog().screen()->availableGeometry();
    QRect closedAt;
    {
        QDialog first;
        first.setObjectName(QStringLiteral("AnyDialog"));
        first.resize(300, 200);
        first.show();
        first.move(area.left() + 50, area.top() + 60);
        closedAt = first.geometry();
        first.hide();
    }
    QDialog again;
    again.setObjectName(QStringLiteral("AnyDialog"));
    again.resize(200, 100);
    again.show();
    EXPECT_EQ(again.geometry(), closedAt);
    again.move(area.right() - 80, area.bottom() - 40);
    again.hide();
    QDialog third;
    third.setObjectName(QStringLiteral("AnyDialog"));
    third.show();
    EXPECT_TRUE(area.contains(third.frameGeometry())) << third.geometry().x() << "," << third.geometry().y();

    QDialog tooLarge;
    tooLarge.resize(area.width() + 200, area.height() + 100);
    tooLarge.show();
    EXPECT_TRUE(area.contains(tooLarge.frameGeometry()));
}

} // namespace
