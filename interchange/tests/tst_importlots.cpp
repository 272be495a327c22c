/*
 * Tests for deleting the last import lot, for reserving lot numbers and for the import settings,
 * each run against the database that ImportFixture provides. The helpers build the data: addEntry
 * stores a balanced entry outside any import, and sales produces sale rows that importLines turns
 * into a numbered lot. Each test then calls DeleteLastImportLot or ReserveImportLot, or the
 * settings load and save, and checks the database, the prompter's questions and notices, or the
 * settings file. The deletion tests show that only vouchers still as imported are removed, and
 * that edited ones, copies and foreign entries are kept.
 */
#include "db/statement.h"
#include "entries/journalentry.h"
#include "importfixture.h"
#include "interchange/importlots.h"
#include "vat/voucher.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ImportLots : public ImportFixture
{
protected:
    // Stores a two-line entry with 500 cents on each side, outside any import lot, and returns the
    // id that AddEntry sets on it; a nullopt result means the entry was saved.
    int addEntry(const QString &descrip) const
    {
        JournalEntry e;
        e.yearId = m_state.CurrentFiscalYear.id;
        e.fecha = QDate(2024, 4, 1);
        e.descrip = descrip;
        e.lines = {{1, u"1.1.1.1"_s, {}, Cents(500), Cents(0)}, {2, u"4.1.1.1"_s, {}, Cents(0), Cents(500)}};
        db::Transaction tr = begin();
        EXPECT_EQ(AddEntry(tr, e), std::nullopt);
        const int id = e.id;
        tr.commit();
        return id;
    }
    // Builds one row per number from from to to, inclusive, and the rows differ only in that
    // number and the client name. Passing the same number in two runs therefore repeats a row the
    // first run already stored.
    QStringList sales(int from, int to) const
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << line(u"01/03/24"_s, u"B"_s, u"1"_s, QString::number(i), u""_s, u"CF"_s, u"21"_s,
                        u"Cliente "_s + QString::number(i), u"100"_s, u"21"_s, u""_s);
        return out;
    }
};

TEST_F(ImportLots, DeletingTheLastLotAfterAPartialImportDeletesNothingForeign)
{
    const int foreign = addEntry(u"Asiento propio"_s);
    // Row 1 imported here forms a lot of its own, and its entry must survive deleting the later
    // lot.
    ASSERT_EQ(importLines(sales(1, 1)).imported, 1); // an earlier lot
    // Row 1 is already stored: the second run imports rows 2 to 4 only.
    const ImportResult run = importLines(sales(1, 4));
    ASSERT_EQ(run.imported, 3);
    ASSERT_EQ(run.rejected.size(), 1);
    const int lot = run.lot;
    // Lists the lot's entries in id order, so ids[1] names the middle voucher of the second run.
    const QList<int> ids = [&] {
        QList<int> out;
        db::Transaction tr = begin();
        db::Statement s = tr.query(u"select id from asientos where nlote = ? order by id"_s, {lot});
        while (s.next())
            out << int(s.integer(0));
        return out;
    }();
    ASSERT_EQ(ids.size(), 3);

    // One imported voucher is edited since, and an entry elsewhere carries the lot's number (a copy).
    {
        db::Transaction tr = begin();
        Voucher v = LoadVoucher(tr, ids[1]);
        // Recalculates the voucher from a new total, so it no longer matches what the import
        // stored.
        CalculateBackward(v, Cents(24200));
        ASSERT_EQ(SaveChangedVoucher(tr, v), std::nullopt);
        tr.commit();
    }
    const int copy = addEntry(u"Copia de un comprobante"_s);
    exec(u"update asientos set nlote = ? where id = ?"_s, {lot, copy});
    exec(u"update pases set nlote = ? where idasi = ?"_s, {lot, copy});

    m_prompter.answerYes();
    // Of the three vouchers in the lot, ids[1] was edited and the copy carries the lot number
    // without belonging to it, so only ids[0] and ids[2] count and are deleted.
    EXPECT_EQ(DeleteLastImportLot(m_state.company, m_prompter), lot);
    ASSERT_EQ(m_prompter.questions().size(), 1);
    EXPECT_EQ(m_prompter.questions()[0],
              u"Se van a eliminar 2 Comprobantes que corresponden al lote de importación Nro. "_s + QString::number(lot)
                  + u". Desea Continuar?"_s);
    ASSERT_EQ(m_prompter.notices().size(), 1);
    EXPECT_TRUE(m_prompter.notices()[0].startsWith(u"Se eliminaron 2 comprobantes correspondientes al lote de "
                                                   "importación Nro. "_s
                                                   + QString::number(lot)));
    // ids[0] - 1 is the entry from the first run, which assumes the two runs got consecutive ids.
    const QString kept = text(u"select list(id, ',') from (select id from asientos order by id)"_s);
    EXPECT_EQ(kept,
              QStringList({QString::number(foreign), QString::number(ids[0] - 1), QString::number(ids[1]),
                           QString::number(copy)})
                  .join(u','));
    // No line may be left behind without its entry after the deletion.
    EXPECT_EQ(count(u"select count(*) from pases p where not exists (select 1 from asientos a where a.id = p.idasi)"_s),
              0);
    EXPECT_EQ(count(u"select count(*) from pases where idasi = ?"_s, {foreign}), 2);
    EXPECT_EQ(count(u"select count(*) from pases where idasi = ?"_s, {copy}), 2);

    // The second time there is nothing left to delete.
    m_prompter.forgetShown();
    DeleteLastImportLot(m_state.company, m_prompter);
    EXPECT_EQ(m_prompter.messages(), QStringList{u"No existen comprobants para eliminar"_s});
}

