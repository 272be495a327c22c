/*
 * Tests StoreRunner against a private copy of the template company database. A callback that
 * returns nothing commits. A returned text rolls everything back and becomes one notice. A
 * database error rolls back and becomes one error carrying the onError or beforeError text. A
 * company that cannot be opened becomes an error instead of an escaping exception.
 * ScriptedPrompter records what would have been shown, so each test can count notices and errors.
 */
#include "base/storerunner.h"
#include "db/company.h"
#include "db/statement.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Runner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db::ConnectionParams params;
        params.database = testsupport::copyTemplate(m_work.path());
        m_company.setParams(params);
    }

    // Counts the test account '0009': 1 means the insert was committed, 0 means it was undone, and
    // -1 means the query gave no row.
    qint64 accounts()
    {
        auto tr = m_company.operation();
        db::Statement s = tr.query(u"select count(*) from cuentas where cod = '0009'"_s);
        return s.next() ? s.integer(0) : -1;
    }

    // Inserts the row inside the caller's transaction, so it lasts only if StoreRunner commits
    // that transaction.
    void addAccount(db::Transaction &tr)
    {
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase) values ('0009', 'PRUEBA', 0, 0)"_s);
    }

    // Declared before m_company, so the work folder exists before SetUp copies the database into
    // it, and it outlives the company.
    testsupport::TempWorkFolder m_work;
    db::Company m_company;
    ScriptedPrompter m_prompter;
};

} // namespace

TEST_F(Runner, CommitsWhatIsNotRefused)
{
    EXPECT_TRUE(StoreRunner(m_company, m_prompter).operation([&](db::Transaction &tr) { addAccount(tr); }));
    EXPECT_EQ(accounts(), 1);
    EXPECT_TRUE(m_prompter.messages().isEmpty());
}

TEST_F(Runner, ARefusalIsANoticeAndNothingIsStored)
{
    const bool stored = StoreRunner(m_company, m_prompter)
                            .operation([&](db::Transaction &tr) -> std::optional<QString> {
                                addAccount(tr);
                                return u"No se puede."_s;
                            });
    EXPECT_FALSE(stored);
    EXPECT_EQ(m_prompter.notices(), QStringList{u"No se puede."_s});
    EXPECT_EQ(accounts(), 0);
}

TEST_F(Runner, ADatabaseErrorIsShownAndGoesNoFurther)
{
    const bool stored =
        StoreRunner(m_company, m_prompter).onError(u"El asiento no se guardará."_s).operation([&](db::Transaction &tr) {
            addAccount(tr);
            // This fails after the first insert succeeded, so a count of 0 shows that the whole
            // transaction was undone, not only the failing statement.
            tr.exec(u"insert into tabla_que_no_existe values (1)"_s);
        });
    EXPECT_FALSE(stored);
    ASSERT_EQ(m_prompter.errors().size(), 1);
    // The onError text is appended after a space to the database's own message.
    EXPECT_TRUE(m_prompter.errors()[0].endsWith(u" El asiento no se guardará."_s))
        << m_prompter.errors()[0].toStdString();
    EXPECT_EQ(accounts(), 0);

    // A company that cannot be opened at all is one more error, never an escaping exception.
    db::ConnectionParams gone;
    gone.database = m_work.file(u"no-existe.nb3"_s);
    db::Company missing(gone);
    EXPECT_FALSE(StoreRunner(missing, m_prompter).operation([&](db::Transaction &tr) { addAccount(tr); }));
    EXPECT_FALSE(StoreRunner(missing, m_prompter).run([&] { missing.connect(); }));
    // Three errors: one from the bad table, plus one each from operation and run on the company
    // that cannot be opened.
    EXPECT_EQ(m_prompter.errors().size(), 3);
}

TEST_F(Runner, AnErrorCanBeIntroducedOrJustTold)
{
    // Opens its own operation and fails on the missing table, with no transaction given by
    // StoreRunner.
    const auto failing = [&] { m_company.operation().exec(u"insert into tabla_que_no_existe values (1)"_s); };
    EXPECT_FALSE(StoreRunner(m_company, m_prompter).beforeError(u"No se copió nada: "_s).run(failing));
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(m_prompter.errors()[0].startsWith(u"No se copió nada: "_s)) << m_prompter.errors()[0].toStdString();

    // Where no message may open, the error's text is given instead.
    const std::optional<QString> error = StoreRunner::errorOf(failing);
    ASSERT_TRUE(error);
    // The shown error is exactly the beforeError prefix plus the text errorOf reports, so
    // beforeError only prepends.
    EXPECT_EQ(u"No se copió nada: "_s + *error, m_prompter.errors()[0]);
    EXPECT_EQ(StoreRunner::errorOf([] {}), std::nullopt);
    // errorOf reports through its return value only: the prompter's count stays at 1.
    EXPECT_EQ(m_prompter.errors().size(), 1);
}
