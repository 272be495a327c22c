/*
 * Tests the VAT books and the monthly VAT position, built from vouchers stored through the voucher
 * core. A fixture opens a 2024 fiscal year with two activities and gives CUITs to the party
 * accounts. Helpers build ordinary vouchers worked back from a total, or special vouchers from
 * explicit rows, and save them. The March book of one side is then generated after loading that
 * side's type table. The tests check printed and sheet lines, totals, voucher counts, query
 * filters, column totals, problem messages, and the arithmetic and per-kind sums of the VAT
 * position.
 */
#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "vat/ttipcompro.h"
#include "vat/vatbook.h"
#include "vat/vatposition.h"
#include "vat/voucher.h"
#include "vatfixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A month of vouchers stored through the voucher core, and the books read from them.
class VatBooks : public VatFixture
{
protected:
    void SetUp() override
    {
        VatFixture::SetUp();
        db::Transaction tr = begin();
        m_year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
        // Two activity codes separated by spaces; the book summaries group by the first one, and
        // VatPositionRefusal later gets the same text.
        tr.exec(u"update empresa set actividades = '101010 202020 '"_s);
        // The CUITs on the provider and customer accounts appear in the book's CUIT column, and
        // the CUIT filter matches against them.
        tr.exec(u"update cuentas set doc = '30-50001091-2' where cod = ?"_s, {DottedToCode(u"2.1.8.1"_s)});
        tr.exec(u"update cuentas set doc = '20-12345678-6' where cod = ?"_s, {DottedToCode(u"1.1.8.1"_s)});
        tr.commit();
    }

    // An ordinary voucher of group 1 at 21 % ("Calc" on) worked back from its total; `subtract`
    // marks every line "RESTA".
    Voucher ordinary(bool sales, int type, qint64 number, qint64 total, bool subtract = false) const
    {
        Voucher v;
        v.sales = sales;
        v.yearId = m_year;
        v.type = type;
        v.party = sales ? u"1.1.8.1"_s : u"2.1.8.1"_s;
        v.date = QDate(2024, 3, 5);
        v.month = MonthIndexOfDate(v.date);
        v.branch = 2;
        v.number = number;
        v.total.account = v.party;
        // The total stands on the opposite side from the net and VAT lines: debit for sales,
        // credit for purchases.
        v.total.side = sales ? u'D' : u'C';
        v.total.subtract = subtract;
        TaxGroup &g = v.groups[0];
        g.on = true;
        g.net.account = sales ? u"4.1.1.1"_s : u"1.1.6.1"_s;
        g.vat.account = sales ? u"2.1.3.1"_s : u"1.1.4.3"_s;
        g.net.side = g.vat.side = sales ? u'C' : u'D';
        g.net.subtract = g.vat.subtract = subtract;
        // CalculateBackward splits the total by the 21 % rate; for example 12100 cents gives net
        // 100.00 and VAT 21.00, as the first book test prints.
        CalculateBackward(v, Cents(total));
        return v;
    }

    // A special voucher: rows (choice, cents, side) and the total that balances them.
    struct Row
    {
        // Line kind as numbered by the voucher core. In these tests, 2 is net, 3 VAT 21 %, 4 VAT
        // 10.5 %, 8 internal taxes, 9 VAT withholding and 10 VAT perception.
        int choice;
        qint64 amount;
        char16_t side;
    };
    Voucher special(bool sales, int type, qint64 number, std::initializer_list<Row> rows) const
    {
        // An ordinary voucher with total 0 supplies the header fields; its first tax group is then
        // cleared, because the rows carry all the amounts.
        Voucher v = ordinary(sales, type, number, 0);
        v.special = true;
        v.groups[0] = {};
        const QChar totalSide = sales ? u'D' : u'C';
        qint64 total = 0;
        for (const Row &r : rows) {
            SpecialRow s;
            s.choice = r.choice;
            s.side = QChar(r.side);
            s.account = sales ? u"4.1.1.1"_s : u"1.1.6.1"_s;
            s.amount = Cents(r.amount);
            v.specialRows << s;
            // Rows on the total's own side count against it. Purchase rows of 1000.00, 210.00,
            // 52.50 and 10.00, all debit, give a credit total of 1272.50.
            total += s.side == totalSide ? -r.amount : r.amount;
        }
        v.total.amount = Cents(total);
        return v;
    }

