// The template and demo databases, checked through isql-fb on fresh copies.
#include "testsupport/testsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Result of one isql-fb run: exitCode stays -1 when the tool is missing, does not start, times out
// or crashes, and errors then says why or holds the tool's standard error.
struct IsqlRun
{
    int exitCode = -1;
    QStringList rows; // non-empty output lines, trimmed
    QString errors;
};

// Runs a script through isql-fb on a database file (embedded engine); one output line per row.
IsqlRun runIsql(const QString &database, const QString &script)
{
    IsqlRun run;
    // Looked up on PATH for each run; when absent the run reports that instead of starting
    // anything.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        run.errors = QStringLiteral("isql-fb not found on PATH");
        return run;
    }
    QProcess process;
    // -q suppresses the banner, -b stops at the first failing statement so the exit code reports
    // it, and -ch UTF8 sets the connection character set to match the UTF-8 written and read here.
    process.start(
        isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"), database});
    if (!process.waitForStarted()) {
        run.errors = process.errorString();
        return run;
    }
    // Without column headings each result row of a single-column select is one output line, which
    // is what rows relies on.
    process.write(QStringLiteral("SET HEADING OFF;\n").toUtf8());
    process.write(script.toUtf8());
    process.write("\n");
    // Closing stdin ends isql's input, so it runs the script and exits instead of waiting for
    // more.
    process.closeWriteChannel();
    // Two minutes; a hung process is killed and reaped before the failure is reported.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.errors = QStringLiteral("isql-fb did not finish");
        return run;
    }
    // A crash counts as -1, so only a normal exit with code 0 passes the tests' checks.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Blank lines are dropped, so an empty result leaves no row at all; tests that need to see
        // empty text wrap it in brackets.
        const QString row = line.trimmed();
        if (!row.isEmpty())
            run.rows << row;
    }
    return run;
}

