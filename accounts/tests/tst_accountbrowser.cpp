/*
 * Tests the account list, the ledger, per-year balances, account and party saving, document
 * numbers and the list model. All run against the standard chart with one year of entries.
 * BrowserData commits that year and three vouchers in SetUp. Each test opens its own transactions
 * through begin() and compares what the functions give with amounts worked out by hand from those
 * lines. Amounts are in cents throughout.
 */
#include "chartfixture.h"

#include "accounts/accountcodes.h"
#include "accounts/accountdetails.h"
#include "accounts/accountlist.h"
#include "accounts/accountlookups.h"
#include "accounts/accountsave.h"
#include "accounts/ui/accountlistmodel.h"
#include "accounts/yearamounts.h"
#include "db/statement.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// The standard chart with one year: Caja opens with 10,00 debit, then 5,00 debit and 2,00
// credit; Banco gets a 3,00 credit. A provider with a CUIT is added.
class BrowserData : public ChartFixture
{
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        db::Transaction tr = begin();
        m_year = db::LastInsertedId(tr,
                                    u"insert into ejerc (fech1, fech2, descrip, activ) values (?, ?, 'EJ 2026', '+')"_s,
                                    {QDate(2026, 1, 1), QDate(2026, 12, 31)});
        // Vouchers are inserted out of date order (the opening, then March, then February), so the
        // ledger test can show that lines follow their date, not their id.
        const qint64 opening = entry(tr, -1, 1, QDate(2026, 1, 1));
        line(tr, opening, u"1.1.1.1"_s, u"D"_s, 1000, -1);
        const qint64 second = entry(tr, 0, 3, QDate(2026, 3, 1));
        line(tr, second, u"1.1.1.1"_s, u"C"_s, 200, 0);
        line(tr, second, u"1.1.1.2"_s, u"C"_s, 300, 0);
        const qint64 first = entry(tr, 0, 2, QDate(2026, 2, 1));
        // Caja thus ends the year at 1000 + 500 - 200 = 1300 cents, and Banco at -300.
        line(tr, first, u"1.1.1.1"_s, u"D"_s, 500, 0);
        tr.commit();
    }

    // clas is -1 for the opening voucher and 0 for the others; idej is bound as an int taken from
    // m_year.
    qint64 entry(db::Transaction &tr, int clas, int num, const QDate &date)
    {
        return db::LastInsertedId(tr,
                                  u"insert into asientos (idej, num, clas, fecha, descrip) values (?, ?, ?, ?, 'A')"_s,
                                  {int(m_year), num, clas, date});
    }
    // A subquery copies the voucher's date onto the line, so each line carries the date of its
    // voucher; lineKind goes to nconcep.
    void line(db::Transaction &tr, qint64 entry, const QString &dotted, const QString &dh, int cents, int lineKind)
    {
        tr.exec(u"insert into pases (idasi, idej, cod, dh, imp, nconcep, fecha) values (?, ?, ?, ?, ?, ?, "
                u"(select fecha from asientos where id = ?))"_s,
                {entry, int(m_year), DottedToCode(dotted), dh, cents, lineKind, entry});
    }
    // Reads the whole list as one page, then checks that the cursor is exhausted and that
    // CountAccounts agrees with the rows read, so every test that lists also checks the count.
    QList<AccountRow> list(AccountListFilter filter)
    {
        db::Transaction tr = begin();
        AccountListCursor cursor(tr, filter);
        QList<AccountRow> rows = cursor.fetch(1000);
        EXPECT_TRUE(cursor.atEnd());
        EXPECT_EQ(CountAccounts(tr, filter), rows.size());
        return rows;
    }
    // Gives a pointer into `rows`, valid only while that list lives; nullptr when no row has the
    // code.
    static const AccountRow *find(const QList<AccountRow> &rows, const QString &cod)
    {
        for (const AccountRow &r : rows)
            if (r.cod == cod)
                return &r;
        return nullptr;
    }

    qint64 m_year = 0;
};

} // namespace

