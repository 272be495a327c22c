/*
 * Unit tests for the voucher model: the text form of a voucher's lines and their 12-character
 * codes, the forward and backward calculation of amounts, and the building of lines with the
 * refusals that stop a save. They also cover the gross-income record and reading lines back into a
 * voucher. Most tests start from purchase(), change a few fields, run CalculateForward or
 * CalculateBackward and then BuildVoucherLines, and check the result with VoucherRefusal or
 * RegimeRefusal. Amounts are Cents, so 12100 reads 121.00. Built text is fed back through
 * ApplyVoucherLines or ApplySpecialLines and rebuilt to show that nothing is lost.
 */
#include "vat/voucher.h"

#include "accounts/accountcodes.h"
#include "entries/fiscalyear.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns a char16_t literal from the tables below into a QString.
QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// A type-1 purchase to the provider 2.1.8.1 with group 1 at 21 % on.
Voucher purchase()
{
    Voucher v;
    v.type = 1;
    v.party = u"2.1.8.1"_s;
    v.cuit = u"30500010912"_s;
    v.date = QDate(2024, 3, 5);
    v.branch = 2;
    v.number = 345;
    v.total.account = u"2.1.8.1"_s;
    v.total.side = u'C';
    v.groups[0].on = true;
    v.groups[0].net.account = u"1.1.6.1"_s;
    v.groups[0].vat.account = u"1.1.4.3"_s;
    return v;
}

TEST(VoucherLineCodec, EveryLineKindRoundTrips)
{
    // code, account, detail, amount, jurisdiction, regime: the stored text and what it reads back as.
    const struct
    {
        const char16_t *text;
        int kind, group, position, sub, figure;
        bool calc, subtract;
        char16_t side;
    } cases[] = {
        {u"00000000000C|2.1.8.1|Total|12100|||", 0, 0, 0, 0, 0, false, false, u'C'},
        {u"01010000001D|4.2.2.1|EXENTO|500|||", 1, 0, 1, 0, 0, false, true, u'D'},
        {u"02100000000D|1.1.6.1|Neto1|10000|||", 2, 1, 0, 0, 0, false, false, u'D'},
        {u"03110210010D|1.1.4.3|IVA1|2100|||", 3, 1, 1, 0, 2100, true, false, u'D'},
        {u"03211105000D|1.1.4.3|IVA2|1050|||", 3, 2, 1, 1, 1050, false, false, u'D'},
        {u"04121000000D|4.2.2.1|Imp.Interno|10|||", 4, 1, 2, 1, 0, false, false, u'D'},
        {u"05010000000D|1.1.4.12|RETENCION IVA|300||201|", 5, 0, 1, 0, 0, false, false, u'D'},
        {u"06133030000D|1.1.4.14|Perc.IVA|300||493|", 6, 1, 3, 3, 300, false, false, u'D'},
        {u"07144000000D|1.1.4.15|Ret.IB|77|901||", 7, 1, 4, 4, 0, false, false, u'D'},
        {u"08155027500D|1.1.4.17|Perc.IB|275|||", 8, 1, 5, 5, 275, false, false, u'D'},
        {u"09166000000C|4.1.1.8|Perc.Muni|1|||", 9, 1, 6, 6, 0, false, false, u'C'},
        {u"10177999900D|4.2.2.1|Adicional 7|99|||", 10, 1, 7, 7, 9999, false, false, u'D'},
        {u"11114000001D|4.2.2.1|especial 14|5|||", 11, 1, 1, 4, 0, false, true, u'D'},
        {u"12019000000D|4.2.2.1|simple 9|0|||", 12, 0, 1, 9, 0, false, false, u'D'},
    };
    // Read left to right, the code holds two digits for the kind, one each for group, position and
    // sub, four for the figure, one each for calc and subtract, then the side. For example,
    // 03110210010D is kind 3, group 1, position 1, sub 0, figure 2100, calc on, side D.
    for (const auto &c : cases) {
        const QString text = str(c.text);
        const auto line = VoucherLine::parse(text);
        ASSERT_TRUE(line) << text.toStdString();
        // text() must rebuild the stored line character for character, and the code's own text()
        // likewise.
        EXPECT_EQ(line->text(), text);
        const auto code = LineCode::parse(line->code);
        ASSERT_TRUE(code) << text.toStdString();
        const LineCode expected{c.kind, c.group, c.position, c.sub, c.figure, c.calc, c.subtract, QChar(c.side)};
        EXPECT_EQ(*code, expected) << text.toStdString();
        EXPECT_EQ(code->text(), line->code);
    }
    // Several lines as one lines text, each closed by "~".
    QString all;
    // Each line is closed by '~', and ParseVoucherLines splits the joined text back into lines.
    for (const auto &c : cases)
        all += str(c.text) + u'~';
    EXPECT_EQ(VoucherLinesText(ParseVoucherLines(all)), all);
}

