/*
 * Tests the report windows driven as a user would, with a ScriptedPrompter answering prompts and
 * recording notices, errors and messages. QueryWindows sets the fiscal year, loads the Compras
 * settings and builds a shown TDlgComproFrm for a subject key. The tests cover the listed
 * definitions and their descriptions, the focus timer, the level check on the manager button and
 * PDF output. They also cover the TEdIBWhereForm editor storing a definition in defquery and
 * refusing bad values, duplicate names and failing saves, and the TMainForm manager remembering
 * its choice.
 */
#include "base/permissions.h"
#include "db/statement.h"
#include "queryfixture.h"
#include "reports/reportsettings.h"
#include "reports/ui/tdlgcomprofrm.h"
#include "reports/ui/tedibwhereform.h"
#include "reports/ui/tmainform.h"
#include "reporttesthelpers.h"
#include "testsupport/scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using reporttest::child;

namespace {

class QueryWindows : public QueryFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because m_year is read right after it.
        QueryFixture::SetUp();
        m_state.CurrentFiscalYear.id = m_year;
        // Every dialog made by this fixture gets these Compras settings.
        m_settings.LoadReportSettings(u"Compras"_s);
    }
    std::unique_ptr<TDlgComproFrm> dialog(const QString &key)
    {
        // The dialog is shown so that focus and visibility behave as on screen.
        auto d = std::make_unique<TDlgComproFrm>(m_state, m_settings, m_prompter, *QuerySubjectOf(key, m_year));
        d->show();
        return d;
    }

    // Passed by reference to each dialog, so it lives as long as the fixture.
    ReportSettings m_settings;
    // Answers prompts from queued replies and records everything shown, for the checks.
    ScriptedPrompter m_prompter;
};

TEST_F(QueryWindows, TheDialogListsAndDescribesTheSubjectsDefinitions)
{
    auto d = dialog(u"Compras"_s);
    EXPECT_EQ(d->windowTitle(), u"Definición de Informes de Compras"_s);
    auto *list = child<QListWidget>(*d, u"lb1"_s);
    // Compras has two standard definitions, listed in this order.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), u"Compras por fecha"_s);
    EXPECT_EQ(list->item(1)->text(), u"Compras por proveedor"_s);
    EXPECT_TRUE(child<QPlainTextEdit>(*d, u"mColumns"_s)
                    ->toPlainText()
                    .startsWith(u"1: Fecha (FECHA)\n2: Número de asiento (ASIENTO)\n"_s));
    EXPECT_EQ(child<QPlainTextEdit>(*d, u"mFilterDescrip"_s)->toPlainText(),
              u"No definido, se listarán todos los registros"_s);
    EXPECT_EQ(child<QLabel>(*d, u"LFilter"_s)->text(), u"Se listarán los registros"_s);
    EXPECT_EQ(child<QPlainTextEdit>(*d, u"mOrderDescrip"_s)->toPlainText(),
              u"por Fecha con dirección ascendente\npor Número de asiento con dirección ascendente\n"_s);

    // Unchecking the order empties its description. Unchecking the filter changes its label to say
    // every record will be listed.
    reporttest::click(*d, u"chkOrden"_s);
    EXPECT_EQ(child<QLabel>(*d, u"lOrder"_s)->text(), u"El listado no se ordenará"_s);
    EXPECT_TRUE(child<QPlainTextEdit>(*d, u"mOrderDescrip"_s)->toPlainText().isEmpty());
    reporttest::click(*d, u"chkFiltro"_s);
    EXPECT_EQ(child<QLabel>(*d, u"LFilter"_s)->text(), u"Se listarán todos los registros"_s);
}

