/*
 * Tests how vouchers added by TaxFixture for March become tax files. Covered are the pcyv
 * procedure's sums per line code and the export summing the same way, rate records for special
 * vouchers, and results kept when the database fails midway. Further tests cover the checks and
 * error lines of purchases and sales, the gross-income and VAT withholding panes, all-or-nothing
 * file writing, a full disk reported from a child process, and the report of missing sale numbers.
 * Each fixture helper opens its own transaction and builds one set of panes for march().
 */
#include "db/dberror.h"
#include "taxfixture.h"
#include "taxformats/recordlayout.h"
#include "taxformats/taxrecords.h"
#include "vat/numbergaps.h"
#include "vat/taxfiletable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class TaxFiles : public TaxFixture
{
protected:
    // The default CUIT is the one the records expect; passing another exercises the rejection of a
    // wrong company CUIT.
    PurchasesSalesPanes purchasesSales(const QString &cuit = u"30-50001091-2"_s) const
    {
        db::Transaction tr = begin();
        return BuildPurchasesSalesPanes(tr, march(), cuit, false);
    }
    WithholdingPanes grossIncome() const
    {
        db::Transaction tr = begin();
        return BuildGrossIncomePanes(tr, march());
    }
    WithholdingPanes vatWithholdings() const
    {
        db::Transaction tr = begin();
        return BuildVatWithholdingPanes(tr, march());
    }
};

// Cuts field number from a record with the sales-voucher layout, so it suits sales records only.
QString field(const QString &record, int number)
{
    return RecordLayout::salesVoucher().field(number).take(record);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields a fixed text instead of its bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

} // namespace

TEST_F(TaxFiles, TheProcedureSumsEachVoucherByItsLineCodes)
{
    addVoucher({},
               {{u"00000000000D"_s, 20000},
                {u"01010000000C"_s, 1000},
                {u"02100000000C"_s, 10000},
                {u"03110210010C"_s, 2100},
                {u"02200000000C"_s, 4000},
                {u"03211105010C"_s, 420},
                {u"02300000000C"_s, 500},
                {u"03315210010C"_s, 0}, // the 0 % rate, coded "2100"
                {u"04120000000C"_s, 30},
                {u"06130000000C"_s, 40},
                {u"08140000000C"_s, 50},
                {u"09150000000C"_s, 60},
                {u"07160000000D"_s, 900},
                {u"05170000000D"_s, 70},
                {u"10110000000C"_s, 1},
                {u"11120000000C"_s, 2},
                {u"12130000000C"_s, 4}});
    db::Transaction tr = begin();
    const QStringList rows = testsupport::rows(tr.query(
        u"select nro1, nro2, tipdoc, alic1, alic2, alic3, tipo, tot, exento, neto1, neto2, neto3, iva1, iva2, iva3, "
        "impint, periva, perib, permuni, retenc, nograv from pcyv(2, ?, ?)"_s,
        {m_year, march()}));
    EXPECT_EQ(rows,
              QStringList{u"000200000345|000200000345||2100|1050|0000|1|20000|1000|10000|4000|500|2100|420|0|"
                          "30|40|50|60|970|7"_s});
    EXPECT_EQ(testsupport::rows(tr.query(u"select count(*) from pcyv(1, ?, ?)"_s, {m_year, march()})),
              QStringList{u"0"_s});
}

// A special voucher's lines as its window codes them: every one in group 1.
namespace special {
const QString total = u"00000000000D"_s;
const QString net = u"02102000000C"_s;
const QString vat21 = u"03103210000C"_s;
const QString vat105 = u"03104105000C"_s;
const QString vat27 = u"03105270000C"_s;
const QString vat5 = u"03106050000C"_s;
} // namespace special

