/*
 * Tests two things: how isql-style SQL scripts are split into statements, and how a company file
 * is carried up to the program's schema version. The SchemaUpgrade fixture builds two files for
 * each test. The first comes from the before-versions schema plus the book, and the second is
 * copied from the current template and loaded with the same book. Tests run UpgradeSchema on the
 * old file and then compare the two files through the query helper. ReadSchemaVersion checks both
 * the step version and the routines digest before and after.
 */
#include "db/connection.h"
#include "db/dberror.h"
#include "db/schemaupgrade.h"
#include "db/sqlscript.h"
#include "db/statement.h"
#include "testsupport/testsupport.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

using namespace db;
using namespace Qt::StringLiterals;

// Each case pairs a script with the statements SplitSqlScript must return, in order, without
// terminators and without surrounding whitespace or leading comments; an empty list means nothing
// is left to run.
TEST(SplitSqlScript, StatementsAsIsqlRunsThem)
{
    const struct
    {
        const char16_t *script;
        QStringList statements;
    } cases[] = {
        {u"select 1 from rdb$database; select 2 from rdb$database;",
         {u"select 1 from rdb$database"_s, u"select 2 from rdb$database"_s}},
        // isql's own commands and the transactions are left to whoever runs the statements
        {u"SET SQL DIALECT 3;\nSET NAMES UTF8;\nset bail on;\nCOMMIT;\ncommit work;\nDELETE FROM t;",
         {u"DELETE FROM t"_s}},
        // a PSQL body keeps its semicolons
        {u"SET TERM ^ ;\nCREATE PROCEDURE p AS BEGIN x = 1; y = 2; END^\nSET TERM ; ^\nDELETE FROM t;",
         {u"CREATE PROCEDURE p AS BEGIN x = 1; y = 2; END"_s, u"DELETE FROM t"_s}},
        // terminators inside texts, quoted names and comments don't end a statement
        {u"INSERT INTO t VALUES ('a;b', 'it''s; ok');", {u"INSERT INTO t VALUES ('a;b', 'it''s; ok')"_s}},
        {u"SELECT \"a;b\" FROM t /* ; */ WHERE x = 1 -- ;\n AND y = 2;",
         {u"SELECT \"a;b\" FROM t /* ; */ WHERE x = 1 -- ;\n AND y = 2"_s}},
        // comments before a statement go; a last statement may lack its terminator
        {u"-- a comment; with a semicolon\n/* block */ DELETE FROM t", {u"DELETE FROM t"_s}},
        {u"  \n-- only a comment\n", {}},
    };
    // The script is streamed with each failure, so the case that broke can be told apart.
    for (const auto &c : cases)
        EXPECT_EQ(SplitSqlScript(QString::fromUtf16(c.script)), c.statements)
            << qPrintable(QString::fromUtf16(c.script));
}

// An unclosed text, an unclosed block comment and an isql INPUT command each must throw Error
// rather than yield a partial split.
TEST(SplitSqlScript, RefusesWhatIsqlCouldNotRunEither)
{
    for (const char16_t *script : {u"INSERT INTO t VALUES ('open;", u"SELECT 1 /* open", u"INPUT 'other.sql';"})
        EXPECT_THROW(SplitSqlScript(QString::fromUtf16(script)), Error) << qPrintable(QString::fromUtf16(script));
}

TEST(SchemaPlan, TheProgramCarriesTheTemplateScripts)
{
    const SchemaPlan &plan = SchemaPlan::program();
    ASSERT_FALSE(plan.steps.empty());
    // Version 1 is what a file without a version table reads as, so the plan has to reach at least
    // 2.
    EXPECT_GE(plan.version(), 2);
    EXPECT_FALSE(plan.routines.empty());
    EXPECT_FALSE(plan.derived.text.isEmpty());
    // The first step's name must start with 2, for example 0002_x.sql, and each later one with the
    // next integer; toInt ignores the leading zeros of the text before the first underscore.
    int previous = 1;
    for (const SchemaScript &step : plan.steps) {
        const int number = step.name.section(u'_', 0, 0).toInt();
        EXPECT_EQ(number, previous + 1) << "steps are numbered without gaps: " << qPrintable(step.name);
        previous = number;
    }
}

