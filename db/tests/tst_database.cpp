/*
 * Exercises the db layer against a real company database: parameters and reads through Statement,
 * transaction kinds and row locking, error texts, and the corrective-script runner. The Database
 * fixture is parameterised, so each TEST_P runs once per engine name, with m_params taken from
 * EngineTest. Tests open transactions through OpenCompanyConnection or Connection::open, and
 * several rely on a transaction that is dropped without commit leaving no trace. The Corrective
 * fixture works on its own template copy in a temporary folder and runs ApplyCorrectiveScript on a
 * script file it writes there.
 */
#include "company/corrective.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace db;

namespace {

// The same tests run on the embedded engine and against the test command's server.
class Database : public testsupport::EngineTest
{
protected:
    // Opens its own connection and transaction, so the count shows only what has been committed
    // and never the calling test's uncommitted work.
    qint64 count(const QString &table)
    {
        Transaction tr = OpenCompanyConnection(m_params);
        Statement s = tr.query(QStringLiteral("select count(*) from ") + table);
        // count(*) yields exactly one row, so the result of next() is not checked.
        s.next();
        return s.integer(0);
    }
};

// Each TEST_P of Database runs twice, once with each listed engine name.
INSTANTIATE_TEST_SUITE_P(Engines, Database, ::testing::Values("embedded", "server"));

TEST_P(Database, TextsRoundTripThroughParameters)
{
    // The quote and the semicolon would break SQL built by pasting text, and the accented letters
    // need the character set carried intact; the null QString must come back as SQL NULL.
    const QString names[] = {QStringLiteral("O'Brien"), QStringLiteral("Año"), QStringLiteral("Ñandú"),
                             QStringLiteral("\"comillas\" y ; punto y coma"), QString()};
    {
        Transaction tr = OpenCompanyConnection(m_params);
        // Codes "1" to "5" are single digits, so ordering by the text column cod returns the rows
        // in insertion order.
        int n = 1;
        for (const QString &name : names)
            tr.exec(QStringLiteral("insert into cuentas (cod, cuenta) values (?, ?)"), {QString::number(n++), name});
        tr.commit();
    }
    Transaction tr = OpenCompanyConnection(m_params);
    Statement s = tr.query(QStringLiteral("select cuenta, cod from cuentas order by cod"));
    for (const QString &name : names) {
        ASSERT_TRUE(s.next());
        // A NULL reads as the null QString, so the null name is compared against QString() and the
        // rest compare directly.
        EXPECT_EQ(s.text(0), name.isNull() ? QString() : name);
        // Lookup by name ignores case, so "CUENTA" finds the column selected as cuenta.
        EXPECT_EQ(s.isNull(u"CUENTA"_qs), name.isNull());
    }
    EXPECT_FALSE(s.next());
}

TEST_P(Database, NumbersReadBackExactly)
{
    Transaction tr = OpenCompanyConnection(m_params);
    // NUMERIC(18,2) holds 18 digits and this value uses all of them, so any loss of precision on
    // the way would change the last cents.
    const qint64 bigTotal = 123456789012345678; // 1234567890123456.78 as a NUMERIC(18,2)
    // LastInsertedId runs the insert and returns the new row's id; the amount goes in as
    // 123456789012345678 with scale 2, and porib as the text "3.5".
    const qint64 idas = LastInsertedId(
        tr, QStringLiteral("insert into asientos (idej, num, fecha, imp, porib) values (1, 1, ?, ?, ?)"),
        {QDate(2026, 3, 31), Value::decimal(bigTotal, 2), QStringLiteral("3.5")});
    // Close to the largest qint64, so reading pases.imp, a BIGINT, back equal shows integer()
    // keeps all 64 bits.
    const qint64 nineQuintillion = 9000000000000000000;
    tr.exec(QStringLiteral("insert into pases (idasi, idej, cod, dh, imp) values (?, 1, '1', 'D', ?)"),
            {idas, nineQuintillion});
    tr.commit();

    Transaction check = OpenCompanyConnection(m_params);
    Statement s = check.query(QStringLiteral("select a.imp, a.porib, a.fecha, p.imp, a.imp * 1 from asientos a "
                                             "join pases p on p.idasi = a.id where a.id = ?"),
                              {idas});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.cents(0).value(), bigTotal);
    EXPECT_EQ(s.text(0), u"1234567890123456.78"_qs);
    // "3.5" stored in a NUMERIC(18,2) is 3.50, which cents() gives as 350.
    EXPECT_EQ(s.cents(1).value(), 350);
    EXPECT_EQ(s.date(2), QDate(2026, 3, 31));
    EXPECT_EQ(s.integer(3), nineQuintillion);
    // Two columns are named IMP and the lookup gives the first, a.imp, since p.imp would read
    // nineQuintillion; 1234567890123456.78 has .78 past the point, so it rounds up to ...457.
    EXPECT_EQ(s.integer(u"imp"_qs), 1234567890123457); // rounded half away from zero
}

