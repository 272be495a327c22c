/*
 * Drives the entry browser window against the fixture's company database. Each test stores
 * entries, opens the window with open(), and then presses its keys, buttons and combo boxes. It
 * then checks the listed rows, the labels, the prompter's messages and the stored rows. SetUp
 * connects the company and fixes the settings the window reads, and open() builds a new window on
 * each call, so a test that changes settings or the year's state opens again to see the effect.
 * Answers are queued on the prompter before the key that asks, and its notice, question and error
 * lists are compared afterwards.
 */
#include "base/appstate.h"
#include "db/statement.h"
#include "entries/tests/entryfixture.h"
#include "entries/ui/entrylistmodel.h"
#include "entries/ui/tbrasifrm.h"
#include "entries/ui/tfdlgborrar.h"
#include "testsupport/scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// m_state is the application state every window in these tests is built on, and m_prompter records
// what the window says and hands it the queued answers.
class EntryBrowser : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        m_state.settings.config.DatabaseName = m_params.database;
        m_state.connectCompany();
        m_state.companyData.Actividades = QStringLiteral("123456");
        // Month index 0 lists the whole year, and the month filter test moves away from it and
        // back.
        m_state.settings.sys.cbMesIdx = 0;
        // Renumbering on opening stays off so stored numbers are listed as they are;
        // RenumberCommandAndRenumberingOnOpening turns it on.
        m_state.settings.sys.Reenumeraras = false;
        m_state.CurrentFiscalYear = year();
    }

    // Builds and shows a new window at the given user level and type; tests read the list right
    // after this returns, and the paging test expects the first page to be loaded by then.
    std::unique_ptr<TBrAsiFrm> open(int level = 0, int type = 0)
    {
        m_state.CurrentUserLevel = level;
        // Level and year are put on m_state before the window is built, and open(2) in
        // MarksDeletionsAndTheirRefusals relies on that level reaching the new window.
        m_state.CurrentFiscalYear = year();
        auto w = std::make_unique<TBrAsiFrm>(m_state, m_prompter, type);
        w->show();
        w->FormShow();
        return w;
    }

    // The NºAS and DESCRIPCION of the listed rows.
    static QStringList listed(TBrAsiFrm *w)
    {
        QStringList out;
        EntryListModel *m = w->entries();
        for (int i = 0; i < m->rowCount(); ++i)
            out << QString::number(m->row(i).num) + u' ' + m->row(i).descrip;
        return out;
    }

    // Finds the named push button under w and clicks it with the left button.
    void click(QWidget *w, const char *name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }

    AppState m_state;
    ScriptedPrompter m_prompter;
};

