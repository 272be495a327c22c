/*
 * Checks the voucher rules without a database. Each test starts from NewVoucher, sets the fields
 * that matter, calls one rule function and compares the result with a table row. Failure messages
 * carry the case name or type. The tables cover the type predicates, starting sides, duplication,
 * clearing sections that are off, type letters, the refusals for number, certificate, regime,
 * jurisdiction, balance and activity, and which optional data a voucher needs.
 */
#include "base/helpers.h"
#include "vat/ttipcompro.h"
#include "vat/voucherrules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns an optional refusal into text for failure messages, so "no refusal" prints as "(none)" and
// is not confused with an empty message.
std::string str(const std::optional<QString> &s)
{
    return s ? s->toStdString() : std::string("(none)");
}

} // namespace

// The four predicates are independent. Types up to 199 are ordinary and have their own number, and
// only 81 and 83 here are tickets. 200 is none of the four. 201 and 202 are certificates without
// their own number. 203 and 208 have their own number but are not ordinary.
TEST(VoucherTypes, PredicatesOfTheCatalogue)
{
    const struct
    {
        int type;
        bool ordinary, certificate, ownNumber, ticket;
    } cases[] = {
        {1, true, false, true, false},    {80, true, false, true, false},    {81, true, false, true, true},
        {83, true, false, true, true},    {84, true, false, true, false},    {186, true, false, true, false},
        {199, true, false, true, false},  {200, false, false, false, false}, {201, false, true, false, false},
        {202, false, true, false, false}, {203, false, false, true, false},  {208, false, false, true, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsOrdinaryType(c.type), c.ordinary) << c.type;
        EXPECT_EQ(IsCertificateType(c.type), c.certificate) << c.type;
        EXPECT_EQ(HasOwnNumber(c.type), c.ownNumber) << c.type;
        EXPECT_EQ(IsTicketType(c.type), c.ticket) << c.type;
    }
}

TEST(VoucherRules, NewVoucherStartsOnTheSidesOfItsClass)
{
    const QDate date(2024, 3, 15);
    const struct
    {
        bool sales, special;
        char16_t total, rows;
        // Only an ordinary voucher starts with its first tax group on. Groups 1 and 2 always start
        // off.
        bool firstGroupOn;
    } cases[] = {
        {false, false, u'C', u'D', true},
        {true, false, u'D', u'C', true},
        {false, true, u'C', u'D', false},
        {true, true, u'D', u'D', false}, // a special voucher has no groups: they keep the default side
    };
    for (const auto &c : cases) {
        // The year id 7 is passed through unchanged. The due date and month index are both taken
        // from the date given.
        const Voucher v = NewVoucher(c.sales, c.special, 7, date);
        const std::string name = std::to_string(c.sales) + "/" + std::to_string(c.special);
        EXPECT_EQ(v.sales, c.sales) << name;
        EXPECT_EQ(v.special, c.special) << name;
        EXPECT_EQ(v.yearId, 7) << name;
        EXPECT_EQ(v.id, 0) << name;
        EXPECT_EQ(v.date, date) << name;
        EXPECT_EQ(v.due, date) << name;
        EXPECT_EQ(v.month, MonthIndexOfDate(date)) << name;
        EXPECT_EQ(v.total.side, QChar(c.total)) << name;
        EXPECT_EQ(v.groups[0].on, c.firstGroupOn) << name;
        EXPECT_FALSE(v.groups[1].on || v.groups[2].on) << name;
        for (const TaxGroup &g : v.groups) {
            EXPECT_EQ(g.net.side, QChar(c.rows)) << name;
            EXPECT_EQ(g.vat.side, QChar(c.rows)) << name;
        }
    }
}

// MakeDuplicate clears id, num and the stored line ids, so saving inserts a new voucher rather
// than updating. It moves the voucher to the given year 4 and keeps the voucher's own number, 55.
TEST(VoucherRules, DuplicateIsNewInTheBrowsersYear)
{
    Voucher v = NewVoucher(false, false, 3, QDate(2024, 1, 2));
    v.id = 12;
    v.num = 40;
    v.number = 55;
    v.storedLineIds = {1, 2, 3};
    MakeDuplicate(v, 4);
    EXPECT_EQ(v.id, 0);
    EXPECT_EQ(v.num, 0);
    EXPECT_EQ(v.yearId, 4);
    EXPECT_TRUE(v.storedLineIds.isEmpty());
    EXPECT_EQ(v.number, 55);
}

