/*
 * Tests the dialog that offers a default chart of accounts, and OfferDefaultChart, which shows it
 * and creates the chart. The fixture starts with an empty company: NoCreatesNothing finds 0
 * accounts. While OfferDefaultChart blocks in the modal dialog, a 10 ms timer polls for the active
 * modal widget and answers it. Results are checked by counting cuentas and reading pGetNivel.
 */
#include "chartfixture.h"

#include "accounts/ui/tdlgnewplanform.h"
#include "db/company.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class OfferDefaultChartTest : public ChartFixture
{
protected:
    int levels() const override { return 0; }

    // Runs OfferDefaultChart, answering its dialog with `answer` (null: the dialog must not show).
    bool offer(bool force, std::function<void(TDlgNewPlanForm &)> answer)
    {
        bool shown = false;
        // A stack timer lives until OfferDefaultChart returns, and it fires inside the dialog's
        // own event loop.
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TDlgNewPlanForm *>(QApplication::activeModalWidget());
            // Ticks before the dialog appears, or after it closes, do nothing.
            if (!dialog)
                return;
            shown = true;
            if (answer)
                answer(*dialog);
            else
                dialog->reject();
        });
        watcher.start();
        db::Company company(m_params);
        const bool created = OfferDefaultChart(company, force);
        // A dialog that should not have appeared is rejected above and then fails here.
        EXPECT_EQ(shown, bool(answer));
        return created;
    }

    qint64 accountCount()
    {
        db::Transaction tr = begin();
        return count(tr, u"select count(*) from cuentas"_s);
    }
};

void click(QWidget &dialog, const char *name)
{
    auto *button = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // Buttons must be visible, so the level buttons can be clicked only after the double-click
    // reveals them.
    ASSERT_TRUE(button->isVisible()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(TDlgNewPlanForm, LevelChoiceAppearsOnDoubleClick)
{
    TDlgNewPlanForm dialog;
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel *>(u"LMensaje"_s)->text(),
              u"Desea que se genere en forma automática un plan de cuentas estandar con las cuentas mínimas necesarias "
              u"para Compras y Ventas?");
    EXPECT_EQ(dialog.findChild<QPushButton *>(u"BtSi"_s)->text(), u"Si");
    EXPECT_EQ(dialog.findChild<QPushButton *>(u"BtNo"_s)->text(), u"No");
    auto *four = dialog.findChild<QRadioButton *>(u"rb4Niveles"_s);
    auto *five = dialog.findChild<QRadioButton *>(u"rb5Niveles"_s);
    EXPECT_FALSE(four->isVisible());
    EXPECT_FALSE(five->isVisible());
    // The level defaults to 4 while the choice is still hidden.
    EXPECT_EQ(dialog.levels(), 4);

    // A double-click on the dialog's corner reveals the level choice.
    QTest::mouseDClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(four->isVisible());
    EXPECT_TRUE(five->isVisible());
    EXPECT_EQ(four->text(), u"De 4 niveles");
    EXPECT_EQ(five->text(), u"De 5 niveles");
    EXPECT_TRUE(four->isChecked());
    QTest::mouseClick(five, Qt::LeftButton);
    EXPECT_EQ(dialog.levels(), 5);
}

TEST_F(OfferDefaultChartTest, SiCreatesTheFourLevelChart)
{
    EXPECT_TRUE(offer(false, [](TDlgNewPlanForm &dialog) { click(dialog, "BtSi"); }));
    EXPECT_EQ(accountCount(), 41);
    db::Transaction tr = begin();
    EXPECT_EQ(count(tr, u"select nivel from pGetNivel"_s), 4);
}

TEST_F(OfferDefaultChartTest, HiddenChoiceCreatesTheFiveLevelChart)
{
    EXPECT_TRUE(offer(false, [](TDlgNewPlanForm &dialog) {
        QTest::mouseDClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        click(dialog, "rb5Niveles");
        click(dialog, "BtSi");
    }));
    // The five-level chart has 45 accounts, against 41 for four levels.
    EXPECT_EQ(accountCount(), 45);
    db::Transaction tr = begin();
    EXPECT_EQ(count(tr, u"select nivel from pGetNivel"_s), 5);
}

TEST_F(OfferDefaultChartTest, NoCreatesNothing)
{
    EXPECT_FALSE(offer(false, [](TDlgNewPlanForm &dialog) { click(dialog, "BtNo"); }));
    EXPECT_EQ(accountCount(), 0);
}

TEST_F(OfferDefaultChartTest, NotOfferedToACompanyWithAccountsUnlessForced)
{
    {
        db::Transaction tr = begin();
        addAccount(tr, u"1"_s, u"ACTIVO"_s, false);
        addAccount(tr, u"1.1"_s, u"CAJA"_s, true);
        tr.commit();
    }
    // With existing accounts and no force, no dialog appears and nothing is created.
    EXPECT_FALSE(offer(false, nullptr));
    // Forcing shows the dialog even though accounts exist; 41 minus the 2 present gives 39 added.
    EXPECT_TRUE(offer(true, [](TDlgNewPlanForm &dialog) { click(dialog, "BtSi"); }));
    // Only the free codes are added: 1 and 1.1 stay as they were.
    EXPECT_EQ(accountCount(), 2 + 39);
}
