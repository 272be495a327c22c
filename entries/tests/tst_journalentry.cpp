/*
 * Tests journal entries from amount parsing to stored procedures. Pure tests cover reading amounts
 * typed in the entry grid, printing amount cells and the checks made before saving. Fixture tests
 * cover storing, numbering, changing, deleting and renumbering entries in asientos with their
 * lines in pases, and the procedures that list them. Rows from entries() read as "num clas descrip
 * npas checksum imp", where checksum is the sum of the entry's line ids and imp is its debit
 * total. Several tests restart the gpasesid sequence so that the line ids, and so the checksums,
 * are known in advance.
 */
#include "base/amountreading.h"
#include "db/statement.h"
#include "entries/journalentry.h"
#include "entries/tests/entryfixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Reads text with the entry-grid rules and falls back to a default Cents when the reading gives no
// value.
Cents gridAmount(const char *text)
{
    return ReadAmount(QString::fromLatin1(text), AmountReading::EntryGrid).value_or(Cents());
}

// Blank text reads as 0, and dot and comma both act as decimal marks. Digits past the second
// decimal are cut off rather than rounded, so 12.345 gives 1234 and 99.995 gives 9999. With two
// marks the last one is the decimal, so 1.234.567 reads as 1234.567 and gives 123456. A minus sign
// is dropped, surrounding spaces are ignored, and a 17-digit number gives 0.
TEST(ReadAmount, CasesOfTheEntryGrid)
{
    const struct
    {
        const char *text;
        qint64 cents;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"12", 1200},
        {"12.5", 1250},
        {"12,5", 1250},
        {"12.345", 1234},
        {"99.995", 9999},
        {"1.234.567", 123456},
        {"1.234,56", 123456},
        {"12.", 0},
        {",5", 500},
        {"-5", 500},
        {"-12.30", 1230},
        {" 100.00 ", 10000},
        {"0.01", 1},
        {"12345678901234567", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gridAmount(c.text).value(), c.cents) << c.text;
}

// Cells show two decimals right-aligned to 13 characters, six spaces before the seven of 1234.56,
// and a zero amount gives an empty cell.
TEST(AmountCellText, PaddedWithTwoDecimalsZeroEmpty)
{
    EXPECT_EQ(AmountCellText(Cents(123456)), QStringLiteral("      1234.56"));
    EXPECT_EQ(AmountCellText(Cents(0)), QString());
}

// The rows show the order of the checks. Balance comes first: 99.995 reads as 99.99 against
// 100.00. The date must fall inside the year with both ends included, unless checkDate is false. A
// closed year gives its own message only for an in-range date, because an out-of-range date in a
// closed year still gets the date message.
TEST(EntryChecks, BalanceDateAndClosedYear)
{
    FiscalYear open;
    open.id = 1;
    open.fech1 = QDate(2024, 1, 1);
    open.fech2 = QDate(2024, 12, 31);
    FiscalYear closed = open;
    closed.idcierre = 9;
    const QString dateMessage = QStringLiteral(
        "La fecha del asiento debe corresponder al ejercicio (01/01/2024 - 31/12/2024)");
    const struct
    {
        FiscalYear year;
        QDate date;
        const char *debit, *credit;
        bool checkDate;
        QString refusal;
    } cases[] = {
        {open, QDate(2024, 3, 1), "100.00", "99.995", true, UnbalancedMessage},
        {open, QDate(2024, 3, 1), "100.00", "100", true, {}},
        {open, QDate(2025, 1, 1), "100.00", "100", true, dateMessage},
        {open, QDate(2023, 12, 31), "100.00", "100", true, dateMessage},
        {open, QDate(2024, 12, 31), "1", "1", true, {}},
        {open, QDate(2025, 1, 1), "1", "1", false, {}},
        {closed, QDate(2024, 3, 1), "1", "1", true, ClosedYearChangeMessage},
        {closed, QDate(2025, 3, 1), "1", "1", true, dateMessage},
    };
    for (const auto &c : cases) {
        JournalEntry e;
        e.fecha = c.date;
        e.lines = {{1, QStringLiteral("1.1.1"), {}, gridAmount(c.debit), {}},
                   {2, QStringLiteral("4.1.1"), {}, {}, gridAmount(c.credit)}};
        EXPECT_EQ(SaveRefusal(c.year, e, c.checkDate).value_or(QString()), c.refusal) << c.debit << " " << c.credit;
    }
}