// Group 0 is on from NewVoucher, so its 1000 and 210 survive. Group 1 is off and is zeroed. The
// exempt row is zeroed while exemptOn is false. Concept row 0 has an index and keeps its 30, while
// row 1 has index 0 and loses its 40.
TEST(VoucherRules, SectionsThatAreOffKeepNoAmounts)
{
    Voucher v = NewVoucher(false, false, 1, QDate(2024, 1, 2));
    v.exempt.amount = Cents(100);
    v.groups[0].net.amount = Cents(1000);
    v.groups[0].vat.amount = Cents(210);
    v.groups[1].net.amount = Cents(2000);
    v.groups[1].vat.amount = Cents(105);
    v.concepts[0].conceptIndex = 2;
    v.concepts[0].amount = Cents(30);
    v.concepts[1].amount = Cents(40);
    ClearSectionsOff(v);
    EXPECT_TRUE(v.exempt.amount.isZero());
    EXPECT_EQ(v.groups[0].net.amount, Cents(1000));
    EXPECT_EQ(v.groups[0].vat.amount, Cents(210));
    EXPECT_TRUE(v.groups[1].net.amount.isZero());
    EXPECT_TRUE(v.groups[1].vat.amount.isZero());
    EXPECT_EQ(v.concepts[0].amount, Cents(30));
    EXPECT_TRUE(v.concepts[1].amount.isZero());

    // With the exempt section turned on, the same call leaves its 100 in place.
    v.exemptOn = true;
    v.exempt.amount = Cents(100);
    ClearSectionsOff(v);
    EXPECT_EQ(v.exempt.amount, Cents(100));
}

