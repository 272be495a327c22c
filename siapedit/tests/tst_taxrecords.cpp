/*
 * Tests the TaxRecords builders that turn a PurchaseSalesRow into fixed-width information-file
 * records, a voucher record plus one rate record per VAT group, together with the code, CUIT and
 * amount formatters and the gross-income and VAT withholding and perception records. Each voucher
 * case starts from invoice(), applies its change, and builds sales or purchase records. It then
 * either compares the refusal text, or checks the encoded length against the layout, the chosen
 * fields, the whole rate records and the unplaced difference.
 */
#include "base/windows1252.h"
#include "taxformats/recordlayout.h"
#include "taxformats/taxrecords.h"
#include "testsupport/testsupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace TaxRecords;

namespace {

// An invoice A of point of sale 2, number 345, at 21 %: net 100.00, VAT 21.00, total 121.00.
PurchaseSalesRow invoice()
{
    PurchaseSalesRow r;
    r.fech = QDate(2024, 3, 5);
    r.nro1 = u"000200000345"_s;
    r.nro2 = u"000200000345"_s;
    r.clien = u"ACME"_s;
    r.tipdoc = u"80"_s;
    r.doc = u"30-50001091-2"_s;
    // Only the first of the three rate groups is set; the empty ones yield no rate record.
    r.alic = {u"2100"_s, QString(), QString()};
    r.tipo = 1;
    // Total equals net plus VAT, 10000 + 2100 = 12100, so the base case leaves a difference of 0.
    r.tot = Cents(12100);
    r.neto[0] = Cents(10000);
    r.iva[0] = Cents(2100);
    return r;
}

// A field number as RecordLayout numbers it, with the value expected there.
struct Expected
{
    int field;
    const char16_t *value;
};

// When refusal is set, only the refusal text is checked; voucher, rates and difference are
// ignored.
struct Case
{
    const char *name;
    bool sales;
    std::function<void(PurchaseSalesRow &)> change;
    std::vector<Expected> voucher; // fields of the voucher record
    QStringList rates;             // the rate records, whole
    qint64 difference = 0;         // Z
    // Passed only to BuildPurchaseRecords.
    bool prorated = false;
    const char16_t *refusal = nullptr;
};

// Cuts field number out of a record at the position the layout gives it.
QString field(const QString &record, const RecordLayout &layout, int number)
{
    return layout.field(number).take(record);
}

} // namespace