// A company file of the time before versions, holding the demo book, beside the same book in a
// company made from today's template.
class SchemaUpgrade : public ::testing::Test
{
protected:
    // Both files receive the same book script, so after the upgrade any difference between them
    // can only come from the schema.
    void SetUp() override
    {
        m_old.database = m_work.file(u"old.nb3"_s);
        testsupport::buildDatabase(m_old.database,
                                   {testsupport::testDataFile(u"schema_before_versions.sql"_s),
                                    testsupport::testDataFile(u"book_before_versions.sql"_s)});
        m_new.database = testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"new.nb3"_s);
        testsupport::runIsql(m_new.database, testsupport::testDataFile(u"book_before_versions.sql"_s));
    }

    // Each call opens its own company transaction and turns the rows into strings, so results from
    // the two files compare as plain string lists.
    static QStringList query(const ConnectionParams &params, const QString &sql, const Params &args = {})
    {
        Transaction tr = OpenCompanyConnection(params);
        return testsupport::rows(tr.query(sql, args));
    }

    testsupport::TempWorkFolder m_work;
    ConnectionParams m_old, m_new;
};

TEST_F(SchemaUpgrade, AFileOfTheFirstVersionBecomesAsANewOne)
{
    {
        // Scoped so that tr is destroyed before UpgradeSchema opens its own connection.
        Transaction tr = OpenCompanyConnection(m_old);
        const SchemaVersion before = ReadSchemaVersion(tr);
        EXPECT_FALSE(before.hasTable);
        EXPECT_EQ(before.version, 1);
    }
    QStringList progress;
    // Every progress report is recorded as "done/total what".
    UpgradeSchema(Connection::open(m_old), SchemaPlan::program(), [&](int done, int total, const QString &what) {
        progress << u"%1/%2 %3"_s.arg(done).arg(total).arg(what);
    });
    // The last report must have done equal to total, both equal to the number of earlier reports,
    // and an empty what; with five reports the last must read "4/4 ".
    EXPECT_EQ(progress.last(), u"%1/%1 "_s.arg(progress.size() - 1)) << qPrintable(progress.join(u", "));

    // The template file must also match the plan's version and digest, otherwise the comparisons
    // below would compare against a stale schema.
    for (const ConnectionParams *params : {&m_old, &m_new}) {
        Transaction tr = OpenCompanyConnection(*params);
        const SchemaVersion v = ReadSchemaVersion(tr);
        EXPECT_EQ(v.version, SchemaPlan::program().version()) << qPrintable(params->database);
        EXPECT_EQ(v.routines, SchemaPlan::program().routinesDigest()) << qPrintable(params->database);
    }

    // The same tables, columns, indexes, procedures, triggers and views, with the same bodies.
    const QString metadata[] = {
        u"select trim(r.rdb$relation_name), trim(r.rdb$field_name), f.rdb$field_type, f.rdb$field_length, "
        "f.rdb$field_scale, coalesce(r.rdb$null_flag, 0) from rdb$relation_fields r "
        "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
        "where coalesce(r.rdb$system_flag, 0) = 0 order by 1, 2"_s,
        u"select trim(rdb$index_name), trim(rdb$relation_name), coalesce(rdb$unique_flag, 0) from rdb$indices "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1"_s,
        u"select trim(rdb$procedure_name), rdb$procedure_source from rdb$procedures "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1"_s,
        u"select trim(rdb$function_name), rdb$function_source from rdb$functions "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1"_s,
        u"select trim(rdb$trigger_name), rdb$trigger_type, rdb$trigger_source from rdb$triggers "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1"_s,
        u"select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0 order by 1"_s,
    };
    // Every query orders by name, so the order in which objects were created does not matter, only
    // what exists and its definition.
    for (const QString &sql : metadata)
        EXPECT_EQ(query(m_old, sql), query(m_new, sql)) << qPrintable(sql);

    // The book's reports read the same from both files.
    const QDate from(2026, 1, 1), to(2026, 12, 31);
    // The ejerc id is read from the new file and used for both, since the same book script filled
    // each.
    const int year = query(m_new, u"select id from ejerc"_s).value(0).toInt();
    ASSERT_GT(year, 0);
    const struct
    {
        QString sql;
        Params args;
    } reports[] = {
        {u"select * from psumysal2(?, '', '9999', ?, ?, 1, 5)"_s, {year, from, to}},
        {u"select * from psumysal2(?, '', '9999', ?, ?, 1, 5)"_s, {year, QDate(2026, 2, 10), QDate(2026, 3, 20)}},
        {u"select * from pbalance(?, 0, '', '9999', ?, ?, '12345')"_s, {year, from, to}},
        {u"select * from pdiario(?, ?, ?, 1)"_s, {year, from, to}},
    };
    // The upgraded file must return rows, so that the equality below never passes on two empty
    // results.
    for (const auto &r : reports) {
        const QStringList upgraded = query(m_old, r.sql, r.args);
        EXPECT_FALSE(upgraded.isEmpty()) << qPrintable(r.sql);
        EXPECT_EQ(upgraded, query(m_new, r.sql, r.args)) << qPrintable(r.sql);
    }

    // The kept monthly sums are the sums of the lines.
    EXPECT_EQ(query(m_old, u"select idej, cod, an, mes, sum(n), sum(d), sum(h) from sumasmes group by 1, 2, 3, 4"_s),
              query(m_old,
                    u"select idej, cod, extract(year from fecha), extract(month from fecha), count(*), "
                    "sum(iif(dh = 'D', imp, 0)), sum(iif(dh = 'D', 0, imp)) from pases group by 1, 2, 3, 4"_s));
}

