/*
 * Checks ComparePortalList, which matches a list of portal rows against the vouchers in the books.
 * It gives each a status with its differences, then totals the list, the books and their
 * difference per VAT rate. The fixture gives the party accounts their documents, stores vouchers
 * through CalculateForward and SaveNewVoucher, and builds purchase rows of type 1 at point of sale
 * 2. The single test walks every status, then checks the book side against March's purchase VAT
 * book.
 */
#include "importfixture.h"

#include "accounts/accountcodes.h"
#include "entries/fiscalyear.h"
#include "interchange/portalcompare.h"
#include "vat/vatbook.h"
#include "vat/voucher.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Status = PortalComparisonLine::Status;
constexpr size_t At105 = 3; // slots of PortalRow::RateTenths
constexpr size_t At21 = 4;
const QString SupplierDoc = u"30500010912"_s;

// Purchases of March stored through the voucher core, one of May, a sale of March; the list is
// built here as the reader gives it.
class PortalCompare : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        exec(u"update cuentas set doc = '30-50001091-2' where cod = ?"_s, {DottedToCode(u"2.1.8.1"_s)});
        exec(u"update cuentas set doc = '20-12345678-6' where cod = ?"_s, {DottedToCode(u"1.1.8.1"_s)});
    }

    struct Group
    {
        int ratePosition; // 0: 21 %, 1: 10.5 %
        qint64 net, vat;
    };
    // Sales debit the party and credit the nets and VAT; purchases do the opposite. Groups fill
    // v.groups in order from slot 0, and the branch is always 2. A refusal by SaveNewVoucher stops
    // the test and shows its text.
    void store(bool sales, qint64 number, QDate date, std::initializer_list<Group> groups) const
    {
        Voucher v;
        v.sales = sales;
        v.yearId = m_state.CurrentFiscalYear.id;
        v.party = sales ? u"1.1.8.1"_s : u"2.1.8.1"_s;
        v.date = date;
        v.month = MonthIndexOfDate(date);
        v.branch = 2;
        v.number = number;
        v.total.account = v.party;
        v.total.side = sales ? u'D' : u'C';
        size_t g = 0;
        for (const Group &group : groups) {
            TaxGroup &t = v.groups[g++];
            t.on = true;
            t.ratePosition = group.ratePosition;
            const QChar side = sales ? u'C' : u'D';
            t.net = {sales ? u"4.1.1.1"_s : u"1.1.6.1"_s, {}, side, false, Cents(group.net)};
            t.vat = {sales ? u"2.1.3.1"_s : u"1.1.4.3"_s, {}, side, false, Cents(group.vat)};
        }
        CalculateForward(v);
        db::Transaction tr = begin();
        const auto refusal = SaveNewVoucher(tr, v);
        ASSERT_FALSE(refusal) << refusal->toStdString();
        tr.commit();
    }

    // A purchase row from SupplierDoc with document type 80; vat is the sum of the two rates' VAT.
    static PortalRow row(qint64 number, QDate date, qint64 net21, qint64 vat21, qint64 net105, qint64 vat105,
                         qint64 total)
    {
        PortalRow r;
        r.side = PortalRow::Side::Purchases;
        r.date = date;
        r.type = 1;
        r.pointOfSale = 2;
        r.numberFrom = r.numberTo = number;
        r.partyDocType = u"80"_s;
        r.partyDoc = SupplierDoc;
        r.nets[At21] = Cents(net21);
        r.vats[At21] = Cents(vat21);
        r.nets[At105] = Cents(net105);
        r.vats[At105] = Cents(vat105);
        r.vat = Cents(vat21 + vat105);
        r.total = Cents(total);
        return r;
    }
};