TEST(TaxRecords, VouchersOfTheInformationFiles)
{
    // 28 characters: type 001, point of sale 00002 and number padded to 20 digits. A sales rate
    // record appends net (15 digits), code (4) and VAT (15), making 62 in all.
    const QString key = u"0010000200000000000000000345"_s; // type, point of sale, number
    const Case cases[] = {
        {"plain invoice",
         true,
         [](PurchaseSalesRow &) {},
         {{1, u"20240305"},
          {2, u"001"},
          {3, u"00002"},
          {4, u"00000000000000000345"},
          {5, u"00000000000000000345"},
          {6, u"80"},
          {7, u"00000000030500010912"},
          {8, u"ACME                          "},
          {9, u"000000000012100"},
          {17, u"PES"},
          {18, u"0001000000"},
          {19, u"1"},
          {20, u" "}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"document 96 padded to 11 digits",
         true,
         [](PurchaseSalesRow &r) {
             // Document type 96 keeps only the digits of the document, padded to 20.
             r.tipdoc = u"96"_s;
             r.doc = u"12.345.678"_s;
         },
         {{6, u"96"}, {7, u"00000000000012345678"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"no document type: a CUIT by its digits",
         true,
         [](PurchaseSalesRow &r) { r.tipdoc.clear(); },
         {{6, u"80"}, {7, u"00000000030500010912"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"final consumer without document",
         true,
         [](PurchaseSalesRow &r) {
             // With neither type nor document, the type becomes 99 and the document all zeros.
             r.tipdoc.clear();
             r.doc.clear();
         },
         {{6, u"99"}, {7, u"00000000000000000000"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"no document type: a DNI by its digits",
         true,
         [](PurchaseSalesRow &r) {
             // Without a type, eight digits are taken as a DNI, type 96.
             r.tipdoc.clear();
             r.doc = u"12.345.678"_s;
         },
         {{6, u"96"}, {7, u"00000000000012345678"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"empty nro2 gives the number",
         true,
         [](PurchaseSalesRow &r) { r.nro2.clear(); },
         {{5, u"00000000000000000345"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"nro2 ending in zeros gives the number",
         true,
         [](PurchaseSalesRow &r) { r.nro2 = u"000200000000"_s; },
         {{5, u"00000000000000000345"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"single voucher carries its due date",
         true,
         [](PurchaseSalesRow &r) { r.fechv = QDate(2024, 4, 10); },
         {{22, u"20240410"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"a ticket has no due date",
         true,
         [](PurchaseSalesRow &r) {
             // Type 83 writes its code into both the voucher type and the rate key, and drops the
             // due date.
             r.fechv = QDate(2024, 4, 10);
             r.tipo = 83;
         },
         {{2, u"083"}, {22, u"00000000"}},
         {u"0830000200000000000000000345"_s + u"0000000000100000005000000000002100"_s}},
        {"a range has no due date",
         true,
         [](PurchaseSalesRow &r) {
             // nro2 above nro1 makes a range: field 5 takes 350 and the due date is dropped.
             r.fechv = QDate(2024, 4, 10);
             r.nro2 = u"000200000350"_s;
         },
         {{5, u"00000000000000000350"}, {22, u"00000000"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"a due date before 19/05/1927 is none",
         true,
         [](PurchaseSalesRow &r) { r.fechv = QDate(1927, 5, 18); },
         {{22, u"00000000"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"exempt sale",
         true,
         [](PurchaseSalesRow &r) {
             // An exempt sale puts the 10000 in field 12 and marks field 20 E. Its single rate
             // record has code 0003 and zero amounts.
             r.tot = r.exento = Cents(10000);
             r.neto[0] = r.iva[0] = Cents(0);
         },
         {{9, u"000000000010000"}, {12, u"000000000010000"}, {19, u"1"}, {20, u"E"}},
         {key + u"0000000000000000003000000000000000"_s}},
        {"two rates",
         true,
         [](PurchaseSalesRow &r) {
             // The second group at 10.50% gives code 0004: 5000 + 525 added to 12100 makes the
             // total 17625, in two rate records.
             r.alic[1] = u"1050"_s;
             r.neto[1] = Cents(5000);
             r.iva[1] = Cents(525);
             r.tot = Cents(17625);
         },
         {{19, u"2"}, {20, u" "}},
         {key + u"0000000000100000005000000000002100"_s, key + u"0000000000050000004000000000000525"_s}},
        {"a 0 % group does not end the rates",
         true,
         [](PurchaseSalesRow &r) {
             // A 0% group with a net but no VAT still writes a code 0003 record and the scan goes
             // on: 12100 + 5000 + 1000 + 105 = 18205, in three records.
             r.alic[1] = u"0000"_s;
             r.neto[1] = Cents(5000);
             r.alic[2] = u"1050"_s;
             r.neto[2] = Cents(1000);
             r.iva[2] = Cents(105);
             r.tot = Cents(18205);
         },
         {{19, u"3"}},
         {key + u"0000000000100000005000000000002100"_s, key + u"0000000000050000003000000000000000"_s,
          key + u"0000000000010000004000000000000105"_s}},
        {"a group without VAT ends the rates",
         true,
         [](PurchaseSalesRow &r) {
             // A group with a rate and net but no VAT stops the rates. Its 5000 net lands nowhere,
             // so difference is 17100 − 12100 = 5000.
             r.alic[1] = u"1050"_s;
             r.neto[1] = Cents(5000);
             r.tot = Cents(17100);
         },
         {{19, u"1"}},
         {key + u"0000000000100000005000000000002100"_s},
         5000},
        {"amounts that do not add up",
         true,
         [](PurchaseSalesRow &r) {
             // 50 of perception goes to field 14, and 12200 − 12100 − 50 leaves a difference of
             // 50.
             r.tot = Cents(12200);
             r.perib = Cents(50);
         },
         {{14, u"000000000000050"}},
         {key + u"0000000000100000005000000000002100"_s},
         50},
        {"a sale withheld: the total is the operation's",
         true,
         [](PurchaseSalesRow &r) {
             // The withholding is added back: 11785 + 315 = 12100 goes in field 9, with a
             // difference of 0.
             r.tot = Cents(11785);
             r.retenc = Cents(315);
         },
         {{9, u"000000000012100"}, {10, u"000000000000000"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"a sale withheld that still does not add up",
         true,
         [](PurchaseSalesRow &r) {
             // 11885 + 315 = 12200 is written as the total, and 100 of it is unaccounted for.
             r.tot = Cents(11885);
             r.retenc = Cents(315);
         },
         {{9, u"000000000012200"}},
         {key + u"0000000000100000005000000000002100"_s},
         100},
        {"a sale with a non-taxed concept",
         true,
         [](PurchaseSalesRow &r) {
             // The non-taxed 500 goes to field 10 and stays in the 12600 total, while exempt stays
             // 0.
             r.tot = Cents(12600);
             r.nograv = Cents(500);
         },
         {{9, u"000000000012600"}, {10, u"000000000000500"}, {12, u"000000000000000"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"a negative non-taxed concept",
         true,
         [](PurchaseSalesRow &r) { r.nograv = Cents(-5); },
         {},
         {},
         0,
         false,
         u"(Importe negativo) "},
        {"name with Ñ cut to 30",
         true,
         [](PurchaseSalesRow &r) { r.clien = u"PEÑA O'HIGGINS Y COMPAÑIA SOCIEDAD ANONIMA"_s; },
         {{8, u"PEÑA O`HIGGINS Y COMPAÑIA SOCI"}},
         {key + u"0000000000100000005000000000002100"_s}},
        {"negative amount",
         true,
         [](PurchaseSalesRow &r) { r.perib = Cents(-5); },
         {},
         {},
         0,
         false,
         u"(Importe negativo) "},
        {"document too long",
         true,
         [](PurchaseSalesRow &r) { r.doc = u"305000109123456789012"_s; },
         {},
         {},
         0,
         false,
         u"(longitud distinta de 266) "},
        {"purchase A",
         false,
         [](PurchaseSalesRow &) {},
         {{5, u"                "},
          {6, u"80"},
          {7, u"00000000030500010912"},
          {11, u"000000000000000"},
          {19, u"1"},
          {20, u" "},
          {21, u"000000000002100"},
          {23, u"00000000000"}},
         {key + u"8000000000030500010912000000000010000000500000000000210"_s + u"0"_s}},
        {"purchase A prorated globally",
         false,
         [](PurchaseSalesRow &) {},
         {{21, u"000000000000000"}},
         {key + u"8000000000030500010912000000000010000000500000000000210"_s + u"0"_s},
         0,
         true},
        {"purchase A with a non-taxed concept and a withholding",
         false,
         [](PurchaseSalesRow &r) {
             // The written total is 12400 + 200 withheld = 12600. The non-taxed 500 goes to field
             // 10 and exempt stays 0.
             r.tot = Cents(12400);
             r.nograv = Cents(500);
             r.retenc = Cents(200);
         },
         {{9, u"000000000012600"}, {10, u"000000000000500"}, {11, u"000000000000000"}},
         {key + u"8000000000030500010912000000000010000000500000000000210"_s + u"0"_s}},
        {"purchase C: the non-taxed concept stays in the total",
         false,
         [](PurchaseSalesRow &r) {
             // For type 11 the non-taxed amount stays in the 10500 total, field 10 is 0, no rate
             // groups are counted, and no rate record is built.
             r.tipo = 11;
             r.exento = Cents(10000);
             r.nograv = Cents(500);
             r.tot = Cents(10500);
             r.neto[0] = r.iva[0] = Cents(0);
         },
         {{9, u"000000000010500"}, {10, u"000000000000000"}, {11, u"000000000000000"}, {19, u"0"}},
         {}},
        {"purchase B",
         false,
         [](PurchaseSalesRow &r) {
             // Type 6 builds no rate record and leaves field 21 at 0. The 12600 total less 500
             // exempt leaves 12100 unplaced.
             r.tipo = 6;
             r.exento = Cents(500);
             r.tot = Cents(12600);
         },
         {{2, u"006"}, {11, u"000000000000000"}, {19, u"0"}, {20, u" "}, {21, u"000000000000000"}},
         {},
         12100},
        {"exempt purchase A",
         false,
         [](PurchaseSalesRow &r) {
             // Like the exempt sale: one code 0003 record with zero amounts, and field 20 E.
             r.tot = r.exento = Cents(10000);
             r.neto[0] = r.iva[0] = Cents(0);
         },
         {{11, u"000000000010000"}, {19, u"1"}, {20, u"E"}, {21, u"000000000000000"}},
         {key + u"8000000000030500010912000000000000000000300000000000000"_s + u"0"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseSalesRow row = invoice();
        c.change(row);
        // The prorated flag zeroes field 21, the VAT credit, which is otherwise 2100 for the
        // purchase A case.
        const InfoRecords r = c.sales ? BuildSalesRecords(row) : BuildPurchaseRecords(row, c.prorated);
        if (c.refusal) {
            // value_or makes a missing refusal show as "none" in the failure output.
            EXPECT_EQ(r.refusal.value_or(u"none"_s), QString::fromUtf16(c.refusal));
            continue;
        }
        ASSERT_FALSE(r.refusal) << qPrintable(*r.refusal);
        const RecordLayout &layout = c.sales ? RecordLayout::salesVoucher() : RecordLayout::purchaseVoucher();
        // Length is counted in Windows-1252 bytes, so a name with Ñ still counts one byte per
        // character against the layout length.
        EXPECT_EQ(Windows1252::encode(r.voucher).size(), layout.length());
        for (const Expected &e : c.voucher)
            EXPECT_EQ(field(r.voucher, layout, e.field), QString::fromUtf16(e.value)) << "field " << e.field;
        EXPECT_EQ(r.rates, c.rates);
        // difference() is what of the total no written field accounts for, in cents.
        EXPECT_EQ(r.difference().value(), c.difference);
    }
}

// Rate codes map known percentages and fall back to 0003. DashedCuit turns 11 digits into 2-8-1
// groups and gives a zero CUIT for any other count. PadLeftZeros keeps the rightmost digits. The
// amount formatters differ in padding and sign: 15 plain digits, 11 characters with a comma,
// unpadded, or signed.
TEST(TaxRecords, CodesAndAmounts)
{
    const struct
    {
        QString got, expected;
    } cases[] = {
        {InformationRateCode(u"1050"), u"0004"_s},
        {InformationRateCode(u"2100"), u"0005"_s},
        {InformationRateCode(u"2700"), u"0006"_s},
        {InformationRateCode(u"0500"), u"0008"_s},
        {InformationRateCode(u"0250"), u"0009"_s},
        {InformationRateCode(u"0000"), u"0003"_s},
        {InformationRateCode(u"9999"), u"0003"_s},
        {DashedCuit(u"30-50001091-2"), u"30-50001091-2"_s},
        {DashedCuit(u" 30 500010912 "), u"30-50001091-2"_s},
        {DashedCuit(u"3050001091"), u"00-00000000-0"_s},
        {PadLeftZeros(u"123456", 4), u"3456"_s},
        {PadLeftZeros(u"7", 4), u"0007"_s},
        {QString(VoucherLetter(1)), u"A"_s},
        {QString(VoucherLetter(82)), u"B"_s},
        {QString(VoucherLetter(111)), u"C"_s},
        {QString(VoucherLetter(55)), u"M"_s},
        {QString(VoucherLetter(201)), u"X"_s},
        {SiFeReAmount(Cents(123456)), u"00001234,56"_s},
        {SiapAmount(Cents(5)), u"0,05"_s},
        {SiapAmount(Cents(123456)), u"1234,56"_s},
        {PaneAmount(Cents(-5)), u"-0,05"_s},
        {PaneAmount(Cents(0)), u"0,00"_s},
        {PaneAmount(Cents(-123456)), u"-1234,56"_s},
        {PaneAmount(Cents(100000000000)), u"1000000000,00"_s},
        {FieldAmount(Cents(17625)), u"000000000017625"_s},
        {FieldAmount(Cents(0)), u"000000000000000"_s},
        {[] {
             // AppendPaneAmount right-aligns the amount to width 8 after the existing text:
             // "21,00" becomes three spaces and five characters.
             QString s = u"x"_s;
             AppendPaneAmount(s, Cents(2100), 8);
             return s;
         }(),
         u"x   21,00"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(TaxRecords, WithholdingsAndPerceptions)
{
    // The withholding record carries an origin number, while the perception record decodes to an
    // all-zero origin, as checked at the end of this test.
    const GrossIncome perception = DecodeGrossIncomeRecord(u"P90530500010912050324000200000345FA0000123456");
    const GrossIncome withholding = DecodeGrossIncomeRecord(
        u"R90530500010912050324000100000077FA0002000003450000123456");
    GrossIncome negative = perception;
    negative.amount = Cents(-1);
    // A date with no value shortens the built record, which is then refused for not being 51
    // characters long.
    GrossIncome badDate = perception;
    badDate.date = QDate();
    const struct
    {
        const char *name;
        BuiltRecord got;
        QString record;
        QString refusal;
    } cases[] = {
        {"PER_IB", SiFeRePerception(perception), u"90530-50001091-205/03/2024000200000345FA00001234,56"_s, {}},
        {"RET_IB",
         SiFeReWithholding(withholding),
         u"90530-50001091-205/03/2024"_s + u"00010000000000000077"_s + u"FA"_s + u"00000000000200000345"_s
             + u"00001234,56"_s,
         {}},
        {"negative SiFeRe amount", SiFeRePerception(negative), {}, u"(Importe negativo) "_s},
        {"day that is none", SiFeRePerception(badDate), {}, u"(longitud distinta de 51)"_s},
        {"RET_IVA 5 cents",
         SiapWithholding(u"212"_s, u"30500010912"_s, QDate(2024, 3, 5), u"000200000345"_s, Cents(5)),
         u"21230-50001091-205/03/2024"_s + u"0002000000000345"_s + u"            0,05"_s,
         {}},
        {"PER_IVA",
         SiapPerception(u"493"_s, u"30500010912"_s, QDate(2024, 3, 5), u"000200000345"_s, Cents(123456)),
         u"49330-50001091-205/03/2024000200000345         1234,56"_s,
         {}},
        {"certificate number too long",
         SiapPerception(u"493"_s, u"30500010912"_s, QDate(2024, 3, 5), u"0002000003451"_s, Cents(1)),
         {},
         u"(longitud distinta de 54)"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.record, c.record);
        EXPECT_EQ(c.got.refusal.value_or(QString()), c.refusal);
    }
    EXPECT_EQ(withholding.origin, u"000200000345"_s);
    EXPECT_EQ(perception.origin, u"000000000000"_s);
    EXPECT_EQ(perception.amount.value(), 123456);
}
