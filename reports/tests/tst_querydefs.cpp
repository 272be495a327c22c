/*
 * Checks stored query definitions against the database set up by QueryFixture. It covers filter
 * codes compiled by BuildStatement into where clauses with bound parameters, the rows those
 * clauses select, order codes, and the flags that turn filter and order on. It also covers the
 * standard field and report definitions, reading and writing named definitions, saving and
 * renaming them, and the column layout helpers. QC and QV read vouchers through pcompras, while QP
 * and QCL read accounts through pprov. select() runs a filter against these sources and returns
 * the key column, NUMAS or CUENTA.
 */
#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "queryfixture.h"
#include "reports/queryreportform.h"
#include "reports/tnbibquery.h"
#include "vat/tests/samplevoucher.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns a bound value into comparable text. A decimal becomes its unscaled integer and exponent,
// so 1000 at scale 4 reads "10000000e-4".
QString valueText(const db::Value &v)
{
    switch (v.kind()) {
    case db::Value::Kind::Integer: return QString::number(v.integer());
    case db::Value::Kind::Decimal: return QString::number(v.integer()) + u'e' + QString::number(-v.scale());
    case db::Value::Kind::Text: return v.text();
    case db::Value::Kind::Date: return v.date().toString(Qt::ISODate);
    default: return u"?"_s;
    }
}

// Day count from DayZero to the given date, as text to place in a date filter code.
QString days(int y, int m, int d)
{
    return QString::number(DayZero().daysTo(QDate(y, m, d)));
}

// Uses the same sources as select(). Vouchers take the year plus 1 for QC or 2 for QV; accounts
// take 1 for QP and 2 otherwise.
TNBIBQuery subject(const QString &name, int year)
{
    TNBIBQuery q(name);
    if (name == u"QC" || name == u"QV")
        q.setSource(u"pcompras(?, ?)"_s, {year, name == u"QC" ? 1 : 2});
    else
        q.setSource(u"pprov(?)"_s, {name == u"QP" ? 1 : 2});
    return q;
}

class QueryDefinitions : public QueryFixture
{
protected:
    // The key column of the rows the filter selects, in the procedure's order.
    QStringList select(const QString &queryName, const QString &where, QString *sql = nullptr,
                       QStringList *params = nullptr) const
    {
        const bool vouchers = queryName == u"QC" || queryName == u"QV";
        TNBIBQuery q = subject(queryName, m_year);
        // The filter is on and the order is off. A query with no known fields gets an empty
        // source.
        const BuiltStatement s = BuildStatement(
            q.fields().isEmpty() ? QString() : (vouchers ? u"pcompras(?, ?)"_s : u"pprov(?)"_s),
            vouchers ? db::Params{m_year, queryName == u"QC" ? 1 : 2} : db::Params{queryName == u"QP" ? 1 : 2},
            q.fields(), where, {}, true, false);
        if (sql)
            *sql = s.sql.section(u"\nwhere\n\t"_s, 1);
        if (params)
            for (qsizetype i = vouchers ? 2 : 1; i < s.params.size(); ++i)
                *params << valueText(s.params[i]);
        db::Transaction tr = begin();
        db::Statement rows = tr.query(s.sql, s.params);
        QStringList keys;
        while (rows.next())
            keys << (vouchers ? QString::number(rows.integer(u"NUMAS"_s)) : rows.text(u"CUENTA"_s));
        return keys;
    }
};