// Another workstation edits one of the lot's vouchers while the question waits: the deletion sees
// the edit and keeps that voucher, instead of failing on it.
TEST_F(ImportLots, AVoucherEditedWhileTheQuestionWaitsIsKept)
{
    const ImportResult run = importLines(sales(1, 3));
    ASSERT_EQ(run.imported, 3);
    // Runs meanwhile inside the confirmation, so the edit reaches the database after the lot's
    // vouchers have been counted but before they are deleted.
    struct EditingMeanwhile : ScriptedPrompter
    {
        std::function<void()> meanwhile;
        bool confirmYesNo(const QString &message) override
        {
            meanwhile();
            return ScriptedPrompter::confirmYesNo(message);
        }
    } prompter;
    prompter.meanwhile = [&] {
        exec(u"update asientos set descrip = 'Editado en otro puesto' "
             "where id = (select min(id) from asientos where nlote = ?)"_s,
             {run.lot});
    };
    prompter.answerYes();
    EXPECT_EQ(DeleteLastImportLot(m_state.company, prompter), run.lot);
    EXPECT_EQ(prompter.errors(), QStringList());
    EXPECT_EQ(prompter.notices(),
              QStringList{u"Se eliminaron 2 comprobantes correspondientes al lote de importación Nro. "_s
                          + QString::number(run.lot)
                          + u"\n1 comprobantes del lote se conservan: fueron modificados o copiados después de "
                            "importarse, o su ejercicio está cerrado."_s});
    // Only the voucher edited during the question is left.
    EXPECT_EQ(text(u"select list(descrip) from asientos"_s), u"Editado en otro puesto"_s);
}

TEST_F(ImportLots, AnsweringNoOrHavingNoLotDeletesNothing)
{
    // No lot has been imported yet, so only a message is shown and nothing is asked.
    DeleteLastImportLot(m_state.company, m_prompter);
    EXPECT_EQ(m_prompter.messages(), QStringList{u"No existen comprobantes para eliminar"_s});
    ASSERT_EQ(importLines(sales(1, 2)).imported, 2);
    m_prompter.forgetShown();
    // After a No answer, no notice is given and both imported entries remain.
    m_prompter.answerNo();
    DeleteLastImportLot(m_state.company, m_prompter);
    EXPECT_EQ(m_prompter.notices(), QStringList());
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 2);
}

TEST_F(ImportLots, ALotIsReservedAboveEveryLotInUse)
{
    const int id = addEntry(u"Con lote viejo"_s);
    // The company counter stays at 2 while an entry already uses lot 7. The reserved lot is then
    // 8, one above the highest lot in use, and a second call inside the same transaction gives 9.
    exec(u"update empresa set ultimolote = 2"_s);
    exec(u"update asientos set nlote = 7 where id = ?"_s, {id});
    db::Transaction tr = begin();
    EXPECT_EQ(ReserveImportLot(tr), 8);
    EXPECT_EQ(ReserveImportLot(tr), 9);
}

TEST_F(ImportLots, TheConfigurationIsKeptInTheCompanyAndOnThisComputer)
{
    const QString folder = m_work.path();
    {
        QFile f(QDir(folder).filePath(ConfImportFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the first line of the file is taken as the configuration, and the line ending is
        // not part of it.
        f.write("01|02|03|\r\nsecond line\r\n");
    }
    {
        db::Transaction tr = begin();
        EXPECT_EQ(LoadImportSettings(tr, folder).configuration, u"01|02|03|"_s);
        EXPECT_EQ(SaveImportSettings(tr, u"05|06|"_s, folder), std::nullopt);
        tr.commit();
    }
    QFile f(QDir(folder).filePath(ConfImportFileName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Saving rewrites the file with just the new configuration and a CRLF ending.
    EXPECT_EQ(f.readAll(), QByteArray("05|06|\r\n"));
    db::Transaction tr = begin();
    // With no file in the folder, the configuration comes from the copy saved in the company.
    EXPECT_EQ(LoadImportSettings(tr, u"/nonexistent"_s).configuration, u"05|06|"_s);
}

} // namespace