TEST(VoucherLineCodec, RefusesWhatIsNoLine)
{
    // The refused inputs are an 11-character code, side X, a letter among the digits, too few
    // fields, an empty text and a lone '~'. Each passes if either the line or its code fails to
    // parse.
    for (const char16_t *text : {u"0000000000C|2.1|Total|1|||", u"00000000000X|2.1|Total|1|||",
                                 u"0000000000aC|2.1|T|1|||", u"00000000000C|2.1|Total", u"", u"~"}) {
        const auto line = VoucherLine::parse(str(text));
        EXPECT_FALSE(line && LineCode::parse(line->code)) << str(text).toStdString();
    }
    // Separators typed into a detail do not break the text.
    VoucherLine l{u"00000000000C"_s, u"2.1.8.1"_s, u"a|b~c'd"_s, Cents(5), {}, {}};
    EXPECT_EQ(l.text(), u"00000000000C|2.1.8.1|a b c`d|5|||");
}

// One calculation case; every expected amount is in cents.
struct CalcCase
{
    const char *name;
    std::function<void(Voucher &)> setup;
    std::optional<qint64> typedTotal; // backward when given
    qint64 net1, vat1, net2, vat2, concept1, total;
};

TEST(VoucherCalculation, ForwardAndBackward)
{
    const CalcCase cases[] = {
        {"121.00 forward", [](Voucher &v) { v.groups[0].net.amount = Cents(10000); }, std::nullopt, 10000, 2100, 0, 0,
         0, 12100},
        {"121.00 backward", [](Voucher &) {}, 12100, 10000, 2100, 0, 0, 0, 12100},
        // 8264 × 0.21 = 1735.44: the lost cent goes into the VAT.
        {"100.00 backward at 21 %", [](Voucher &) {}, 10000, 8264, 1736, 0, 0, 0, 10000},
        {"121.00 with a 3 % perception",
         [](Voucher &v) {
             // percent is in hundredths, so 300 is 3 %. Backward from 12100 the net carries 1.24:
             // 12100 / 1.24 gives a net of 9758, and VAT 2049 plus perception 293 add back to
             // 12100.
             v.concepts[0].conceptIndex = 3;
             v.concepts[0].percent = 300;
             v.concepts[0].side = u'D';
             v.concepts[0].account = u"1.1.4.14"_s;
         },
         12100, 9758, 2049, 0, 0, 293, 12100},
        {"two groups forward",
         [](Voucher &v) {
             v.groups[0].net.amount = Cents(10000);
             // Group 2 copies group 1's accounts. Rate position 1 gives 2100 on 20000, that is
             // 10.5 %, so the total is 10000 + 2100 + 20000 + 2100 = 34200.
             v.groups[1] = v.groups[0];
             v.groups[1].ratePosition = 1;
             v.groups[1].net.amount = Cents(20000);
         },
         std::nullopt, 10000, 2100, 20000, 2100, 0, 34200},
        {"two groups backward",
         [](Voucher &v) {
             v.groups[1] = v.groups[0];
             v.groups[1].ratePosition = 1;
             v.groups[1].net.amount = Cents(20000);
         },
         34200, 10000, 2100, 20000, 2100, 0, 34200},
        {"typed VAT, backward",
         [](Voucher &v) {
             // With calc off, the typed VAT of 2000 is kept and the net takes the rest: 12100 −
             // 2000 = 10100.
             v.groups[0].calc = false;
             v.groups[0].vat.amount = Cents(2000);
         },
         12100, 10100, 2000, 0, 0, 0, 12100},
        {"a total below the exempt amount leaves no net and does not balance",
         [](Voucher &v) {
             // The exempt 700 is above the typed total of 500, so the net is 0. The 700 debited
             // against 500 credited is refused below.
             v.exemptOn = true;
             v.exempt.account = u"4.2.2.1"_s;
             v.exempt.amount = Cents(700);
         },
         500, 0, 0, 0, 0, 0, 500},
        {"group off clears it",
         [](Voucher &v) {
             // A group that is off is zeroed even with a typed net, and the total comes from the
             // exempt 700 alone.
             v.groups[0].on = false;
             v.groups[0].net.amount = Cents(500);
             v.exemptOn = true;
             v.exempt.account = u"4.2.2.1"_s;
             v.exempt.amount = Cents(700);
         },
         std::nullopt, 0, 0, 0, 0, 0, 700},
        {"100 % is no percentage: the amount stays as typed",
         [](Voucher &v) {
             v.groups[0].net.amount = Cents(10000);
             v.concepts[0].conceptIndex = 3;
             // 10000 hundredths is 100 %, which is not applied: the typed 55 stays, and the total
             // is 10000 + 2100 + 55 = 12155.
             v.concepts[0].percent = 10000;
             v.concepts[0].account = u"1.1.4.14"_s;
             v.concepts[0].amount = Cents(55);
         },
         std::nullopt, 10000, 2100, 0, 0, 55, 12155},
    };
    for (const CalcCase &c : cases) {
        // Each case starts from a fresh purchase, so no case sees another's changes.
        Voucher v = purchase();
        c.setup(v);
        if (c.typedTotal)
            CalculateBackward(v, Cents(*c.typedTotal));
        else
            CalculateForward(v);
        EXPECT_EQ(v.groups[0].net.amount.value(), c.net1) << c.name;
        EXPECT_EQ(v.groups[0].vat.amount.value(), c.vat1) << c.name;
        EXPECT_EQ(v.groups[1].net.amount.value(), c.net2) << c.name;
        EXPECT_EQ(v.groups[1].vat.amount.value(), c.vat2) << c.name;
        EXPECT_EQ(v.concepts[0].amount.value(), c.concept1) << c.name;
        EXPECT_EQ(v.total.amount.value(), c.total) << c.name;
        // Whatever the way, the stored lines balance.
        const BuiltLines built = BuildVoucherLines(v);
        EXPECT_EQ(built.credit.value(), c.total) << c.name;
        // Cases whose name says they do not balance are checked for the refusal message instead of
        // equal sides.
        if (std::string_view(c.name).find("not balance") == std::string_view::npos)
            EXPECT_EQ(built.debit, built.credit) << c.name;
        else
            EXPECT_EQ(VoucherRefusal(v, built).value_or(QString()),
                      u"Los importes no cierran, el asiento no se guardará.");
    }
}