// Each filter as codes, the where clause it becomes, its bound values and the rows it selects.
TEST_F(QueryDefinitions, ConditionCodesCompileToBoundParametersAndSelectTheRightRows)
{
    const struct Case
    {
        const char16_t *query, *where, *sql;
        QStringList params, rows;
    } cases[] = {
        // Typed text is compared in the stored form (apostrophes as backquotes), whichever form a
        // row was written in.
        {u"QP",
         u"0010O'Brien",
         u"upper(replace(CUENTA, '''', '`')) = cast(? as varchar(1000))",
         {u"O`BRIEN"_s},
         {u"O'Brien"_s}},
        {u"QP",
         u"0010x' or 1=1 --",
         u"upper(replace(CUENTA, '''', '`')) = cast(? as varchar(1000))",
         {u"X` OR 1=1 --"_s},
         {}},
        {u"QP",
         u"0012x' or 1=1 --",
         u"upper(replace(CUENTA, '''', '`')) like cast(? as varchar(1000)) escape '\\'",
         {u"%X` OR 1=1 --%"_s},
         {}},
        {u"QP", u"0011O'Brien", nullptr, {u"O`BRIEN"_s}, {u"Casa_Uno 100%"_s, u"Proveedores Varios"_s}},
        {u"QP", u"0012brien", nullptr, {u"%BRIEN%"_s}, {u"O'Brien"_s}},
        {u"QP", u"0012'bri", nullptr, {u"%`BRI%"_s}, {u"O'Brien"_s}},
        // The value's own wildcards match themselves only.
        {u"QP", u"0012100%", nullptr, {u"%100\\%%"_s}, {u"Casa_Uno 100%"_s}},
        {u"QP", u"0012a_u", nullptr, {u"%A\\_U%"_s}, {u"Casa_Uno 100%"_s}},
        {u"QP", u"0012%", nullptr, {u"%\\%%"_s}, {u"Casa_Uno 100%"_s}},
        {u"QP", u"0013o", nullptr, {u"O%"_s}, {u"O'Brien"_s}},
        {u"QP", u"0014rios", nullptr, {u"%RIOS"_s}, {u"Proveedores Varios"_s}},
        {u"QP",
         u"0015o'b",
         u"upper(replace(CUENTA, '''', '`')) not like cast(? as varchar(1000)) escape '\\'",
         {u"%O`B%"_s},
         {u"Casa_Uno 100%"_s, u"Proveedores Varios"_s}},
        {u"QP", u"0016p", nullptr, {u"P%"_s}, {u"Casa_Uno 100%"_s, u"O'Brien"_s}},
        {u"QP", u"0017%", nullptr, {u"%\\%"_s}, {u"O'Brien"_s, u"Proveedores Varios"_s}},
        {u"QP",
         u"0090santa fe|3010casa_uno 100%",
         u"upper(replace(PROVINCIA, '''', '`')) = cast(? as varchar(1000))\n\tor upper(replace(CUENTA, '''', '`')) = cast(? as varchar(1000))",
         {u"SANTA FE"_s, u"CASA_UNO 100%"_s},
         {u"Casa_Uno 100%"_s, u"O'Brien"_s}},
        // Numbers: a value that is no number selects nothing, it never fails nor widens.
        {u"QC", u"0010x' or 1=1 --", u"1 = 0", {}, {}},
        {u"QC", u"0017x' or 1=1 --", u"1 = 0", {}, {}},
        {u"QC",
         u"0017 1, 3,4",
         u"NUMAS in (cast(? as bigint), cast(? as bigint), cast(? as bigint))",
         {u"1"_s, u"3"_s, u"4"_s},
         {u"1"_s, u"3"_s, u"4"_s}},
        {u"QC", u"00177", nullptr, {u"7"_s}, {}},
        {u"QC", u"00192", nullptr, {u"2"_s}, {u"1"_s, u"3"_s, u"4"_s}},
        {u"QC",
         u"00162@3",
         u"NUMAS between cast(? as bigint) and cast(? as bigint)",
         {u"2"_s, u"3"_s},
         {u"2"_s, u"3"_s}},
        {u"QC",
         u"00182@3",
         u"NUMAS not between cast(? as bigint) and cast(? as bigint)",
         {u"2"_s, u"3"_s},
         {u"1"_s, u"4"_s}},
        {u"QC", u"00162", u"1 = 0", {}, {}},
        {u"QC", u"01921000", u"IM0 > cast(? as numeric(18,4))", {u"10000000e-4"_s}, {u"1"_s, u"4"_s}},
        {u"QC", u"0190605,00", nullptr, {u"6050000e-4"_s}, {u"2"_s}},
        {u"QC", u"0460 3", u"extract(MONTH from FECH) = cast(? as bigint)", {u"3"_s}, {u"1"_s, u"2"_s}},
        {u"QC", u"04533", u"extract(DAY from FECH) < cast(? as bigint)", {u"3"_s}, {u"3"_s}},
        // Parentheses: an open one is closed, a stray closing one left out.
        {u"QC",
         u"0011 1|4011 2|3011 3",
         u"NUMAS <> cast(? as bigint)\n\tand ( NUMAS <> cast(? as bigint)\n\tor NUMAS <> cast(? as bigint)\n\t)",
         {u"1"_s, u"2"_s, u"3"_s},
         {u"2"_s, u"3"_s, u"4"_s}},
        {u"QC",
         u"6|3010 1|6|2011 2",
         u"NUMAS = cast(? as bigint)\n\tand NUMAS <> cast(? as bigint)",
         {u"1"_s, u"2"_s},
         {u"1"_s}},
        {u"QC", u"1010 1|3010 4|6|2090x' or '1'='1", nullptr, {u"1"_s, u"4"_s, u"X` OR `1`=`1"_s}, {}},
        // An unknown field or comparison, or a code that is no code, selects nothing.
        {u"QC", u"0990 1", u"1 = 0", {}, {}},
        {u"QP", u"0019a", u"1 = 0", {}, {}},
        {u"QC", u"0010 1|3zz", u"NUMAS = cast(? as bigint)\n\tand 1 = 0", {u"1"_s}, {}},
    };
    // Values reach the database only as parameters. Quote-and-comment text is upper-cased, its
    // apostrophes become backquotes, and it is matched as plain text, so it selects nothing
    // instead of changing the statement.
    for (const Case &c : cases) {
        const QString where = QString::fromUtf16(c.where);
        QString sql;
        QStringList params;
        const QStringList rows = select(QString::fromUtf16(c.query), where, &sql, &params);
        // A null sql means the case checks only its parameters and rows.
        if (c.sql) {
            EXPECT_EQ(sql, QString::fromUtf16(c.sql)) << where.toStdString();
        }
        EXPECT_EQ(params, c.params) << where.toStdString();
        // Rows come in the procedure's order, so the list must match exactly.
        EXPECT_EQ(rows, c.rows) << where.toStdString();
    }
    // Dates are stored as day numbers and bound as dates.
    const struct
    {
        QString where;
        QStringList params, rows;
    } dates[] = {
        {u"0002"_s + days(2024, 3, 20), {u"2024-03-20"_s}, {u"3"_s, u"4"_s}},
        {u"0006"_s + days(2024, 3, 6) + u'@' + days(2024, 4, 2), {u"2024-03-06"_s, u"2024-04-02"_s}, {u"2"_s, u"3"_s}},
        {u"0007"_s + days(2024, 3, 6) + u'@' + days(2024, 4, 2), {u"2024-03-06"_s, u"2024-04-02"_s}, {u"1"_s, u"4"_s}},
        {u"0024"_s + days(2024, 4, 1), {u"2024-04-01"_s}, {u"3"_s, u"4"_s}},
        {u"0000x' or 1=1 --"_s, {}, {}},
    };
    // Day counts bind as dates, shown here in ISO form; a date value that is not a number binds
    // nothing and selects no row.
    for (const auto &d : dates) {
        QStringList params;
        EXPECT_EQ(select(u"QC"_s, d.where, nullptr, &params), d.rows) << d.where.toStdString();
        EXPECT_EQ(params, d.params) << d.where.toStdString();
    }
}