TEST_P(Database, NullsReadAsNone)
{
    Transaction tr = OpenCompanyConnection(m_params);
    // One row from rdb$database with a NULL of each kind the reader handles: integer, text, date
    // and scaled number.
    Statement s = tr.query(QStringLiteral("select cast(null as integer), cast(null as varchar(10)), "
                                          "cast(null as date), cast(null as numeric(18,2)) from rdb$database"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.integer(0), 0);
    EXPECT_EQ(s.text(1), QString());
    // This is Statement::nullDate(), the value any NULL date reads as.
    EXPECT_EQ(s.date(2), QDate(1899, 12, 30));
    EXPECT_EQ(s.cents(3).value(), 0);
    // Only isNull() proves the NULLs, since the values alone match a real zero, empty text and
    // that date.
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(s.isNull(c)) << c;
}

TEST_P(Database, FailedOperationLeavesNoTrace)
{
    {
        Transaction tr = OpenCompanyConnection(m_params);
        tr.exec(QStringLiteral("insert into cuentas (cod, cuenta) values ('1', 'ACTIVO')"));
        // The same cod '1' twice: the unique code on cuentas refuses the second insert, which
        // surfaces as db::Error.
        EXPECT_THROW(tr.exec(QStringLiteral("insert into cuentas (cod, cuenta) values ('1', 'ACTIVO OTRA VEZ')")),
                     Error);
    } // not committed: rolled back with its connection
    // Even the first insert, which succeeded, must be gone once its transaction is dropped.
    EXPECT_EQ(count(QStringLiteral("cuentas")), 0);
}

TEST_P(Database, InsertsInOneTransactionGetTheirOwnIds)
{
    Transaction tr = OpenCompanyConnection(m_params);
    const QString insert = QStringLiteral("insert into ejerc (fech1, fech2, descrip) values (?, ?, ?)");
    // The plain insert and the one already ending in " returning id;" must both work with
    // LastInsertedId, each giving its own row's id.
    const qint64 first = LastInsertedId(tr, insert, {QDate(2025, 1, 1), QDate(2025, 12, 31), u"2025"_qs});
    const qint64 second = LastInsertedId(tr, insert + u" returning id;"_qs,
                                         {QDate(2026, 1, 1), QDate(2026, 12, 31), u"2026"_qs});
    // Ids assigned within one transaction grow, so the second is above the first.
    EXPECT_GT(second, first);
    // Reading back the first id proves it names the 2025 row and not the last row inserted.
    Statement s = tr.query(QStringLiteral("select descrip from ejerc where id = ?"), {first});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), u"2025"_qs);
}

TEST_P(Database, ErrorsCarryTheServerTextAndNoSecret)
{
    Transaction tr = OpenCompanyConnection(m_params);
    try {
        // query() itself must throw for an unknown column.
        tr.query(QStringLiteral("select no_such_column from empresa"));
        FAIL() << "a bad column was accepted";
    } catch (const Error &e) {
        // The engine reports the identifier in upper case, so the message is searched for
        // NO_SUCH_COLUMN.
        EXPECT_TRUE(e.message().contains(u"NO_SUCH_COLUMN"_qs)) << e.message().toStdString();
    }

    ConnectionParams wrong = m_params;
    // The suffix names a database file that does not exist.
    wrong.database += u".missing"_qs;
    try {
        Connection::open(wrong);
        FAIL() << "a missing database opened";
    } catch (const Error &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }

    if (m_params.password.isEmpty())
        return; // the embedded engine takes no password
    ConnectionParams badPassword = m_params;
    // A distinctive password that no engine message would contain by chance, so finding it would
    // mean the message echoes the credentials.
    badPassword.password = QStringLiteral("clave-equivocada-4711");
    try {
        Connection::open(badPassword);
        FAIL() << "a wrong password was accepted";
    } catch (const Error &e) {
        EXPECT_FALSE(e.message().contains(badPassword.password)) << e.message().toStdString();
    }
}