TEST(NewVoucherDate, TodayOrTheFirstDayOfTheBrowsersMonthInTheYearsSpan)
{
    // A fiscal year from July 2024 to June 2025, so its months fall in two calendar years.
    FiscalYear year;
    year.fech1 = QDate(2024, 7, 1);
    year.fech2 = QDate(2025, 6, 30);
    const struct
    {
        int month;
        QDate today, start;
    } cases[] = {
        {0, QDate(2026, 12, 13), QDate(2026, 12, 13)}, // every month listed: today
        {9, QDate(2026, 12, 13), QDate(2024, 9, 1)},
        {3, QDate(2026, 12, 13), QDate(2025, 3, 1)}, // a month before the year's first is of its second calendar year
        {3, QDate(2025, 3, 20), QDate(2025, 3, 20)}, // today is in the browser's month
        {7, QDate(2025, 7, 2), QDate(2024, 7, 1)},
    };
    // In the last case today, 2 July 2025, is outside the year's span, so month 7 gives the year's
    // own July, 1 July 2024.
    for (const auto &c : cases)
        EXPECT_EQ(NewVoucherDate(year, c.month, c.today), c.start) << c.month;
}

TEST(VoucherLines, PurchaseOf121)
{
    Voucher v = purchase();
    v.groups[0].net.amount = Cents(10000);
    CalculateForward(v);
    const BuiltLines built = BuildVoucherLines(v);
    // The total of 12100 is credited against a net of 10000 and VAT of 2100 debited: three lines
    // and no gross-income record.
    EXPECT_EQ(built.text(),
              u"00000000000C|2.1.8.1|Total|12100|||~02100000000D|1.1.6.1|Neto1|10000|||~"
              "03110210010D|1.1.4.3|IVA1|2100|||~");
    EXPECT_EQ(built.debit.value(), 12100);
    EXPECT_EQ(built.credit.value(), 12100);
    EXPECT_EQ(built.count(), 3);
    EXPECT_TRUE(built.concepto.isEmpty());
    EXPECT_FALSE(VoucherRefusal(v, built));
}

TEST(VoucherLines, AccountsComeFromTheConceptListWhenNoneIsTyped)
{
    Voucher v = purchase();
    v.total.account.clear();
    v.groups[0].vat.account = u"not a code"_s;
    v.conceptList = ConceptList::parse(u"C2.1.8.1||D1.1.6.1|D1.1.4.3|"_s);
    v.groups[0].net.amount = Cents(100);
    v.groups[2].on = true; // group 2 is off, so group 3 is not written: named
    v.groups[2].net.amount = Cents(1000);
    v.groups[2].net.account = u"1.1.6.1"_s;
    v.groups[2].vat.account = u"1.1.4.3"_s;
    // The total of 1331 counts group 3's 1000 + 210 as well as group 1's 100 + 21, though group
    // 3's lines are only named in unwritten.
    CalculateForward(v);
    const BuiltLines built = BuildVoucherLines(v);
    EXPECT_EQ(built.text(),
              u"00000000000C|2.1.8.1|Total|1331|||~02100000000D|1.1.6.1|Neto1|100|||~"
              "03110210010D|1.1.4.3|IVA1|21|||~");
    EXPECT_EQ(built.unwritten, (QStringList{u"Neto3"_s, u"IVA3"_s}));
}