TEST_F(BrowserData, ListCarriesTheYearsAmountsAndSummariesAddUpTheirSubtree)
{
    const QList<AccountRow> rows = list({int(m_year)});
    // The 41 rows are the entries of the 4-level standard chart; the year adds lines, not
    // accounts.
    ASSERT_EQ(rows.size(), 41);
    const AccountRow *caja = find(rows, u"1.1.1.1"_s);
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->cuenta, u"Caja");
    EXPECT_EQ(caja->fullpath, u"ACTIVO -> ACTIVO CORRIENTE -> DISPONIBILIDADES -> Caja");
    EXPECT_EQ(caja->niv, 4);
    EXPECT_EQ(caja->imp, 1);
    // For Caja: inicio is the 1000 opening, debe 500, haber 200, saldo 500 - 200 = 300 for the
    // year's moves, and final 1000 + 300 = 1300.
    EXPECT_EQ((std::array{caja->inicio.value(), caja->debe.value(), caja->haber.value(), caja->saldo.value(),
                          caja->final.value()}),
              (std::array<qint64, 5>{1000, 500, 200, 300, 1300}));
    const AccountRow *group = find(rows, u"1.1.1"_s);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->subctas, 2);
    // The group sums Caja and Banco: haber is 200 + 300 = 500 and final is 1000 + 500 - 500 =
    // 1000.
    EXPECT_EQ((std::array{group->inicio.value(), group->debe.value(), group->haber.value(), group->final.value()}),
              (std::array<qint64, 4>{1000, 500, 500, 1000}));
    // Without a year the rows carry no amounts.
    EXPECT_EQ(find(list({}), u"1.1.1.1"_s)->final.value(), 0);
    // Code order: each account right after its parent.
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_LT(DottedToCode(rows[i - 1].cod), DottedToCode(rows[i].cod));
}

TEST_F(BrowserData, FiltersSelectKindPostingSectionAndText)
{
    auto codes = [&](AccountListFilter f) {
        QStringList out;
        for (const AccountRow &r : list(f))
            out << r.cod;
        return out;
    };
    AccountListFilter customers;
    customers.kind = 2;
    // Only the two rows with clase 2 come back.
    EXPECT_EQ(codes(customers), (QStringList{u"1.1.8.1"_s, u"1.1.8.2"_s}));
    AccountListFilter disponibilidades;
    // Of the groups, only DISPONIBILIDADES matches "disponib"; its posting sub-accounts are left
    // out by the posting filter.
    disponibilidades.posting = 0;
    disponibilidades.section = 1;
    disponibilidades.locate = u"disponib"_s;
    EXPECT_EQ(codes(disponibilidades), QStringList{u"1.1.1"_s});
    AccountListFilter search; // the picker: accent- and case-free name, or code prefix
    search.search = u"*caja"_s;
    EXPECT_EQ(codes(search), QStringList{u"1.1.1.1"_s});
    search.search = u"IVA DEBITO"_s;
    EXPECT_EQ(codes(search), QStringList{u"2.1.3.1"_s});
    // A search that starts like a code yields that code and its whole subtree.
    search.search = u"1.1.1"_s;
    EXPECT_EQ(codes(search), (QStringList{u"1.1.1"_s, u"1.1.1.1"_s, u"1.1.1.2"_s}));
}

TEST_F(BrowserData, LedgerRunsTheBalanceInDateOrder)
{
    db::Transaction tr = begin();
    const QList<LedgerRow> lines = LoadLedger(tr, u"1.1.1.1"_s, int(m_year));
    // Caja has three lines: the opening, February's 5,00 debit and March's 2,00 credit. The
    // running balance goes 1000, 1500, 1300, even though March's voucher was inserted first.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].clase, -1);
    EXPECT_EQ(lines[1].fech, QDate(2026, 2, 1));
    EXPECT_EQ(lines[1].nro, 2);
    EXPECT_EQ((std::array{lines[0].saldo.value(), lines[1].saldo.value(), lines[2].saldo.value()}),
              (std::array<qint64, 3>{1000, 1500, 1300}));
    EXPECT_EQ(lines[2].haber.value(), 200);
    // Year 0 reads the active years; SetUp marks m_year active with '+', and it is the only year.
    EXPECT_EQ(LoadLedger(tr, u"1.1.1.1"_s, 0).size(), 3) << "the active years";
    // A year with no row yields no lines at all.
    EXPECT_TRUE(LoadLedger(tr, u"1.1.1.1"_s, int(m_year) + 1).isEmpty());
}

