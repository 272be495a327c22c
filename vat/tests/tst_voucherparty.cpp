#include "accounts/accountcodes.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "samplevoucher.h"
#include "vat/voucher.h"
#include "vatfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sides of total, exempt, first concept row, net 1 and VAT 1, and whether each subtracts.
QString sides(const Voucher &v)
{
    QString out;
    for (const VoucherRow *r : {&v.total, static_cast<const VoucherRow *>(&v.exempt),
                                static_cast<const VoucherRow *>(&v.concepts[0]), &v.groups[0].net, &v.groups[0].vat})
        out += QString(r->side) + (r->subtract ? u"1"_s : u"0"_s) + u' ';
    return out.trimmed();
}

// An invoice's rows on their usual sides; a withholding suffered sits beside the total.
Voucher invoice(bool sales)
{
    Voucher v;
    v.sales = sales;
    const QChar total = sales ? u'D' : u'C';
    const QChar other = sales ? u'C' : u'D';
    v.total.side = total;
    v.exempt.side = other;
    v.concepts[0].side = total;
    v.groups[0].net.side = v.groups[0].vat.side = other;
    return v;
}

TEST(VoucherOrientation, TheTypeGivesSidesAndResta)
{
    const struct
    {
        bool sales;
        bool fromCredit;
        int type;
        const char16_t *expected;
    } cases[] = {
        // An invoice's lines stay; a credit note turns each and ticks every "RESTA".
        {false, false, 1, u"C0 D0 C0 D0 D0"},
        {false, false, 3, u"D1 C1 D1 C1 C1"},
        {true, false, 6, u"D0 C0 D0 C0 C0"},
        {true, false, 8, u"C1 D1 C1 D1 D1"},
        // Lines remembered from a credit note come back for an invoice, and stay for another note.
        {false, true, 1, u"C0 D0 C0 D0 D0"},
        {false, true, 6, u"C0 D0 C0 D0 D0"},
        {false, true, 53, u"D1 C1 D1 C1 C1"},
        {true, true, 11, u"D0 C0 D0 C0 C0"},
        {true, true, 13, u"C1 D1 C1 D1 D1"},
    };
    for (const auto &c : cases) {
        Voucher v = invoice(c.sales);
        if (c.fromCredit) {
            v.type = 3;
            OrientVoucherRows(v);
        }
        v.type = c.type;
        OrientVoucherRows(v);
        EXPECT_EQ(sides(v), QString::fromUtf16(c.expected)) << c.sales << c.fromCredit << ' ' << c.type;
    }
    // Certificates and simple-imputation types keep what they have.
    for (int type : {201, 202, 203}) {
        Voucher v = invoice(false);
        v.type = type;
        v.total.subtract = true;
        OrientVoucherRows(v);
        EXPECT_EQ(sides(v), u"C1 D0 C0 D0 D0") << type;
    }
    for (int type : {3, 8, 13, 21, 38, 53, 85, 104})
        EXPECT_TRUE(IsCreditNoteType(type)) << type;
    for (int type : {1, 2, 6, 11, 51, 81, 201})
        EXPECT_FALSE(IsCreditNoteType(type)) << type;
}

class VoucherParty : public VatFixture
{
protected:
    void SetUp() override
    {
        VatFixture::SetUp();
        db::Transaction tr = begin();
        m_year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
        tr.exec(u"update empresa set cCodList = 'C2.1.8.1||D1.1.6.1|D1.1.4.3|||||||||'"_s);
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase, doc) values (?, 'Insumos Patagonia', 1, 1, ?)"_s,
                {DottedToCode(u"2.1.8.11"_s), u"30500010912"_s});
        tr.commit();
    }
    PartyChoice choose(const QString &code) const
    {
        db::Transaction tr = begin();
        const auto p = ChooseParty(tr, false, code);
        EXPECT_TRUE(p) << code.toStdString();
        return p.value_or(PartyChoice{});
    }

    int m_year = 0;
};