// CUIT check digit: weights 5432765432 over the first ten digits, mod 11.
bool cuitCheckDigitHolds(const QString &cuit)
{
    // Keeps only the digits, so "30-71234567-1" and "30712345671" are checked alike.
    QString digits;
    for (const QChar c : cuit)
        if (c.isDigit())
            digits += c;
    // Ten digits, as in "3071234567", fail here before any weighting.
    if (digits.size() != 11)
        return false;
    static const int weights[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += weights[i] * digits[i].digitValue();
    // For "30-71234567-1": 3·5+0·4+7·3+1·2+2·7+3·6+4·5+5·4+6·3+7·2 = 142, and 142 % 11 = 10, so
    // the expected digit is 11 − 10 = 1, matching the last digit.
    const int r = sum % 11;
    const int expected = r == 0 ? 0 : 11 - r;
    // Remainder 1 asks for 10, which no single digit can be, so such a number never holds.
    return expected != 10 && expected == digits[10].digitValue();
}

// Every table and column of a company database with its type. TEXT is a VARCHAR of any width;
// a width given here is the one the program relies on.
const std::map<QString, QString> kSchema = {
    {QStringLiteral("EMPRESA"),
     QStringLiteral("ID INTEGER, NOMBRE TEXT, DOMICILIO TEXT, CIUDAD TEXT, CODPOSTAL TEXT, TELEFONOS TEXT, "
                    "EMAIL TEXT, CUIT TEXT, INGBRUT TEXT, GANANCIAS TEXT, OBS TEXT, LOGO TEXT, ACTIVIDADES TEXT, "
                    "SUCURSAL INTEGER, NCTASMODE INTEGER, NASIMODE INTEGER, NASICLASE INTEGER, "
                    "DESDECUENTA VARCHAR(20), HASTACUENTA VARCHAR(20), DESDEFECHA DATE, HASTAFECHA DATE, "
                    "NIVEL INTEGER, CCONCEPTS TEXT, VCONCEPTS TEXT, CCODLIST TEXT, VCODLIST TEXT, "
                    "CTIPCOMPRONORMAL TEXT, CTIPCOMPROSIMPLE TEXT, VTIPCOMPRONORMAL TEXT, VTIPCOMPROSIMPLE TEXT, "
                    "VMODO INTEGER, ULTIMOLOTE INTEGER, CONFIMPORT TEXT")},
    {QStringLiteral("EJERC"),
     QStringLiteral("ID INTEGER, FECH1 DATE, FECH2 DATE, DESCRIP VARCHAR(40), ACTIV VARCHAR(1), SUC INTEGER, "
                    "ULTFAC INTEGER, IDREFUN INTEGER, IDCIERRE INTEGER")},
    {QStringLiteral("CUENTAS"),
     QStringLiteral("ID INTEGER, COD VARCHAR(20), CUENTA VARCHAR(60), IMP INTEGER, CLASE INTEGER, AJUS INTEGER, "
                    "TOKEN VARCHAR(5), NRO INTEGER, MONEDA TEXT, RESPIVA VARCHAR(10), TIPODOC TEXT, DOC TEXT, "
                    "DOM TEXT, LOC TEXT, PROVINCIA TEXT, CP TEXT, TEL TEXT, IB VARCHAR(15), GAN VARCHAR(15), "
                    "CONTACTO VARCHAR(80), EMAIL VARCHAR(80), WEB VARCHAR(80), PORIB NUMERIC(18,2), "
                    "IDTIPOPER INTEGER, ULTIMASI TEXT, CODLIST TEXT")},
    {QStringLiteral("ASIENTOS"),
     QStringLiteral("ID INTEGER, IDEJ INTEGER, NUM INTEGER, CLAS INTEGER, FECHA DATE, FECHAV DATE, "
                    "DESCRIP VARCHAR(60), CONCEPTO VARCHAR(60), REF VARCHAR(30), IDTIP INTEGER, "
                    "CODPROV VARCHAR(20), MES INTEGER, TIPO TEXT, TIP2 TEXT, LETRA VARCHAR(1), NRO TEXT, NRO2 TEXT, "
                    "PORIB NUMERIC(18,2), IDTIPOP INTEGER, ACTIVIDAD VARCHAR(6), IMP NUMERIC(18,2), NPAS INTEGER, "
                    "CHECKSUM BIGINT, MARCA INTEGER, NLOTE INTEGER")},
    {QStringLiteral("PASES"),
     QStringLiteral("ID INTEGER, IDASI INTEGER, IDEJ INTEGER, NRO INTEGER, COD VARCHAR(20), DH VARCHAR(1), "
                    "IMP BIGINT, DETALLE VARCHAR(30), FECHA DATE, FECHAV DATE, CLAS INTEGER, NCONCEP INTEGER, "
                    "CONC TEXT, RESTA VARCHAR(1), IVADATA TEXT, NLOTE INTEGER")},
    {QStringLiteral("TIPOPER"), QStringLiteral("ID INTEGER, TIP VARCHAR(1), DESCRIP VARCHAR(60)")},
    {QStringLiteral("TIPASI"), QStringLiteral("ID INTEGER, DESCRIP VARCHAR(40)")},
    {QStringLiteral("TIPPASE"),
     QStringLiteral("ID INTEGER, IDTIPASI INTEGER, COD VARCHAR(20), DH VARCHAR(1), CONCEPTO TEXT")},
    {QStringLiteral("DEFQUERY"),
     QStringLiteral("ID INTEGER, TYP VARCHAR(1), QRY TEXT, SECTION TEXT, KY TEXT, VALOR TEXT")},
    // Kept by a trigger on PASES, never written by the program.
    {QStringLiteral("SUMASMES"),
     QStringLiteral("IDEJ INTEGER, COD VARCHAR(20), AN SMALLINT, MES SMALLINT, N INTEGER, D BIGINT, H BIGINT, "
                    "PENDIENTE SMALLINT")},
    // The schema version of the file: one row.
    {QStringLiteral("ESQUEMA"), QStringLiteral("VERSION INTEGER, RUTINAS VARCHAR(40)")},
    {QStringLiteral("LOTESIMP"), QStringLiteral("NLOTE INTEGER, IDASI INTEGER, HUELLA TEXT")},
};

// Each test gets a fresh copy of nubo0.fdb in a temporary folder, so scripts may change it freely.
class SchemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = testsupport::copyTemplate(m_dir.path(), QStringLiteral("nubo0.fdb"));
    }

    // Runs the script and expects success; returns the output rows.
    QStringList query(const QString &script)
    {
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; a failed run still returns its rows, which then fail the caller's
        // comparison.
        const IsqlRun run = runIsql(m_db, script);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return run.rows;
    }

    QTemporaryDir m_dir;
    QString m_db;
};