using Entries = EntryFixture;

// With the sequence restarted at 100, the three lines get ids 101, 102 and 103, giving the
// checksum of 306 expected below. imp is 12550, the debit total, and the apostrophe in the
// description is stored as a backquote.
TEST_F(Entries, ChecksumIsTheSumOfTheLineIdsAndImpTheDebitTotal)
{
    {
        auto tr = begin();
        // Runs and commits in its own operation before the entry is added, so the new line ids
        // start from the restarted value.
        tr.exec(QStringLiteral("alter sequence gpasesid restart with 100"));
        tr.commit();
    }
    JournalEntry e;
    e.yearId = m_year;
    e.fecha = QDate(2024, 5, 2);
    e.descrip = QStringLiteral("Cobro d'Angelo");
    // The third line has a code and no amount: stored as a credit of 0, still counted.
    e.lines = {line(1, "1.1.1", 12550, 0, "efectivo"), line(2, "4.1.1", 0, 12550), line(4, "1.1.2", 0, 0)};
    auto tr = begin();
    EXPECT_EQ(AddEntry(tr, e), std::nullopt);
    const int id = e.id;
    tr.commit();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("1 0 Cobro d`Angelo 3 306 12550")});
    // The zero line is stored as a credit of 0 under its own line number, 4, not renumbered to 3.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from pases where idasi = ? and nro = 4 and dh = 'C' and imp = 0"), {id}),
        1);
    auto check = begin();
    const JournalEntry loaded = LoadEntry(check, id);
    ASSERT_EQ(loaded.lines.size(), 3);
    EXPECT_EQ(loaded.lines[0].code, QStringLiteral("1.1.1"));
    EXPECT_EQ(loaded.lines[0].debit.value(), 12550);
    EXPECT_EQ(loaded.lines[1].credit.value(), 12550);
}

// Line ids in the thousands of millions: their sum no longer fits 32 bits, and the entry is
// still saved, changed and renumbered with its exact checksum.
TEST_F(Entries, ChecksumPastTwoToThe31Fits)
{
    {
        auto tr = begin();
        // The two lines of the first entry get 2147483001 and 2147483002, whose sum is past the
        // largest 32-bit value, so the checksum must be kept and compared as a 64-bit number.
        tr.exec(QStringLiteral("alter sequence gpasesid restart with 2147483000"));
        tr.commit();
    }
    const int id = addEntry(QDate(2024, 5, 2), QStringLiteral("grande"), 100);
    const qint64 sum = 2147483001LL + 2147483002LL;
    EXPECT_GT(sum, qint64(std::numeric_limits<qint32>::max()));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("1 0 grande 2 %1 100").arg(sum)});

    auto tr = begin();
    JournalEntry changed = LoadEntry(tr, id);
    // Adding a line and calling ChangeEntry rewrites the lines. Zeroing the checksum by hand then
    // shows that RenumberEntries, which reports one entry processed, rebuilds it as the sum of the
    // current line ids with npas 3.
    changed.lines.append(line(3, "1.1.2", 0, 0));
    EXPECT_EQ(ChangeEntry(tr, changed), std::nullopt);
    tr.exec(QStringLiteral("update asientos set checksum = 0 where id = ?"), {id});
    EXPECT_EQ(RenumberEntries(tr, m_year, 1, 1), 1);
    tr.commit();
    EXPECT_EQ(entries(),
              QStringList{QStringLiteral("1 0 grande 3 %1 100")
                              .arg(count(QStringLiteral("select sum(id) from pases where idasi = ?"), {id}))});
    // Three lines each above 2147483000 must add up past three times that value, which would fail
    // if the sum had been cut to 32 bits.
    EXPECT_GT(count(QStringLiteral("select checksum from asientos where id = ?"), {id}), 3 * 2147483000LL);
}