    void save(Voucher &v) const
    {
        db::Transaction tr = begin();
        const auto refusal = SaveNewVoucher(tr, v);
        // A refusal fails the test and returns before the commit, so nothing is stored.
        ASSERT_FALSE(refusal) << refusal->toStdString();
        tr.commit();
    }

    VatBookQuery march(bool sales) const
    {
        VatBookQuery q;
        q.yearId = m_year;
        q.sales = sales;
        // MonthIndex(3, 2024) is the index that MonthIndexOfDate gives the vouchers' 5 March date,
        // so they all fall in this book.
        q.month = MonthIndex(3, 2024);
        return q;
    }

    VatBook book(const VatBookQuery &q) const
    {
        db::Transaction tr = begin();
        TTipCompro types;
        // The book's names are built from this side's types, so the types must be loaded first.
        types.LoadTypes(tr, q.sales);
        return GenerateVatBook(tr, q, LoadVatBookNames(tr, q.sales, types));
    }

    // Id of the fiscal year made in SetUp, set on every voucher and every query.
    int m_year = 0;
};

TEST_F(VatBooks, InvoiceAndHalfCreditNoteGiveTheTotalsAndBothSummaries)
{
    Voucher invoice = ordinary(false, 1, 345, 12100);
    save(invoice);
    // The credit note is half the invoice and marked to subtract, so the totals are 100.00 - 50.00
    // net, 21.00 - 10.50 VAT and 121.00 - 60.50 in all.
    Voucher credit = ordinary(false, 3, 346, 6050, true);
    save(credit);

    const VatBook b = book(march(false));
    EXPECT_EQ(b.vouchers, 2);
    // Only the columns the month uses.
    EXPECT_EQ(b.heading,
              u" Nº  FECHA    FACTURA            PROVEEDOR                             CUIT           "
              "        NETO     IVA 21%       TOTAL"_s);
    const QString prefix = u"05/03/24  "_s;
    const QStringList expected = {
        u"001 "_s + prefix
            + u"FAC-A 0002-0000034 Proveedor Uno                         30-50001091-2        100,00       21,00      121,00"_s,
        u"002 "_s + prefix
            + u"NCR-A 0002-0000034 Proveedor Uno                         30-50001091-2        -50,00      -10,50      -60,50"_s,
        b.heading,
        u"TOTALES..."_s.leftJustified(86) + u"       50,00       10,50       60,50"_s,
        QString(),
        QString(),
        u"ACTIVIDAD 101010"_s,
        u"   OPERACIONES CON RESPONSABLES INSCRIPTOS"_s,
        u"   IVA 21%     [Neto =       100,00]   [Iva =        21,00]"_s,
        QString(),
        u"COMPROBANTES QUE RESTAN (NOTAS DE CREDITO y OTROS)"_s,
        u"ACTIVIDAD 101010"_s,
        u"   OPERACIONES CON RESPONSABLES INSCRIPTOS"_s,
        u"   IVA 21%     [Neto =        50,00]   [Iva =        10,50]"_s,
        QString(),
        QString(),
    };
    // The party's name and the type's short code come from the data; compare what they leave.
    ASSERT_EQ(b.printLines.size(), expected.size()) << b.printLines.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        // The first 14 characters hold the row number and date, and the amount columns start at
        // character 86.
        if (i < 2) {
            EXPECT_EQ(b.printLines[i].left(14), expected[i].left(14)) << i;
            EXPECT_EQ(b.printLines[i].mid(86), expected[i].mid(86)) << i;
        } else {
            EXPECT_EQ(b.printLines[i], expected[i]) << i;
        }
    }
    // Totals are indexed by column: 1 is net, 2 is VAT 21 %, and VatTotalColumn holds the total.
    EXPECT_EQ(b.totals[1], Cents(5000));
    EXPECT_EQ(b.totals[2], Cents(1050));
    EXPECT_EQ(b.totals[VatTotalColumn], Cents(6050));
    // Sheet lines separate fields with |, and the text columns of the totals row are empty.
    EXPECT_EQ(b.sheetLines[3], u"|TOTALES...||||50,00|10,50|60,50|"_s);
    // The sheet writes this heading with an upper-case Y, unlike the printed line.
    EXPECT_TRUE(b.sheetLines.contains(u"COMPROBANTES QUE RESTAN (NOTAS DE CREDITO Y OTROS)|"_s));
}

