#include "base/windowplaces.h"
#include "testsupport/testsupport.h"
#include "widgets/screenplace.h"

#include <QDialog>
#include <QFile>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(FitInside, ShrinksAndMovesAWindowOntoTheScreen)
{
    const QRect screen(0, 0, 1366, 728);
    const struct
    {
        QRect in, out;
    } cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}}, // already inside: left where it was
        {{900, 500, 800, 600}, {566, 128, 800, 600}}, // dragged past the corner: back inside
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},     // past the top left
        {{0, 0, 1542, 772}, {0, 0, 1366, 728}},       // larger than the screen: shrunk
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

// A window of the program without an objectName is known by its class.
class UnnamedDialog : public QDialog
{
    Q_OBJECT
};

// Places are kept in the work folder's file, and a new run starts from what it holds.
class PlacesBetweenRuns : public ::testing::Test
{
protected:
    void TearDown() override { KeepPlacesBetweenRuns(QString()); }

    // A run of the program: what the file holds, and nothing of the runs before.
    void newRun() { KeepPlacesBetweenRuns(WindowPlacesPath()); }

    testsupport::TempWorkFolder m_work;
};

TEST_F(PlacesBetweenRuns, AWindowMovedAndClosedReopensThereInTheNextRun)
{
    ASSERT_TRUE(WindowPlacesPath().startsWith(m_work.path()));
    newRun();
    QObject owner;
    KeepDialogsOnScreen(&owner);
    const QRect area = QDialog().screen()->availableGeometry();
    QRect keptAt, dialogAt;
    {
        QDialog kept;
        kept.setObjectName(QStringLiteral("MovedAcrossRuns"));
        KeepOnScreen(&kept);
        kept.resize(320, 210);
        kept.show();
        kept.move(area.left() + 70, area.top() + 45);
        keptAt = kept.geometry();
        kept.hide();

        UnnamedDialog dialog;
        dialog.resize(260, 150);
        dialog.show();
        dialog.move(area.left() + 25, area.top() + 90);
        dialogAt = dialog.geometry();
        dialog.hide();
    }
    newRun();
    QDialog kept;
    kept.setObjectName(QStringLiteral("MovedAcrossRuns"));
    KeepOnScreen(&kept);
    kept.show();
    EXPECT_EQ(kept.geometry(), keptAt);
    UnnamedDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.geometry(), dialogAt);
}

// Places kept on a larger screen or on a second monitor come back whole on today's screen.
TEST_F(PlacesBetweenRuns, AKeptPlaceOffTheScreenComesBackInsideIt)
{
    const QRect area = QDialog().screen()->availableGeometry();
    // The room of a window's client part: the screen less the title bar and borders.
    QRect inner;
    {
        QDialog probe;
        probe.show();
        const QRect frame = probe.frameGeometry(), client = probe.geometry();
        inner = area.marginsRemoved(QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                             frame.right() - client.right(), frame.bottom() - client.bottom()));
    }
    const struct
    {
        const char *name;
        QRect kept, shown;
    } cases[] = {
        {"OnASecondMonitor",
         {inner.right() + 900, inner.top() + 200, 400, 300},
         {inner.right() - 399, inner.top() + 200, 400, 300}},
        {"PastTheTopLeft", {inner.left() - 500, inner.top() - 300, 420, 280}, {inner.left(), inner.top(), 420, 280}},
        {"BelowTheScreen",
         {inner.left() + 30, inner.bottom() + 400, 300, 200},
         {inner.left() + 30, inner.bottom() - 199, 300, 200}},
        {"LargerThanTheScreen", {inner.left(), inner.top(), inner.width() + 600, inner.height() + 400}, inner},
        {"LargerAndAway",
         {inner.right() + 50, inner.top() - 80, inner.width() + 100, 250},
         {inner.left(), inner.top(), inner.width(), 250}},
    };
    QFile file(WindowPlacesPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const auto &c : cases)
        file.write(QStringLiteral("[%1]\r\nLeft=%2\r\nTop=%3\r\nWidth=%4\r\nHeight=%5\r\n")
                       .arg(QLatin1String(c.name))
                       .arg(c.kept.left())
                       .arg(c.kept.top())
                       .arg(c.kept.width())
                       .arg(c.kept.height())
                       .toUtf8());
    file.close();
    newRun();
    for (const auto &c : cases) {
        QDialog dialog;
        dialog.setObjectName(QLatin1String(c.name));
        KeepOnScreen(&dialog);
        dialog.show();
        EXPECT_EQ(dialog.geometry(), c.shown) << c.name;
        EXPECT_TRUE(area.contains(dialog.frameGeometry())) << c.name;
    }
}

} // namespace

#include "tst_screenplace.moc"