TEST_F(SchemaTest, EveryTableAndColumnHasItsType)
{
    // Each row comes out as "TABLE.COLUMN TYPE", with the engine's type codes mapped to the names
    // kSchema uses; code 16 with scale 0 is BIGINT, otherwise NUMERIC with the scale negated, and
    // any unlisted code prints as TYPE plus the code so it cannot match; system tables and views
    // are left out.
    const QStringList rows = query(
        QStringLiteral("select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) || ' ' ||"
                       " case f.rdb$field_type"
                       "  when 7 then 'SMALLINT' when 8 then 'INTEGER' when 12 then 'DATE'"
                       "  when 37 then 'VARCHAR(' || f.rdb$character_length || ')'"
                       "  when 16 then case when f.rdb$field_scale = 0 then 'BIGINT'"
                       "   else 'NUMERIC(' || f.rdb$field_precision || ',' || (-f.rdb$field_scale) || ')' end"
                       "  else 'TYPE' || f.rdb$field_type end"
                       " from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                       " join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name"
                       // Global temporary tables (types 4 and 5) are the report procedures' working tables.
                       " where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null"
                       " and coalesce(r.rdb$relation_type, 0) not in (4, 5);"));

    std::map<QString, QString> actual; // TABLE.COLUMN -> type
    std::set<QString> tables;
    for (const QString &row : rows) {
        // Column names hold no blanks, so the first blank separates the name from its type.
        const qsizetype blank = row.indexOf(QLatin1Char(' '));
        const QString column = row.left(blank);
        actual[column] = row.mid(blank + 1);
        tables.insert(column.section(QLatin1Char('.'), 0, 0));
    }

    // Only missing columns and wrong types fail below; a column the database has beyond kSchema
    // passes, while an extra table fails the final comparison.
    std::set<QString> expectedTables;
    for (const auto &[table, columns] : kSchema) {
        expectedTables.insert(table);
        // Splitting on ", " leaves NUMERIC(18,2) whole, because its comma has no blank after it.
        for (const QString &entry : columns.split(QStringLiteral(", "))) {
            const QString name = table + QLatin1Char('.') + entry.trimmed().section(QLatin1Char(' '), 0, 0);
            const QString type = entry.trimmed().section(QLatin1Char(' '), 1);
            const auto found = actual.find(name);
            ASSERT_NE(found, actual.end()) << "missing column " << name.toStdString();
            // TEXT accepts a VARCHAR of any width; every other type must match exactly.
            if (type == QLatin1String("TEXT"))
                EXPECT_TRUE(found->second.startsWith(QLatin1String("VARCHAR(")))
                    << name.toStdString() << " is " << found->second.toStdString();
            else
                EXPECT_EQ(found->second, type) << name.toStdString();
        }
    }
    // The previous version's auxctas/auxasi and any stray table would show here.
    EXPECT_EQ(tables, expectedTables);
}

