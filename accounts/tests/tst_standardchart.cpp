/*
 * Tests the built-in standard chart of accounts: its shape in the four- and five-level forms, its
 * insertion into an empty company database, and the demo company database. expectWellFormed walks
 * a chart in list order, so the order of the list matters as much as its content, and the database
 * test then compares the stored rows in id order with the same list. EmptyCompany sets the
 * fixture's levels to zero, which the insertion counts show leaves the chart empty to start with.
 */
#include "chartfixture.h"

#include "accounts/accountcodes.h"
#include "accounts/standardchart.h"
#include "base/helpers.h"
#include "db/statement.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Parents come before their children and are summary accounts; the children of one parent
// are all of one kind; posting accounts are exactly those of the deepest level.
void expectWellFormed(const QList<ChartAccount> &chart, int levels)
{
    QHash<QString, bool> seen;         // code -> posting
    QHash<QString, bool> childrenKind; // parent -> posting of its children
    for (const ChartAccount &a : chart) {
        const std::string code = a.code.toStdString();
        // A posting account is one at the deepest level, so a four-level chart has posting
        // accounts at level 4 and only there.
        EXPECT_TRUE(IsValidAccountCode(a.code)) << code;
        EXPECT_FALSE(seen.contains(a.code)) << code;
        EXPECT_EQ(a.posting, CodeLevel(a.code) == levels) << code;
        const QString parent = ParentCode(a.code);
        if (!parent.isEmpty()) {
            // ASSERT returns from this helper at the first orphan, before seen[parent] could
            // insert a default entry for a missing parent.
            ASSERT_TRUE(seen.contains(parent)) << code;
            EXPECT_FALSE(seen[parent]) << code;
            // The first child records the kind of its parent's children; every later sibling must
            // match it.
            if (childrenKind.contains(parent)) {
                EXPECT_EQ(childrenKind[parent], a.posting) << code;
            }
            childrenKind[parent] = a.posting;
        }
        seen[a.code] = a.posting;
    }
}

// Returns the code of the first account with exactly that name, or empty text.
QString find(const QList<ChartAccount> &chart, const QString &name)
{
    for (const ChartAccount &a : chart)
        if (a.name == name)
            return a.code;
    return {};
}

} // namespace

TEST(StandardChart, FourLevels)
{
    const QList<ChartAccount> chart = StandardChart(4);
    // The provider and customer counts rely on clase 1 marking providers and clase 2 customers.
    ASSERT_EQ(chart.size(), 41);
    expectWellFormed(chart, 4);
    EXPECT_EQ(find(chart, u"Caja"_s), u"1.1.1.1");
    EXPECT_EQ(find(chart, u"IVA Débito Fiscal"_s), u"2.1.3.1");
    EXPECT_EQ(chart.first().code, u"1");
    EXPECT_EQ(chart.last().code, u"4.2.2.1");
    int providers = 0, customers = 0;
    for (const ChartAccount &a : chart) {
        providers += a.clase == 1;
        customers += a.clase == 2;
    }
    EXPECT_EQ(providers, 1);
    EXPECT_EQ(customers, 2);
}

// Five levels add four accounts, 41 + 4 = 45: a copy of each level-one account one level down,
// such as 1.1 ACTIVO, with the rest of that branch moved under it.
TEST(StandardChart, FiveLevelsAddALevelBelowEachLevelOneAccount)
{
    const QList<ChartAccount> four = StandardChart(4);
    const QList<ChartAccount> five = StandardChart(5);
    ASSERT_EQ(five.size(), 45);
    expectWellFormed(five, 5);
    const struct
    {
        const char16_t *code, *name;
    } cases[] = {
        {u"1.1", u"ACTIVO"},
        {u"2.2", u"PASIVO"},
        {u"3.3", u"PATRIMONIO NETO"},
        {u"4.4", u"RESULTADOS"},
        {u"1.1.1.1.1", u"Caja"},
        {u"2.2.1.3.1", u"IVA Débito Fiscal"},
        {u"4.4.2.2.1", u"Gastos Varios"},
        {u"1.1.1.8.2", u"Consumidor Final"},
    };
    for (const auto &c : cases) {
        const auto it = std::find_if(five.begin(), five.end(),
                                     [&](const ChartAccount &a) { return a.code == QString::fromUtf16(c.code); });
        ASSERT_NE(it, five.end()) << QString::fromUtf16(c.code).toStdString();
        EXPECT_EQ(it->name, QString::fromUtf16(c.name));
    }
    // The other accounts are those of the 4-level form, n.x.y becoming n.n.x.y, with their
    // names, classes and kinds.
    QHash<QString, ChartAccount> byCode;
    for (const ChartAccount &a : five)
        byCode.insert(a.code, a);
    for (const ChartAccount &a : four) {
        const QString first = a.code.section(u'.', 0, 0);
        const QString code = a.code == first ? first : first + u'.' + a.code;
        ASSERT_TRUE(byCode.contains(code)) << code.toStdString();
        EXPECT_EQ(byCode[code].name, a.name) << code.toStdString();
        EXPECT_EQ(byCode[code].clase, a.clase) << code.toStdString();
        EXPECT_EQ(byCode[code].posting, a.posting) << code.toStdString();
    }
}

class EmptyCompany : public ChartFixture
{
protected:
    int levels() const override { return 0; }
};

// Parameterised by the number of levels, instantiated below for 4 and 5.
class StandardChartInDatabase : public EmptyCompany, public ::testing::WithParamInterface<int>
{ };