// The list takes the focus back from anything but the three texts.
TEST_F(QueryWindows, TheFocusReturnsToTheListUnlessATextHasIt)
{
    auto d = dialog(u"Compras"_s);
    auto *list = child<QListWidget>(*d, u"lb1"_s);
    // The timer is already running once the dialog is shown.
    ASSERT_TRUE(d->focusTimer()->isActive());
    // Only the three title and footer texts keep the focus; every other widget loses it to the
    // list.
    const struct
    {
        const char16_t *name;
        bool keeps;
    } cases[] = {
        {u"EdTitulo", true},   {u"EdSubtitulo", true}, {u"EdPie", true},
        {u"chkFiltro", false}, {u"btEdEmpre", false},  {u"mColumns", false},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        auto *w = child<QWidget>(*d, name);
        w->setFocus();
        ASSERT_EQ(d->focusWidget(), w) << name.toStdString();
        // Calling the timer's slot directly avoids waiting for the timer to fire.
        d->Timer1Timer();
        EXPECT_EQ(d->focusWidget(), c.keeps ? w : static_cast<QWidget *>(list)) << name.toStdString();
    }
}

TEST_F(QueryWindows, TheManagerIsRefusedFromLevelTwo)
{
    // The user gets the level at which ReportManager is refused, so the click must show exactly
    // the unauthorized notice.
    m_state.CurrentUserLevel = RefusedFromLevel(Command::ReportManager);
    auto d = dialog(u"Proveedores"_s);
    QTest::mouseClick(child<QPushButton>(*d, u"btEdEmpre"_s), Qt::LeftButton);
    EXPECT_EQ(m_prompter.notices(), QStringList({UnauthorizedMessage()}));
}

TEST_F(QueryWindows, PdfOfTheSelectedDefinition)
{
    auto d = dialog(u"Ventas"_s);
    const QString pdf = m_work.file(u"ventas.pdf"_s);
    // The scripted reply gives the save dialog this path.
    m_prompter.answerSaveFile(pdf);
    QTest::mouseClick(child<QPushButton>(*d, u"BtPDF"_s), Qt::LeftButton);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'/').toStdString();
}