// A customer an import created is stored as "O`Higgins SRL": the apostrophe typed in a filter finds it.
TEST_F(QueryDefinitions, TypedApostrophesFindTheStoredBackquotes)
{
    {
        // The account is written with a backquote and a purchase voucher is saved against it. The
        // commit makes both visible to select(), which opens its own transaction.
        db::Transaction tr = begin();
        tr.exec(
            u"insert into cuentas (cod, cuenta, imp, clase, doc) values (?, 'O`Higgins SRL', 1, 2, '30-50001091-2')"_s,
            {DottedToCode(u"1.1.8.3"_s)});
        Voucher v = SampleVoucher(m_year, true, u"1.1.8.3"_s, QDate(2024, 7, 1), 23, 12100);
        ASSERT_FALSE(SaveNewVoucher(tr, v));
        tr.commit();
    }
    const QString number = QString::number(
        cents(u"select num from asientos where codprov = ?"_s, {DottedToCode(u"1.1.8.3"_s)}) / 100);
    // A typed apostrophe and a typed backquote both find the stored name, whatever the case of the
    // letters.
    EXPECT_EQ(select(u"QV"_s, u"0082O'Higgins"_s), QStringList{number});
    EXPECT_EQ(select(u"QV"_s, u"0083o'hig"_s), QStringList{number});
    EXPECT_EQ(select(u"QCL"_s, u"0010o'higgins srl"_s), QStringList{u"O`Higgins SRL"_s});
    EXPECT_EQ(select(u"QCL"_s, u"0012O`Hig"_s), QStringList{u"O`Higgins SRL"_s});
    // Comparison 15 compiles to "not like" (see the cases above), so a lone apostrophe, matched as
    // the stored backquote, leaves this name out.
    EXPECT_EQ(select(u"QCL"_s, u"0015'"_s).contains(u"O`Higgins SRL"_s), false);
}