TEST_F(VatBooks, SecondGroupPrintsADittoRowWithTheTotal)
{
    Voucher v = ordinary(true, 1, 10, 0);
    v.groups[0].net.amount = Cents(10000);
    v.groups[0].vat.amount = Cents(2100);
    TaxGroup &g2 = v.groups[1];
    g2.on = true;
    // Rate position 1 is the 10.5 % column, as the summary line at the end of the test shows; the
    // VAT amount is set by hand rather than computed.
    g2.ratePosition = 1;
    g2.net = v.groups[0].net;
    g2.vat = v.groups[0].vat;
    g2.net.amount = Cents(20000);
    g2.vat.amount = Cents(2100);
    // CalculateForward adds both groups: 100.00 + 21.00 + 200.00 + 21.00 = 342.00, printed only on
    // the second row.
    v.total.amount = CalculateForward(v);
    save(v);

    const VatBook b = book(march(true));
    ASSERT_GE(b.printLines.size(), 2);
    const QString ditto = b.printLines[1].left(86);
    EXPECT_EQ(ditto.count(u'"'), 4);
    // The ditto marks sit at 1-based columns 7, 17, 37 and 73, which is why position - 1 is
    // checked.
    for (int position : {7, 17, 37, 73})
        EXPECT_EQ(ditto[position - 1], u'"') << position;
    // Columns NETO, IVA 21%, IVA 10,5%, TOTAL: the total only on the second row.
    EXPECT_EQ(b.printLines[0].mid(86), u"      100,00       21,00                        "_s);
    EXPECT_EQ(b.printLines[1].mid(86), u"      200,00                   21,00      342,00"_s);
    EXPECT_EQ(b.sheetLines[1], u"| \"| \"| \"| \"|200,00||21,00|342,00|"_s);
    EXPECT_TRUE(b.printLines.contains(u"   IVA 10.5%   [Neto =       200,00]   [Iva =        21,00]"_s));
}

TEST_F(VatBooks, SpecialVoucherVatReachesTheSummaryAndZeroTotalIsNotCounted)
{
    // Net 1,000.00, VAT 21 % 210.00, VAT 10.5 % 52.50, internal taxes 10.00.
    Voucher v = special(false, 1, 20, {{2, 100000, u'D'}, {3, 21000, u'D'}, {4, 5250, u'D'}, {8, 1000, u'D'}});
    save(v);
    // A voucher that nets to nothing: listed, not numbered, not added.
    Voucher zero = special(false, 1, 21, {{2, 5000, u'D'}, {2, 5000, u'C'}});
    save(zero);

    const VatBook b = book(march(false));
    EXPECT_EQ(b.vouchers, 1);
    EXPECT_TRUE(b.shown[7]) << "IMP.INT";
    EXPECT_TRUE(b.printLines.contains(u"   IVA 21%     [Neto =     1.000,00]   [Iva =       210,00]"_s))
        << b.printLines.join(u'\n').toStdString();
    // The 10.5 % line has VAT but zero net, because the only net row is summarised under 21 %.
    EXPECT_TRUE(b.printLines.contains(u"   IVA 10.5%   [Neto =         0,00]   [Iva =        52,50]"_s));
    // The total is the sum of all four rows of the counted voucher: 1272.50.
    EXPECT_EQ(b.totals[VatTotalColumn], Cents(127250));
    // An unnumbered row starts with four spaces where the number would be, followed by the date.
    EXPECT_TRUE(std::any_of(b.printLines.begin(), b.printLines.end(),
                            [](const QString &l) { return l.startsWith(u"    05/03/24"_s); }));
}