TEST(VoucherLines, ALineWithoutAccountIsNamedAndRefused)
{
    const struct
    {
        const char *name;
        std::function<void(Voucher &)> setup;
        const char16_t *refusal;
    } cases[] = {
        {"concept row",
         [](Voucher &v) {
             // A concept row with an amount but no account is named in the refusal.
             v.concepts[0].conceptIndex = 2;
             v.concepts[0].amount = Cents(40);
         },
         u"La línea Concepto 1 no tiene una cuenta válida: el comprobante no se guardará."},
        {"group 2",
         [](Voucher &v) {
             v.groups[1].on = true;
             v.groups[1].net.amount = Cents(40);
         },
         u"La línea Neto2 no tiene una cuenta válida: el comprobante no se guardará."},
        {"no party", [](Voucher &v) { v.party.clear(); }, u"Elija el proveedor o cliente del comprobante."},
        {"typed VAT unbalances",
         [](Voucher &v) {
             v.groups[0].calc = false;
             v.groups[0].vat.amount = Cents(1);
         },
         u"Los importes no cierran, el asiento no se guardará."},
    };
    for (const auto &c : cases) {
        Voucher v = purchase();
        // Every case starts from a balanced 121.00 purchase and breaks one thing after the
        // calculation.
        v.groups[0].net.amount = Cents(10000);
        CalculateForward(v);
        c.setup(v);
        EXPECT_EQ(VoucherRefusal(v, BuildVoucherLines(v)).value_or(u"none"_s), str(c.refusal)) << c.name;
    }
}

TEST(GrossIncomeRecord, PerceptionAndWithholding)
{
    GrossIncomeData d{u'P', u"905"_s, u"30-50001091-2"_s, QDate(2024, 3, 5), 2, 345, u"FA"_s, 0, 0, Cents(123456)};
    const GrossIncomeRecord p = BuildGrossIncomeRecord(d);
    // A perception record is 45 characters: P, the jurisdiction 905, the CUIT without dashes, the
    // date as 050324, the branch in 4 digits, the number in 8, the type letters and the amount in
    // 10 digits.
    EXPECT_EQ(p.text,
              u"P905305000109120503240002"
              "00000345FA0000123456");
    EXPECT_EQ(p.text.size(), 45);

    d.kind = u'R';
    d.branch = 7;
    d.number = 12;
    d.typeLetter = u"TB"_s; // a ticket's first letter is "O"
    d.originBranch = 2;
    d.originNumber = 345;
    const GrossIncomeRecord r = BuildGrossIncomeRecord(d);
    // A withholding record adds 12 characters. Its own branch 0007 and number 00000012 come first,
    // and the origin voucher's branch 0002 and number 00000345 follow the letters, which have
    // turned TB into OB.
    EXPECT_EQ(r.text,
              u"R9053050001091205032400070000001"
              "2OB0002000003450000123456");
    EXPECT_EQ(r.text.size(), 57);

    const struct
    {
        const char16_t *jurisdiction, *cuit, *refusal;
    } refused[] = {
        {u"", u"30500010912", u"Falta la jurisdicción de ingresos brutos (3 dígitos)."},
        {u"9a5", u"30500010912", u"Falta la jurisdicción de ingresos brutos (3 dígitos)."},
        {u"905", u"3050001091", u"El CUIT del proveedor/cliente no tiene 11 dígitos."},
    };
    // A refused record has empty text and carries the reason in refusal.
    for (const auto &c : refused) {
        d.jurisdiction = str(c.jurisdiction);
        d.cuit = str(c.cuit);
        const GrossIncomeRecord x = BuildGrossIncomeRecord(d);
        EXPECT_TRUE(x.text.isEmpty());
        EXPECT_EQ(x.refusal.value_or(QString()), str(c.refusal));
    }
    // TypeLetter joins the first letter of the name, O for a ticket, with the letter after the
    // dash.
    EXPECT_EQ(TypeLetter(u"FAC-A"_s), u"FA");
    EXPECT_EQ(TypeLetter(u"CRE-B"_s), u"CB");
    EXPECT_EQ(TypeLetter(u"TIQ-A"_s), u"OA");
}

TEST(GrossIncomeRecord, BuiltFromThePerceptionRowOrRefused)
{
    Voucher v = purchase();
    v.groups[0].net.amount = Cents(100000);
    v.concepts[0].conceptIndex = 5; // Perc.IB
    v.concepts[0].account = u"1.1.4.17"_s;
    v.concepts[0].amount = Cents(123456);
    v.jurisdiction = u"905"_s;
    CalculateForward(v);
    BuiltLines built = BuildVoucherLines(v);
    // The record takes the Perc.IB concept row's amount, 123456, with the voucher's CUIT, date,
    // branch and number.
    EXPECT_EQ(built.concepto, u"P90530500010912050324000200000345FA0000123456");
    EXPECT_FALSE(VoucherRefusal(v, built));

    // Without a jurisdiction no record is built, and the save is refused with that reason.
    v.jurisdiction.clear();
    built = BuildVoucherLines(v);
    EXPECT_TRUE(built.concepto.isEmpty());
    EXPECT_EQ(VoucherRefusal(v, built).value_or(QString()), u"Falta la jurisdicción de ingresos brutos (3 dígitos).");

    // A VAT-withholding certificate keeps its regime instead.
    Voucher c = purchase();
    c.type = 201;
    c.regime = u"493"_s;
    EXPECT_EQ(BuildVoucherLines(c).concepto, u"I493");
}