// pcyv and ForEachPurchaseSalesRow must give each case the same sums. In the special cases the
// order of the lines does not matter: 10000 with 2100 and 5000 with 525 fill groups 1 and 2 in
// every order. One rate in two lines sums to 6000 + 4000 = 10000 and 1260 + 840 = 2100. With a
// fourth rate, the third group holds 300 + 400 = 700 and 81 + 20 = 101.
TEST_F(TaxFiles, TheExportSumsTheLinesAsTheProcedureDoes)
{
    using namespace special;
    // The sums expected for all three orderings of the same two nets and two rates.
    const QString interleaved = u"2100|1050||10000|5000|0|2100|525|0"_s;
    const struct
    {
        const char *name;
        bool special;
        QList<Line> lines;
        QString sums;
    } cases[] = {
        {"ordinary, three groups and the 0 % rate",
         false,
         {{u"00000000000D"_s, 20000},
          {u"02100000000C"_s, 10000},
          {u"03110210010C"_s, 2100},
          {u"02200000000C"_s, 4000},
          {u"03211105010C"_s, 420},
          {u"02300000000C"_s, 500},
          {u"03315210010C"_s, 0},
          {u"04120000000C"_s, 30},
          {u"06130000000C"_s, 40},
          {u"08140000000C"_s, 50},
          {u"09150000000C"_s, 60},
          {u"07160000000D"_s, 900},
          {u"05170000000D"_s, 70},
          {u"10110000000C"_s, 1},
          {u"12130000000C"_s, 4}},
         u"2100|1050|0000|10000|4000|500|2100|420|0"_s},
        {"special, each net before its rate",
         true,
         {{total, 17625}, {net, 10000}, {vat21, 2100}, {net, 5000}, {vat105, 525}},
         interleaved},
        {"special, the nets first",
         true,
         {{total, 17625}, {net, 10000}, {net, 5000}, {vat21, 2100}, {vat105, 525}},
         interleaved},
        {"special, the rates first",
         true,
         {{total, 17625}, {vat21, 2100}, {vat105, 525}, {net, 10000}, {net, 5000}},
         interleaved},
        {"special, one rate in two lines",
         true,
         {{total, 12100}, {net, 6000}, {vat21, 1260}, {net, 4000}, {vat21, 840}},
         u"2100|||10000|0|0|2100|0|0"_s},
        {"special, a fourth rate joins the third",
         true,
         {{total, 1000},
          {net, 100},
          {vat21, 21},
          {net, 200},
          {vat105, 21},
          {net, 300},
          {vat27, 81},
          {net, 400},
          {vat5, 20}},
         u"2100|1050|0500|100|200|700|21|21|101"_s},
        {"special, nets only", true, {{total, 300}, {net, 100}, {net, 200}}, u"|||300|0|0|0|0|0"_s},
        {"no lines", false, {}, u"|||0|0|0|0|0|0"_s},
    };
    for (const auto &c : cases)
        addVoucher({.nro = u"0002%1"_s.arg(m_num + 1, 8, 10, QChar(u'0')), .special = c.special}, c.lines);

    db::Transaction tr = begin();
    const QString columns = u"alic1, alic2, alic3, neto1, neto2, neto3, iva1, iva2, iva3"_s;
    const QStringList procedure = testsupport::rows(
        tr.query(u"select "_s + columns + u" from pcyv(2, ?, ?)"_s, {m_year, march()}));
    const QStringList whole = testsupport::rows(tr.query(
        u"select nro1, nro2, clien, tipdoc, doc, tipo, tot, exento, impint, periva, perib, permuni, retenc, nograv, "
        "fech, fechv from pcyv(2, ?, ?)"_s,
        {m_year, march()}));
    QStringList exported;
    QStringList exportedWhole;
    // Amounts are compared as whole cents.
    auto n = [](Cents amount) { return QString::number(amount.value()); };
    ForEachPurchaseSalesRow(tr, true, march(), [&](const PurchaseSalesRow &r) {
        exported << QStringList{r.alic[0],    r.alic[1],   r.alic[2],   n(r.neto[0]), n(r.neto[1]),
                                n(r.neto[2]), n(r.iva[0]), n(r.iva[1]), n(r.iva[2])}
                        .join(u'|');
        exportedWhole << QStringList{r.nro1,
                                     r.nro2,
                                     r.clien,
                                     r.tipdoc,
                                     r.doc,
                                     QString::number(r.tipo),
                                     n(r.tot),
                                     n(r.exento),
                                     n(r.impint),
                                     n(r.periva),
                                     n(r.perib),
                                     n(r.permuni),
                                     n(r.retenc),
                                     n(r.nograv),
                                     r.fech.toString(u"dd/MM/yyyy"_s),
                                     r.fechv.toString(u"dd/MM/yyyy"_s)}
                             .join(u'|');
    });
    // Both sources must give one row per case, in the order the cases were added.
    ASSERT_EQ(procedure.size(), std::size(cases));
    ASSERT_EQ(exported.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(procedure[qsizetype(i)], cases[i].sums) << cases[i].name;
        EXPECT_EQ(exported[qsizetype(i)], cases[i].sums) << cases[i].name;
    }
    // Every other column the export fills must equal the procedure's, row for row.
    EXPECT_EQ(exportedWhole, whole);
    // The first case's row: total 20000, retenc 970 = 900 + 70, and nograv 5 = 1 + 4, since this
    // case has no line of 2.
    EXPECT_EQ(exportedWhole.value(0),
              u"000200000001|000200000001|Clientes Varios||30-50001091-2|1|20000|0|30|40|50|60|"
              "970|5|05/03/2024|05/03/2024"_s);
}