TEST_F(VatBooks, EmptyMonthSaysSinMovimientos)
{
    const VatBook b = book(march(true));
    EXPECT_EQ(b.vouchers, 0);
    // With no vouchers, the heading is followed by the marker line and a blank line.
    EXPECT_EQ(b.printLines.mid(0, 3), (QStringList{b.heading, u"--SIN MOVIMIENTOS--"_s, QString()}));
}

TEST_F(VatBooks, MalformedCodeIsListedAsError)
{
    Voucher v = ordinary(false, 1, 30, 12100);
    save(v);
    // The stored VAT data of the line with nconcep 2 is rewritten with the unknown code XX; the
    // book still lists the voucher and names the code at the end of its row.
    exec(u"update pases set ivadata = 'XX|1.1.6.1|Neto1|10000|||' where idasi = ? and nconcep = 2"_s, {v.id});
    const VatBook b = book(march(false));
    EXPECT_TRUE(b.printLines[0].endsWith(u"Errores: XX"_s)) << b.printLines[0].toStdString();
}

TEST_F(VatBooks, ReferenceFilterTakesTextAsTypedAndTypeAndWithholdingFiltersBind)
{
    const struct
    {
        qint64 number;
        const char16_t *ref;
    } vouchers[] = {
        {1, u"D'Angelo"},
        {2, u"100% contado"},
        {3, u"Otro 100"},
        {4, u"D_Angelo"},
    };
    for (const auto &x : vouchers) {
        Voucher v = ordinary(false, 1, x.number, 12100);
        v.ref = QString::fromUtf16(x.ref);
        save(v);
    }
    Voucher credit = ordinary(false, 3, 9, 6050, true);
    save(credit);
    // A type 201 withholding certificate; the book lists it under certificate number 77, not under
    // voucher number 10.
    Voucher certificate = special(false, 201, 10, {{9, 500, u'C'}, {2, 500, u'D'}, {2, 500, u'D'}});
    certificate.certBranch = 1;
    certificate.certNumber = 77;
    save(certificate);

    // Runs the filtered purchase query and keeps the number part of each tipnro text: trimmed, the
    // first five characters dropped, and leading zeros removed.
    auto listed = [this](const VatBookFilter &f) {
        VatBookQuery q = march(false);
        q.filter = f;
        db::Transaction tr = begin();
        db::Statement s = QueryVatBook(tr, q, u"plibroiva"_s, u"tipnro"_s);
        QStringList numbers;
        while (s.next())
            numbers << s.text(0).trimmed().mid(5).remove(QRegularExpression(u"^0+"_s));
        return numbers.join(u',');
    };
    auto contains = [](const QString &text) {
        VatBookFilter f;
        f.refContains = text;
        return f;
    };
    auto notContains = [](const QString &text) {
        VatBookFilter f;
        f.refNotContains = text;
        return f;
    };
    // The apostrophe, % and _ match as literal characters, not as quote marks or pattern
    // wildcards.
    EXPECT_EQ(listed(contains(u"D'Angelo"_s)), u"1"_s);
    EXPECT_EQ(listed(contains(u"%"_s)), u"2"_s);
    EXPECT_EQ(listed(contains(u"_"_s)), u"4"_s);
    EXPECT_EQ(listed(contains(u"100"_s)), u"2,3"_s);
    // The credit note 9 and the certificate 77 have no reference set, and they pass a not-contains
    // filter.
    EXPECT_EQ(listed(notContains(u"%"_s)), u"1,3,4,9,77"_s);
    VatBookFilter both = contains(u"100"_s);
    both.refNotContains = u"%"_s;
    EXPECT_EQ(listed(both), u"3"_s);
    VatBookFilter type;
    type.type = 3;
    EXPECT_EQ(listed(type), u"9"_s);
    VatBookFilter noWithholdings;
    noWithholdings.vatWithholdings = false;
    // Turning VAT withholdings off drops only the type 201 certificate.
    EXPECT_EQ(listed(noWithholdings), u"1,2,3,4,9"_s);
    VatBookFilter cuit;
    cuit.cuit = u"30-50001091-2"_s;
    // The hyphenated provider CUIT matches every purchase; the customer's CUIT written without
    // hyphens selects nothing in this purchase book.
    EXPECT_EQ(listed(cuit), u"1,2,3,4,9,77"_s);
    cuit.cuit = u"20123456786"_s;
    EXPECT_EQ(listed(cuit), QString());
    VatBookFilter minimum;
    minimum.minimum = Cents(10000);
    // A minimum of 100.00 keeps the four 121.00 invoices and drops the 60.50 credit note and the
    // 5.00 certificate.
    EXPECT_EQ(listed(minimum), u"1,2,3,4"_s);
}