TEST_F(BrowserData, BalancesPerYearAndMovements)
{
    db::Transaction tr = begin();
    const QList<YearBalance> years = LoadYearBalances(tr, u"1.1.1"_s, -1);
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years[0].fulldescrip, QString::number(m_year) + u". EJ 2026"_s);
    // For group 1.1.1: sal0 1000, deb1 500, hab1 200 + 300 = 500, sal1 500 - 500 = 0, and sal2
    // 1000.
    EXPECT_EQ((std::array{years[0].sal0.value(), years[0].deb1.value(), years[0].hab1.value(), years[0].sal1.value(),
                          years[0].sal2.value()}),
              (std::array<qint64, 5>{1000, 500, 500, 0, 1000}));
    EXPECT_TRUE(AccountHasMovements(tr, u"1.1.1.2"_s, int(m_year)));
    EXPECT_TRUE(AccountHasMovements(tr, u"1"_s, -1));
    EXPECT_FALSE(AccountHasMovements(tr, u"1.1.4.3"_s, -1));
}

TEST_F(BrowserData, SaveAccountAddsChangesAndRefuses)
{
    {
        db::Transaction tr = begin();
        // The token typed as cc1234 must come back as CC123, upper-cased and cut to five
        // characters.
        EXPECT_EQ(SaveAccount(tr, {true, u"1.1.1.3"_s, {}, u"Caja chica"_s, u"cc1234"_s, 1, true}).value_or(QString()),
                  QString());
        tr.commit();
    }
    db::Transaction tr = begin();
    EXPECT_EQ(count(tr, u"select count(*) from cuentas where cod = ? and token = 'CC123' and imp = 1 and clase = 0"_s,
                    {DottedToCode(u"1.1.1.3"_s)}),
              1);
    EXPECT_NE(SaveAccount(tr, {true, u"1.1.1.3"_s, {}, u"Otra"_s, {}, 0, true}).value_or(QString()), QString())
        << "taken code";
    // A group above 9999 makes the code invalid.
    EXPECT_NE(SaveAccount(tr, {true, u"1.1.99999"_s, {}, u"Mala"_s, {}, 0, true}).value_or(QString()), QString())
        << "invalid code";

    // A code change stores the window's other fields as well.
    EXPECT_EQ(
        SaveAccount(tr, {false, u"1.1.1.3"_s, u"1.1.1.7"_s, u"Caja menor"_s, u"cm"_s, 2, true}).value_or(QString()),
        QString());
    EXPECT_EQ(count(tr,
                    u"select count(*) from cuentas where cod = ? and cuenta = 'Caja menor' and ajus = 2 "
                    u"and token = 'CM'"_s,
                    {DottedToCode(u"1.1.1.7"_s)}),
              1);
    // The index of a summary account goes to its whole subtree.
    EXPECT_EQ(SaveAccount(tr, {false, u"1.1.1"_s, {}, u"DISPONIBILIDADES"_s, {}, 3, false}).value_or(QString()),
              QString());
    EXPECT_EQ(
        count(tr, u"select count(*) from cuentas where cod starting with ? and ajus = 3"_s, {DottedToCode(u"1.1.1"_s)}),
        4);
}

TEST_F(BrowserData, SavePartyKeepsTheChosenDocumentTypeAndDigits)
{
    // Each case gives the chosen document type (empty for none), the number as typed, and the type
    // and digits expected in the stored row.
    const struct
    {
        const char16_t *type, *typed, *storedType, *storedDoc;
    } cases[] = {
        {u"80", u"20-12345678-6", u"80", u"20123456786"},
        {u"86", u"20-12345678-6", u"86", u"20123456786"}, // a CUIL stays a CUIL
        {u"94", u"AB 1234567", u"94", u"1234567"},        // a passport is not turned into a DNI
        // A number whose check digit fails is no CUIT: a DNI, or no identification when short.
        {u"", u"30.71234.567", u"96", u"3071234567"},
        {u"80", u"20-12345678-5", u"96", u"20123456785"},
        {u"80", u"12345", u"99", u"00000000000"},
    };
    int n = 1;
    for (const auto &c : cases) {
        db::Transaction tr = begin();
        PartyForm form;
        form.code = u"2.1.8."_s + QString::number(n + 1);
        form.name = u"Proveedor "_s + QString::number(n++);
        form.tipodoc = QString::fromUtf16(c.type);
        form.doc = QString::fromUtf16(c.typed);
        form.rate = 350;
        ASSERT_EQ(SaveParty(tr, form).value_or(QString()), QString()) << QString::fromUtf16(c.typed).toStdString();
        db::Statement s = tr.query(u"select tipodoc, doc, clase, imp, porib from cuentas where cod = ?"_s,
                                   {DottedToCode(form.code)});
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.text(0), QString::fromUtf16(c.storedType)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(s.text(1), QString::fromUtf16(c.storedDoc)) << QString::fromUtf16(c.typed).toStdString();
        // Every party saved here is expected as clase 1 and posting.
        EXPECT_EQ(s.integer(2), 1);
        EXPECT_EQ(s.integer(3), 1);
        EXPECT_EQ(s.cents(4).value(), 35000) << "3,5 % is kept as 350.00";
        tr.commit();
    }
    db::Transaction tr = begin();
    PartyForm change;
    change.adding = false;
    change.code = u"2.1.8.2"_s;
    change.name = u"Cambiado"_s;
    change.tipodoc = u"96"_s;
    change.doc = u"12.345.678"_s;
    EXPECT_EQ(SaveParty(tr, change).value_or(QString()), QString());
    EXPECT_EQ(
        count(tr, u"select count(*) from cuentas where cuenta = 'Cambiado' and tipodoc = '96' and doc = '12345678'"_s),
        1);
    change.code = u"2.1.8.40"_s;
    EXPECT_NE(SaveParty(tr, change).value_or(QString()), QString()) << "no such account";
}