// A special sale and a special purchase with two rates each give two rate records per side. Field
// 19 of each voucher record is expected to be 2. Sales sums are net 10000 + 5000 = 15000 and VAT
// 2100 + 525 = 2625, so the closing is 0 against the 17625 total.
TEST_F(TaxFiles, ASpecialVoucherHasARateRecordPerRate)
{
    using namespace special;
    addVoucher({.special = true}, {{total, 17625}, {net, 10000}, {vat21, 2100}, {net, 5000}, {vat105, 525}});
    addVoucher({.clas = 1, .nro = u"000100000001"_s, .special = true},
               {{u"00000000000C"_s, 17625},
                {u"02102000000D"_s, 10000},
                {u"02102000000D"_s, 5000},
                {u"03103210000D"_s, 2100},
                {u"03104105000D"_s, 525}});

    const PurchasesSalesPanes p = purchasesSales();
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();
    EXPECT_EQ(p.salesRates,
              (QStringList{u"00100002000000000000000003450000000000100000005000000000002100"_s,
                           u"00100002000000000000000003450000000000050000004000000000000525"_s}));
    ASSERT_EQ(p.sales.size(), 1);
    EXPECT_EQ(field(p.sales[0], 19), u"2"_s);
    ASSERT_EQ(p.purchaseRates.size(), 2);
    EXPECT_EQ(p.purchaseRates[1].right(34), u"0000000000050000004000000000000525"_s);
    ASSERT_EQ(p.purchases.size(), 1);
    EXPECT_EQ(RecordLayout::purchaseVoucher().field(19).take(p.purchases[0]), u"2"_s);
    EXPECT_EQ(p.salesSums.net.value(), 15000);
    EXPECT_EQ(p.salesSums.vat.value(), 2625);
    EXPECT_EQ(p.salesSums.closing().value(), 0);
}

// The callback throws once the read count passes 2: the two sales are read and the purchase's read
// fails. The panes passed in keep the two sales, their rates and their count.
TEST_F(TaxFiles, ADatabaseErrorKeepsWhatWasBuiltBeforeIt)
{
    addVoucher({.nro = u"000200000001"_s}, invoiceLines());
    addVoucher({.nro = u"000200000002"_s}, invoiceLines());
    addVoucher({.clas = 1, .nro = u"000100000001"_s}, invoiceLines());
    PurchasesSalesPanes panes;
    db::Transaction tr = begin();
    // The connection fails once the purchases are being read.
    const auto failAtPurchases = [](int read) {
        if (read > 2)
            throw db::Error(u"connection lost"_s);
    };
    EXPECT_THROW(BuildPurchasesSalesPanes(tr, march(), u"30-50001091-2"_s, false, panes, failAtPurchases), db::Error);
    EXPECT_EQ(panes.sales.size(), 2);
    EXPECT_EQ(panes.salesRates.size(), 2);
    EXPECT_EQ(panes.salesSums.correct, 2);
    EXPECT_TRUE(panes.purchases.isEmpty());
}