// An empty year numbers from 1. After raw rows numbered 2 to 7 and 12, the next entry gets 13:
// numbering takes the highest number plus one and leaves the gaps at 8 to 11.
TEST_F(Entries, NumberingFollowsTheHighestNumberOfTheYear)
{
    {
        auto tr = begin();
        EXPECT_EQ(NextEntryNumber(tr, m_year), 1);
    }
    EXPECT_EQ(entries().size(), 0);
    addEntry(QDate(2024, 1, 2), QStringLiteral("primero"), 100);
    {
        auto tr = begin();
        for (int num : {2, 3, 4, 5, 6, 7, 12})
            tr.exec(QStringLiteral("insert into asientos (idej, num, clas, fecha, descrip) values (?, ?, 0, ?, 'x')"),
                    {m_year, num, QDate(2024, 2, 1)});
        tr.commit();
    }
    addEntry(QDate(2024, 3, 1), QStringLiteral("nuevo"), 100);
    EXPECT_EQ(count(QStringLiteral("select num from asientos where descrip = 'nuevo'")), 13);
}

// Neither operation is committed, so each refusal drops whatever AddEntry may have written. The
// first refusal is for balance, 100.00 against 99.99. After balancing, closeYear(0, 5) makes the
// same entry refused for the closed year, and the final count shows nothing was stored.
TEST_F(Entries, StoringRefusesUnbalancedAndClosedYearsAndStoresNothing)
{
    JournalEntry e;
    e.yearId = m_year;
    e.fecha = QDate(2024, 5, 2);
    e.lines = {line(1, "1.1.1", 10000, 0), line(2, "4.1.1", 0, gridAmount("99.995").value())};
    {
        auto tr = begin();
        EXPECT_NE(AddEntry(tr, e), std::nullopt);
    }
    e.lines[1].credit = Cents(10000);
    closeYear(0, 5);
    {
        auto tr = begin();
        EXPECT_NE(AddEntry(tr, e), std::nullopt);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos")), 0);
}

// The entry is saved as an opening entry. ChangeEntry with true as its third argument keeps class
// -1 even though e.clas is now generic, while still replacing the lines (npas 3) and the debit
// total (700). The later call without that argument stores the generic class 0.
TEST_F(Entries, ChangingReplacesLinesAndKeepsTheClassWhenAsked)
{
    const int id = addEntry(QDate(2024, 4, 1), QStringLiteral("original"), 500, OpeningEntry);
    auto tr = begin();
    JournalEntry e = LoadEntry(tr, id);
    e.descrip = QStringLiteral("cambiado");
    e.clas = GenericEntry;
    e.lines = {line(1, "4.2.1", 700, 0), line(2, "1.1.2", 0, 300), line(3, "1.1.1", 0, 400)};
    EXPECT_EQ(ChangeEntry(tr, e, true), std::nullopt);
    tr.commit();
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1 -1 cambiado 3 "))) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral(" 700"))) << rows[0].toStdString();

    auto tr2 = begin();
    e.descrip = QStringLiteral("generico");
    EXPECT_EQ(ChangeEntry(tr2, e), std::nullopt);
    tr2.commit();
    EXPECT_TRUE(entries()[0].startsWith(QStringLiteral("1 0 generico 3 ")));
}

// In a year with no opening entry, asking for the opening class gets it, and not asking gives the
// generic class even when OpeningEntry is passed last. Once an opening entry exists, asking for it
// with GenericEntry passed last gives the generic class and a notice, while passing OpeningEntry
// last keeps it.
TEST_F(Entries, OpeningClassChoice)
{
    auto tr = begin();
    EXPECT_EQ(ChooseEntryClass(tr, m_year, true, GenericEntry).clas, OpeningEntry);
    EXPECT_EQ(ChooseEntryClass(tr, m_year, false, OpeningEntry).clas, GenericEntry);
    // Rolled back so the fixture's addEntry works in its own operation.
    tr.rollback();
    addEntry(QDate(2024, 1, 1), QStringLiteral("apertura"), 100, OpeningEntry);
    auto tr2 = begin();
    const ClassChoice again = ChooseEntryClass(tr2, m_year, true, GenericEntry);
    EXPECT_EQ(again.clas, GenericEntry);
    EXPECT_EQ(again.notice.value_or(QString()),
              QStringLiteral("El asiento no se guardará como de Apertura dado que este ya existe."));
    EXPECT_EQ(ChooseEntryClass(tr2, m_year, true, OpeningEntry).clas, OpeningEntry);
}

TEST_F(Entries, ChangesAndDeletionsCheckTheEntrysOwnYear)
{
    const int a = addEntry(QDate(2024, 4, 1), QStringLiteral("a"), 100);
    const int refun = addEntry(QDate(2024, 12, 31), QStringLiteral("refundicion"), 100);
    int other = 0;
    {
        // An entry of a second, closed year: refused whatever year is current.
        auto tr = begin();
        const int y2 = AddFiscalYear(tr, QStringLiteral("2023"), QDate(2023, 1, 1), QDate(2023, 12, 31));
        other = int(
            db::LastInsertedId(tr, QStringLiteral("insert into asientos (idej, num, clas, fecha) values (?, 1, 0, ?)"),
                               {y2, QDate(2023, 5, 5)}));
        // Sets the second year's idcierre to its own entry, so that entry is the closing entry of
        // a closed year.
        tr.exec(QStringLiteral("update ejerc set idcierre = ? where id = ?"), {other, y2});
        tr.commit();
    }
    auto tr = begin();
    EXPECT_FALSE(ChangeRefusal(tr, a).has_value());
    EXPECT_FALSE(DeletionRefusal(tr, a).has_value());
    // The closing entry itself is refused for change with the closing-entry message, but for
    // deletion with the closed-year message.
    EXPECT_EQ(ChangeRefusal(tr, other).value_or(QString()), ClosingEntryMessage);
    EXPECT_EQ(DeletionRefusal(tr, other).value_or(QString()), ClosedYearDeleteMessage);
    EXPECT_NE(DeleteEntry(tr, other), std::nullopt);
    tr.rollback();

    // closeYear(refun, 0) flags `refun` in this year. ChangeRefusal then refuses it as a closing
    // entry and refuses the ordinary entry `a` because its year is closed. DeleteEntry,
    // ChangeEntry and an unbounded DeleteEntryRange are all refused, and after the rollback both
    // entries remain.
    closeYear(refun, 0);
    auto tr2 = begin();
    EXPECT_EQ(ChangeRefusal(tr2, refun).value_or(QString()), ClosingEntryMessage);
    EXPECT_EQ(ChangeRefusal(tr2, a).value_or(QString()), ClosedYearChangeMessage);
    EXPECT_EQ(DeletionRefusal(tr2, a).value_or(QString()), ClosedYearDeleteMessage);
    JournalEntry e = LoadEntry(tr2, a);
    EXPECT_NE(ChangeEntry(tr2, e), std::nullopt);
    EXPECT_NE(DeleteEntry(tr2, a), std::nullopt);
    EXPECT_NE(DeleteEntryRange(tr2, m_year, std::nullopt, std::nullopt), std::nullopt);
    tr2.rollback();
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos where idej = ?"), {m_year}), 2);
}

// Deleting an entry takes its lines with it. The two remaining lines in pases belong to "abril",
// which keeps number 4, so deleting does not renumber. The range Feb 10 to Mar 10 includes both
// end dates and deletes two entries, a range holding no entries reports 0, and null bounds delete
// everything that is left.
TEST_F(Entries, DeletingOneEntryAndADateRange)
{
    const int a = addEntry(QDate(2024, 1, 10), QStringLiteral("enero"), 100);
    addEntry(QDate(2024, 2, 10), QStringLiteral("febrero"), 100);
    addEntry(QDate(2024, 3, 10), QStringLiteral("marzo"), 100);
    addEntry(QDate(2024, 4, 10), QStringLiteral("abril"), 100);
    auto tr = begin();
    EXPECT_EQ(DeleteEntry(tr, a), std::nullopt);
    int deleted = -1;
    EXPECT_EQ(DeleteEntryRange(tr, m_year, QDate(2024, 6, 1), QDate(2024, 7, 1), &deleted), std::nullopt);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(DeleteEntryRange(tr, m_year, QDate(2024, 2, 10), QDate(2024, 3, 10), &deleted), std::nullopt);
    EXPECT_EQ(deleted, 2);
    tr.commit();
    EXPECT_EQ(
        entries(),
        QStringList{QStringLiteral("4 0 abril 2 %1 100").arg(count(QStringLiteral("select checksum from asientos")))});
    EXPECT_EQ(count(QStringLiteral("select count(*) from pases")), 2);
    auto tr2 = begin();
    EXPECT_EQ(DeleteEntryRange(tr2, m_year, std::nullopt, std::nullopt, &deleted), std::nullopt);
    EXPECT_EQ(deleted, 1);
    tr2.commit();
    EXPECT_EQ(count(QStringLiteral("select count(*) from pases")), 0);
}

TEST_F(Entries, RenumberingFrom100OpeningFirstClosingLastDuplicatesDistinct)
{
    // 35 entries: numbers out of date order, some duplicated, an opening entry dated late,
    // result-closing and closing entries in the middle of the numbers.
    int refun = 0, cierre = 0;
    {
        auto tr = begin();
        // Inserts bare entries with no lines and a wrong npas of 9, returning each new id.
        auto insert = [&](int num, int clas, QDate date, const char *descrip) {
            return int(db::LastInsertedId(
                tr,
                QStringLiteral(
                    "insert into asientos (idej, num, clas, fecha, descrip, npas) values (?, ?, ?, ?, ?, 9)"),
                {m_year, num, clas, date, QString::fromLatin1(descrip)}));
        };
        // Numbers cycle 3 to 7 (i % 5 + 3), so several entries share a number, and the dates run
        // weekly from 1 January 2024.
        for (int i = 0; i < 31; ++i)
            insert(i % 5 + 3, 0, QDate(2024, 1, 1).addDays(i * 7), "comun");
        insert(1, -1, QDate(2024, 2, 1), "apertura");
        refun = insert(2, 0, QDate(2024, 12, 31), "refundicion");
        cierre = insert(2, 0, QDate(2024, 12, 31), "cierre");
        insert(50, 0, QDate(2024, 12, 31), "ultimo comun");
        tr.commit();
    }
    closeYear(0, 0);
    {
        auto tr = begin();
        // Flags refun and cierre as this year's result-closing and closing entries with a raw
        // update; both share the number 2 and the last date.
        tr.exec(QStringLiteral("update ejerc set idrefun = ?, idcierre = ? where id = ?"), {refun, cierre, m_year});
        tr.commit();
    }
    auto tr = begin();
    const int processed = RenumberEntries(tr, m_year, 100, 1);
    tr.commit();
    // Renumbering from 100 puts the opening entry first despite its February date. "ultimo comun",
    // dated the same day as the two closing entries, goes before them at 132, followed by
    // refundicion at 133 and cierre at 134. The message range ends at 100 + 35 - 1 = 134.
    EXPECT_EQ(processed, 35);
    EXPECT_EQ(RenumberedMessage(100, processed),
              QStringLiteral("Los asientos han sido reenumerados desde el número 100 hasta el número 134\r\n"
                             "En total se procesaron 35 asientos."));
    const QStringList rows = entries();
    ASSERT_EQ(rows.size(), 35);
    for (int i = 0; i < 35; ++i)
        EXPECT_TRUE(rows[i].startsWith(QString::number(100 + i) + u' ')) << rows[i].toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("100 -1 apertura")));
    EXPECT_TRUE(rows[32].startsWith(QStringLiteral("132 0 ultimo comun")));
    EXPECT_TRUE(rows[33].startsWith(QStringLiteral("133 0 refundicion")));
    EXPECT_TRUE(rows[34].startsWith(QStringLiteral("134 0 cierre")));
    // The wrong npas 9 was repaired from the (missing) lines.
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos where npas <> 0")), 0);
}