TEST_F(QueryDefinitions, FlagsDecideWhetherFilterAndOrderApply)
{
    const QList<QueryField> &fields = KnownFields(u"QC"_s);
    // With both flags on, the filter becomes the where clause and the order codes become the order
    // by: NUMAS descending, then FECH ascending.
    const BuiltStatement both = BuildStatement(u"pcompras(?, ?)"_s, {m_year, 1}, fields, u"0010 1"_s, u"011000"_s, true,
                                               true);
    EXPECT_EQ(
        both.sql,
        u"select\n\t*\nfrom\n\tpcompras(?, ?)\nwhere\n\tNUMAS = cast(? as bigint)\norder by \n\tNUMAS descending,\n\tFECH ascending"_s);
    // With both flags off there is no where and no order by, and only the two source parameters
    // are bound.
    const BuiltStatement none = BuildStatement(u"pcompras(?, ?)"_s, {m_year, 1}, fields, u"0010 1"_s, u"010"_s, false,
                                               false);
    EXPECT_EQ(none.sql, u"select\n\t*\nfrom\n\tpcompras(?, ?)"_s);
    EXPECT_EQ(none.params.size(), 2);
    // Order codes of unknown fields are left out.
    EXPECT_EQ(BuildStatement(u"p"_s, {}, fields, {}, u"991xx0000"_s, true, true).sql,
              u"select\n\t*\nfrom\n\tp\norder by \n\tFECH ascending"_s);
}

TEST_F(QueryDefinitions, TheStandardDefinitionsNameTheFieldsTheProgramKnows)
{
    db::Transaction tr = begin();
    // For each standard query, the stored Fields rows in id order must equal the program's own
    // field list, written as "number=number|sqlName|name|type|width|title".
    for (const QString &name : {u"QC"_s, u"QV"_s, u"QP"_s, u"QCL"_s}) {
        db::Statement s = tr.query(
            u"select ky, valor from defquery where typ = 'Q' and qry = ? and section = 'Fields' order by id"_s, {name});
        QStringList stored, known;
        while (s.next())
            stored << s.text(0) + u'=' + s.text(1);
        for (const QueryField &f : KnownFields(name))
            known << QString::number(f.number) + u'='
                    + QStringList{QString::number(f.number), f.sqlName, f.name, f.type,
                                  QString::number(f.width),  f.title}
                          .join(u'|');
        EXPECT_EQ(stored, known) << name.toStdString();
        TNBIBQuery q = subject(name, m_year);
        // Each standard query comes with two stored report definitions.
        const QStringList reports = q.ListReportDefinitions(tr);
        EXPECT_EQ(reports.size(), 2) << name.toStdString();
        // Every column of a standard report names a known field, and every statement runs.
        for (const QString &report : reports) {
            const ColumnDefinitions cols = q.ReadColumnDefinitions(tr, report);
            EXPECT_GE(cols.size(), 6) << report.toStdString();
            q.CurrentDefinition = report;
            q.FilterActive = q.OrderActive = true;
            // With filter and order on, each report's statement must run and return every field
            // its columns name; a negative index would mean a missing column.
            const BuiltStatement st = q.BuildStatement(tr);
            db::Statement rows = tr.query(st.sql, st.params);
            for (const QString &f : cols.fields)
                EXPECT_GE(rows.column(f), 0);
        }
    }
    // The General section holds the filter name stored for QC.
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"Q"_s, u"QC"_s, u"General"_s, u"FilterName"_s), u"Compras por fecha"_s);
}