// Five vouchers are checked: a sale number of 11 characters, a type-80 sale to a party without a
// CUIT, a valid sale, a sale one peso over net plus VAT, and a purchase. Two sales are rejected.
// The third error states the difference, and the sales total 24300 is 12100 + 12200.
TEST_F(TaxFiles, ChecksOfPurchasesAndSales)
{
    addVoucher({.nro = u"00020000034"_s}, invoiceLines());                                     // 11 characters
    addVoucher({.type = 80, .nro = u"000200000346"_s, .party = u"1.1.8.2"_s}, invoiceLines()); // also no CUIT
    addVoucher({.nro = u"000200000347"_s}, invoiceLines());
    addVoucher({.nro = u"000200000348"_s},
               {{u"00000000000D"_s, 12200}, {u"02100000000C"_s, 10000}, {u"03110210010C"_s, 2100}});
    addVoucher({.clas = 1, .nro = u"000100000001"_s}, invoiceLines());

    const PurchasesSalesPanes p = purchasesSales();
    EXPECT_EQ(p.sales.size(), 2);
    EXPECT_EQ(p.salesRates.size(), 2);
    EXPECT_EQ(p.purchases.size(), 1);
    ASSERT_EQ(p.errors.size(), 3) << p.errors.join(u'\n').toStdString();
    EXPECT_EQ(p.errors[0], u"VENTAS Nº:00020000034 (Nro.Compr Mal) 30500010912 Clientes Varios"_s);
    // The rejected type wins over the missing CUIT.
    EXPECT_EQ(p.errors[1], u"VENTAS Nº:000200000346 (Err.Tipo Comr) 00000000000 Consumidor Final"_s);
    // For voucher 348, total 122,00 minus VAT 21,00, net 100,00 and exempt 0,00 leaves 1,00.
    EXPECT_EQ(p.errors[2], u"v(00000348=t122,00-i21,00-n100,00-e0,00=1,00) "_s);
    EXPECT_EQ(p.salesSums.correct, 2);
    EXPECT_EQ(p.salesSums.wrong, 2);
    EXPECT_EQ(p.salesSums.total.value(), 24300);
    EXPECT_EQ(p.salesSums.closing().value(), 100);
    EXPECT_EQ(p.salesDetail.value(0),
              u"000200000347  80 30500010912"_s + u"         121,00"_s + u"           0,00"_s.repeated(6)
                  + u"           0,00"_s + u"           0,00"_s + u"         100,00"_s + u"          21,00"_s
                  + u"        0,00"_s);
    // Two nets of 100,00 give 200,00 and two VATs of 21,00 give 42,00. The sales total 243,00 and
    // the closing 1,00 match the sums above.
    EXPECT_EQ(PurchasesSalesPanes::counterLines(p.salesSums, true).join(u'|'),
              u"Correctos: 2|Erroneos: 2|Total: 4|Neto gravado: 200,00|IVA Débito Fisc: 42,00|Otros Conceptos: 0,00|"
              "Total Ventas: 243,00|Cierre: 1,00"_s);

    // A company CUIT that fails its check rejects every purchase, and no sale.
    const PurchasesSalesPanes bad = purchasesSales(u"30-50001091-3"_s);
    EXPECT_EQ(bad.sales.size(), 2);
    EXPECT_TRUE(bad.purchases.isEmpty());
    EXPECT_TRUE(bad.errors.contains(u"COMPRAS Nº:000100000001 (CUIT Empresa MAL) 30500010912 Proveedores Varios"_s))
        << bad.errors.join(u'\n').toStdString();
}