// Entry `a` is broken by hand: number 7, npas 1, checksum and imp 0. With `a` as the closing
// entry, RenumberOnOpening returns false and leaves the row exactly as it was. Once the year is
// reopened, the call with false as its second argument still returns false. The call with true
// renumbers to 1 and repairs npas 2, the checksum and imp 250.
TEST_F(Entries, RenumberRepairsTotalsAndOpeningNeverTouchesAClosedYear)
{
    const int a = addEntry(QDate(2024, 3, 1), QStringLiteral("a"), 250);
    {
        auto tr = begin();
        tr.exec(QStringLiteral("update asientos set num = 7, npas = 1, checksum = 0, imp = 0 where id = ?"), {a});
        tr.commit();
    }
    closeYear(0, a);
    {
        auto tr = begin();
        EXPECT_FALSE(RenumberOnOpening(tr, year(), true, 1));
        tr.commit();
    }
    EXPECT_EQ(entries(), QStringList{QStringLiteral("7 0 a 1 0 0")});
    closeYear(0, 0);
    {
        auto tr = begin();
        EXPECT_FALSE(RenumberOnOpening(tr, year(), false, 1));
        EXPECT_TRUE(RenumberOnOpening(tr, year(), true, 1));
        tr.commit();
    }
    const qint64 checksum = count(QStringLiteral("select sum(id) from pases where idasi = ?"), {a});
    EXPECT_EQ(entries(), QStringList{QStringLiteral("1 0 a 2 %1 250").arg(checksum)});
}