TEST_F(VatBooks, ColumnTotalsLabelEachKindByItsOwnName)
{
    // VAT withholding (kind 05) 5.00 and VAT perception (kind 06) 3.00 on one purchase.
    Voucher v = special(false, 1, 40, {{2, 10000, u'D'}, {3, 2100, u'D'}, {9, 500, u'C'}, {10, 300, u'D'}});
    save(v);
    db::Transaction tr = begin();
    const QString totals = VatColumnTotals(tr, march(false), {});
    // The credit-side withholding lowers the total and the perception raises it: 100.00 + 21.00 -
    // 5.00 + 3.00 = 119.00.
    EXPECT_EQ(
        VatColumnPreview(totals, 7, 30),
        u"        NETO      100,00\n      IVA21%       21,00\n     Ret.IVA        5,00\n     Per.IVA        3,00\n"
        "       TOTAL      119,00"_s);
}

TEST_F(VatBooks, MonthOutsideTheYearAndBadCuitAreProblems)
{
    FiscalYear year;
    year.fech1 = QDate(2024, 1, 1);
    year.fech2 = QDate(2024, 12, 31);
    EXPECT_EQ(VatBookProblems(year, QDate(2024, 3, 1), false, u""_s), QString());
    // December 2023 is accepted although the year starts in January, while November 2023 is
    // refused.
    EXPECT_EQ(VatBookProblems(year, QDate(2023, 12, 1), false, u""_s), QString());
    EXPECT_EQ(VatBookProblems(year, QDate(2023, 11, 1), false, u"30-50001091-2"_s),
              u"El mes 11/2023 no corresponde al ejercicio 01/01/2024 - 31/12/2024\r\n"_s);
    // With the flag on and an invalid CUIT, only the CUIT message comes back, though the month is
    // outside the year too; each message ends in CR LF.
    EXPECT_EQ(VatBookProblems(year, QDate(2023, 11, 1), true, u"30-50001091-3"_s), u"El cuit no es válido\r\n"_s);
}