// Browse transactions see what others committed and never wait; operations keep their snapshot.
TEST_P(Database, TransactionKinds)
{
    Connection writer = Connection::open(m_params);
    Connection reader = Connection::open(m_params);
    // Both transactions sit on the reader connection while the writer connection changes the row,
    // so what each sees depends only on its kind.
    Transaction snapshot = reader.begin(TransactionKind::Operation);
    Transaction browse = reader.begin(TransactionKind::Browse);
    auto companyName = [](Transaction &tr) {
        Statement s = tr.query(QStringLiteral("select nombre from empresa"));
        s.next();
        return s.text(0);
    };
    // Read first, so both transactions have seen the same starting name before the write.
    const QString before = companyName(snapshot);
    EXPECT_EQ(companyName(browse), before);

    Transaction write = writer.begin();
    write.exec(QStringLiteral("update empresa set nombre = ?"), {u"NUEVA S.R.L."_qs});
    // An uncommitted change locks the row: a browse update fails at once instead of waiting.
    EXPECT_THROW(browse.exec(QStringLiteral("update empresa set nombre = 'OTRA'")), Error);
    // After the commit, browse sees the new name while snapshot still returns the name it read
    // first.
    write.commit();

    EXPECT_EQ(companyName(browse), u"NUEVA S.R.L."_qs);
    EXPECT_EQ(companyName(snapshot), before);
}

// Rows another workstation holds or has just changed: the user reads that nothing was lost
// and to try again, never the engine's "deadlock" text.
TEST_P(Database, ConcurrentChangesReachTheUserInSpanish)
{
    // The three ways our write can meet another connection's change; each must become the same
    // concurrent-change Error.
    enum class Other { HoldsTheRowNoWait, HoldsTheRowPastTheWait, CommittedAfterOurSnapshot };
    // name is the engine's wording for that conflict and is also written as the company name by
    // the other side, so the last committed case leaves its text in empresa.
    const struct
    {
        Other other;
        const char *name;
    } cases[] = {
        {Other::HoldsTheRowNoWait, "lock conflict"},
        {Other::HoldsTheRowPastTheWait, "lock time-out"},
        {Other::CommittedAfterOurSnapshot, "update conflict"},
    };
    for (const auto &c : cases) {
        ConnectionParams shortWait = m_params;
        // Only our connection gets this short lockTimeout, so the time-out case ends quickly; the
        // other side keeps its normal setting.
        shortWait.lockTimeout = 1;
        Connection ours = Connection::open(shortWait);
        Connection theirs = Connection::open(m_params);
        // The no-wait case uses an Upkeep transaction; the other two use Operation, which waits up
        // to the lock timeout or meets the change committed after its snapshot.
        Transaction mine = ours.begin(c.other == Other::HoldsTheRowNoWait ? TransactionKind::Upkeep
                                                                          : TransactionKind::Operation);
        // This select fixes our snapshot before the other side writes, which the update-conflict
        // case needs.
        mine.query(QStringLiteral("select nombre from empresa")); // our snapshot starts here
        Transaction other = theirs.begin();
        other.exec(QStringLiteral("update empresa set nombre = ?"), {QString::fromLatin1(c.name)});
        // Only the last case commits before our update: the row is free but changed after our
        // snapshot.
        if (c.other == Other::CommittedAfterOurSnapshot)
            other.commit();
        try {
            mine.exec(QStringLiteral("update empresa set nombre = 'NUESTRO'"));
            ADD_FAILURE() << c.name << ": the row was not in conflict";
        } catch (const Error &e) {
            EXPECT_TRUE(e.isConcurrentChange()) << c.name;
            EXPECT_EQ(e.message(), ConcurrentChangeMessage) << c.name << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"No se perdió nada"_qs));
        }
        // In the first two cases the other transaction still holds the row; committing it frees
        // the row before the next case, while ours is dropped uncommitted.
        if (other.isActive())
            other.commit();
    }
    Transaction tr = OpenCompanyConnection(m_params);
    Statement s = tr.query(QStringLiteral("select nombre from empresa"));
    ASSERT_TRUE(s.next());
    // Each case commits the other side and never ours, so the last case's name, "update conflict",
    // is what remains.
    EXPECT_EQ(s.text(0), u"update conflict"_qs);
}