// Opening the browser renumbers only a numbering with a gap, a shared number or numbers out of
// date order, and tells how many entries got another number.
TEST_F(Entries, RenumberingOnOpeningOnlyWhenTheNumberingHasAGapOrIsOutOfOrder)
{
    // Dates run March 1 to 4, so date order is e0 to e3, and `moved` counts entries whose number
    // differs from first + position. {1,2,4,5} moves the last two, {1,3,2,4} the middle two,
    // {1,2,2,3} the last two, and {2,3,4,5} asked from 1 moves all four. EntriesOutOfNumbering
    // must predict the same count that RenumberOnOpening reports.
    const struct
    {
        const char *name;
        int nums[4];
        int first;
        int moved;
    } cases[] = {
        {"whole and in order", {1, 2, 3, 4}, 1, 0},   {"whole from the first number asked", {5, 6, 7, 8}, 5, 0},
        {"gap after the second", {1, 2, 4, 5}, 1, 2}, {"out of date order", {1, 3, 2, 4}, 1, 2},
        {"shared number", {1, 2, 2, 3}, 1, 2},        {"starting after the first number", {2, 3, 4, 5}, 1, 4},
    };
    for (const auto &c : cases) {
        {
            auto tr = begin();
            // Each case starts from empty tables, deleting lines before the entries they belong
            // to.
            tr.exec(QStringLiteral("delete from pases"));
            tr.exec(QStringLiteral("delete from asientos"));
            tr.commit();
        }
        for (int i = 0; i < 4; ++i)
            addEntry(QDate(2024, 3, 1 + i), QStringLiteral("e%1").arg(i), 100);
        {
            auto tr = begin();
            for (int i = 0; i < 4; ++i)
                tr.exec(QStringLiteral("update asientos set num = ? where descrip = ?"),
                        {c.nums[i], QStringLiteral("e%1").arg(i)});
            tr.commit();
        }
        const QStringList before = entries();
        auto tr = begin();
        EXPECT_EQ(EntriesOutOfNumbering(tr, m_year, c.first), c.moved) << c.name;
        EXPECT_EQ(RenumberOnOpening(tr, year(), true, c.first), c.moved) << c.name;
        tr.commit();
        if (c.moved == 0) {
            EXPECT_EQ(entries(), before) << c.name;
        } else {
            QStringList nums;
            for (const QString &row : entries())
                nums << row.section(u' ', 0, 0) + u' ' + row.section(u' ', 2, 2);
            QStringList expected;
            for (int i = 0; i < 4; ++i)
                expected << QString::number(c.first + i) + QStringLiteral(" e") + QString::number(i);
            EXPECT_EQ(nums, expected) << c.name;
        }
    }
    // One renumbered entry takes the singular wording.
    EXPECT_EQ(RenumberedOnOpeningMessage(2), QStringLiteral("Se renumeraron 2 asientos"));
    EXPECT_EQ(RenumberedOnOpeningMessage(1), QStringLiteral("Se renumeró 1 asiento"));
}