TEST_P(StandardChartInDatabase, InsertsParentsBeforeChildrenAndSetsTheLevel)
{
    const int levels = GetParam();
    db::Transaction tr = begin();
    const QList<ChartAccount> chart = StandardChart(levels);
    // InsertStandardChart returns how many accounts it inserted, here the whole chart.
    EXPECT_EQ(InsertStandardChart(tr, levels), chart.size());
    tr.commit();

    db::Transaction after = begin();
    QStringList expected;
    for (const ChartAccount &a : chart)
        expected << a.code + u' ' + QString::number(int(a.posting)) + u' ' + QString::number(a.clase) + u' ' + a.name;
    // Ids follow the insertion order.
    QStringList byId;
    // Codes come back in stored form and are turned into dotted form so the lines can be compared
    // with the list one by one.
    for (db::Statement s = after.query(u"select cod, imp, clase, cuenta from cuentas order by id"_s); s.next();)
        byId << CodeToDotted(s.text(0)) + u' ' + QString::number(s.integer(1)) + u' ' + QString::number(s.integer(2))
                + u' ' + s.text(3);
    EXPECT_EQ(byId, expected);

    // Every account below level 1 has its parent, a summary account.
    EXPECT_EQ(
        count(
            after,
            u"select count(*) from cuentas c where char_length(c.cod) > 4 and not exists "
            u"(select 1 from cuentas p where p.cod = substring(c.cod from 1 for char_length(c.cod) - 4) and p.imp = 0)"_s),
        0);
    // Both pGetNivel and the empresa row must report the chosen depth.
    EXPECT_EQ(count(after, u"select nivel from pGetNivel"_s), levels);
    EXPECT_EQ(count(after, u"select nivel from empresa"_s), levels);

    // A second time finds every code taken.
    EXPECT_EQ(InsertStandardChart(after, levels), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, StandardChartInDatabase, ::testing::Values(4, 5));

// An account 1 already there keeps its name and only 40 of the 41 standard accounts go in.
// NeedsDefaultChart is true with only that account and false once the chart is in, but true for
// the same chart when called with true.
TEST_F(EmptyCompany, StandardChartKeepsAnAccountAlreadyThere)
{
    db::Transaction tr = begin();
    addAccount(tr, u"1"_s, u"MIS BIENES"_s, false);
    EXPECT_TRUE(NeedsDefaultChart(tr, false));
    EXPECT_EQ(InsertStandardChart(tr, 4), 40);
    EXPECT_EQ(accounts(tr).first(), u"1 0 0 MIS BIENES");
    EXPECT_FALSE(NeedsDefaultChart(tr, false));
    EXPECT_TRUE(NeedsDefaultChart(tr, true));
}

TEST(DemoCompany, HasTheStandardChartAndPartiesWithValidCuits)
{
    testsupport::TempWorkFolder work;
    db::ConnectionParams params;
    // The test works on a file that copyTemplate places in a temporary folder.
    params.database = testsupport::copyTemplate(work.path(), u"demo0.fdb"_s);
    db::Transaction tr = db::OpenCompanyConnection(params);

    QHash<QString, ChartAccount> stored;
    for (db::Statement s = tr.query(u"select cod, cuenta, clase, imp from cuentas"_s); s.next();)
        stored.insert(CodeToDotted(s.text(0)),
                      {CodeToDotted(s.text(0)), s.text(1), int(s.integer(2)), s.integer(3) == 1});
    for (const ChartAccount &a : StandardChart(4)) {
        ASSERT_TRUE(stored.contains(a.code)) << a.code.toStdString();
        // take removes each standard account from the map, so what remains afterwards is what the
        // demo has beyond the standard chart.
        const ChartAccount &s = stored.take(a.code);
        EXPECT_EQ(s.name, a.name);
        EXPECT_EQ(s.clase, a.clase) << a.code.toStdString();
        EXPECT_EQ(s.posting, a.posting) << a.code.toStdString();
    }

    // What is left are the parties: posting accounts below PROVEEDORES or CLIENTES.
    int providers = 0, customers = 0;
    for (const ChartAccount &party : std::as_const(stored)) {
        EXPECT_TRUE(party.posting) << party.code.toStdString();
        EXPECT_EQ(ParentCode(party.code), party.clase == 1 ? u"2.1.8" : u"1.1.8") << party.code.toStdString();
        providers += party.clase == 1;
        customers += party.clase == 2;
    }
    EXPECT_GE(providers, 3);
    EXPECT_GE(customers, 3);

    int parties = 0;
    // Each party with a document must have an 11-digit CUIT whose check digit holds and document
    // type 80; parties counts them so the last check shows every party has one.
    for (db::Statement s =
             tr.query(u"select cod, doc, tipodoc from cuentas where clase in (1, 2) and doc is not null"_s);
         s.next(); ++parties) {
        const QString doc = s.text(1);
        EXPECT_EQ(doc.size(), 11) << doc.toStdString();
        EXPECT_TRUE(IsAllDigits(doc)) << doc.toStdString();
        EXPECT_TRUE(CuitCheckDigitOk(doc)) << doc.toStdString();
        EXPECT_EQ(s.text(2), u"80");
    }
    EXPECT_EQ(parties, providers + customers);
    // The demo company is a four-level company.
    db::Statement nivel = tr.query(u"select nivel from empresa"_s);
    ASSERT_TRUE(nivel.next());
    EXPECT_EQ(nivel.integer(0), 4);
}