TEST_P(Database, StatementRunsAgainWithNewParameters)
{
    Transaction tr = OpenCompanyConnection(m_params);
    // Prepared once and executed three times with different parameter sets.
    Statement insert = tr.prepare(QStringLiteral("insert into cuentas (cod, cuenta, imp) values (?, ?, ?)"));
    for (int i = 1; i <= 3; ++i)
        insert.execute({QStringLiteral("000%1").arg(i), QStringLiteral("CUENTA %1").arg(i), i % 2});
    Statement s = tr.query(QStringLiteral("select count(*), sum(imp) from cuentas"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.integer(0), 3);
    // sum(imp) = 1 + 0 + 1 = 2.
    EXPECT_EQ(s.integer(1), 2);
    // The statement has one placeholder and no parameters are passed, so exec must throw rather
    // than run.
    EXPECT_THROW(tr.exec(QStringLiteral("update cuentas set imp = ?")), Error); // a parameter is missing
}

class Corrective : public ::testing::Test
{
protected:
    // Each test gets a fresh copy of the template in its own temporary folder, and the company
    // points at it.
    void SetUp() override { m_company.setParams({testsupport::copyTemplate(m_work.path())}); }

    // Writes the script into the work folder and runs it through ApplyCorrectiveScript, returning
    // whether it applied and the tool's output.
    CorrectiveResult apply(const QByteArray &script)
    {
        const QString path = m_work.file(QStringLiteral("correctivo.sql"));
        QFile file(path);
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        return ApplyCorrectiveScript(m_company, path);
    }

    QString companyName()
    {
        // Reads through a new operation transaction, so it sees what the script committed.
        Transaction tr = m_company.operation();
        Statement s = tr.query(QStringLiteral("select nombre from empresa"));
        s.next();
        return s.text(0);
    }

    testsupport::TempWorkFolder m_work;
    Company m_company;
};

TEST_F(Corrective, AppliedScriptChangesTheCompany)
{
    // The script ends with commit, so its change outlives the tool's run.
    const CorrectiveResult r = apply("update empresa set nombre = 'CORREGIDA';\ncommit;\n");
    EXPECT_TRUE(r.applied) << r.output.toStdString();
    EXPECT_EQ(companyName(), u"CORREGIDA"_qs);
}

TEST_F(Corrective, ScriptWithAnErrorIsReportedAsFailed)
{
    const CorrectiveResult r = apply("update empresa set no_such_column = 1;\ncommit;\n");
    EXPECT_FALSE(r.applied);
    // The tool's output must carry the engine's error naming the bad column, compared without
    // regard to case.
    EXPECT_TRUE(r.output.contains(u"NO_SUCH_COLUMN"_qs, Qt::CaseInsensitive)) << r.output.toStdString();
}

TEST_F(Corrective, MissingToolIsReportedAsFailed)
{
    const QString path = m_work.file(QStringLiteral("vacio.sql"));
    // An empty script is enough: the run must fail because the tool path does not exist, not
    // because of the script.
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_FALSE(ApplyCorrectiveScript(m_company, path, QStringLiteral("/nonexistent/isql")).applied);
}

// The embedded engine lets one process open a file: a window's kept connection is closed while
// the tool runs, and opened again after.
TEST_F(Corrective, KeptConnectionsAreClosedAndReopened)
{
    // Stands for a window's kept connection; the holder's two callbacks reset it and open it
    // again.
    std::optional<Connection> kept = m_company.connect();
    QStringList events;
    // The first callback closes, the second reopens; events records the order the runner calls
    // them in.
    m_company.addConnectionHolder(
        [&] {
            kept.reset();
            events << u"close"_qs;
        },
        [&] {
            kept = m_company.connect();
            events << u"reopen"_qs;
        });
    const CorrectiveResult r = apply("update empresa set nombre = 'CON VENTANAS ABIERTAS';\ncommit;\n");
    EXPECT_TRUE(r.applied) << r.output.toStdString();
    // Exactly one close followed by one reopen.
    EXPECT_EQ(events, QStringList({u"close"_qs, u"reopen"_qs}));
    ASSERT_TRUE(kept.has_value());
    // The reopened connection must work and see what the script committed.
    Transaction tr = kept->begin(TransactionKind::Browse);
    Statement s = tr.query(QStringLiteral("select nombre from empresa"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), u"CON VENTANAS ABIERTAS"_qs);
}

} // namespace

namespace {

TEST(TemplateFunctions, CodeInDottedForm)
{
    testsupport::TempWorkFolder work;
    // Uses its own template copy, apart from the parameterised fixtures.
    Transaction tr = OpenCompanyConnection({testsupport::copyTemplate(work.path())});
    // Per these cases, f_coddotted splits a code into groups of four digits, drops each group's
    // leading zeros and joins them with dots; a code with a letter, one whose length is not a
    // multiple of four, and the empty text come back unchanged.
    const struct
    {
        const char *code, *dotted;
    } cases[] = {
        {"0001", "1"},
        {"000100030012", "1.3.12"},
        {"00010002000300040005", "1.2.3.4.5"},
        {"99990001", "9999.1"},
        {"00a1", "00a1"},
        {"ABC", "ABC"},
        {"", ""},
    };
    // Prepared once and executed per case; each execute yields one row from rdb$database.
    Statement s = tr.prepare(QStringLiteral("select f_coddotted(?) from rdb$database"));
    for (const auto &c : cases) {
        s.execute({QString::fromLatin1(c.code)});
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.text(0), QString::fromLatin1(c.dotted)) << c.code;
    }
}

} // namespace