// In pselasientos, the second argument as the results show gives all entries for 3, the
// non-purchase entries for 0, the purchase entry for 1 and none for 2. A third argument of 2
// returns the purchase entry and the unbalanced one. pselasientos2 adds an amount, a text and a
// date range. The amount 600 finds the unbalanced entry by its credit total, "atencion" matches
// "Atención" regardless of case and accent, and both range ends are inclusive. pselasimal returns
// only the unbalanced entry.
TEST_F(Entries, ListProceduresFilterByTypeMonthAmountTextAndBalance)
{
    addEntry(QDate(2024, 1, 5), QStringLiteral("Apertura"), 100000, OpeningEntry);
    addEntry(QDate(2024, 1, 20), QStringLiteral("Cobro Atención"), 1250);
    const int compra = addEntry(QDate(2024, 2, 3), QStringLiteral("Factura compra"), 5000, PurchaseEntry);
    const int bad = addEntry(QDate(2024, 2, 9), QStringLiteral("desbalanceado"), 700);
    {
        auto tr = begin();
        // Gives the purchase entry an invoice type, letter and number, which nfact joins with
        // spaces. It also cuts the credit line of `bad` to 600, leaving its debit at 700.
        tr.exec(QStringLiteral("update asientos set tipo = 'FC', letra = 'A', nro = '0001-00000012' where id = ?"),
                {compra});
        tr.exec(QStringLiteral("update pases set imp = 600 where idasi = ? and dh = 'C'"), {bad});
        tr.commit();
    }
    auto nums = [this](const QString &sql, const db::Params &params) {
        auto tr = begin();
        db::Statement s = tr.query(sql, params);
        QStringList out;
        while (s.next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(s.integer(u"NUM"_qs))
                       .arg(s.text(u"CLASE"_qs))
                       .arg(s.integer(u"IMPORT"_qs));
        return out.join(u' ');
    };
    const QString one = QStringLiteral("select * from pselasientos(?, ?, ?)");
    const QString two = QStringLiteral("select * from pselasientos2(?, ?, ?, ?, ?, ?, ?)");
    // Bounds far outside 2024, so only the other filters narrow the result.
    const QDate lo(1954, 10, 3), hi(2064, 8, 4);
    EXPECT_EQ(nums(one, {m_year, 3, 0}),
              QStringLiteral("1:APERTURA:100000 2:GENERICO:1250 3:COMPRA:5000 4:GENERICO:700"));
    EXPECT_EQ(nums(one, {m_year, 0, 0}), QStringLiteral("1:APERTURA:100000 2:GENERICO:1250 4:GENERICO:700"));
    EXPECT_EQ(nums(one, {m_year, 1, 0}), QStringLiteral("3:COMPRA:5000"));
    EXPECT_EQ(nums(one, {m_year, 2, 0}), QString());
    EXPECT_EQ(nums(one, {m_year, 3, 2}), QStringLiteral("3:COMPRA:5000 4:GENERICO:700"));
    EXPECT_EQ(nums(two, {m_year, 3, 0, 1250, QString(), lo, hi}), QStringLiteral("2:GENERICO:1250"));
    EXPECT_EQ(nums(two, {m_year, 3, 0, 600, QString(), lo, hi}), QStringLiteral("4:GENERICO:700"));
    EXPECT_EQ(nums(two, {m_year, 3, 0, 0, QStringLiteral("atencion"), lo, hi}), QStringLiteral("2:GENERICO:1250"));
    EXPECT_EQ(nums(two, {m_year, 3, 0, 0, QString(), QDate(2024, 1, 20), QDate(2024, 2, 3)}),
              QStringLiteral("2:GENERICO:1250 3:COMPRA:5000"));
    EXPECT_EQ(nums(QStringLiteral("select * from pselasimal(?)"), {m_year}), QStringLiteral("4:GENERICO:700"));

    auto tr = begin();
    db::Statement f = tr.query(QStringLiteral("select nfact from pselasientos(?, 1, 0)"), {m_year});
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.text(0), QStringLiteral("FC A 0001-00000012"));
}