TEST_F(SchemaTest, ConstraintsAreNamedAndKeysAreIds)
{
    // Each row is table|constraint type|constraint name|the comma-separated fields of the
    // constraint's index.
    const QStringList rows = query(QStringLiteral(
        "select trim(c.rdb$relation_name) || '|' || trim(c.rdb$constraint_type) || '|' || trim(c.rdb$constraint_name)"
        " || '|' || (select cast(list(trim(s.rdb$field_name)) as varchar(200)) from rdb$index_segments s where s.rdb$index_name = c.rdb$index_name)"
        " from rdb$relation_constraints c join rdb$relations r on r.rdb$relation_name = c.rdb$relation_name"
        " where coalesce(r.rdb$system_flag, 0) = 0 and c.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY', 'CHECK');"));

    std::set<QString> primaryKeys;
    bool uniqueCode = false;
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 4) << row.toStdString();
        // Names starting INTEG_ are the ones the engine makes up for a constraint declared without
        // a name.
        EXPECT_FALSE(parts[2].startsWith(QLatin1String("INTEG_"))) << "unnamed constraint: " << row.toStdString();
        if (parts[1] == QLatin1String("PRIMARY KEY")) {
            // A primary key must be the single column ID.
            EXPECT_EQ(parts[3], QStringLiteral("ID")) << row.toStdString();
            primaryKeys.insert(parts[0]);
        }
        // The unique constraint on cuentas must cover exactly the column COD.
        if (parts[0] == QLatin1String("CUENTAS") && parts[1] == QLatin1String("UNIQUE")
            && parts[3] == QLatin1String("COD"))
            uniqueCode = true;
    }
    // Every kSchema table but the three removed below must have an ID primary key, and no other
    // table may have one.
    std::set<QString> tables;
    for (const auto &entry : kSchema)
        tables.insert(entry.first);
    tables.erase(QStringLiteral("SUMASMES")); // sums by account and month, not records
    tables.erase(QStringLiteral("ESQUEMA"));  // one row: the file's schema version
    tables.erase(QStringLiteral("LOTESIMP")); // keyed by its lot and entry: which lot stored which entry
    EXPECT_EQ(primaryKeys, tables);
    EXPECT_TRUE(uniqueCode) << "cuentas.cod is not unique";
}

TEST_F(SchemaTest, IndexesServeTheAccessPaths)
{
    // One row per index segment: index|table|position|field.
    const QStringList rows = query(QStringLiteral(
        "select trim(i.rdb$index_name) || '|' || trim(i.rdb$relation_name) || '|' || s.rdb$field_position || '|' || trim(s.rdb$field_name)"
        " from rdb$indices i join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name"
        " join rdb$relations r on r.rdb$relation_name = i.rdb$relation_name"
        " where coalesce(r.rdb$system_flag, 0) = 0;"));
    std::map<QString, std::map<int, QString>> segments; // index -> position -> field
    std::map<QString, QString> tableOf;
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 4) << row.toStdString();
        // RDB$ names are the ones the engine gives indexes it creates without a user-given name.
        EXPECT_FALSE(parts[0].startsWith(QLatin1String("RDB$"))) << "unnamed index: " << row.toStdString();
        // The inner map keeps segments ordered by position, so the join below lists fields in
        // index order.
        segments[parts[0]][parts[2].toInt()] = parts[3];
        tableOf[parts[0]] = parts[1];
    }
    std::map<QString, std::set<QString>> fieldLists; // table -> "A,B,C" of each index
    for (const auto &[index, fields] : segments) {
        QStringList list;
        for (const auto &field : fields)
            list << field.second;
        fieldLists[tableOf[index]].insert(list.join(QLatin1Char(',')));
    }

    struct Path
    {
        const char *table;
        const char *leadingFields;
    };
    // Each path needs an index whose leading fields are these, in this order; further trailing
    // fields are allowed.
    const Path paths[] = {
        {"PASES", "IDEJ,COD,FECHA"}, {"PASES", "IDASI"},      {"ASIENTOS", "IDEJ,NUM"},
        {"ASIENTOS", "IDEJ,FECHA"},  {"ASIENTOS", "CODPROV"}, {"ASIENTOS", "NRO"},
        {"CUENTAS", "CLASE"},        {"CUENTAS", "COD"},      {"DEFQUERY", "TYP,QRY"},
    };
    for (const Path &path : paths) {
        const QString wanted = QString::fromLatin1(path.leadingFields);
        bool found = false;
        for (const QString &list : fieldLists[QString::fromLatin1(path.table)])
            found = found || list == wanted || list.startsWith(wanted + QLatin1Char(','));
        EXPECT_TRUE(found) << "no index on " << path.table << " (" << path.leadingFields << ")";
    }
}