TEST(DocumentNumber, CheckDigitWarningsOnlyForCuitTypes)
{
    const struct
    {
        const char16_t *type, *number;
        bool warned, valid;
    } cases[] = {
        {u"80", u"20-12345678-6", false, true}, {u"80", u"20-12345678-5", true, false},
        {u"86", u"20123456785", true, false},   {u"87", u"20123456785", true, false},
        {u"87", u"20123456786", false, false},  {u"94", u"20123456785", false, false},
        {u"96", u"12345678", false, false},     {u"80", u"", false, false},
    };
    for (const auto &c : cases) {
        const QString type = QString::fromUtf16(c.type), number = QString::fromUtf16(c.number);
        EXPECT_EQ(DocumentNumberWarning(type, number).has_value(), c.warned) << (type + u" "_s + number).toStdString();
        EXPECT_EQ(DocumentNumberValid(type, number), c.valid) << (type + u" "_s + number).toStdString();
    }
    EXPECT_EQ(DocumentNumberLabel(u"86"_s), u"CUIL:");
    EXPECT_EQ(DocumentNumberLabel(u"12"_s), u"CI:");
    // An unknown type such as "x" is labelled as a CUIT.
    EXPECT_EQ(DocumentNumberLabel(u"x"_s), u"CUIT:");
    EXPECT_EQ(DocumentNumberLabel(u"30"_s), u"Nro.Docum.:");
    EXPECT_TRUE(DocumentTypesHelp().contains(u"\n3  - CI Cordoba\n"));
}

// Names and places are stored with backquotes for apostrophes, as every other writer stores
// texts; searches compare what is typed in that form.
TEST_F(BrowserData, ApostrophesAreStoredAsBackquotesAndFoundAsTyped)
{
    {
        db::Transaction tr = begin();
        PartyForm party;
        party.code = u"1.1.8.3"_s;
        party.clase = 2;
        party.name = u"O'Higgins SRL"_s;
        party.dom = u"Av. O'Higgins 1200"_s;
        party.email = u"o'higgins@example.com"_s;
        ASSERT_EQ(SaveParty(tr, party).value_or(QString()), QString());
        AccountForm account;
        account.code = u"1.1.1.3"_s;
        account.name = u"Fondo D'Angelo"_s;
        account.posting = true;
        ASSERT_EQ(SaveAccount(tr, account).value_or(QString()), QString());
        tr.commit();
    }
    db::Transaction tr = begin();
    db::Statement s = tr.query(u"select cuenta, dom, email from cuentas where cod = ?"_s, {DottedToCode(u"1.1.8.3"_s)});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), u"O`Higgins SRL"_s);
    EXPECT_EQ(s.text(1), u"Av. O`Higgins 1200"_s);
    EXPECT_EQ(s.text(2), u"o'higgins@example.com"_s); // an address is kept as typed
    EXPECT_EQ(AccountName(tr, DottedToCode(u"1.1.1.3"_s)), u"Fondo D`Angelo"_s);

    AccountListFilter filter;
    filter.search = u"o'higgins"_s;
    // Typed with an apostrophe, the search still finds the name stored with a backquote.
    ASSERT_EQ(list(filter).size(), 1);
    EXPECT_EQ(list(filter).first().cod, u"1.1.8.3"_s);
    filter = {};
    filter.locate = u"D'Angelo"_s;
    ASSERT_EQ(list(filter).size(), 1);
    EXPECT_EQ(list(filter).first().cod, u"1.1.1.3"_s);
    // The model's own find takes the wildcard form, and it must also match through the backquote.
    AccountListModel model;
    model.open(tr, {});
    const int row = model.find(0, AccountListModel::Field::Name, u"*o'higgins*"_s);
    ASSERT_GE(row, 0);
    EXPECT_EQ(model.row(row).cod, u"1.1.8.3");
}