// A definition made in the editor, as a person makes it: a column, a condition on a name with
// an apostrophe, an order; stored whole and listing only that provider's vouchers.
TEST_F(QueryWindows, TheEditorStoresWhatIsTyped)
{
    TNBIBQuery query = QuerySubjectOf(u"Compras"_s, m_year)->query;
    TEdIBWhereForm editor(m_state.company, m_prompter, query, {});
    editor.show();
    child<QLineEdit>(editor, u"EdNombre"_s)->setText(u"De O'Brien"_s);
    auto *columns = child<QTableWidget>(editor, u"GridColumnas"_s);
    ASSERT_EQ(columns->rowCount(), 1);
    // Choosing Total fills the field name of row 0 and ticks its column 3, and a new empty row
    // appears.
    qobject_cast<QComboBox *>(columns->cellWidget(0, 0))->setCurrentText(u"Total"_s);
    ASSERT_EQ(columns->rowCount(), 2); // a new empty row once the last is used
    EXPECT_EQ(columns->item(0, 1)->text(), u"TOTAL"_s);
    EXPECT_EQ(columns->item(0, 3)->checkState(), Qt::Checked);
    qobject_cast<QComboBox *>(columns->cellWidget(1, 0))->setCurrentText(u"Proveedor"_s);

    QTest::mouseClick(child<QPushButton>(editor, u"BtAgregarCondicion"_s), Qt::LeftButton);
    auto *conditions = child<QTableWidget>(editor, u"GridFiltro"_s);
    ASSERT_EQ(conditions->rowCount(), 1);
    qobject_cast<QComboBox *>(conditions->cellWidget(0, 1))->setCurrentText(u"Proveedor"_s);
    qobject_cast<QComboBox *>(conditions->cellWidget(0, 2))->setCurrentText(u"sea igual a"_s);
    // The lower-case value with an apostrophe must still find O'Brien.
    conditions->item(0, 3)->setText(u"o'brien"_s);
    QTest::mouseClick(child<QPushButton>(editor, u"BtAgregarOrden"_s), Qt::LeftButton);
    auto *order = child<QTableWidget>(editor, u"GridOrden"_s);
    qobject_cast<QComboBox *>(order->cellWidget(0, 0))->setCurrentText(u"Total"_s);
    qobject_cast<QComboBox *>(order->cellWidget(0, 1))->setCurrentIndex(1);

    QTest::mouseClick(child<QPushButton>(editor, u"BtAceptar"_s), Qt::LeftButton);
    EXPECT_TRUE(m_prompter.messages().isEmpty()) << m_prompter.messages().join(u'/').toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    db::Transaction tr = begin();
    // The definition is stored under typ F and qry QC, one key per column plus WhereClause and
    // OrderByClause, compared exactly as written.
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"F"_s, u"QC"_s, u"De O'Brien"_s, u"0"_s),
              u"19|Total|TOTAL|13|1|0.00;(0.00); |1"_s);
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"F"_s, u"QC"_s, u"De O'Brien"_s, u"1"_s),
              u"8|Proveedor|PROVEEDOR|30|0||0"_s);
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"F"_s, u"QC"_s, u"De O'Brien"_s, u"WhereClause"_s), u"0080o'brien"_s);
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"F"_s, u"QC"_s, u"De O'Brien"_s, u"OrderByClause"_s), u"191"_s);
    query.CurrentDefinition = u"De O'Brien"_s;
    query.FilterActive = query.OrderActive = true;
    // The statement is built from the stored definition with filter and order on, so only vouchers
    // 4 and 1 of that provider come back, in the chosen order.
    const BuiltStatement s = query.BuildStatement(tr);
    db::Statement rows = tr.query(s.sql, s.params);
    QStringList numbers;
    while (rows.next())
        numbers << QString::number(rows.integer(u"NUMAS"_s));
    EXPECT_EQ(numbers, QStringList({u"4"_s, u"1"_s}));

    // A value holding a separator of the stored codes is refused, the editor keeps it.
    TEdIBWhereForm odd(m_state.company, m_prompter, query, {});
    child<QLineEdit>(odd, u"EdNombre"_s)->setText(u"Arroba"_s);
    QTest::mouseClick(child<QPushButton>(odd, u"BtAgregarCondicion"_s), Qt::LeftButton);
    auto *oddConditions = child<QTableWidget>(odd, u"GridFiltro"_s);
    qobject_cast<QComboBox *>(oddConditions->cellWidget(0, 1))->setCurrentText(u"Proveedor"_s);
    qobject_cast<QComboBox *>(oddConditions->cellWidget(0, 2))->setCurrentText(u"contenga"_s);
    oddConditions->item(0, 3)->setText(u"a@b|c"_s);
    QTest::mouseClick(child<QPushButton>(odd, u"BtAceptar"_s), Qt::LeftButton);
    // One notice, the dialog is not accepted, and the typed value stays in its cell.
    EXPECT_EQ(m_prompter.notices(), QStringList({u"Un valor no puede contener los caracteres | ni @"_s}));
    EXPECT_NE(odd.result(), QDialog::Accepted);
    EXPECT_EQ(oddConditions->item(0, 3)->text(), u"a@b|c"_s);
    // Clears what was shown so the next check sees only the new notice.
    m_prompter.forgetShown();

    // The same name again is refused and the editor stays open.
    TEdIBWhereForm again(m_state.company, m_prompter, query, {});
    child<QLineEdit>(again, u"EdNombre"_s)->setText(u"De O'Brien"_s);
    QTest::mouseClick(child<QPushButton>(again, u"BtAceptar"_s), Qt::LeftButton);
    // A name already stored for the subject is refused before anything is written.
    EXPECT_EQ(m_prompter.notices(), QStringList({u"El nombre de informe ya existe, pruebe con otro nombre"_s}));
    EXPECT_NE(again.result(), QDialog::Accepted);
}

// The editor replaces a definition in an operation of its own: a save that fails after the old
// rows were removed shows the error and leaves the old definition whole.
TEST_F(QueryWindows, OnlyTheFirstConditionOffersDonde)
{
    TNBIBQuery query = QuerySubjectOf(u"Compras"_s, m_year)->query;
    TEdIBWhereForm editor(m_state.company, m_prompter, query, {});
    editor.show();
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(child<QPushButton>(editor, u"BtAgregarCondicion"_s), Qt::LeftButton);
    auto *conditions = child<QTableWidget>(editor, u"GridFiltro"_s);
    ASSERT_EQ(conditions->rowCount(), 2);
    auto *first = qobject_cast<QComboBox *>(conditions->cellWidget(0, 0));
    auto *second = qobject_cast<QComboBox *>(conditions->cellWidget(1, 0));
    // The first condition opens with "donde" and any later one with "y".
    EXPECT_EQ(first->currentText(), u"donde");
    EXPECT_EQ(second->currentText(), u"y");
    // Arrows on the second line never reach "donde".
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(second, Qt::Key_Up);
    EXPECT_EQ(second->currentText(), u"y");
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_EQ(second->currentText(), u"o");
    // Removing the first line makes the other the first: it offers "donde" again.
    conditions->setCurrentCell(0, 3);
    QTest::mouseClick(child<QPushButton>(editor, u"BtBorrarCondicion"_s), Qt::LeftButton);
    // Home goes to the combo's first item, which for the new first line is "donde".
    QTest::keyClick(second, Qt::Key_Home);
    EXPECT_EQ(second->currentText(), u"donde");
}