// A company file from elsewhere may carry statement lines and field definitions of its own:
// none of it reaches the statement, which is built from the program's own field definitions.
TEST_F(QueryDefinitions, StoredSqlTextIsNeverRun)
{
    db::Transaction tr = begin();
    TNBIBQuery q = subject(u"QC"_s, m_year);
    q.CurrentDefinition = u"Compras por fecha"_s;
    q.FilterActive = q.OrderActive = true;
    const BuiltStatement before = q.BuildStatement(tr);
    const QString insert = u"insert into defquery (typ, qry, section, ky, valor) values (?, 'QC', ?, ?, ?)"_s;
    // Adds Select, From and Optional rows and a field whose SQL name is a subquery; the built
    // statement must stay exactly as before.
    tr.exec(insert, {u"Q"_s, u"Select"_s, u"0"_s, u"select * from cuentas"_s});
    tr.exec(insert, {u"Q"_s, u"From"_s, u"0"_s, u"from cuentas"_s});
    tr.exec(insert, {u"Q"_s, u"Optional"_s, u"0"_s, u"where 1=1 order by 1"_s});
    tr.exec(u"update defquery set valor = ? where typ = 'Q' and qry = 'QC' and section = 'Fields' and ky = '0'"_s,
            {u"0|(select list(valor) from defquery)|Fecha|date|10|FECHA"_s});
    const BuiltStatement after = q.BuildStatement(tr);
    EXPECT_EQ(after.sql, before.sql);
    EXPECT_FALSE(after.sql.contains(u"cuentas"_s));
    EXPECT_FALSE(after.sql.contains(u"defquery"_s));
    // A stored order or filter of an unknown field number is left out or selects nothing.
    TNBIBQuery::WriteDefValue(tr, u"F"_s, u"QC"_s, u"Compras por fecha"_s, u"OrderByClause"_s, u"880"_s);
    TNBIBQuery::WriteDefValue(tr, u"F"_s, u"QC"_s, u"Compras por fecha"_s, u"WhereClause"_s, u"3880x"_s);
    EXPECT_EQ(q.BuildStatement(tr).sql, u"select\n\t*\nfrom\n\tpcompras(?, ?)\nwhere\n\t1 = 0"_s);
}

TEST_F(QueryDefinitions, ValuesAreStoredAndReadAsGiven)
{
    db::Transaction tr = begin();
    const QString odd = u"O'Brien x' or 1=1 --"_s;
    // The second write to the same key replaces the first, so a single row remains, holding the
    // last value.
    TNBIBQuery::WriteDefValue(tr, u"F"_s, u"QP"_s, odd, u"WhereClause"_s, u"0010"_s + odd);
    TNBIBQuery::WriteDefValue(tr, u"F"_s, u"QP"_s, odd, u"WhereClause"_s, u"0012"_s + odd);
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"F"_s, u"QP"_s, odd, u"WhereClause"_s), u"0012"_s + odd);
    // A key that was never written reads as empty.
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"F"_s, u"QP"_s, odd, u"OrderByClause"_s), QString());
    db::Statement n = tr.query(u"select count(*) from defquery where section = ?"_s, {odd});
    ASSERT_TRUE(n.next());
    EXPECT_EQ(n.integer(0), 1);
    // The odd name comes back among the report names exactly as written.
    EXPECT_TRUE(TNBIBQuery(u"QP"_s).ListReportDefinitions(tr).contains(odd));
}

