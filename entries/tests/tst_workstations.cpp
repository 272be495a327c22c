#include "db/dberror.h"
#include "db/statement.h"
#include "entries/journalentry.h"
#include "entries/tests/entryfixture.h"

#include <barrier>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// Two workstations on one company: the embedded engine (two connections of one process) and
// the test command's server.
class TwoWorkstations : public testsupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!IsSkipped())
            m_year = PrepareEntryCompany(m_params);
    }

    JournalEntry entry(const QString &descrip, qint64 cents) const
    {
        JournalEntry e;
        e.yearId = m_year;
        e.fecha = QDate(2024, 6, 1);
        e.descrip = descrip;
        e.lines = {line(1, "1.1.1", cents, 0), line(2, "4.1.1", 0, cents)};
        return e;
    }

    qint64 value(const QString &sql)
    {
        auto tr = db::OpenCompanyConnection(m_params);
        db::Statement s = tr.query(sql);
        return s.next() ? s.integer(0) : -1;
    }

    int m_year = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, TwoWorkstations, ::testing::Values("embedded", "server"));

// The second workstation waits for the first one's entry and is told to try again; it never
// stores the same number.
TEST_P(TwoWorkstations, TheSecondOfTwoOpenSavesIsToldToTryAgain)
{
    db::ConnectionParams shortWait = m_params;
    shortWait.lockTimeout = 1; // both are in this thread: the second would wait on the first for ever
    db::Connection first = db::Connection::open(m_params);
    db::Connection second = db::Connection::open(shortWait);
    db::Transaction a = first.begin();
    db::Transaction b = second.begin();
    JournalEntry one = entry(QStringLiteral("uno"), 100);
    JournalEntry two = entry(QStringLiteral("dos"), 200);
    EXPECT_EQ(AddEntry(a, one), std::nullopt);
    try {
        EXPECT_EQ(AddEntry(b, two), std::nullopt);
        FAIL() << "the second workstation numbered its entry " << two.num << " beside the first one's " << one.num;
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.isConcurrentChange()) << e.message().toStdString();
        EXPECT_EQ(e.message(), db::ConcurrentChangeMessage);
    }
    b.rollback();
    a.commit();

    db::Transaction again = second.begin();
    EXPECT_EQ(AddEntry(again, two), std::nullopt);
    again.commit();
    EXPECT_EQ(one.num, 1);
    EXPECT_EQ(two.num, 2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from asientos")), 2);
}

// Renumbering while another workstation saves an entry would hand out the number that entry
// takes: it waits and is told to try again, and the silent renumbering on opening lets it be.
TEST_P(TwoWorkstations, RenumberingWaitsForAnEntryBeingSaved)
{
    db::ConnectionParams shortWait = m_params;
    shortWait.lockTimeout = 1;
    db::Connection first = db::Connection::open(m_params);
    db::Connection second = db::Connection::open(shortWait);
    {
        db::Transaction tr = first.begin();
        JournalEntry old = entry(QStringLiteral("viejo"), 100);
        EXPECT_EQ(AddEntry(tr, old), std::nullopt);
        tr.commit();
    }
    db::Transaction a = first.begin();
    JournalEntry saved = entry(QStringLiteral("nuevo"), 200);
    EXPECT_EQ(AddEntry(a, saved), std::nullopt);
    db::Transaction b = second.begin();
    try {
        RenumberEntries(b, m_year, 2, 1);
        ADD_FAILURE() << "renumbered beside an entry being saved";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), db::ConcurrentChangeMessage);
    }
    EXPECT_FALSE(RenumberOnOpening(b, LoadFiscalYear(b, m_year), true, 2));
    b.rollback();
    a.commit();

    db::Transaction again = second.begin();
    EXPECT_EQ(RenumberEntries(again, m_year, 2, 1), 2);
    again.commit();
    EXPECT_EQ(value(QStringLiteral("select min(num) * 10 + max(num) from asientos")), 23);
}