// A party that is a posting account of its own takes the total, remembered lines or not; the
// concept list's total account is for a party that is none.
TEST_F(VoucherParty, TheTotalGoesToThePartysOwnAccount)
{
    const struct
    {
        const char16_t *party;
        const char16_t *total;
    } cases[] = {
        {u"2.1.8.11", u"2.1.8.11"}, // new: starting lines from the concept list
        {u"2.1.8.1", u"2.1.8.1"},
        {u"2.1.8", u""}, // a summary account: the concept list's entry applies
    };
    for (const auto &c : cases) {
        const PartyChoice p = choose(QString::fromUtf16(c.party));
        EXPECT_EQ(p.posting, QString::fromUtf16(c.total) == QString::fromUtf16(c.party))
            << QString::fromUtf16(c.party).toStdString();
        Voucher v;
        ApplyParty(v, p);
        ApplyRememberedLines(v, p);
        EXPECT_EQ(v.total.account, QString::fromUtf16(c.total)) << QString::fromUtf16(c.party).toStdString();
        EXPECT_EQ(v.groups[0].net.account, u"1.1.6.1") << QString::fromUtf16(c.party).toStdString();
        v.groups[0].on = true;
        v.groups[0].net.amount = Cents(10000);
        v.groups[0].vat.amount = Cents(2100);
        v.total.amount = CalculateForward(v);
        const BuiltLines built = BuildVoucherLines(v);
        ASSERT_FALSE(built.lines.isEmpty()) << QString::fromUtf16(c.party).toStdString();
        EXPECT_EQ(built.lines[0].account, c.total[0] ? QString::fromUtf16(c.total) : u"2.1.8.1"_s)
            << QString::fromUtf16(c.party).toStdString();
    }
}

// The lines remembered from a credit note give accounts and concepts; the invoice typed next
// books them as an invoice.
TEST_F(VoucherParty, RememberedLinesOfACreditNoteOpenAnInvoiceAsAnInvoice)
{
    Voucher note = SampleVoucher(m_year, false, u"2.1.8.11"_s, QDate(2024, 3, 5), 7, 12100);
    note.type = 3;
    note.concepts[0].conceptIndex = 3;
    note.concepts[0].account = u"1.1.4.12"_s;
    OrientVoucherRows(note);
    {
        db::Transaction tr = begin();
        ASSERT_FALSE(SaveNewVoucher(tr, note));
        tr.commit();
    }
    const PartyChoice p = choose(u"2.1.8.11"_s);
    ASSERT_TRUE(p.linesText.startsWith(u"00000000001D|"_s)) << p.linesText.toStdString();
    for (const auto &[type, expected] : {std::pair{1, u"C0 D0 D0 D0 D0"}, std::pair{8, u"D1 C1 C1 C1 C1"}}) {
        // As the window holds it: the rows on the sides of the type chosen before the party.
        Voucher v = invoice(false);
        v.type = type;
        OrientVoucherRows(v);
        ApplyParty(v, p);
        ApplyRememberedLines(v, p);
        EXPECT_EQ(sides(v), QString::fromUtf16(expected)) << type;
        EXPECT_EQ(v.concepts[0].conceptIndex, 3) << type;
        EXPECT_EQ(v.concepts[0].account, u"1.1.4.12") << type;
        EXPECT_EQ(v.groups[0].vat.account, u"1.1.4.3") << type;
        EXPECT_TRUE(v.total.amount.isZero()) << type;
    }
}

// A voucher saved as it was loaded keeps a NULL reference and an empty gross-income record as
// they were stored; a changed text is stored as typed.
TEST_F(VoucherParty, SavedUnchangedTheStoredFormsStay)
{
    Voucher v = SampleVoucher(m_year, false, u"2.1.8.1"_s, QDate(2024, 3, 5), 9, 12100);
    {
        db::Transaction tr = begin();
        ASSERT_FALSE(SaveNewVoucher(tr, v));
        tr.commit();
    }
    const struct
    {
        const char16_t *set;
        const char16_t *ref;
        const char16_t *refAfter;
        const char16_t *concepto;
    } cases[] = {
        {u"update asientos set ref = null, concepto = '' where id = ?", nullptr, u"NULL", u""},
        {u"update asientos set ref = '', concepto = null where id = ?", nullptr, u"", u"NULL"},
        {u"update asientos set ref = null, concepto = null where id = ?", u"R-15", u"R-15", u"NULL"},
    };
    for (const auto &c : cases) {
        exec(QString::fromUtf16(c.set), {v.id});
        db::Transaction tr = begin();
        Voucher back = LoadVoucher(tr, v.id);
        if (c.ref)
            back.ref = QString::fromUtf16(c.ref);
        ASSERT_FALSE(SaveChangedVoucher(tr, back));
        db::Statement s = tr.query(u"select ref, concepto from asientos where id = ?"_s, {v.id});
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.isNull(0) ? u"NULL"_s : s.text(0), QString::fromUtf16(c.refAfter))
            << QString::fromUtf16(c.set).toStdString();
        EXPECT_EQ(s.isNull(1) ? u"NULL"_s : s.text(1), QString::fromUtf16(c.concepto))
            << QString::fromUtf16(c.set).toStdString();
        tr.commit();
    }
}

} // namespace