TEST_F(QueryDefinitions, SavingNumbersTheColumnsThatCountAndReplacesTheOldName)
{
    TNBIBQuery q = subject(u"QC"_s, m_year);
    ReportDefinition d;
    d.name = u"Mío"_s;
    // Fields 0 and 19 read back below as FECH and IM0. The column with an empty title gets no
    // stored key.
    d.columns << ColumnDefinition::parse(u"0|Fecha|FECHA|10|0|dd/mm/yyyy|0"_s)
              << ColumnDefinition::parse(u"8|Proveedor||20|0||0"_s) // no title: does not count
              << ColumnDefinition::parse(u"19|Total|TOTAL|12| 1|0.00| 1"_s);
    // This condition opens a parenthesis. Saving closes it by appending "|6", and the filter
    // description ends with ")".
    d.conditions << *ConditionCode::parse(u"4010 1"_s);
    d.order << OrderCode{1, true};
    {
        db::Transaction tr = begin();
        ASSERT_FALSE(q.saveDefinition(tr, {}, d));
        tr.commit();
    }
    db::Transaction tr = begin();
    db::Statement keys = tr.query(
        u"select ky from defquery where typ = 'F' and qry = 'QC' and section = ? order by ky"_s, {d.name});
    QStringList stored;
    while (keys.next())
        stored << keys.text(0);
    // Only the two counted columns get keys, numbered 0 and 1 in order, next to the order and
    // filter clauses.
    EXPECT_EQ(stored, QStringList({u"0"_s, u"1"_s, u"OrderByClause"_s, u"WhereClause"_s}));
    EXPECT_EQ(TNBIBQuery::ReadDefValue(tr, u"F"_s, u"QC"_s, d.name, u"WhereClause"_s), u"4010 1|6"_s);
    const ColumnDefinitions cols = q.ReadColumnDefinitions(tr, d.name);
    EXPECT_EQ(cols.fields, QStringList({u"FECH"_s, u"IM0"_s}));
    // " 1" in the column text reads back trimmed as "1".
    EXPECT_EQ(cols.totalise, QStringList({u"0"_s, u"1"_s}));
    EXPECT_EQ(cols.alignments, QStringList({u"0"_s, u"1"_s}));
    EXPECT_EQ(q.DescribeColumns(tr, d.name), u"1: Fecha (FECHA)\n2: Total (TOTAL)\n"_s);
    EXPECT_EQ(q.DescribeFilter(tr, d.name), u" y ( Número de asiento sea igual a ' 1'\n )\n"_s);
    EXPECT_EQ(q.DescribeOrder(tr, d.name), u"por Número de asiento con dirección descendente\n"_s);

    // Saving a new definition under an existing name fails, and so does a blank name. Saving under
    // a new name with the old name given removes the old one.
    EXPECT_EQ(q.saveDefinition(tr, {}, d), u"El nombre de informe ya existe, pruebe con otro nombre"_s);
    ReportDefinition unnamed = d;
    unnamed.name = u"  "_s;
    EXPECT_EQ(q.saveDefinition(tr, d.name, unnamed), u"Debe ingresar un nombre de informe"_s);
    ReportDefinition renamed = d;
    renamed.name = u"Nuevo"_s;
    ASSERT_FALSE(q.saveDefinition(tr, d.name, renamed));
    const QStringList names = q.ListReportDefinitions(tr);
    EXPECT_FALSE(names.contains(d.name));
    EXPECT_TRUE(names.contains(u"Nuevo"_s));
}

TEST_F(QueryDefinitions, AFailedSaveLeavesTheOldDefinitionWhole)
{
    TNBIBQuery q = subject(u"QC"_s, m_year);
    const QString name = u"Compras por fecha"_s;
    QString before;
    {
        db::Transaction tr = begin();
        before = q.DescribeColumns(tr, name);
        // Reads the stored definition, then makes its last title too long, so that saving throws.
        ReportDefinition d = q.readDefinition(tr, name);
        d.columns.last().title = QString(4100, u'x'); // longer than a stored value may be
        EXPECT_ANY_THROW(q.saveDefinition(tr, name, d));
    }
    // The earlier transaction ended without a commit; a fresh one must read the same, non-empty
    // columns as before.
    db::Transaction tr = begin();
    EXPECT_EQ(q.DescribeColumns(tr, name), before);
    EXPECT_FALSE(before.isEmpty());
}

TEST(QueryColumns, WidthsSpreadOverTheBandAndNeverGoNegative)
{
    // Each width plus the gap of 2 gives the next left edge: 0 + 208 + 2 = 210, then 210 + 68 + 2
    // = 280.
    const auto places = LayoutColumns({30, 10, 60}, 705, 2);
    ASSERT_EQ(places.size(), 3);
    EXPECT_EQ(places[0].width, 208);
    EXPECT_EQ(places[1].width, 68);
    EXPECT_EQ(places[2].width, 418);
    EXPECT_EQ(places[0].left, 0);
    EXPECT_EQ(places[1].left, 210);
    EXPECT_EQ(places[2].left, 280);
    // A tiny weight beside a huge one, with wide gaps, still yields no negative width.
    for (const ColumnPlace &p : LayoutColumns({1, 0, 1000}, 705, 20))
        EXPECT_GE(p.width, 0);
    const struct
    {
        const char16_t *text;
        int width;
    } widths[] = {{u"12", 12}, {u" 7 ", 7}, {u"-5", 0}, {u"abc", 0}, {u"", 0}};
    // widthValue trims spaces and gives 0 for negative, non-numeric or empty text.
    for (const auto &w : widths) {
        ColumnDefinition c;
        c.width = QString::fromUtf16(w.text);
        EXPECT_EQ(c.widthValue(), w.width) << c.width.toStdString();
    }
}

} // namespace