TEST(VatPositionArithmetic, DeductsOnlyWhatTheCompanySuffered)
{
    using T = VatPositionType;
    std::array<Cents, T::Count> sales{}, purchases{};
    sales[T::Iva21] = Cents(210000);
    purchases[T::Iva21] = Cents(150000);
    purchases[T::RetIv] = Cents(5000);
    // The three amounts are deductions. From 2100.00 output and 1500.00 input, d1 = 2100.00 -
    // 1500.00 - 100.00 = 500.00 owed, and d2 takes off the 200.00 to leave 300.00.
    const VatPosition p = ComputeVatPosition(sales, purchases, {Cents(10000), Cents(20000), Cents()});
    EXPECT_EQ(p.d1, Cents(50000));
    EXPECT_TRUE(p.d1Owed);
    EXPECT_EQ(p.d2, Cents(30000));
    // What it withheld from a provider is owed, not a credit.
    EXPECT_EQ(p.retCompras, Cents(5000));
    EXPECT_EQ(p.result, Cents(30000));
    EXPECT_EQ(p.resultTitle(), u"Diferencia a pagar . . . . . . . . ."_s);

    // Perceptions on purchases and withholdings on sales do reduce it; input above output
    // leaves a balance in favour made of the second paragraph and those.
    purchases[T::PerIv] = Cents(3000);
    sales[T::RetIv] = Cents(2000);
    sales[T::PerIv] = Cents(7000);
    // 300.00 less the purchase perception of 30.00 and the sales withholding of 20.00 gives
    // 250.00; the sales perception of 70.00 is not deducted.
    EXPECT_EQ(ComputeVatPosition(sales, purchases, {Cents(10000), Cents(20000), Cents()}).result, Cents(25000));
    purchases[T::Iva10] = Cents(100000);
    // Input now exceeds output, so d1 = 2100.00 - 2500.00 - 100.00 is in favour, and the result is
    // -(200.00 + 30.00 + 20.00) = -250.00.
    const VatPosition favour = ComputeVatPosition(sales, purchases, {Cents(10000), Cents(20000), Cents()});
    EXPECT_FALSE(favour.d1Owed);
    EXPECT_EQ(favour.d1Title(), u"Saldo a favor. . . . . . . . . . . ."_s);
    EXPECT_EQ(favour.result, Cents(-25000));
    EXPECT_EQ(favour.resultTitle(), u"Saldo a favor. . . . . . . . . . . ."_s);
}

TEST_F(VatBooks, PositionTypesSumTheMonthsLinesByKind)
{
    Voucher sale = ordinary(true, 1, 1, 1210000);
    save(sale);
    Voucher withheld = special(true, 201, 2, {{9, 2000, u'D'}, {2, 2000, u'C'}, {2, 2000, u'C'}});
    save(withheld);
    // The purchase has VAT of 1500.00, a perception of 30.00 and a withholding of 50.00 made by
    // the company.
    Voucher purchase = special(false, 1, 3, {{2, 714286, u'D'}, {3, 150000, u'D'}, {10, 3000, u'D'}, {9, 5000, u'C'}});
    save(purchase);
    // The credit note's 21.00 of VAT is subtracted from the purchases' 21 % sum.
    Voucher credit = ordinary(false, 3, 4, 12100, true);
    save(credit);

    db::Transaction tr = begin();
    TTipCompro salesTypes, purchaseTypes;
    salesTypes.LoadTypes(tr, true);
    purchaseTypes.LoadTypes(tr, false);
    const int month = MonthIndex(3, 2024);
    using T = VatPositionType;
    // LoadVatPositionTypes reads the month's lines of one side using that side's types, and
    // SumVatPositionTypes adds them up per kind.
    const auto s = SumVatPositionTypes(LoadVatPositionTypes(tr, true, m_year, month, salesTypes));
    const auto p = SumVatPositionTypes(LoadVatPositionTypes(tr, false, m_year, month, purchaseTypes));
    EXPECT_EQ(s[T::Iva21], Cents(210000));
    EXPECT_EQ(s[T::RetIv], Cents(2000));
    EXPECT_EQ(p[T::Iva21], Cents(150000 - 2100));
    EXPECT_EQ(p[T::PerIv], Cents(3000));
    EXPECT_EQ(p[T::RetIv], Cents(5000));
    const VatPosition pos = ComputeVatPosition(s, p, {Cents(10000), Cents(20000), Cents()});
    // 2100.00 - 1479.00 - 100.00 - 200.00 - 30.00 - 20.00 = 271.00; the 50.00 withheld from the
    // provider is not deducted.
    EXPECT_EQ(pos.result, Cents(210000 - 147900 - 10000 - 20000 - 3000 - 2000));
    EXPECT_EQ(VatPositionRefusal(u"101010 202020 "_s, month), std::nullopt);
    // A five-digit activity code is refused, while two six-digit codes pass.
    EXPECT_TRUE(VatPositionRefusal(u"10101 "_s, month));
    // Month index 0 means no month was chosen.
    EXPECT_EQ(VatPositionRefusal(u"101010 "_s, 0), u"Debe ingresar el mes del informe."_s);
}

} // namespace