// pselpases shows each line's code as four-digit segments (4.2.1 gives 000400020001), the account
// name, the detail, the dotted code and the amount split into debit and credit columns. pasiento
// returns one row per line, all with entry number 1 and the entry's id, and its totals of 3000 on
// each side show the entry balanced.
TEST_F(Entries, LinesAndJournalRowsOfOneEntry)
{
    JournalEntry e;
    e.yearId = m_year;
    e.fecha = QDate(2024, 6, 30);
    e.descrip = QStringLiteral("Pago");
    e.lines = {line(1, "4.2.1", 3000, 0, "luz"), line(2, "1.1.1", 0, 1000), line(3, "1.1.2", 0, 2000)};
    auto tr = begin();
    EXPECT_EQ(AddEntry(tr, e), std::nullopt);
    const int id = e.id;
    tr.commit();
    auto rd = begin();
    db::Statement p = rd.query(QStringLiteral("select cod, cuent, detalle, cod2, dh, debe, haber from pselpases(?)"),
                               {id});
    QStringList rows;
    while (p.next())
        rows << QStringList{p.text(0),
                            p.text(1),
                            p.text(2),
                            p.text(3),
                            p.text(4),
                            QString::number(p.integer(5)),
                            QString::number(p.integer(6))}
                    .join(u'|');
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("000400020001|Gastos|luz|4.2.1|D|3000|0"),
                           QStringLiteral("000100010001|Caja||1.1.1|C|0|1000"),
                           QStringLiteral("000100010002|Banco||1.1.2|C|0|2000")}));
    db::Statement j = rd.query(
        QStringLiteral("select nro, descrip, cod2, cuent, debe, haber, idas from pasiento(?, ?)"), {m_year, id});
    int n = 0;
    qint64 debe = 0, haber = 0;
    while (j.next()) {
        ++n;
        EXPECT_EQ(j.integer(0), 1);
        EXPECT_EQ(j.integer(6), id);
        debe += j.integer(4);
        haber += j.integer(5);
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(debe, 3000);
    EXPECT_EQ(haber, 3000);
}

} // namespace