TEST(VoucherLineReader, ReadsBackWhatWasBuilt)
{
    Voucher v = purchase();
    v.exemptOn = true;
    v.exempt.account = u"4.2.2.1"_s;
    v.exempt.amount = Cents(500);
    v.exempt.subtract = true;
    v.concepts[0] = {};
    v.concepts[0].conceptIndex = 3;
    v.concepts[0].percent = 275; // 2.75 %
    v.concepts[0].account = u"1.1.4.14"_s;
    v.concepts[0].detail = u"perc"_s;
    v.concepts[1].conceptIndex = 2;
    v.concepts[1].account = u"1.1.4.12"_s;
    v.concepts[1].amount = Cents(9);
    v.concepts[1].side = u'C';
    v.regime = u"201"_s;
    v.groups[0].net.amount = Cents(10000);
    v.groups[1].on = true;
    v.groups[1].ratePosition = 2;
    v.groups[1].calc = false;
    v.groups[1].net.account = u"1.1.6.1"_s;
    v.groups[1].vat.account = u"1.1.4.3"_s;
    v.groups[1].net.amount = Cents(300);
    v.groups[1].vat.amount = Cents(80);
    CalculateForward(v);
    // 2.75 % of 10000 is 275.
    EXPECT_EQ(v.concepts[0].amount.value(), 275);
    const QString text = BuildVoucherLines(v).text();

    Voucher back;
    // true reads the amounts as well, and the text rebuilt from what was read must equal the
    // original.
    ApplyVoucherLines(back, text, true);
    EXPECT_EQ(BuildVoucherLines(back).text(), text);
    EXPECT_EQ(back.concepts[0].percent, 275);
    EXPECT_EQ(back.concepts[0].conceptIndex, 3);
    EXPECT_EQ(back.concepts[1].amount.value(), 9);
    EXPECT_EQ(back.regime, u"201");
    EXPECT_TRUE(back.exempt.subtract);
    EXPECT_EQ(back.groups[1].ratePosition, 2);
    EXPECT_FALSE(back.groups[1].calc);

    // A party's remembered lines give accounts, sides and details, never amounts.
    Voucher remembered;
    ApplyVoucherLines(remembered, text, false);
    EXPECT_EQ(remembered.groups[0].net.account, u"1.1.6.1");
    EXPECT_EQ(remembered.total.side, u'C');
    EXPECT_TRUE(remembered.groups[0].net.amount.isZero());
    EXPECT_TRUE(remembered.total.amount.isZero());
}

TEST(VoucherLineReader, SpecialVoucherReadsBackRowByRow)
{
    Voucher v = purchase();
    v.special = true;
    v.groups[0].on = false;
    const struct
    {
        int choice;
        char16_t side;
        bool subtract;
        const char16_t *account, *detail;
        qint64 amount;
    } rows[] = {
        {2, u'D', false, u"1.1.6.1", u"neto", 10000},  {3, u'D', false, u"1.1.4.3", u"iva 21", 2100},
        {4, u'D', true, u"1.1.4.3", u"iva 10.5", 105}, {12, u'D', false, u"1.1.4.17", u"perc IB", 50},
        {15, u'C', false, u"4.1.1.8", u"bonif", 355},
    };
    for (const auto &r : rows) {
        SpecialRow s;
        s.choice = r.choice;
        s.side = QChar(r.side);
        s.subtract = r.subtract;
        s.account = str(r.account);
        s.detail = str(r.detail);
        s.amount = Cents(r.amount);
        v.specialRows << s;
    }
    // The credit row of 355 is subtracted: 10000 + 2100 + 105 + 50 − 355 = 11900.
    v.total.amount = Cents(10000 + 2100 + 105 + 50 - 355);
    v.jurisdiction = u"905"_s; // of the gross-income perception
    const BuiltLines built = BuildVoucherLines(v);
    // Six lines: the total and one per row.
    EXPECT_EQ(built.count(), 6);
    // The 21 % VAT row is written as kind 3 with 2100 as its figure, and the credited row of
    // choice 15 as a kind 11 line on side C.
    EXPECT_EQ(built.lines[2].code, u"03103210000D");
    EXPECT_EQ(built.lines[5].code, u"11115000000C");
    EXPECT_FALSE(VoucherRefusal(v, built));

    Voucher back;
    back.special = true;
    // The five rows after the total come back with their choice, side, subtract flag, account,
    // detail and amount, so rebuilding gives the same text.
    ApplySpecialLines(back, built.text());
    ASSERT_EQ(back.specialRows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back.specialRows[i].choice, rows[i].choice) << i;
        EXPECT_EQ(back.specialRows[i].side, QChar(rows[i].side)) << i;
        EXPECT_EQ(back.specialRows[i].subtract, rows[i].subtract) << i;
        EXPECT_EQ(back.specialRows[i].account, str(rows[i].account)) << i;
        EXPECT_EQ(back.specialRows[i].detail, str(rows[i].detail)) << i;
        EXPECT_EQ(back.specialRows[i].amount.value(), rows[i].amount) << i;
    }
    EXPECT_EQ(BuildVoucherLines(back).text(), built.text());
}