TEST_F(SchemaTest, NewCompanyHasOneCompanyRowAndNoData)
{
    // Five statements with one labelled count row each, so the result compares as a plain list of
    // texts.
    const QStringList counts = query(QStringLiteral("select 'empresa ' || count(*) from empresa;"
                                                    "select 'ejerc ' || count(*) from ejerc;"
                                                    "select 'cuentas ' || count(*) from cuentas;"
                                                    "select 'asientos ' || count(*) from asientos;"
                                                    "select 'pases ' || count(*) from pases;"));
    EXPECT_EQ(counts,
              QStringList({QStringLiteral("empresa 1"), QStringLiteral("ejerc 0"), QStringLiteral("cuentas 0"),
                           QStringLiteral("asientos 0"), QStringLiteral("pases 0")}));

    // Nulls would turn the whole text into <null>.
    const QStringList company = query(QStringLiteral(
        "select 'vmodo=' || vmodo || ' nasiclase=' || nasiclase || ' nivel=' || nivel || ' sucursal=' || sucursal"
        " || ' nctasmode=' || nctasmode || ' nasimode=' || nasimode || ' ultimolote=' || ultimolote from empresa;"
        "select '[' || nombre || cuit || actividades || cconcepts || vconcepts || ccodlist || vcodlist"
        " || ctipcompronormal || ctipcomprosimple || vtipcompronormal || vtipcomprosimple || confimport || ']' from empresa;"));
    // "[]" comes out only when every concatenated text is empty and none is null.
    EXPECT_EQ(
        company,
        QStringList({QStringLiteral("vmodo=30 nasiclase=1 nivel=0 sucursal=0 nctasmode=0 nasimode=0 ultimolote=0"),
                     QStringLiteral("[]")}));
}