// The entry count comes after the list is on screen; a database error then is shown, not lost.
TEST_F(EntryBrowser, AFailingCountIsShown)
{
    // More than a page, so the count is read apart.
    {
        auto tr = begin();
        // Counting from 0 to PageSize inclusive stores PageSize + 1 entries, one more than a page,
        // so atEnd is false after opening.
        for (int i = 0; i <= EntryListModel::PageSize; ++i) {
            JournalEntry e;
            e.yearId = m_year;
            e.fecha = QDate(2024, 1, 10);
            e.descrip = QStringLiteral("Compra insumos");
            // 5000 on the debit of 1.1.1 and on the credit of 4.1.1 keeps each entry balanced.
            e.lines = {line(1, "1.1.1", 5000, 0), line(2, "4.1.1", 0, 5000)};
            ASSERT_EQ(AddEntry(tr, e), std::nullopt);
        }
        tr.commit();
    }
    auto w = open();
    // No error may be there before the connection is cut, so the two counted later both come from
    // the cut.
    ASSERT_FALSE(w->entries()->atEnd());
    ASSERT_EQ(m_prompter.errors(), QStringList());
    {
        // The server ends every other connection, the browser's among them.
        auto tr = db::OpenCompanyConnection(m_params);
        tr.exec(QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection"));
        tr.commit();
    }
    // The errors only show once the queued events run.
    QApplication::processEvents();
    EXPECT_EQ(m_prompter.errors().size(), 2); // the current entry's lines, read again, and the count
    // The count label is left empty when its read fails.
    EXPECT_EQ(child<QLabel>(w.get(), "LCount")->text(), QString());
}

TEST_F(EntryBrowser, FiltersByTypeMonthTextAndShowTheLines)
{
    // Only this entry is a purchase; the second has no type given and the third is a sale, so
    // cbTipo index 2 later keeps just this one.
    const int compra = addEntry(QDate(2024, 1, 10), QStringLiteral("Compra insumos"), 5000, PurchaseEntry);
    addEntry(QDate(2024, 1, 20), QStringLiteral("Cobro Señor Núñez"), 1250);
    addEntry(QDate(2024, 2, 3), QStringLiteral("Venta febrero"), 700, SaleEntry);
    auto w = open();
    EXPECT_EQ(listed(w.get()),
              (QStringList{QStringLiteral("1 Compra insumos"), QStringLiteral("2 Cobro Señor Núñez"),
                           QStringLiteral("3 Venta febrero")}));
    EXPECT_EQ(child<QLabel>(w.get(), "LTitulo")->text(), QStringLiteral("TODOS LOS ASIENTOS  DEL EJERCICIO"));
    QApplication::processEvents();
    EXPECT_EQ(child<QLabel>(w.get(), "LCount")->text(), QStringLiteral("3 asientos  "));
    // DBGrid2 shows the current entry's lines; the first entry is current after opening, and its
    // 5000 shows as 50,00 in the debit column (3) of line one and the credit column (4) of line
    // two.
    auto *lines = child<QTableWidget>(w.get(), "DBGrid2");
    ASSERT_EQ(lines->rowCount(), 2);
    EXPECT_EQ(lines->item(0, 0)->text(), QStringLiteral("1.1.1"));
    EXPECT_EQ(lines->item(0, 3)->text(), QStringLiteral("50,00"));
    EXPECT_EQ(lines->item(1, 4)->text(), QStringLiteral("50,00"));
    EXPECT_EQ(w->currentEntryId(), compra);

    // Month index 2 keeps only the February entry, and the title names that month.
    child<QComboBox>(w.get(), "cbMes")->setCurrentIndex(2);
    EXPECT_EQ(listed(w.get()), QStringList{QStringLiteral("3 Venta febrero")});
    EXPECT_EQ(child<QLabel>(w.get(), "LTitulo")->text(), QStringLiteral("TODOS LOS ASIENTOS  DE FEBRERO"));
    // Each filter goes back to index 0 before the next one, so the filters are checked one at a
    // time.
    child<QComboBox>(w.get(), "cbMes")->setCurrentIndex(0);
    child<QComboBox>(w.get(), "cbTipo")->setCurrentIndex(2);
    EXPECT_EQ(listed(w.get()), QStringList{QStringLiteral("1 Compra insumos")});
    child<QComboBox>(w.get(), "cbTipo")->setCurrentIndex(0);
    // Typed without accents or capitals, the text still finds "Señor Núñez"; it applies only when
    // BtOk is clicked.
    QTest::keyClicks(child<QLineEdit>(w.get(), "EdTxt"), QStringLiteral("senor nunez"));
    click(w.get(), "BtOk");
    EXPECT_EQ(listed(w.get()), QStringList{QStringLiteral("2 Cobro Señor Núñez")});
    child<QLineEdit>(w.get(), "EdTxt")->clear();
    // An amount of 7 matches the entry stored as 700, that is 7,00, and not those of 50,00 or
    // 12,50.
    QTest::keyClicks(child<QLineEdit>(w.get(), "EdImp"), QStringLiteral("7"));
    click(w.get(), "BtOk");
    EXPECT_EQ(listed(w.get()), QStringList{QStringLiteral("3 Venta febrero")});
}

// Descriptions are stored with backquotes for apostrophes: what is typed is looked up in that form.
TEST_F(EntryBrowser, TypedApostrophesFindTheStoredBackquotes)
{
    addEntry(QDate(2024, 1, 10), QStringLiteral("Compra insumos"), 5000);
    addEntry(QDate(2024, 1, 20), QStringLiteral("Pago a O'Higgins SRL"), 1250);
    auto w = open();
    ASSERT_EQ(listed(w.get()),
              (QStringList{QStringLiteral("1 Compra insumos"), QStringLiteral("2 Pago a O`Higgins SRL")}));
    // The answer is queued before F8 so the text prompt that the key opens receives it.
    m_prompter.answerText(QStringLiteral("o'higgins"));
    QTest::keyClick(w.get(), Qt::Key_F8);
    // F8 moves the current row of DBGrid1 to the match instead of filtering the list.
    EXPECT_EQ(w->entries()->row(w->findChild<QTableView *>(QStringLiteral("DBGrid1"))->currentIndex().row()).num, 2);
    // A notice here would mean the search found nothing; the stream prints any that came.
    EXPECT_TRUE(m_prompter.notices().isEmpty()) << m_prompter.notices().join(u'/').toStdString();
    QTest::keyClicks(child<QLineEdit>(w.get(), "EdTxt"), QStringLiteral("O'Higg"));
    click(w.get(), "BtOk");
    EXPECT_EQ(listed(w.get()), QStringList{QStringLiteral("2 Pago a O`Higgins SRL")});
}

TEST_F(EntryBrowser, ListIsReadInPagesAndSearchesReadOn)
{
    {
        // 450 entries go in through one prepared insert, without lines, and their dates repeat
        // after 300 days.
        auto tr = begin();
        db::Statement insert = tr.prepare(
            QStringLiteral("insert into asientos (idej, num, clas, fecha, descrip) values (?, ?, 0, ?, ?)"));
        for (int i = 1; i <= 450; ++i)
            insert.execute({m_year, i, QDate(2024, 1, 1).addDays(i % 300), QStringLiteral("Asiento %1").arg(i)});
        tr.commit();
    }
    auto w = open();
    // Only the first page is loaded on opening.
    EXPECT_EQ(w->entries()->loadedRows(), EntryListModel::PageSize);
    m_prompter.answerText(QStringLiteral("nto 44"));
    // F8 asks for the text and moves to a row holding it, here entry 44 rather than one of 440 to
    // 449.
    QTest::keyClick(w.get(), Qt::Key_F8);
    EXPECT_EQ(m_prompter.texts(ScriptedPrompter::Kind::Text),
              QStringList{QStringLiteral("Introduzca la descripción a localizar")});
    EXPECT_EQ(w->entries()->row(w->findChild<QTableView *>(QStringLiteral("DBGrid1"))->currentIndex().row()).num, 44);
    // F10 goes on from the current row to the next match: 440, 441 and 442 in turn.
    for (int expected : {440, 441, 442}) {
        QTest::keyClick(w.get(), Qt::Key_F10);
        EXPECT_EQ(w->entries()->row(w->findChild<QTableView *>(QStringLiteral("DBGrid1"))->currentIndex().row()).num,
                  expected);
    }
    // Searching reads on past the first page; after these searches all 450 rows are loaded.
    EXPECT_EQ(w->entries()->loadedRows(), 450);

    // A search that finds nothing says so and leaves the list where it was.
    const int before = w->findChild<QTableView *>(QStringLiteral("DBGrid1"))->currentIndex().row();
    m_prompter.answerText(QStringLiteral("9999"));
    // F9 also asks for a text; when nothing matches, its notice quotes what was typed.
    QTest::keyClick(w.get(), Qt::Key_F9);
    EXPECT_EQ(m_prompter.notices().value(m_prompter.notices().size() - 1), QStringLiteral("No se encontró \"9999\"."));
    EXPECT_EQ(w->findChild<QTableView *>(QStringLiteral("DBGrid1"))->currentIndex().row(), before);
}

TEST_F(EntryBrowser, MarksDeletionsAndTheirRefusals)
{
    addEntry(QDate(2024, 1, 10), QStringLiteral("uno"), 100);
    const int dos = addEntry(QDate(2024, 1, 11), QStringLiteral("dos"), 100);
    // Level 2 can mark entries but, as F6 shows next, cannot delete them.
    auto w = open(2);
    ASSERT_TRUE(w->selectEntry(dos));
    // BtMarca2 stores mark 2 on the current entry and updates its row in the model without moving
    // the current entry.
    click(w.get(), "BtMarca2");
    EXPECT_EQ(count(QStringLiteral("select marca from asientos where id = ?"), {dos}), 2);
    EXPECT_EQ(w->currentEntryId(), dos);
    EXPECT_EQ(w->entries()->row(1).marc, 2);

    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_EQ(m_prompter.notices(), QStringList{QStringLiteral("Usuario no autorizado para esta operación.")});

    // A second window at level 0 on the same database and prompter, while the level 2 window stays
    // open.
    auto admin = open(0);
    admin->selectEntry(dos);
    // Two answers for two F6 presses: the first is declined and deletes nothing, and the second
    // confirms.
    m_prompter.answerNo().answerYes();
    QTest::keyClick(admin.get(), Qt::Key_F6);
    QTest::keyClick(admin.get(), Qt::Key_F6);
    // The question names the entry by its number in brackets followed by its description.
    EXPECT_EQ(m_prompter.questions(),
              (QStringList{QStringLiteral("Quiere borrar el asiento [2] dos"),
                           QStringLiteral("Quiere borrar el asiento [2] dos")}));
    EXPECT_EQ(listed(admin.get()), QStringList{QStringLiteral("1 uno")});
    // The entry's lines are deleted with it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pases where idasi = ?"), {dos}), 0);

    // A closed year refuses the deletion before asking.
    closeYear(0, 999);
    QTest::keyClick(admin.get(), Qt::Key_F6);
    EXPECT_EQ(m_prompter.notices().last(), ClosedYearDeleteMessage);
    EXPECT_EQ(m_prompter.questions().size(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos")), 1);
}

TEST_F(EntryBrowser, ClosingEntriesCannotBeChangedAndTheEditorIsSingle)
{
    addEntry(QDate(2024, 1, 10), QStringLiteral("uno"), 100);
    const int refun = addEntry(QDate(2024, 12, 31), QStringLiteral("refundicion"), 100);
    auto w = open();
    // F2 opens the editor, and a second F2 keeps that same editor instead of opening another.
    QTest::keyClick(w.get(), Qt::Key_F2);
    TEdAsiFrm *editor = w->editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->editor(), editor);
    editor->close();
    // Events run so that the closed editor is dropped before the pointer is checked.
    QApplication::processEvents();
    EXPECT_EQ(w->editor(), nullptr);

    // closeYear with refun's id makes it a closing entry, which F5 then refuses to change.
    closeYear(refun, 0);
    w = open();
    w->selectEntry(refun);
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(m_prompter.notices().last(), ClosingEntryMessage);
    EXPECT_EQ(w->editor(), nullptr);
    // In this year state F2 is refused as well, with the closed-year text.
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(m_prompter.notices().last(),
              QStringLiteral("Ejercicio cerrado, no se pueden agregar ni modificar asientos."));
    EXPECT_EQ(w->editor(), nullptr);
}

TEST_F(EntryBrowser, RenumberCommandAndRenumberingOnOpening)
{
    // Three entries, e0 to e2, dated 1, 2 and 3 March, so date order is e0, e1, e2.
    for (int i = 0; i < 3; ++i)
        addEntry(QDate(2024, 3, 1 + i), QStringLiteral("e%1").arg(i), 100);
    {
        auto tr = begin();
        // Every entry gets number 9 and npas 0, so neither the numbers nor the stored line counts
        // are right before renumbering.
        tr.exec(QStringLiteral("update asientos set num = 9, npas = 0"));
        tr.commit();
    }
    auto w = open();
    // The first number comes from this hook, 100, and the entries follow in date order.
    w->setAskFirstNumber([] { return std::optional<int>(100); });
    click(w.get(), "BtReenumerar");
    EXPECT_EQ(m_prompter.notices().last(),
              QStringLiteral("Los asientos han sido reenumerados desde el número 100 hasta el número 102\r\n"
                             "En total se procesaron 3 asientos."));
    EXPECT_EQ(listed(w.get()),
              (QStringList{QStringLiteral("100 e0"), QStringLiteral("101 e1"), QStringLiteral("102 e2")}));
    // Renumbering also sets npas, here to the 2 lines each entry has.
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos where npas = 2")), 3);

    // From here on, opening renumbers from DesdeNumero 5 when the year's state allows it, as the
    // next openings show.
    m_state.settings.sys.Reenumeraras = true;
    m_state.settings.sys.DesdeNumero = 5;
    // In this year state, opening leaves the numbers as they were, from 100 on.
    closeYear(0, 999);
    w = open();
    EXPECT_EQ(listed(w.get()).first(), QStringLiteral("100 e0"));
    closeYear(0, 0);
    w = open();
    // After closeYear(0, 0) the renumbering on opening runs: 100, 101 and 102 become 5, 6 and 7,
    // and the status counts 3.
    EXPECT_EQ(listed(w.get()), (QStringList{QStringLiteral("5 e0"), QStringLiteral("6 e1"), QStringLiteral("7 e2")}));
    EXPECT_EQ(child<QLabel>(w.get(), "LStatus")->text(), QStringLiteral("Se renumeraron 3 asientos"));
    // A whole numbering in date order is left as it is, without a word.
    w = open();
    EXPECT_EQ(listed(w.get()), (QStringList{QStringLiteral("5 e0"), QStringLiteral("6 e1"), QStringLiteral("7 e2")}));
    EXPECT_EQ(child<QLabel>(w.get(), "LStatus")->text(), QString());
    // An entry numbered after a gap: the entries from the gap on are renumbered and counted.
    {
        auto tr = begin();
        // e2 goes from 7 to 9, which leaves a gap at 7.
        tr.exec(QStringLiteral("update asientos set num = 9 where descrip = 'e2'"));
        tr.commit();
    }
    w = open();
    EXPECT_EQ(listed(w.get()), (QStringList{QStringLiteral("5 e0"), QStringLiteral("6 e1"), QStringLiteral("7 e2")}));
    // Only e2 is renumbered back to 7, and a single entry gets the singular message.
    EXPECT_EQ(child<QLabel>(w.get(), "LStatus")->text(), QStringLiteral("Se renumeró 1 asiento"));
}

TEST_F(EntryBrowser, DateRangeDeletionAsksReportsAndRefusesAClosedYear)
{
    addEntry(QDate(2024, 1, 10), QStringLiteral("enero"), 100);
    addEntry(QDate(2024, 2, 10), QStringLiteral("febrero"), 100);
    m_state.CurrentFiscalYear = year();
    {
        TFDlgBorrar dialog(m_state, m_prompter);
        // Fecha1 is the start date; the end is left as the dialog sets it, which the question
        // shows as 31/12/2024.
        dialog.findChild<QDateEdit *>(QStringLiteral("Fecha1"))->setDate(QDate(2024, 2, 1));
        // The confirmation is answered yes before BtAceptar asks it.
        m_prompter.answerYes();
        click(&dialog, "BtAceptar");
    }
    EXPECT_EQ(
        m_prompter.questions(),
        QStringList{QStringLiteral("Ud. pidió borrar los asientos del ejercicio desde la fecha 01/02/2024 hasta la "
                                   "fecha 31/12/2024\r\n\r\nPor favor Confirme")});
    EXPECT_EQ(m_prompter.notices(), QStringList{QStringLiteral("Operación realizada con éxito")});
    // Only the January entry remains.
    EXPECT_EQ(entries().size(), 1);

    closeYear(0, 999);
    m_state.CurrentFiscalYear = year();
    {
        TFDlgBorrar dialog(m_state, m_prompter);
        // chSinLimite asks for the whole year, which this year state refuses.
        dialog.findChild<QCheckBox *>(QStringLiteral("chSinLimite"))->setChecked(true);
        m_prompter.answerYes();
        click(&dialog, "BtAceptar");
    }
    // mid(1) skips the success notice of the first deletion.
    EXPECT_EQ(m_prompter.notices().mid(1),
              (QStringList{ClosedYearDeleteMessage, QStringLiteral("La Operación no se pudo finalizar con éxito")}));
    EXPECT_EQ(entries().size(), 1);

    // No answer is queued: a level 2 user gets the refusal notice below, followed by the failure
    // notice.
    m_state.CurrentUserLevel = 2;
    TFDlgBorrar refused(m_state, m_prompter);
    click(&refused, "BtAceptar");
    // mid(3) skips the three notices from the earlier deletions.
    EXPECT_EQ(m_prompter.notices().mid(3),
              (QStringList{QStringLiteral("Usuario no autorizado para esta operación."),
                           QStringLiteral("La Operación no se pudo finalizar con éxito")}));
}

} // namespace