TEST_F(SchemaUpgrade, AFailedStepKeepsTheStepsBeforeItAndTheNextTryFinishes)
{
    // A copy of the plan gets an extra step whose first statement succeeds and whose second names
    // a missing table, so the step fails part way through.
    SchemaPlan failing = SchemaPlan::program();
    // With a plan at version 7 the name becomes 0008_falla.sql, which follows the numbering
    // checked by TheProgramCarriesTheTemplateScripts.
    const QString name = QString::number(failing.version() + 1).rightJustified(4, u'0') + u"_falla.sql"_s;
    failing.steps.push_back({name, u"ALTER TABLE ejerc ADD prueba INTEGER;\nSELECT nada FROM tabla_que_no_existe;"_s});
    try {
        UpgradeSchema(Connection::open(m_old), failing);
        FAIL() << "the failing step did not fail";
    } catch (const Error &e) {
        // The error message must begin with the failing step's name and ": ".
        EXPECT_TRUE(e.message().startsWith(name + u": "_s)) << qPrintable(e.message());
    }
    {
        Transaction tr = OpenCompanyConnection(m_old);
        const SchemaVersion v = ReadSchemaVersion(tr);
        EXPECT_EQ(v.version, SchemaPlan::program().version()) << "the steps before the failing one stay";
        EXPECT_TRUE(v.routines.isEmpty()) << "routines are recorded only after every step";
        EXPECT_THROW(tr.query(u"select prueba from ejerc"_s), Error) << "the failing step left nothing";
    }
    // Running the unaltered plan again on the same file must complete and record the digest that
    // the failed run left empty.
    UpgradeSchema(Connection::open(m_old), SchemaPlan::program());
    Transaction tr = OpenCompanyConnection(m_old);
    EXPECT_EQ(ReadSchemaVersion(tr).routines, SchemaPlan::program().routinesDigest());
}

TEST_F(SchemaUpgrade, EntryChecksumsAreKeptAndWidenedTo64Bits)
{
    // Rows come back as "id|checksum" strings and must be identical before and after the upgrade.
    const QString checksums = u"select id, checksum from asientos order by id"_s;
    const QStringList before = query(m_old, checksums);
    ASSERT_FALSE(before.isEmpty());
    UpgradeSchema(Connection::open(m_old), SchemaPlan::program());
    EXPECT_EQ(query(m_old, checksums), before);

    Transaction tr = OpenCompanyConnection(m_old);
    // 3 × 2147483647 = 6442450941, beyond the largest 32-bit signed integer, so reading it back
    // unchanged shows the column holds 64 bits.
    const qint64 past = 3LL * 2147483647LL;
    // The text before '|' in the first row is that entry's id.
    tr.exec(u"update asientos set checksum = ? where id = ?"_s, {past, before[0].section(u'|', 0, 0).toInt()});
    EXPECT_EQ(testsupport::rows(tr.query(u"select max(checksum) from asientos"_s)), QStringList{QString::number(past)});
}