TEST_F(BrowserData, AdjustmentRangeCoversTheEndAccountsSubAccounts)
{
    db::Transaction tr = begin();
    // 1.1.6 sorts after 1.1.4 and stays out of the range, so exactly the two end subtrees get
    // index 2.
    SetAdjustmentIndexRange(tr, u"1.1.1"_s, u"1.1.4"_s, 2);
    EXPECT_EQ(count(tr, u"select count(*) from cuentas where ajus = 2"_s), 9) << "1.1.1 (3) and 1.1.4 (6)";
    EXPECT_EQ(
        count(tr, u"select count(*) from cuentas where ajus = 2 and cod starting with ?"_s, {DottedToCode(u"1.1.4"_s)}),
        6);
}

TEST(WildcardContains, StarAndQuestionMark)
{
    // * matches any run of characters, and the match ignores case.
    EXPECT_TRUE(WildcardContains(u"IVA C.F. Percepciones"_s, u"iva*perc"_s));
    EXPECT_TRUE(WildcardContains(u"1.1.4.12"_s, u"1.1.4.1?"_s));
    EXPECT_FALSE(WildcardContains(u"1.1.4.3"_s, u"1.1.4.1?"_s));
    // Parentheses match as themselves.
    EXPECT_TRUE(WildcardContains(u"Caja (chica)"_s, u"(chica)"_s));
    // The picker's argument drops the leading * and is upper-cased.
    EXPECT_EQ(PickerSearchArgument(u"*caja"_s), u"CAJA");
}

TEST_F(BrowserData, YearSumsRolledUpInMemoryEqualTheProcedures)
{
    db::Transaction tr = begin();
    // A line on a summary code too: pamounts counts it for the subtree, not for a posting account.
    const qint64 extra = entry(tr, 0, 4, QDate(2026, 4, 1));
    line(tr, extra, u"1.1"_s, u"D"_s, 700, 0);
    line(tr, extra, u"2.1.1.1"_s, u"C"_s, 700, 0);
    const YearAmounts amounts = YearAmounts::load(tr, int(m_year));
    AccountListCursor cursor(tr, {int(m_year)});
    const QList<AccountRow> rows = cursor.fetch(1000);
    ASSERT_EQ(rows.size(), 41);
    for (const AccountRow &r : rows) {
        // The in-memory sums must equal the listed amounts for every account, whether posting or
        // group.
        const AccountAmounts a = amounts.of(DottedToCode(r.cod), r.imp != 0);
        EXPECT_EQ((std::array{a.inicio, a.debe, a.haber}), (std::array{r.inicio, r.debe, r.haber}))
            << r.cod.toStdString();
    }
    // Under 1: inicio 1000, debe 500 + 700 = 1200, and haber 200 + 300 = 500.
    EXPECT_EQ(amounts.of(DottedToCode(u"1"_s), false), (AccountAmounts{Cents(1000), Cents(1200), Cents(500)}));
    // A year with no row gives default amounts.
    EXPECT_EQ(YearAmounts::load(tr, int(m_year) + 1).of(DottedToCode(u"1"_s), false), AccountAmounts{});
}

TEST_F(BrowserData, JournalVersionMovesOnlyWhenLinesAreCommitted)
{
    // Each reading opens its own transaction, so it sees only committed work.
    auto version = [&] {
        db::Transaction tr = begin();
        return JournalVersion(tr);
    };
    const qint64 before = version();
    {
        db::Transaction tr = begin();
        line(tr, entry(tr, 0, 9, QDate(2026, 5, 1)), u"1.1.1.1"_s, u"D"_s, 100, 0);
        // rolled back
    }
    {
        db::Transaction tr = begin();
        // This commit changes cuentas only, with no line, so it must not move the version either.
        tr.exec(u"update cuentas set token = 'CJ' where cod = ?"_s, {DottedToCode(u"1.1.1.1"_s)});
        tr.commit();
    }
    EXPECT_EQ(version(), before) << "no committed line";
    db::Transaction tr = begin();
    // Deleting Banco's 300 line commits a change to lines, so the version must grow.
    tr.exec(u"delete from pases where imp = 300"_s);
    tr.commit();
    EXPECT_GT(version(), before);
}