TEST_F(SchemaTest, LevelsFollowTheLongestAccountCode)
{
    struct Case
    {
        QStringList codes;
        const char *nivel;
    };
    // In these cases the level is the longest code's length divided by four: 12 characters give 3,
    // 16 give 4, 20 give 5, and no accounts give 0, whatever the order of insertion.
    const Case cases[] = {
        {{}, "0"},
        {{QStringLiteral("0001"), QStringLiteral("00010001"), QStringLiteral("000100010001")}, "3"},
        {{QStringLiteral("0001"), QStringLiteral("0001000100010001")}, "4"},
        {{QStringLiteral("00010001"), QStringLiteral("00010001000100010001"), QStringLiteral("0002")}, "5"},
    };
    for (const Case &c : cases) {
        QString script;
        for (const QString &code : c.codes)
            script += QStringLiteral("insert into cuentas (cod, cuenta) values ('%1', 'X');\n").arg(code);
        // The rollback undoes the inserts, so each case starts from an empty chart of accounts.
        script += QStringLiteral("select nivel from pGetNivel;\nrollback;\n");
        EXPECT_EQ(query(script), QStringList({QString::fromLatin1(c.nivel)}))
            << c.codes.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(SchemaTest, EveryTableAssignsIncreasingIds)
{
    // Two inserts per table in one transaction: the largest id after each is the new row's id.
    struct Case
    {
        const char *table;
        const char *insert;
    };
    // Each insert leaves id out for the table to assign; %1 takes 1 or 2 so the two rows of a
    // table differ.
    const Case cases[] = {
        {"empresa", "(nombre) values ('%1')"},
        {"ejerc", "(fech1, fech2, descrip) values ('2025-01-01', '2025-12-31', '%1')"},
        {"cuentas", "(cod, cuenta) values ('000%1', 'X')"},
        {"asientos", "(idej, num, fecha) values (1, %1, '2026-01-01')"},
        {"pases", "(idasi, idej, cod, dh, imp) values (1, 1, '0001', 'D', %1)"},
        {"tipoper", "(tip, descrip) values ('C', '%1')"},
        {"tipasi", "(descrip) values ('%1')"},
        {"tippase", "(idtipasi, cod, dh) values (%1, '0001', 'D')"},
        {"defquery", "(typ, qry, section, ky, valor) values ('Q', 'q%1', 'General', 'FilterName', '')"},
    };
    for (const Case &c : cases) {
        QString script;
        for (int n = 1; n <= 2; ++n) {
            // The returning clause prints the assigned id as one row, and max(id) follows as the
            // next.
            script += QStringLiteral("insert into %1 %2 returning id;\n")
                          .arg(QLatin1String(c.table), QString::fromLatin1(c.insert).arg(n));
            script += QStringLiteral("select max(id) from %1;\n").arg(QLatin1String(c.table));
        }
        script += QStringLiteral("rollback;\n");
        const QStringList rows = query(script);
        // Four rows: returned id, max, returned id, max.
        ASSERT_EQ(rows.size(), 4) << c.table << ": " << rows.join(QLatin1Char('/')).toStdString();
        // After each insert the new row holds the largest id in the table.
        EXPECT_EQ(rows[0], rows[1]) << c.table;
        EXPECT_EQ(rows[2], rows[3]) << c.table;
        // Compared as numbers, so an id of 10 beats 9.
        EXPECT_GT(rows[2].toLongLong(), rows[0].toLongLong()) << c.table;
    }
}

TEST_F(SchemaTest, ColumnsLeftOutGetTheirDefaults)
{
    // Column lists as the program writes them: bookkeeping fields and flags left out.
    const QStringList rows = query(QStringLiteral(
        "insert into ejerc (activ, descrip, fech1, fech2) values ('-', 'E', '2026-01-01', '2026-12-31');\n"
        "insert into ejerc (descrip, fech1, fech2) values ('F', '2027-01-01', '2027-12-31');\n"
        "select descrip || ' ' || activ || ' ' || suc || ' ' || ultfac || ' ' || idrefun || ' ' || idcierre from ejerc order by descrip;\n"
        "insert into asientos (num, clas, idej, descrip, fecha) values (1, 0, 1, 'A', '2026-01-02');\n"
        "select idtip || ' ' || imp || ' ' || npas || ' ' || checksum || ' ' || marca || ' ' || nlote || ' ' || mes || ' ' || porib || ' ' || idtipop from asientos;\n"
        "insert into pases (idej, cod, dh, idasi, detalle, imp, fecha) values (1, '0001', 'D', 1, '', 123456, '2026-01-02');\n"
        "select nro || ' ' || clas || ' ' || nconcep || ' ' || nlote || ' ' || imp from pases;\n"
        "insert into cuentas (cod, clase, cuenta) values ('0001', 0, 'ACTIVO');\n"
        "select imp || ' ' || ajus || ' ' || nro || ' ' || porib || ' ' || idtipoper from cuentas;\n"
        "rollback;\n"));
    EXPECT_EQ(rows,
              QStringList({QStringLiteral("E - 0 0 0 0"), QStringLiteral("F - 0 0 0 0"),
                           QStringLiteral("0 0.00 0 0 0 0 0 0.00 0"), QStringLiteral("0 0 0 0 123456"),
                           QStringLiteral("0 0 0 0.00 0")}));
}

TEST_F(SchemaTest, DuplicateAccountCodeIsRefusedByName)
{
    const IsqlRun run = runIsql(m_db,
                                QStringLiteral("insert into cuentas (cod, cuenta) values ('0001', 'ACTIVO');\n"
                                               "insert into cuentas (cod, cuenta) values ('0001', 'OTRA');\n"
                                               "rollback;\n"));
    // With -b the failing second insert ends isql with a nonzero code.
    EXPECT_NE(run.exitCode, 0);
    // The engine's message names the violated constraint, so the unique key must be called
    // UQ_CUENTAS_COD.
    EXPECT_TRUE(run.errors.contains(QLatin1String("UQ_CUENTAS_COD"), Qt::CaseInsensitive)) << run.errors.toStdString();
}

TEST_F(SchemaTest, LrtrimRemovesOuterBlanksOnly)
{
    struct Case
    {
        const char *argument;
        const char *result;
    };
    const Case cases[] = {
        {"  0001  ", "0001"}, {"0001", "0001"}, {" a b ", "a b"}, {"   ", ""}, {"", ""},
    };
    for (const Case &c : cases) {
        // Brackets keep an empty result visible, since runIsql drops blank lines; no argument
        // contains a quote, so pasting it inside the quotes yields valid SQL.
        const QStringList rows = query(
            QStringLiteral("select '[' || f_lrtrim('%1') || ']' from rdb$database;").arg(QLatin1String(c.argument)));
        EXPECT_EQ(rows, QStringList({QStringLiteral("[%1]").arg(QLatin1String(c.result))})) << '"' << c.argument << '"';
    }
}

TEST_F(SchemaTest, StandardDefinitionsProcedureRuns)
{
    // Only checks that the procedure runs and commits on a fresh copy; its rows are not inspected.
    const IsqlRun run = runIsql(m_db, QStringLiteral("execute procedure presetquerys;\ncommit;\n"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
}

TEST(DemoDatabase, HasTheDemoCompanyAndItsFiscalYear)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The demo file is copied into a temporary folder, so the test works on its own copy.
    const QString db = testsupport::copyTemplate(dir.path(), QStringLiteral("demo0.fdb"));

    // sign() turns each closing entry id into 1 when positive and 0 when zero, so the check does
    // not depend on the ids' values.
    const IsqlRun years = runIsql(
        db,
        QStringLiteral(
            "select descrip || '|' || fech1 || '|' || fech2 || '|' || activ || '|' || suc || '|' || ultfac || '|'"
            " || sign(idrefun) || '|' || sign(idcierre) from ejerc order by id;"));
    ASSERT_EQ(years.exitCode, 0) << years.errors.toStdString();
    // 2025 is closed: its result-closing and closing entries are made.
    EXPECT_EQ(years.rows,
              QStringList({QStringLiteral("EJERCICIO 2025|2025-01-01|2025-12-31|-|1|0|1|1"),
                           QStringLiteral("EJERCICIO 2026|2026-01-01|2026-12-31|-|1|0|0|0")}));

    const IsqlRun company = runIsql(
        db,
        QStringLiteral("select count(*) from empresa;"
                       "select vmodo || '|' || nasiclase || '|' || sucursal || '|' || nivel from empresa;"
                       "select nombre from empresa;"
                       "select domicilio || '|' || ciudad || '|' || codpostal from empresa;"
                       "select cuit from empresa;"));
    ASSERT_EQ(company.exitCode, 0) << company.errors.toStdString();
    // Five statements, one row each; checking the size first keeps the indexes below in step with
    // the statements.
    ASSERT_EQ(company.rows.size(), 5) << company.rows.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(company.rows[0], QStringLiteral("1"));
    EXPECT_EQ(company.rows[1], QStringLiteral("30|1|1|4"));
    EXPECT_EQ(company.rows[2], QStringLiteral("EMPRESA DEMO S.A."));
    // Address, city and postal code must each be non-empty.
    for (const QString &part : company.rows[3].split(QLatin1Char('|')))
        EXPECT_FALSE(part.isEmpty()) << company.rows[3].toStdString();
    // The demo CUIT must satisfy the same check-digit rule the next test pins down.
    EXPECT_TRUE(cuitCheckDigitHolds(company.rows[4])) << company.rows[4].toStdString();
}

TEST(CuitCheckDigit, RuleUsedByTheDemoCheck)
{
    // Guards the test's own rule, so a wrong demo CUIT cannot pass through a wrong check.
    struct Case
    {
        const char *cuit;
        bool valid;
    };
    // "30-71234567-1" sums to 142, remainder 10, check digit 1; "30-71234506-0" sums to 122,
    // remainder 1, so it fails whatever its last digit; "3071234567" has only ten digits.
    const Case cases[] = {
        {"30-71234567-1", true},  {"20-12345678-6", true},
        {"30-71234567-2", false}, {"30-71234506-0", false}, // remainder 1 would need the check digit 10
        {"30-71234506-1", false}, {"3071234567", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cuitCheckDigitHolds(QString::fromLatin1(c.cuit)), c.valid) << c.cuit;
}

} // namespace