TEST_F(PortalCompare, EveryStatusAndTheTotalsPerRate)
{
    store(false, 1, QDate(2024, 3, 5), {{0, 10000, 2100}});
    store(false, 2, QDate(2024, 3, 6), {{0, 10000, 2100}});
    store(false, 3, QDate(2024, 3, 7), {{0, 10000, 2100}, {1, 20000, 2100}});
    store(false, 4, QDate(2024, 3, 10), {{0, 10000, 2100}});
    store(false, 6, QDate(2024, 3, 20), {{1, 40000, 4200}});
    store(false, 7, QDate(2024, 5, 2), {{0, 50000, 10500}}); // a month the list does not cover
    store(true, 8, QDate(2024, 3, 8), {{0, 60000, 12600}});  // a sale: the list is of purchases

    // Set against the stored vouchers: 1 matches, and 2 lists a total of 12200 where 12100 is
    // stored. 3 lists 2000 of VAT at 10,5 where 2100 is stored, though its total agrees. 4 is
    // dated the 11th, not the 10th, and 5 is not stored at all. Voucher 6 is stored but not
    // listed, while the May purchase and the sale appear on no line.
    const QList<PortalRow> rows{
        row(1, QDate(2024, 3, 5), 10000, 2100, 0, 0, 12100),
        row(2, QDate(2024, 3, 6), 10000, 2100, 0, 0, 12200),
        row(3, QDate(2024, 3, 7), 10000, 2100, 20000, 2000, 34200),
        row(4, QDate(2024, 3, 11), 10000, 2100, 0, 0, 12100),
        row(5, QDate(2024, 3, 12), 30000, 6300, 0, 0, 36300),
    };
    db::Transaction tr = begin();
    const PortalComparison c = ComparePortalList(tr, rows);

    struct Expected
    {
        Status status;
        qint64 number;
        int row;
        QStringList differences;
        qint64 total;
    };
    const QList<Expected> expected{
        {Status::Registered, 1, 0, {}, 12100},
        {Status::Differs, 2, 1, {u"total"_s}, 12200},
        {Status::Differs, 3, 2, {u"IVA 10,5%"_s}, 34200},
        {Status::Differs, 4, 3, {u"fecha"_s}, 12100},
        {Status::Missing, 5, 4, {}, 36300},
        {Status::NotListed, 6, -1, {}, 44200},
    };
    ASSERT_EQ(c.lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const PortalComparisonLine &l = c.lines[i];
        const Expected &e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(l.status, e.status);
        EXPECT_EQ(l.number, e.number);
        EXPECT_EQ(l.row, e.row);
        EXPECT_EQ(l.differences, e.differences);
        EXPECT_EQ(l.total, Cents(e.total));
        EXPECT_EQ(l.side, PortalRow::Side::Purchases);
        EXPECT_EQ(l.type, 1);
        EXPECT_EQ(l.pointOfSale, 2);
        EXPECT_EQ(l.partyDoc, SupplierDoc);
        // Only the Missing line lacks an entry, since nothing is stored for it.
        EXPECT_EQ(l.entryId == 0, e.status == Status::Missing);
    }
    EXPECT_EQ(PortalStatusText(Status::Registered), u"REGISTRADO"_s);
    EXPECT_EQ(PortalStatusText(Status::Differs), u"DIFIERE"_s);
    EXPECT_EQ(PortalStatusText(Status::Missing), u"FALTA"_s);
    EXPECT_EQ(PortalStatusText(Status::NotListed), u"NO FIGURA"_s);

    // List totals at 21 %: nets are 4 × 10000 + 30000 = 70000, and VAT is 4 × 2100 + 6300 = 14700.
    // At 10,5 % the totals hold row 3 alone.
    EXPECT_EQ(c.list.nets[At21], Cents(70000));
    EXPECT_EQ(c.list.vats[At21], Cents(14700));
    EXPECT_EQ(c.list.nets[At105], Cents(20000));
    EXPECT_EQ(c.list.vats[At105], Cents(2000));
    EXPECT_EQ(c.list.total, Cents(12100 + 12200 + 34200 + 12100 + 36300));
    // The books: vouchers 1 to 4 and 6, as the VAT book reads them.
    EXPECT_EQ(c.books.nets[At21], Cents(40000));
    EXPECT_EQ(c.books.vats[At21], Cents(8400));
    EXPECT_EQ(c.books.nets[At105], Cents(60000));
    EXPECT_EQ(c.books.vats[At105], Cents(6300));
    EXPECT_EQ(c.books.total, Cents(12100 * 3 + 34200 + 44200));
    // The difference is list minus books. At 21 %, voucher 5's 30000 appears in the list only. At
    // 10,5 %, the nets give 20000 − 60000 = −40000 and the VAT gives 2000 − 6300 = −4300.
    EXPECT_EQ(c.difference.nets[At21], Cents(30000));
    EXPECT_EQ(c.difference.vats[At21], Cents(6300));
    EXPECT_EQ(c.difference.nets[At105], Cents(-40000));
    EXPECT_EQ(c.difference.vats[At105], Cents(-4300));
    EXPECT_EQ(c.difference.total, c.list.total - c.books.total);

    // The same figures as March's purchase book.
    VatBookQuery q;
    q.yearId = m_state.CurrentFiscalYear.id;
    q.month = MonthIndex(3, 2024);
    VatBookNames names;
    names.shortCode = [](int) { return u"FAC-A"_s; };
    const VatBook book = GenerateVatBook(tr, q, names);
    EXPECT_EQ(book.totals[1], c.books.nets[At21] + c.books.nets[At105]);
    EXPECT_EQ(book.totals[2], c.books.vats[At21]);
    EXPECT_EQ(book.totals[3], c.books.vats[At105]);
    EXPECT_EQ(book.totals[VatTotalColumn], c.books.total);
}

} // namespace