// Fields 9 and 10 of each record add back what was withheld and count non-taxed concepts. A sale
// of 117,85 withheld 3,15 shows 11785 + 315 = 12100. A purchase with non-taxed 500 + 100 shows
// 12700 and 600. The last sale has 11885 + 315 = 12200, one peso over 12100, which is the only
// error.
TEST_F(TaxFiles, ARecordsTotalIsTheSumOfItsParts)
{
    // Each voucher: net 100,00 and VAT 21,00 at 21 %, its total and the case's own lines.
    const struct
    {
        const char *name;
        int clas;
        qint64 total;
        QList<Line> more;
        const char16_t *field9, *field10;
    } cases[] = {
        {"a sale net of a VAT withholding",
         2,
         11785,
         {{u"05120000000D"_s, 315, u"212"_s}},
         u"000000000012100",
         u"000000000000000"},
        {"a sale net of a gross-income withholding",
         2,
         11500,
         {{u"07120000000D"_s, 600}},
         u"000000000012100",
         u"000000000000000"},
        {"a sale with a non-taxed concept",
         2,
         12600,
         {{u"10120000000C"_s, 500}},
         u"000000000012600",
         u"000000000000500"},
        {"a purchase with non-taxed concepts",
         1,
         12700,
         {{u"10120000000D"_s, 500}, {u"12130000000D"_s, 100}},
         u"000000000012700",
         u"000000000000600"},
        {"a purchase net of a VAT withholding",
         1,
         12000,
         {{u"05120000000C"_s, 100, u"212"_s}},
         u"000000000012100",
         u"000000000000000"},
        {"a sale withheld that still does not add up",
         2,
         11885,
         {{u"05120000000D"_s, 315, u"212"_s}},
         u"000000000012200",
         u"000000000000000"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        // The party's line is a debit on a sale and a credit on a purchase; the net and VAT lines
        // take the other side.
        const QChar party = c.clas == 2 ? u'D' : u'C';
        const QChar other = c.clas == 2 ? u'C' : u'D';
        QList<Line> lines = {
            {u"00000000000"_s + party, c.total}, {u"02100000000"_s + other, 10000}, {u"03110210010"_s + other, 2100}};
        // Numbers are "0002" plus the case index padded to eight digits, so the error names
        // voucher 00000006, the sixth case.
        addVoucher({.clas = c.clas, .nro = u"0002%1"_s.arg(i + 1, 8, 10, QChar(u'0'))}, lines + c.more);
    }

    const PurchasesSalesPanes p = purchasesSales();
    // Only what remains after the withholdings and the non-taxed concepts is a difference.
    EXPECT_EQ(p.errors, QStringList{u"v(00000006=t122,00-i21,00-n100,00-e0,00=1,00) "_s});
    ASSERT_EQ(p.sales.size(), 4);
    ASSERT_EQ(p.purchases.size(), 2);
    qsizetype sale = 0;
    qsizetype purchase = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString record = c.clas == 2 ? p.sales[sale++] : p.purchases[purchase++];
        const RecordLayout &layout = c.clas == 2 ? RecordLayout::salesVoucher() : RecordLayout::purchaseVoucher();
        EXPECT_EQ(layout.field(9).take(record), QString::fromUtf16(c.field9));
        EXPECT_EQ(layout.field(10).take(record), QString::fromUtf16(c.field10));
    }
    // Sales close at 100 from the last case; the purchases balance, with 600 in non-taxed
    // concepts.
    EXPECT_EQ(p.salesSums.closing().value(), 100);
    EXPECT_EQ(p.purchaseSums.closing().value(), 0);
    EXPECT_EQ(p.purchaseSums.others.value(), 600);
}

TEST_F(TaxFiles, ANegativeSiapLineIsListed)
{
    addVoucher({.nro = u"000200000400"_s}, {{u"00000000000D"_s, 100}, {u"05120000000D"_s, -5, u"212"_s}});
    addVoucher({.clas = 1, .nro = u"000100000003"_s}, {{u"00000000000C"_s, 100}, {u"06120000000D"_s, -300, u"493"_s}});
    // A line of no amount is no withholding.
    addVoucher({.clas = 1, .nro = u"000100000004"_s}, {{u"00000000000C"_s, 100}, {u"06120000000D"_s, 0, u"493"_s}});

    // Both negative lines are listed as errors and neither is written, so the panes have no data;
    // the zero line gives neither a record nor an error.
    const WithholdingPanes p = vatWithholdings();
    EXPECT_FALSE(p.hasData());
    EXPECT_EQ(p.errors,
              (QStringList{u"(Importe negativo) 212 (30-50001091-2) 000200000400"_s,
                           u"(Importe negativo) 493 (30-50001091-2) 000100000003"_s}));
}