TEST_F(QueryWindows, ASaveThatFailsHalfWayLeavesTheOldDefinitionWhole)
{
    const QString name = u"Compras por fecha"_s;
    TNBIBQuery query = QuerySubjectOf(u"Compras"_s, m_year)->query;
    QStringList before;
    {
        db::Transaction tr = begin();
        // Snapshot of the definition's stored rows, compared after the failed save.
        before = testsupport::rows(tr.query(u"select ky, valor from defquery where typ = 'F' and qry = 'QC' and "
                                            "section = ? order by ky"_s,
                                            {name}));
    }
    ASSERT_FALSE(before.isEmpty());
    TEdIBWhereForm editor(m_state.company, m_prompter, query, name);
    editor.show();
    QTest::mouseClick(child<QPushButton>(editor, u"BtAgregarCondicion"_s), Qt::LeftButton);
    auto *conditions = child<QTableWidget>(editor, u"GridFiltro"_s);
    const int row = conditions->rowCount() - 1;
    qobject_cast<QComboBox *>(conditions->cellWidget(row, 1))->setCurrentText(u"Proveedor"_s);
    qobject_cast<QComboBox *>(conditions->cellWidget(row, 2))->setCurrentText(u"contenga"_s);
    // 4100 characters push the stored filter past what its value can hold, so the save fails after
    // the old rows are removed.
    conditions->item(row, 3)->setText(QString(4100, u'x')); // the filter no longer fits its stored value
    QTest::mouseClick(child<QPushButton>(editor, u"BtAceptar"_s), Qt::LeftButton);
    // Exactly one error is expected; the messages are joined into the failure text.
    EXPECT_EQ(m_prompter.errors().size(), 1) << m_prompter.messages().join(u'/').toStdString();
    EXPECT_NE(editor.result(), QDialog::Accepted);

    db::Transaction tr = begin();
    // The rows must match the snapshot key by key, so the removal was undone with the failed save.
    EXPECT_EQ(testsupport::rows(tr.query(u"select ky, valor from defquery where typ = 'F' and qry = 'QC' and "
                                         "section = ? order by ky"_s,
                                         {name})),
              before);
}

TEST_F(QueryWindows, TheManagerChoosesAndRemembersADefinition)
{
    TNBIBQuery query = QuerySubjectOf(u"Clientes"_s, m_year)->query;
    // Opened with an accept button text, so BtCerrar stays hidden.
    TMainForm manager(m_state.company, m_prompter, query, u"Aceptar"_s, {});
    manager.show();
    auto *list = child<QListWidget>(manager, u"ListBox1"_s);
    ASSERT_EQ(list->count(), 2);
    // The remembered definition Clientes starts selected.
    EXPECT_EQ(list->currentItem()->text(), u"Clientes"_s);
    EXPECT_FALSE(child<QPushButton>(manager, u"BtCerrar"_s)->isVisible());
    list->setCurrentRow(1);
    QTest::mouseClick(child<QPushButton>(manager, u"BtSeleccionar"_s), Qt::LeftButton);
    EXPECT_EQ(query.CurrentDefinition, u"Clientes - domicilios"_s);
    db::Transaction tr = begin();
    // The choice is stored as FilterName under section General for QCL, so it can be found again
    // later.
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"Q"_s, u"QCL"_s, u"General"_s, u"FilterName"_s),
              u"Clientes - domicilios"_s);
}

} // namespace