TEST(VoucherLineReader, StartingLinesOfANewParty)
{
    // Zero-amount starting lines built from a party's concept list. The VAT line's detail here is
    // Iva1, not IVA1 as in built lines.
    const QString text = StartingLinesText(u"C2.1.8.1||D1.1.6.1|D1.1.4.3|"_s, false);
    EXPECT_EQ(text, u"00000000000C|2.1.8.1|Total|0|||~02100000000D|1.1.6.1|Neto1|0|||~03110210010D|1.1.4.3|Iva1|0|||~");
    Voucher v;
    ApplyVoucherLines(v, text, false);
    EXPECT_TRUE(v.groups[0].on);
    EXPECT_EQ(v.groups[0].vat.account, u"1.1.4.3");
}

TEST(VoucherLineReader, RecodingMovesTheAccountsUnderTheOldPrefixOnly)
{
    // Prefixes are passed undotted, as DottedToCode makes them.
    const QString from = DottedToCode(u"1.1.6"_s), to = DottedToCode(u"1.1.9"_s);
    const struct
    {
        const char16_t *before, *after;
        int length;
    } cases[] = {
        {u"00000000000C|2.1.8.1|Total|12100|||~02100000000D|1.1.6.1|Neto1|10000|||~",
         u"00000000000C|2.1.8.1|Total|12100|||~02100000000D|1.1.9.1|Neto1|10000|||~", 0},
        // Either form is read; the moved code is written dotted, as lines are.
        {u"02100000000D|0001000100060001|Neto 1.1.6.1|0|902|493|", u"02100000000D|1.1.9.1|Neto 1.1.6.1|0|902|493|", 0},
        {u"02100000000D|1.1.6.1|x|0|||~", u"02100000000D|1.1.6.1|x|0|||~", 12}, // only codes of that length
        {u"02100000000D|1.1.6|x|0|||~", u"02100000000D|1.1.9|x|0|||~", 12},
        {u"02100000000D|1.1.61.1|x|0|||~", u"02100000000D|1.1.61.1|x|0|||~", 0}, // another group, same digits
        {u"no line|1.1.6.1|x|0~0210|1.1.6.1|x|0~", u"no line|1.1.6.1|x|0~0210|1.1.6.1|x|0~", 0},
        {u"", u"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecodeVoucherLinesText(str(c.before), from, to, c.length), str(c.after))
            << str(c.before).toStdString();
}

TEST(VoucherNumbers, NroActividad)
{
    Voucher v = purchase();
    v.lastNumber = 400;
    v.activities = {1, 2, 0, 3};
    // nro is the branch in 4 digits followed by the number in 8, and nro2 takes lastNumber instead
    // of the number.
    EXPECT_EQ(v.nro(), u"000200000345");
    EXPECT_EQ(v.nro2(), u"000200000400");
    EXPECT_EQ(v.actividad(), u"120RI3");
    v.responsibility = u"X"_s;
    v.special = true;
    EXPECT_EQ(v.actividad(), u"111RI");
    // For type 202, nro gives the certificate's branch and number and nro2 the voucher's own.
    v.type = 202;
    v.certBranch = 9;
    v.certNumber = 77;
    EXPECT_EQ(v.nro(), u"000900000077");
    EXPECT_EQ(v.nro2(), u"000200000345");
}

// The refusal text for vouchers whose debits and credits differ.
const QString Unbalanced = u"Los importes no cierran, el asiento no se guardará."_s;

// A voucher's lines with the concept rows given: (concept index, regime) each.
Voucher withConcepts(std::initializer_list<std::pair<int, const char16_t *>> rows)
{
    Voucher v = purchase();
    v.groups[0].net.amount = Cents(10000);
    int r = 0;
    for (const auto &[index, regime] : rows) {
        ConceptRow &c = v.concepts[r++];
        c.conceptIndex = index;
        c.account = u"1.1.4.14"_s;
        c.amount = Cents(100);
        c.regime = str(regime);
    }
    CalculateForward(v);
    return v;
}

TEST(VoucherRegime, AVatWithholdingOrPerceptionWithoutItIsRefusedNamingTheLine)
{
    const QString tail =
        u" no tiene su régimen de retención o percepción (3 dígitos): el comprobante no se guardará."_s;
    const struct
    {
        const char *what;
        Voucher v;
        const char16_t *line;
    } cases[] = {
        {"perception without", withConcepts({{3, u""}}), u"Concepto 1 (Perc.IVA)"},
        {"withholding without, after one with", withConcepts({{3, u"493"}, {2, u""}}), u"Concepto 2 (Ret.IVA)"},
        {"two digits are none", withConcepts({{3, u"49"}}), u"Concepto 1 (Perc.IVA)"},
        {"each its own", withConcepts({{3, u"493"}, {2, u"602"}}), nullptr},
        {"gross income needs none", withConcepts({{7, u""}, {5, u""}}), nullptr},
        {"freight needs none", withConcepts({{7, u""}}), nullptr},
    };
    // A null line means no refusal is expected.
    for (const auto &c : cases) {
        const BuiltLines built = BuildVoucherLines(c.v);
        EXPECT_EQ(RegimeRefusal(built).value_or(u"none"_s), c.line ? u"La línea "_s + str(c.line) + tail : u"none"_s)
            << c.what;
    }
    // The voucher's regime goes on the lines that have none of their own.
    Voucher v = withConcepts({{3, u""}, {2, u"602"}});
    // Concept 1 has no regime of its own and takes the voucher's 493, while concept 2 keeps its
    // 602.
    v.regime = u"493"_s;
    const BuiltLines built = BuildVoucherLines(v);
    EXPECT_FALSE(RegimeRefusal(built));
    EXPECT_EQ(built.lines[1].regime, u"493");
    EXPECT_EQ(built.lines[2].regime, u"602");

    // A special voucher's rows, the same.
    Voucher special = purchase();
    special.special = true;
    SpecialRow row;
    row.choice = 10; // Per.IVA
    row.account = u"1.1.4.14"_s;
    row.amount = Cents(100);
    special.specialRows = {row, row};
    special.specialRows[0].regime = u"493"_s;
    special.total.amount = Cents(200);
    // Special rows are named Fila N. Row 2 lacks a regime until the voucher's own is set.
    EXPECT_EQ(RegimeRefusal(BuildVoucherLines(special)).value_or(QString()), u"La línea Fila 2 (Perc.IVA)"_s + tail);
    special.regime = u"493"_s;
    EXPECT_FALSE(RegimeRefusal(BuildVoucherLines(special)));
}

// A voucher whose lines name different regimes (an imported one) reads back and is built again
// with each line's own; the window's one field moves the lines that showed it.
TEST(VoucherRegime, EachLineKeepsItsOwn)
{
    // Three concept rows with the regimes 493, 602 and 602.
    const QString text = BuildVoucherLines(withConcepts({{3, u"493"}, {2, u"602"}, {3, u"602"}})).text();
    Voucher back = purchase();
    back.regime.clear();
    ApplyVoucherLines(back, text, true);
    EXPECT_EQ(BuildVoucherLines(back).text(), text);
    // The voucher's regime is read back as 493, the first concept's.
    EXPECT_EQ(back.regime, u"493");

    // Typing the same regime changes nothing; typing 767 moves only the line that showed 493, and
    // both 602 lines keep theirs.
    TypeVoucherRegime(back, u"493"_s);
    EXPECT_EQ(BuildVoucherLines(back).text(), text);
    TypeVoucherRegime(back, u"767"_s);
    const QList<VoucherLine> lines = BuildVoucherLines(back).lines;
    EXPECT_EQ(lines[1].regime, u"767");
    EXPECT_EQ(lines[2].regime, u"602");
    EXPECT_EQ(lines[3].regime, u"602");
}

// A special voucher's gross-income row makes the record an ordinary one's row makes.
TEST(GrossIncomeRecord, BuiltFromASpecialVouchersRow)
{
    const struct
    {
        const char *what;
        int choice;
        const char16_t *jurisdiction;
        qint64 certificate;
        const char16_t *record, *refusal;
    } cases[] = {
        {"withholding", 11, u"902", 77,
         u"R902305000109120503240000000000"
         "77FA0002000003450000000150",
         nullptr},
        {"perception", 12, u"905", 0, u"P90530500010912050324000200000345FA0000000150", nullptr},
        {"withholding without jurisdiction", 11, u"", 77, u"",
         u"Falta la jurisdicción de ingresos brutos (3 dígitos)."},
        {"withholding without certificate", 11, u"902", 0, u"",
         u"Falta el número de certificado de la retención de ingresos brutos."},
    };
    // Withholding (choice 11) is credited and brings the total down to 9850; perception (12) is
    // debited and raises it to 10150.
    for (const auto &c : cases) {
        Voucher v = purchase();
        v.special = true;
        v.typeLetter = u"FA"_s;
        v.jurisdiction = str(c.jurisdiction);
        v.certNumber = c.certificate;
        SpecialRow net;
        net.choice = 2;
        net.account = u"1.1.6.1"_s;
        net.amount = Cents(10000);
        SpecialRow gross;
        gross.choice = c.choice;
        gross.account = u"1.1.4.17"_s;
        gross.amount = Cents(150);
        gross.side = c.choice == 11 ? u'C' : u'D';
        v.specialRows = {net, gross};
        v.total.amount = Cents(c.choice == 11 ? 9850 : 10150);
        const BuiltLines built = BuildVoucherLines(v);
        EXPECT_EQ(built.concepto, str(c.record)) << c.what;
        EXPECT_EQ(VoucherRefusal(v, built).value_or(u"none"_s), c.refusal ? str(c.refusal) : u"none"_s) << c.what;
    }
}

// Certificates have no taxed groups: what the hidden boxes of the window hold is not written,
// and their line is described by its kind.
TEST(VoucherLines, ACertificateWritesItsTotalAndItsLineOnly)
{
    const struct
    {
        int type;
        const char16_t *detail, *typed, *code;
    } cases[] = {
        {201, u"RETENCION IVA", u"", u"05010000000D"},
        {202, u"RETENCION I.B.", u"", u"07010000000D"},
        {201, u"RETENCION IVA", u"EXENTO", u"05010000000D"}, // left by the type chosen before
        {202, u"Ret. dic.", u"Ret. dic.", u"07010000000D"},
    };
    // With group 1 on, the backward calculation of a certificate still leaves its net at zero.
    for (const auto &c : cases) {
        Voucher v = purchase(); // group 1 on, as a new window starts
        v.type = c.type;
        v.regime = u"493"_s;
        v.jurisdiction = u"902"_s;
        v.certNumber = 7;
        v.exemptOn = true;
        v.exempt.account = u"1.1.4.12"_s;
        v.exempt.detail = str(c.typed);
        CalculateBackward(v, Cents(5000));
        EXPECT_TRUE(v.groups[0].net.amount.isZero()) << c.type;
        // The exempt row carries the certificate's amount. Only the total and that row are
        // written, with kind 05 for type 201 and 07 for type 202.
        v.exempt.amount = Cents(5000);
        const BuiltLines built = BuildVoucherLines(v);
        ASSERT_EQ(built.count(), 2) << c.type;
        EXPECT_EQ(built.lines[1].code, str(c.code));
        // The line gets the type's default detail when the typed one is empty or the EXENTO left
        // from before; any other typed detail is kept.
        EXPECT_EQ(built.lines[1].detail, str(c.detail));
        EXPECT_FALSE(VoucherRefusal(v, built)) << c.type;
        // A total the line does not reach is not made up by a hidden net.
        CalculateBackward(v, Cents(6000));
        EXPECT_EQ(VoucherRefusal(v, BuildVoucherLines(v)).value_or(QString()), Unbalanced) << c.type;
    }
}

TEST(VoucherLines, OneCentOutOfBalanceIsRefused)
{
    // Net and VAT are typed with calc off, so only the total 12100 matches their sum.
    for (qint64 total : {12099, 12100, 12101}) {
        Voucher v = purchase();
        v.groups[0].calc = false;
        v.groups[0].net.amount = Cents(10000);
        v.groups[0].vat.amount = Cents(2100);
        v.total.amount = Cents(total);
        const BuiltLines built = BuildVoucherLines(v);
        EXPECT_EQ(VoucherRefusal(v, built).value_or(u"none"_s), total == 12100 ? u"none"_s : Unbalanced) << total;
    }
}

// Above 99.99 % a percentage is none: the code keeps four digits and the amount stays as typed.
TEST(VoucherLines, AConceptPercentageAbove9999IsRefused)
{
    const struct
    {
        int percent;
        const char16_t *code;
        qint64 amount;
    } cases[] = {
        {9999, u"06123999900D", 9999},
        {10000, u"06123000000D", 55},
        {15000, u"06123000000D", 55},
    };
    // The code's four digits hold percents up to 9999, which is 99.99 %, and 99.99 % of 10000 is
    // 9999. From 10000 up the code writes 0000, and the calculation leaves the typed 55.
    for (const auto &c : cases) {
        Voucher v = purchase();
        v.groups[0].net.amount = Cents(10000);
        v.concepts[0].conceptIndex = 3;
        v.concepts[0].account = u"1.1.4.14"_s;
        v.concepts[0].side = u'D';
        v.concepts[0].percent = c.percent;
        v.concepts[0].amount = Cents(55);
        // Built as typed, then as calculated.
        EXPECT_EQ(BuildVoucherLines(v).lines[1].code, str(c.code)) << c.percent;
        CalculateForward(v);
        EXPECT_EQ(v.concepts[0].amount.value(), c.amount) << c.percent;
        EXPECT_EQ(BuildVoucherLines(v).lines[1].code, str(c.code)) << c.percent;
    }
}

} // namespace