// Only a perception on a purchase and a withholding on a sale are written; the company's own are
// skipped. The concepto's amount digits become a comma amount, e.g. "0000123456" shows as
// "00001234,56". The 56-character concepto is reported as not 57 long.
TEST_F(TaxFiles, GrossIncomeOnlyAsSuffered)
{
    const QString perception = u"P90530500010912050324000200000345FA0000123456"_s;
    const QString withholding = u"R90530500010912050324000100000077FA0002000003450000001000"_s;
    addVoucher({.clas = 1, .concepto = perception}, invoiceLines());
    addVoucher({.clas = 2, .concepto = perception}, invoiceLines()); // the company's own perception
    addVoucher({.clas = 2, .concepto = withholding}, invoiceLines());
    addVoucher({.clas = 1, .concepto = withholding}, invoiceLines()); // the company's own withholding
    addVoucher({.clas = 2, .nro = u"000200000999"_s, .concepto = withholding.left(56)}, invoiceLines());

    const WithholdingPanes p = grossIncome();
    EXPECT_EQ(p.perceptions, QStringList{u"90530-50001091-205/03/2024000200000345FA00001234,56"_s});
    EXPECT_EQ(p.withholdings,
              QStringList{u"90530-50001091-205/03/202400010000000000000077FA0000000000020000034500000010,00"_s});
    EXPECT_EQ(p.errors, QStringList{u"R 000200000999 "_s + withholding.left(56) + u" (longitud distinta de 57)"_s});
    // The total line pads "Total" to 68 characters before the summed amount.
    EXPECT_EQ(p.withholdingDetail.last(), u"Total"_s.leftJustified(68) + u"00000010,00"_s);
    EXPECT_EQ(p.withholdingDetail.value(0),
              u"   1  05/03/2024  905  30500010912  000100000077  FA  000200000345  00000010,00"_s);
}

// Each regime line of the purchase gives its own perception record, 3,00 under 493 and 2,00 under
// 602. The sale's 0,05 and the certificate's 1234,56 are withholdings; the certificate's regime
// 214 comes from its concepto "I214". A line without a regime is only listed, with an empty
// regime.
TEST_F(TaxFiles, VatWithholdingsOneRecordPerLineAndOnlyAsSuffered)
{
    // A purchase with two perceptions of different regimes gives two records.
    addVoucher({.clas = 1},
               {{u"00000000000C"_s, 12600},
                {u"02100000000D"_s, 10000},
                {u"03110210010D"_s, 2100},
                {u"06120300000D"_s, 300, u"493"_s},
                {u"06130200000D"_s, 200, u"602"_s}});
    // A sale withheld, and a certificate keeping its regime in its gross-income field.
    addVoucher({.nro = u"000200000400"_s}, {{u"00000000000D"_s, 11600}, {u"05120000000D"_s, 5, u"212"_s}});
    addVoucher({.type = 201, .nro = u"000700000012"_s, .concepto = u"I214"_s},
               {{u"00000000000D"_s, 123456}, {u"05010000000C"_s, 123456}});
    // What the company itself withheld on a purchase, or perceived on a sale, is not its own.
    addVoucher({.clas = 1, .nro = u"000100000002"_s}, {{u"00000000000C"_s, 100}, {u"05120000000D"_s, 100, u"212"_s}});
    addVoucher({.nro = u"000200000401"_s}, {{u"00000000000D"_s, 100}, {u"06120000000C"_s, 100, u"493"_s}});
    // No regime: listed, not written.
    addVoucher({.clas = 1, .nro = u"000100000003"_s}, {{u"00000000000C"_s, 100}, {u"06120000000D"_s, 100}});

    const WithholdingPanes p = vatWithholdings();
    EXPECT_EQ(p.perceptions,
              (QStringList{u"49330-50001091-205/03/2024000200000345            3,00"_s,
                           u"60230-50001091-205/03/2024000200000345            2,00"_s}));
    EXPECT_EQ(p.withholdings,
              (QStringList{u"21230-50001091-205/03/20240002000000000400            0,05"_s,
                           u"21430-50001091-205/03/20240007000000000012         1234,56"_s}));
    EXPECT_EQ(p.errors, QStringList{u"(Error: NºREGIMEN )  (30-50001091-2) 000100000003"_s});
    EXPECT_EQ(p.withholdingDetail.value(0),
              u"   1  212     30-50001091-2  05/03/2024  0002000000000400         0,05"_s);
    EXPECT_EQ(p.perceptionDetail.value(1),
              u"   2  602     30-50001091-2  05/03/2024        000200000345         2,00"_s);
}