// Two entries turned into the opening entry at once, while the first is being saved or once it
// was saved after the second began: the second is told to try again, and then keeps its class.
TEST_P(TwoWorkstations, OnlyOneOfTwoEntriesChangedAtOnceBecomesTheOpeningEntry)
{
    db::ConnectionParams shortWait = m_params;
    shortWait.lockTimeout = 1;
    auto toOpening = [](db::Transaction &tr, JournalEntry e) {
        const ClassChoice choice = ChooseEntryClass(tr, e.yearId, true, GenericEntry);
        e.clas = choice.clas;
        EXPECT_EQ(ChangeEntry(tr, e), std::nullopt);
        return choice;
    };
    for (const bool savedMeanwhile : {false, true}) {
        SCOPED_TRACE(savedMeanwhile ? "the first saved meanwhile" : "the first still saving");
        JournalEntry one = entry(QStringLiteral("uno"), 100);
        JournalEntry two = entry(QStringLiteral("dos"), 200);
        {
            auto tr = db::OpenCompanyConnection(m_params);
            tr.exec(QStringLiteral("update asientos set clas = 0"));
            EXPECT_EQ(AddEntry(tr, one), std::nullopt);
            EXPECT_EQ(AddEntry(tr, two), std::nullopt);
            tr.commit();
        }
        db::Connection first = db::Connection::open(m_params);
        db::Connection second = db::Connection::open(shortWait);
        db::Transaction a = first.begin();
        db::Transaction b = second.begin();
        EXPECT_EQ(toOpening(a, one).clas, OpeningEntry);
        if (savedMeanwhile)
            a.commit();
        try {
            toOpening(b, two);
            ADD_FAILURE() << "the second entry became an opening entry too";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.isConcurrentChange()) << e.message().toStdString();
        }
        b.rollback();
        if (!savedMeanwhile)
            a.commit();

        db::Transaction again = second.begin();
        const ClassChoice choice = toOpening(again, two);
        again.commit();
        EXPECT_EQ(choice.clas, GenericEntry);
        EXPECT_TRUE(choice.notice.has_value());
        EXPECT_EQ(value(QStringLiteral("select count(*) from asientos where clas = -1")), 1);
    }
}

// Two workstations saving at once, each trying again when told to, as a person would. Every
// round both start their save before either stores, the moment a duplicate number comes from.
TEST_P(TwoWorkstations, SavingAtOnceGivesEveryEntryItsOwnNumber)
{
    constexpr int perStation = 25;
    std::mutex failures;
    QStringList failed;
    std::barrier together(2);
    auto station = [&](int which) {
        db::ConnectionParams params = m_params;
        params.lockTimeout = 5;
        try {
            db::Connection connection = db::Connection::open(params);
            for (int saved = 0, tries = 0; saved < perStation && tries < 10 * perStation; ++tries) {
                db::Transaction tr = connection.begin();
                together.arrive_and_wait();
                try {
                    JournalEntry e = entry(QStringLiteral("puesto %1 asiento %2").arg(which).arg(saved),
                                           100 * which + saved);
                    EXPECT_EQ(AddEntry(tr, e), std::nullopt);
                    tr.commit();
                    ++saved;
                } catch (const db::Error &e) {
                    if (!e.isConcurrentChange())
                        throw;
                }
            }
        } catch (const std::exception &e) {
            const std::lock_guard lock(failures);
            failed << QString::fromUtf8(e.what());
        }
        together.arrive_and_drop();
    };
    std::thread one(station, 1);
    std::thread two(station, 2);
    one.join();
    two.join();
    ASSERT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();

    EXPECT_EQ(value(QStringLiteral("select count(*) from asientos")), 2 * perStation);
    EXPECT_EQ(value(QStringLiteral("select count(distinct num) from asientos")), 2 * perStation);
    EXPECT_EQ(value(QStringLiteral("select max(num) from asientos")), 2 * perStation);
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from asientos a where a.npas <> 2 or a.imp <> "
                             "(select sum(p.imp) from pases p where p.idasi = a.id and p.dh = 'C') or a.imp <> "
                             "(select sum(p.imp) from pases p where p.idasi = a.id and p.dh = 'D') or a.checksum <> "
                             "(select sum(p.id) from pases p where p.idasi = a.id)")),
        0);
}

} // namespace