// Type 201 and type 203 take the letter from the origin, RB and DC. Type 202 gives FA whether the
// origin is empty or X. Ordinary types follow the short code, FAC-A giving FA and CRE-A giving CA.
TEST(VoucherRules, TypeLetters)
{
    const struct
    {
        int type;
        const char16_t *shortCode, *origin, *letter;
    } cases[] = {
        {1, u"FAC-A", u"RB", u"FA"}, {3, u"CRE-A", u"", u"CA"},    {201, u"RET-I", u"RB", u"RB"},
        {202, u"RET-B", u"", u"FA"}, {202, u"RET-B", u"X", u"FA"}, {203, u"SIMPL", u"DC", u"DC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VoucherTypeLetter(c.type, QString::fromUtf16(c.shortCode), QString::fromUtf16(c.origin)),
                  QString::fromUtf16(c.letter))
            << c.type;
    EXPECT_EQ(SpecialTypeLetter(u"NDE-B"_s), u"FB"_s);
    EXPECT_EQ(SpecialTypeLetter(u"TIQUE"_s), u"FE"_s);
}

// The table fixes the order of the checks. Type 201 with number 5 but no certificate is refused
// for the certificate, so its own number is not asked. Its regime must be exactly three digits:
// "12" and "1a3" fail. Type 202 is refused for the jurisdiction even with a number, and then for
// the origin when the number is 0. A special voucher checks only the number, and for type 201 asks
// nothing.
TEST(VoucherRules, NumberCertificateRegimeAndJurisdiction)
{
    const QString noNumber = u"Debe ingresar el numero de Comprobante"_s;
    const QString noCertificate = u"Debe ingresar el numero de Certificado"_s;
    const QString noRegime = u"Debe ingresar el numero de régimen de la retención con 3 digitos."_s;
    const QString noJurisdiction = u"Debe ingresar la jurisdicción"_s;
    const QString noOrigin = u"Debe ingresar el Comprobante Origen"_s;
    const struct
    {
        const char *name;
        bool special;
        int type;
        qint64 number, certNumber;
        const char16_t *regime, *jurisdiction;
        std::optional<QString> refusal;
    } cases[] = {
        {"invoice numbered", false, 1, 5, 0, u"", u"", std::nullopt},
        {"invoice without number", false, 1, 0, 0, u"", u"", noNumber},
        {"simple imputation without number", false, 203, 0, 0, u"", u"", noNumber},
        {"VAT withholding without certificate", false, 201, 5, 0, u"123", u"", noCertificate},
        {"VAT withholding without regime", false, 201, 0, 9, u"", u"", noRegime},
        {"VAT withholding with a short regime", false, 201, 0, 9, u"12", u"", noRegime},
        {"VAT withholding with letters in its regime", false, 201, 0, 9, u"1a3", u"", noRegime},
        {"VAT withholding whole", false, 201, 0, 9, u"123", u"", std::nullopt},
        {"gross-income withholding without jurisdiction", false, 202, 5, 9, u"", u"", noJurisdiction},
        {"gross-income withholding without origin", false, 202, 0, 9, u"", u"901", noOrigin},
        {"gross-income withholding whole", false, 202, 5, 9, u"", u"901", std::nullopt},
        {"special without number", true, 1, 0, 0, u"", u"", noNumber},
        {"special numbered", true, 1, 3, 0, u"", u"", std::nullopt},
        {"special certificate type asks nothing", true, 201, 0, 0, u"", u"", std::nullopt},
    };
    for (const auto &c : cases) {
        Voucher v = NewVoucher(false, c.special, 1, QDate(2024, 1, 2));
        v.type = c.type;
        v.number = c.number;
        v.certNumber = c.certNumber;
        v.regime = QString::fromUtf16(c.regime);
        v.jurisdiction = QString::fromUtf16(c.jurisdiction);
        EXPECT_EQ(VoucherNumberRefusal(v), c.refusal) << c.name << ": " << str(VoucherNumberRefusal(v));
    }
}

// An ordinary voucher asks when debit and credit differ by more than a cent or when debit is zero.
// BalanceRefusal objects to any difference, including a single cent.
TEST(VoucherRules, EmptyAndUnbalancedVouchers)
{
    const struct
    {
        const char *name;
        qint64 debit, credit;
        bool asks;
    } ordinary[] = {
        {"balanced", 12100, 12100, false},
        {"a cent apart", 12100, 12101, false},
        {"two cents apart", 12100, 12102, true},
        {"no debit", 0, 12100, true},
        {"nothing", 0, 0, true},
    };
    Voucher v = NewVoucher(true, false, 1, QDate(2024, 1, 2));
    for (const auto &c : ordinary) {
        BuiltLines built;
        built.debit = Cents(c.debit);
        built.credit = Cents(c.credit);
        EXPECT_EQ(EmptyVoucherQuestion(v, built).has_value(), c.asks) << c.name;
        EXPECT_EQ(BalanceRefusal(built).has_value(), c.debit != c.credit) << c.name;
    }
    BuiltLines off;
    off.debit = Cents(12100);
    off.credit = Cents(12000);
    // Amounts are printed from cents with a comma, so 12100 shows as 121,00.
    EXPECT_EQ(BalanceRefusal(off), u"El asiento no cuadra. deb=121,00  cred=120,00"_s);

    // A special voucher asks when no row has a concept, whatever its amounts.
    Voucher special = NewVoucher(true, true, 1, QDate(2024, 1, 2));
    BuiltLines balanced;
    balanced.debit = balanced.credit = Cents(500);
    special.specialRows = {SpecialRow{}};
    special.specialRows[0].amount = Cents(500);
    EXPECT_TRUE(EmptyVoucherQuestion(special, balanced));
    special.specialRows[0].choice = 2;
    EXPECT_FALSE(EmptyVoucherQuestion(special, BuiltLines{}));
}

// The refusal quotes the code before " - ", so five digits fail. An empty line leaves two spaces
// where the code would be.
TEST(VoucherRules, ActivityOfSixDigits)
{
    const struct
    {
        const char16_t *line;
        std::optional<QString> refusal;
    } cases[] = {
        {u"620100 - Servicios", std::nullopt},
        {u"62010 - Servicios", u"La Actividad 62010 no es correcta"_s},
        {u"", u"La Actividad  no es correcta"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ActivityRefusal(QString::fromUtf16(c.line)), c.refusal) << str(c.refusal);
}

// For ordinary rows, indexes 2 and 3 need a regime, 4 needs a jurisdiction and a certificate, and
// 5 needs a jurisdiction. The first 0 ends the scan, so {1, 0, 4} needs nothing, and type 201
// needs nothing at all. Special choices work the same way with 9, 11, 12 and 13. A leading 0 does
// not stop them: {0, 12, 0} still needs a jurisdiction.
TEST(VoucherRules, OptionalDataOfWithholdingsAndPerceptions)
{
    // Concept indexes of an ordinary voucher's rows (0 ends them); a special voucher's row choices.
    const struct
    {
        const char *name;
        bool special;
        int type;
        std::array<int, 3> rows;
        bool regime, jurisdiction, certificate;
    } cases[] = {
        {"no concept", false, 1, {0, 0, 0}, false, false, false},
        {"VAT withholding", false, 1, {2, 0, 0}, true, false, false},
        {"VAT perception", false, 1, {3, 0, 0}, true, false, false},
        {"gross-income withholding", false, 1, {4, 0, 0}, false, true, true},
        {"gross-income perception", false, 1, {1, 5, 0}, false, true, false},
        {"a concept after an empty row counts not", false, 1, {1, 0, 4}, false, false, false},
        {"a certificate has no concept rows", false, 201, {2, 4, 0}, false, false, false},
        {"special VAT withholding", true, 1, {9, 0, 0}, true, false, false},
        {"special gross-income withholding", true, 1, {1, 11, 0}, false, true, true},
        {"special gross-income perception", true, 1, {0, 12, 0}, false, true, false},
        {"special municipal perception", true, 1, {13, 0, 0}, false, false, false},
    };
    for (const auto &c : cases) {
        Voucher v = NewVoucher(false, c.special, 1, QDate(2024, 1, 2));
        v.type = c.type;
        // Ordinary rows go into the three fixed concept slots. Special rows are appended, because
        // that list starts empty.
        for (int i = 0; i < 3; ++i) {
            if (c.special) {
                SpecialRow r;
                r.choice = c.rows[size_t(i)];
                v.specialRows << r;
            } else {
                v.concepts[size_t(i)].conceptIndex = c.rows[size_t(i)];
            }
        }
        const OptionalVoucherData needs = NeededOptionalData(v);
        EXPECT_EQ(needs.regime, c.regime) << c.name;
        EXPECT_EQ(needs.jurisdiction, c.jurisdiction) << c.name;
        EXPECT_EQ(needs.certificate, c.certificate) << c.name;
    }
}