// WriteTaxFiles returns falsy on success. A folder named like the third file makes its write fail,
// and the two earlier files keep "old" with the CR LF each record gets. TaxFilesFolder joins the
// root, the tab's folder and the year and month.
TEST_F(TaxFiles, AFailedGenerationLeavesThePreviousFiles)
{
    const QString folder = m_work.file(u"Compras-Ventas/2024-03"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QList<TaxFile> before = {{folder, u"VENTAS.txt"_s, {u"old"_s}}, {folder, u"COMPRAS.txt"_s, {u"old"_s}}};
    ASSERT_FALSE(WriteTaxFiles(before));
    // The last file cannot be written (a folder has its name): none of them changes.
    ASSERT_TRUE(QDir().mkpath(folder + u"/COMPRAS_ALICUOTAS.txt"_s));
    const QList<TaxFile> after = {{folder, u"VENTAS.txt"_s, {u"new"_s}},
                                  {folder, u"COMPRAS.txt"_s, {u"new"_s}},
                                  {folder, u"COMPRAS_ALICUOTAS.txt"_s, {u"new"_s}}};
    EXPECT_TRUE(WriteTaxFiles(after));
    EXPECT_EQ(bytesOf(folder + u"/VENTAS.txt"_s), "old\r\n");
    EXPECT_EQ(bytesOf(folder + u"/COMPRAS.txt"_s), "old\r\n");
    EXPECT_EQ(TaxFilesFolder(u"/r/"_s, TaxTab::VatWithholdings, QDate(2024, 3, 1)), u"/r/SIAP-IVA/2024-03"_s);
}

// A disk that fills while the files are written: the export says so, names the file and what to
// do, with the system's text after.
TEST(TaxFilesOnDisk, AFullDiskIsSaidForWhatItIs)
{
    // Only the superuser may unshare and mount here; others skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small disk of its own needs the administrator";
    QTemporaryDir disk;
    // The helper program sits in the same directory as the test binary.
    const QString helper = QDir(QCoreApplication::applicationDirPath()).filePath(u"nubo_otherprocess"_s);
    QProcess process;
    // A disk of 256 KB mounted for that process alone; each file would take 400 KB.
    process.start(
        u"unshare"_s,
        {u"-m"_s, u"sh"_s, u"-c"_s,
         u"mount -t tmpfs -o size=256k tmpfs \"$1\" && exec \"$2\" write-tax-files \"$1/Compras-Ventas\" 2000"_s,
         u"sh"_s, disk.path(), helper});
    ASSERT_TRUE(process.waitForFinished(60000));
    // The helper must exit 0 itself; the failed write is judged from what it printed.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QString said = QString::fromUtf8(process.readAllStandardOutput());
    const QString file = QDir(disk.path()).filePath(u"Compras-Ventas/VENTAS.txt"_s);
    // The message must name the file, say that no file changed, say what to do, and end with the
    // system's text after a blank line.
    for (const QString &text :
         {u"No se puede escribir el archivo \""_s + file + u"\": el disco está lleno"_s,
          u"Ningún archivo fue modificado"_s, u"Libere espacio en el disco"_s, u"\n\nNo space left on device"_s})
        EXPECT_TRUE(said.contains(text)) << qPrintable(said);
    EXPECT_FALSE(said.contains(u"Unknown error"_s)) << qPrintable(said);
}

// Sales 1, the range 2 to 4, and 7 on 9 March leave 5 and 6 missing, dated with the voucher found
// after them. The certificate and the purchase are left out.
TEST_F(TaxFiles, SaleNumbersOfTheYear)
{
    addVoucher({.nro = u"000100000001"_s}, invoiceLines());
    addVoucher({.nro = u"000100000002"_s, .nro2 = u"000100000004"_s}, invoiceLines()); // a range
    addVoucher({.nro = u"000100000007"_s, .date = QDate(2024, 3, 9)}, invoiceLines());
    addVoucher({.type = 201, .nro = u"000900000001"_s}, invoiceLines()); // a certificate: not ours
    addVoucher({.clas = 1, .nro = u"000100000100"_s}, invoiceLines());   // a purchase
    db::Transaction tr = begin();
    EXPECT_EQ(NumberGapLines(LoadSaleNumbers(tr, m_year)),
              (QStringList{u"NUMEROS FALTANTES  Tipo: 1  Sucursal: 0001"_s,
                           u"  Desde Nro       Hasta Nro       Fecha     Cantidad"_s,
                           u"0001-00000005\t0001-00000006\t09/03/2024\t2"_s}));
}

TEST(NumberGaps, CasesOfTheReport)
{
    // Builds a voucher with type 1, no range end and day 1 unless given.
    auto v = [](const char16_t *nro, int type = 1, const char16_t *nro2 = u"", int day = 1) {
        return NumberedVoucher{QString::fromUtf16(nro), QString::fromUtf16(nro2), QDate(2024, 3, day), type};
    };
    const QString head = u"  Desde Nro       Hasta Nro       Fecha     Cantidad"_s;
    const struct
    {
        const char *name;
        QList<NumberedVoucher> rows;
        QStringList lines;
    } cases[] = {
        {"none", {}, {u"NO EXISTEN COMPROBANTES"_s}},
        {"1, 2, 5, 6",
         {v(u"000100000001"), v(u"000100000002"), v(u"000100000005", 1, u"", 5), v(u"000100000006")},
         {u"NUMEROS FALTANTES  Tipo: 1  Sucursal: 0001"_s, head, u"0001-00000003\t0001-00000004\t05/03/2024\t2"_s}},
        {"repeated number",
         {v(u"000100000001"), v(u"000100000001"), v(u"000100000002")},
         {u"NUMEROS FALTANTES  Tipo: 1  Sucursal: 0001"_s, head}},
        {"second branch",
         {v(u"000100000001"), v(u"000200000009")},
         {u"NUMEROS FALTANTES  Tipo: 1  Sucursal: 0001"_s, head, QString(58, u'_'),
          u"NUMEROS FALTANTES  Tipo: 1  Sucursal: 0002"_s, head}},
        {"range then the next",
         {v(u"000100000001", 83, u"000100000050"), v(u"000100000051", 83), v(u"000100000053", 83, u"", 7)},
         {u"NUMEROS FALTANTES  Tipo: 83  Sucursal: 0001"_s, head, u"0001-00000052\t0001-00000052\t07/03/2024\t1"_s}},
        {"a number that is none",
         {v(u"000100000001"), v(u"0001-0000002"), v(u"000100000002")},
         {u"NUMEROS FALTANTES  Tipo: 1  Sucursal: 0001"_s, head, QString(58, u'_'),
          u"COMPROBANTES CON NUMERO NO NUMERICO"_s, u"Tipo: 1  Nro: 0001-0000002  Fecha: 01/03/2024"_s}},
    };
    // The cases' expected lines: a repeated number leaves no gap, and a new branch starts its own
    // block after a line of 58 underscores. A range up to 50 followed by 51 leaves only 52
    // missing. A number with a dash is listed apart after the separator.
    for (const auto &c : cases)
        EXPECT_EQ(NumberGapLines(c.rows), c.lines) << c.name;
}