TEST_F(BrowserData, ModelKeepsTheSumsUntilAnEntryIsAdded)
{
    const db::Connection connection = db::Connection::open(m_params);
    db::Transaction browse = connection.begin(db::TransactionKind::Browse);
    AccountListModel model;
    model.setBackgroundConnection(m_params);
    model.open(browse, {int(m_year)});
    // Right after open the sums are still pending; waitForAmounts returns once they are in.
    EXPECT_TRUE(model.amountsPending());
    model.waitForAmounts();
    ASSERT_FALSE(model.amountsPending());
    const int caja = model.rowOfCode(u"1.1.1.1"_s);
    ASSERT_GE(caja, 0);
    EXPECT_EQ(model.row(caja).final.value(), 1300);
    // Account 1 ends at 1000: Caja's 1300 less Banco's 300 credit.
    EXPECT_EQ(model.row(model.rowOfCode(u"1"_s)).final.value(), 1000);

    // Reopened with no change, the kept sums serve at once.
    model.close();
    model.open(browse, {int(m_year)});
    EXPECT_FALSE(model.amountsPending());
    {
        db::Transaction tr = begin();
        const qint64 added = entry(tr, 0, 4, QDate(2026, 4, 1));
        line(tr, added, u"1.1.1.1"_s, u"D"_s, 50, 0);
        tr.commit();
    }
    // The new 0,50 debit raises Caja to 1350 and account 1 to 1050 once the sums are read again.
    model.refreshAmounts();
    model.waitForAmounts();
    EXPECT_EQ(model.row(caja).final.value(), 1350);
    EXPECT_EQ(model.row(model.rowOfCode(u"1"_s)).final.value(), 1050);
    model.close();
    browse.commit();
}

TEST_F(BrowserData, SearchesAndPagesPositionOnTheRightRows)
{
    db::Transaction tr = begin();
    AccountListCursor all(tr, {});
    const QList<AccountRow> rows = all.fetch(1000);
    AccountListModel model;
    model.open(tr, {});
    ASSERT_EQ(model.rowCount(), rows.size());
    // Each pattern is searched from `from`. The expected row is the first at or after it whose
    // code or name matches by WildcardContains over the full list.
    const struct
    {
        AccountListModel::Field field;
        const char16_t *pattern;
        int from;
    } cases[] = {
        {AccountListModel::Field::Name, u"caja", 0},
        {AccountListModel::Field::Name, u"iva*perc", 0},
        {AccountListModel::Field::Code, u"2.1.?.1", 0},
        {AccountListModel::Field::Code, u"1.*", 5},
        {AccountListModel::Field::Name, u"no such account", 0},
    };
    for (const auto &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        int expected = -1;
        for (int i = c.from; i < rows.size() && expected < 0; ++i)
            if (WildcardContains(c.field == AccountListModel::Field::Code ? rows.at(i).cod : rows.at(i).cuenta,
                                 pattern))
                expected = i;
        EXPECT_EQ(model.find(c.from, c.field, pattern), expected) << pattern.toStdString();
    }
    EXPECT_EQ(model.row(model.find(0, AccountListModel::Field::Name, u"caja"_s)).cod, u"1.1.1.1");
    // Searching on from a match finds the next one, not the same.
    const int first = model.find(0, AccountListModel::Field::Code, u"1.1.*"_s);
    EXPECT_EQ(model.find(first + 1, AccountListModel::Field::Code, u"1.1.*"_s), first + 1);
    // A page read from the middle carries the same rows as the whole list.
    const int last = int(rows.size()) - 1;
    EXPECT_EQ(model.row(last).fullpath, rows.at(last).fullpath);
    EXPECT_EQ(model.row(last).subctas, rows.at(last).subctas);
    EXPECT_EQ(model.rowOfCode(rows.at(last).cod), last);
    // A code with no row yields -1.
    EXPECT_EQ(model.rowOfCode(u"9.9.9"_s), -1);
    model.close();
}
