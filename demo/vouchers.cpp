/*
 * Builds the purchases and sales of January to March 2026. AddVouchers first saves the extra
 * parties; then a Quarter gathers every voucher that Purchases and Sales start, fill and
 * calculate, and at the end saves them all in date order, numbering them as it goes. Quarter holds
 * the transaction, the 2026 year's id and both voucher-type catalogues; start needs the parties
 * already saved, since ChooseParty must find them. Amounts come from Vary with fixed seeds, so
 * every run gives the same books.
 */
#include "demo/vouchers.h"

#include "demo/demofill.h"

#include "accounts/accountcodes.h"
#include "accounts/accountsave.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "vat/ttipcompro.h"
#include "vat/voucher.h"

#include <QList>
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int Year = 2026;

// Voucher types of the built-in catalogue the demo uses.
enum Type { FacA = 1, CreA = 3, FacB = 6, CreB = 8, FacC = 11, TiqB = 82 };

// The CUIT of a ten-digit base with its check digit; the bases below were chosen so that
// none gives the check value 10, which has no digit.
QString Cuit(const QString &base)
{
    static const int weights[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += base[i].digitValue() * weights[i];
    // The outer % 11 turns a remainder of 0 into check 0. For "3070412345" the weighted sum is
    // 114, 114 % 11 = 4, so the check is 7 and the CUIT "30704123457".
    const int check = (11 - sum % 11) % 11;
    if (check == 10)
        throw std::runtime_error("CUIT sin dígito verificador posible: " + base.toStdString());
    return base + QString::number(check);
}

struct NewParty
{
    // In Parties, class 1 goes with the 2.1.8 codes and class 2 with the 1.1.8 ones.
    const char16_t *code, *name, *resp, *cuitBase, *dom, *loc, *provincia, *cp, *tel;
    int clase;
    qint64 rate; // gross-income rate, hundredths of a percent
};

// Providers and customers the vouchers need besides those of the demo's chart.
const NewParty Parties[] = {
    {u"2.1.8.5", u"Lácteos La Pampeana S.A.", u"RI", u"3070412345", u"Ruta 5 km 604", u"Santa Rosa", u"La Pampa",
     u"L6300", u"02954 43-1200", 1, 0},
    {u"2.1.8.6", u"Ferretería Industrial Rivadavia S.R.L.", u"RI", u"3069123456", u"Av. Rivadavia 8450",
     u"Ciudad Autónoma de Buenos Aires", u"Buenos Aires", u"C1407DZT", u"011 4671-3300", 1, 0},
    {u"2.1.8.7", u"Energía Metropolitana S.A.", u"RI", u"3061234789", u"Av. del Libertador 6363",
     u"Ciudad Autónoma de Buenos Aires", u"Buenos Aires", u"C1428ARG", u"0800 666-4000", 1, 0},
    {u"2.1.8.8", u"Estudio Contable Fernández", u"MT", u"2034567812", u"Tucumán 1455 3º B",
     u"Ciudad Autónoma de Buenos Aires", u"Buenos Aires", u"C1050AAE", u"011 4371-9080", 1, 0},
    {u"2.1.8.9", u"Laura Benítez Diseño Gráfico", u"MT", u"2731456789", u"Alsina 233", u"Quilmes", u"Buenos Aires",
     u"B1878", u"011 4253-1170", 1, 0},
    {u"1.1.8.6", u"Supermercados del Sur S.A.", u"RI", u"3071554432", u"Av. Mitre 2450", u"Avellaneda", u"Buenos Aires",
     u"B1870", u"011 4222-7400", 2, 300},
    {u"1.1.8.7", u"Distribuidora Cuyo S.R.L.", u"RI", u"3063456120", u"Godoy Cruz 1320", u"San Juan", u"San Juan",
     u"J5400", u"0264 421-3355", 2, 0},
    {u"1.1.8.8", u"Kiosco El Trébol", u"MT", u"2728345612", u"Belgrano 912", u"Lanús", u"Buenos Aires", u"B1824",
     u"011 4241-5521", 2, 0},
    {u"1.1.8.9", u"Cooperativa Agrícola Unión Ltda.", u"RI", u"3370998877", u"Ruta 8 km 342", u"Pergamino",
     u"Buenos Aires", u"B2700", u"02477 43-0800", 2, 0},
};

void AddParties(db::Transaction &tr)
{
    // Every party gets document type 80 with its computed CUIT; the first refusal stops the step.
    for (const NewParty &p : Parties) {
        PartyForm f;
        f.code = QString::fromUtf16(p.code);
        f.name = QString::fromUtf16(p.name);
        f.clase = p.clase;
        f.respiva = QString::fromUtf16(p.resp);
        f.tipodoc = u"80"_s;
        f.doc = Cuit(QString::fromUtf16(p.cuitBase));
        f.dom = QString::fromUtf16(p.dom);
        f.loc = QString::fromUtf16(p.loc);
        f.provincia = QString::fromUtf16(p.provincia);
        f.cp = QString::fromUtf16(p.cp);
        f.tel = QString::fromUtf16(p.tel);
        f.rate = p.rate;
        demo::Require(SaveParty(tr, f));
    }
}

// Accounts of the demo's chart, dotted.
namespace acc {
const QString Goods = u"1.1.6.1"_s;
const QString VatCredit = u"1.1.4.3"_s;
const QString VatWithheld = u"1.1.4.12"_s;
const QString VatPerceived = u"1.1.4.14"_s;
const QString GrossWithheld = u"1.1.4.15"_s;
const QString GrossPerceived = u"1.1.4.17"_s;
const QString VatDebit = u"2.1.3.1"_s;
const QString Sales = u"4.1.1.1"_s;
const QString Expenses = u"4.2.2.1"_s;
} // namespace acc

// Amounts that look typed: the base moved by up to 30 % either way, with odd cents.
Cents Vary(Cents base, int seed)
{
    // Seeds are never negative here, so the first term is 0..60. For seed 10 it gives 381 % 61 =
    // 15, a step of −15.
    const int step = (seed * 37 + 11) % 61 - 30; // -30 .. 30
    const qint64 cents = base.value() * (100 + step) / 100;
    // The last two digits are replaced, not added to: base 84500000 with seed 10 gives 71825000,
    // and then 537 % 100 = 37 gives 71825037.
    return Cents(cents - cents % 100 + (seed * 53 + 7) % 100);
}

// Used as the group's rate position, not as a percentage.
enum Rate { R21 = 0, R105 = 1, R27 = 2 };

class Quarter
{
public:
    // Throws when there is no year starting on January 1 of Year; both catalogues are loaded once,
    // for start and describe.
    explicit Quarter(db::Transaction &tr) : m_tr(tr)
    {
        m_year = demo::YearStarting(tr, QDate(Year, 1, 1));
        m_purchaseTypes.LoadTypes(tr, false);
        m_saleTypes.LoadTypes(tr, true);
    }

    // A voucher as the window starts it once the party is chosen: the party's name, CUIT,
    // responsibility, gross-income rate, operation type and concept list; its own total.
    Voucher start(bool sales, const QString &party, int type, const QDate &date)
    {
        const std::optional<PartyChoice> p = ChooseParty(m_tr, sales, party);
        if (!p)
            throw std::runtime_error("no existe la cuenta " + party.toStdString());
        Voucher v;
        v.sales = sales;
        v.yearId = m_year;
        v.type = type;
        ApplyParty(v, *p);
        // A sale is owed by the customer, so its total is a debit; a purchase's total is a credit.
        v.total.side = sales ? u'D' : u'C';
        v.date = date;
        v.month = MonthIndexOfDate(date);
        v.due = date.addDays(30);
        // Only ordinary types get a letter, taken from the type's short code in its catalogue.
        if (IsOrdinaryType(type))
            v.typeLetter = TypeLetter(types(sales).ShortCode(type));
        return v;
    }

    void taxed(Voucher &v, int group, Rate rate, const QString &netAccount, Cents net, const QString &detail = {})
    {
        TaxGroup &g = v.groups[group];
        g.on = true;
        g.ratePosition = rate;
        g.net.account = netAccount;
        g.net.detail = detail;
        g.vat.account = v.sales ? acc::VatDebit : acc::VatCredit;
        // A sale books net and VAT as credits, with the VAT on the debit-VAT account; a purchase
        // books them as debits, with the VAT on the credit-VAT account.
        g.net.side = g.vat.side = v.sales ? u'C' : u'D';
        g.net.amount = net;
    }

    void charge(Voucher &v, int row, int index, const QString &account, int percent, Cents amount = Cents())
    {
        ConceptRow &c = v.concepts[row];
        c.conceptIndex = index;
        c.account = account;
        c.percent = percent;
        c.amount = amount;
        // Perceptions add to what is owed; withholdings the customer makes reduce it.
        const bool withholding = index == 2 || index == 4;
        // Sale, total D: withholding index 4 gives D and perception index 3 gives C. Purchase,
        // total C: perception index 3 gives D.
        c.side = withholding ? v.total.side : (v.total.side == u'C' ? u'D' : u'C');
    }

    void exempt(Voucher &v, const QString &account, Cents amount, const QString &detail = {})
    {
        v.exemptOn = true;
        v.exempt.account = account;
        v.exempt.detail = detail;
        v.exempt.amount = amount;
        // Withholding certificates turn this to D after the call.
        v.exempt.side = v.sales ? u'C' : u'D';
    }

    // A credit note books every line on the other side and marks it as subtracting.
    static void creditNote(Voucher &v)
    {
        // Called after taxed or exempt has set the sides, and before CalculateForward.
        ForEachVoucherRow(v, [](VoucherRow &r) {
            r.side = r.side == u'C' ? u'D' : u'C';
            r.subtract = true;
        });
    }

    void add(Voucher v) { m_vouchers << v; }

    // Numbers as they come in date order: the company's own per type and branch, the
    // providers' per provider and type; then stored one by one through the core.
    void save()
    {
        // Stable, so vouchers of the same date keep the order they were added in.
        std::stable_sort(m_vouchers.begin(), m_vouchers.end(),
                         [](const Voucher &a, const Voucher &b) { return a.date < b.date; });
        std::map<QString, qint64> next;
        for (Voucher &v : m_vouchers) {
            // Withholding certificates keep the certificate and number their callers set, and are
            // left out of the series.
            if (v.type != TTipCompro::VatWithholding && v.type != TTipCompro::GrossIncomeWithholding) {
                // The company's sales share one series per type and branch ("V/82/3" for the
                // counter's tickets); purchases follow each provider's own series.
                const QString key = (v.sales ? u"V"_s : v.party) + u'/' + QString::number(v.type) + u'/'
                    + QString::number(v.branch);
                qint64 &n = next[key];
                // A new key starts at 0 in the map, which marks the series' first use.
                if (n == 0)
                    n = firstNumber(v);
                v.number = n;
                // A ticket range: January's first one starts at 15401 with length 230, so it ends
                // at 15631 and the next starts at 15632.
                if (v.lastNumber > 0) {
                    v.lastNumber += n; // the range's length was kept in it
                    n = v.lastNumber;
                }
                ++n;
            }
            // Described once the number is set, so the description is built from the voucher as it
            // is stored.
            v.descrip = describe(v);
            if (auto refusal = SaveNewVoucher(m_tr, v))
                throw std::runtime_error(describe(v).toStdString() + ": " + refusal->toStdString());
        }
    }

private:
    TTipCompro &types(bool sales) { return sales ? m_saleTypes : m_purchaseTypes; }

    static qint64 firstNumber(const Voucher &v)
    {
        if (v.sales)
            return v.type == TiqB ? 15401 : v.type == FacA ? 1187 : v.type == FacB ? 642 : 38;
        // The providers' own numbering, somewhere in their books.
        return 1000 + (DigitsOnly(v.party).toLongLong() * 7919 + v.type * 131) % 90000;
    }

    QString describe(const Voucher &v) { return ProposedVoucherDescription(types(v.sales).ShortCode(v.type), v); }

    db::Transaction &m_tr;
    int m_year = 0;
    TTipCompro m_purchaseTypes;
    TTipCompro m_saleTypes;
    QList<Voucher> m_vouchers;
};

void Purchases(Quarter &q, int month)
{
    auto day = [month](int d) { return QDate(Year, month, d); };
    // Seeds month × 10 plus up to 12 stay apart from the sales' seeds, which start at 110.
    const int s = month * 10;
    // Goods from the main wholesaler, one invoice with VAT and gross-income perceptions.
    for (int i = 0; i < 3; ++i) {
        Voucher v = q.start(false, u"2.1.8.2"_s, FacA, day(3 + 9 * i));
        v.branch = 4;
        q.taxed(v, 0, R21, acc::Goods, Vary(Cents(84500000), s + i));
        // Only the month's second invoice carries perceptions: VAT at 3 % under regime 493 and
        // gross income at 1,75 % in jurisdiction 901.
        if (i == 1) {
            q.charge(v, 0, 3, acc::VatPerceived, 300);
            v.concepts[0].regime = u"493"_s;
            q.charge(v, 1, 5, acc::GrossPerceived, 175);
            v.jurisdiction = u"901"_s;
        }
        CalculateForward(v);
        q.add(v);
    }
    for (int i = 0; i < 2; ++i) {
        Voucher v = q.start(false, u"2.1.8.3"_s, FacA, day(6 + 12 * i));
        v.branch = 2;
        q.taxed(v, 0, R21, acc::Goods, Vary(Cents(31200000), s + i + 3));
        if (i == 0)
            q.charge(v, 0, 7, acc::Expenses, 0, Vary(Cents(1850000), s)); // freight, the company's own concept
        CalculateForward(v);
        q.add(v);
    }
    for (int i = 0; i < 2; ++i) {
        Voucher v = q.start(false, u"2.1.8.5"_s, FacA, day(8 + 11 * i));
        v.branch = 11;
        q.taxed(v, 0, R105, acc::Goods, Vary(Cents(22700000), s + i + 5));
        CalculateForward(v);
        q.add(v);
    }
    {
        Voucher v = q.start(false, u"2.1.8.6"_s, FacA, day(14));
        v.branch = 3;
        q.taxed(v, 0, R21, acc::Goods, Vary(Cents(9600000), s + 7), u"Herramientas"_s);
        // One invoice with two rates, each in its own group.
        q.taxed(v, 1, R105, acc::Goods, Vary(Cents(4300000), s + 8), u"Bulonería"_s);
        CalculateForward(v);
        q.add(v);
    }
    {
        // Electricity of the warehouse: a service billed at 27 %.
        Voucher v = q.start(false, u"2.1.8.7"_s, FacA, day(12));
        v.branch = 77;
        q.taxed(v, 0, R27, acc::Expenses, Vary(Cents(4870000), s + 9), u"Energía eléctrica"_s);
        q.charge(v, 0, 3, acc::VatPerceived, 500);
        v.concepts[0].regime = u"493"_s;
        CalculateForward(v);
        q.add(v);
    }
    {
        // Monotax providers bill with letter C: no VAT to take.
        Voucher v = q.start(false, u"2.1.8.8"_s, FacC, day(5));
        v.branch = 1;
        // Not varied: the fees are the same every month.
        q.exempt(v, acc::Expenses, Cents(38000000), u"Honorarios"_s);
        CalculateForward(v);
        q.add(v);
        Voucher f = q.start(false, u"2.1.8.4"_s, FacC, day(22));
        f.branch = 2;
        q.exempt(f, acc::Expenses, Vary(Cents(14500000), s + 10), u"Fletes"_s);
        CalculateForward(f);
        q.add(f);
    }
    // Only January has this provider's invoice.
    if (month == 1) {
        Voucher v = q.start(false, u"2.1.8.9"_s, FacC, day(17));
        v.branch = 1;
        q.exempt(v, acc::Expenses, Vary(Cents(9500000), s + 11), u"Diseño de folletos"_s);
        CalculateForward(v);
        q.add(v);
    }
    {
        // Goods sent back to the wholesaler.
        Voucher v = q.start(false, u"2.1.8.2"_s, CreA, day(25));
        v.branch = 4;
        q.taxed(v, 0, R21, acc::Goods, Vary(Cents(6200000), s + 12), u"Devolución mercadería"_s);
        Quarter::creditNote(v);
        CalculateForward(v);
        q.add(v);
    }
}

void Sales(Quarter &q, int month)
{
    auto day = [month](int d) { return QDate(Year, month, d); };
    // The offset of 100 keeps sales seeds from repeating the purchases' amounts.
    const int s = month * 10 + 100;
    for (int i = 0; i < 2; ++i) {
        Voucher v = q.start(true, u"1.1.8.3"_s, FacA, day(4 + 13 * i));
        v.branch = 1;
        q.taxed(v, 0, R21, acc::Sales, Vary(Cents(61500000), s + i));
        CalculateForward(v);
        q.add(v);
    }
    {
        Voucher v = q.start(true, u"1.1.8.5"_s, FacA, day(9));
        v.branch = 1;
        q.taxed(v, 0, R21, acc::Sales, Vary(Cents(12800000), s + 2));
        CalculateForward(v);
        q.add(v);
    }
    // The supermarket chain is a withholding agent: gross income withheld on an invoice, and a
    // certificate of VAT withheld on the month's payment.
    for (int i = 0; i < 2; ++i) {
        Voucher v = q.start(true, u"1.1.8.6"_s, FacA, day(7 + 14 * i));
        v.branch = 1;
        q.taxed(v, 0, R21, acc::Sales, Vary(Cents(93400000), s + 3 + i));
        q.taxed(v, 1, R105, acc::Sales, Vary(Cents(27600000), s + 5 + i));
        if (i == 0) {
            // Index 4 is a withholding, so it goes on the total's own debit side and reduces what
            // the customer owes.
            q.charge(v, 0, 4, acc::GrossWithheld, 0, Vary(Cents(2800000), s + 4));
            v.jurisdiction = u"902"_s;
            v.certBranch = 1;
            // 40211 to 40213 over the quarter.
            v.certNumber = 40210 + month;
        }
        CalculateForward(v);
        q.add(v);
    }
    {
        // A certificate of VAT withheld: its credit total stands against the amount withheld,
        // booked as a debit on the exempt row.
        Voucher v = q.start(true, u"1.1.8.6"_s, TTipCompro::VatWithholding, day(28));
        v.certBranch = 2;
        v.certNumber = 118400 + month * 37;
        v.regime = u"493"_s;
        v.total.side = u'C';
        q.exempt(v, acc::VatWithheld, Vary(Cents(5400000), s + 7), u"Retención IVA"_s);
        v.exempt.side = u'D';
        v.exemptCaption = u"RET.IVA"_s;
        CalculateForward(v);
        q.add(v);
    }
    {
        Voucher v = q.start(true, u"1.1.8.7"_s, FacA, day(11));
        v.branch = 1;
        q.taxed(v, 0, R105, acc::Sales, Vary(Cents(45200000), s + 8));
        CalculateForward(v);
        q.add(v);
    }
    {
        Voucher v = q.start(true, u"1.1.8.4"_s, FacB, day(10));
        v.branch = 1;
        q.taxed(v, 0, R21, acc::Sales, Vary(Cents(4100000), s + 9));
        CalculateForward(v);
        q.add(v);
        Voucher k = q.start(true, u"1.1.8.8"_s, FacB, day(19));
        k.branch = 1;
        q.taxed(k, 0, R21, acc::Sales, Vary(Cents(1900000), s + 10));
        CalculateForward(k);
        q.add(k);
    }
    {
        // Seed sold to the cooperative: an exempt sale.
        Voucher v = q.start(true, u"1.1.8.9"_s, FacA, day(15));
        v.branch = 1;
        q.exempt(v, acc::Sales, Vary(Cents(36500000), s + 11), u"Venta exenta"_s);
        CalculateForward(v);
        q.add(v);
    }
    // The counter's tickets, booked as two ranges a month.
    for (int i = 0; i < 2; ++i) {
        Voucher v = q.start(true, u"1.1.8.2"_s, TiqB,
                            i == 0 ? day(15) : QDate(Year, month, 1).addMonths(1).addDays(-1));
        v.branch = 3;
        // The range's length, 180..239; save turns it into the last number.
        v.lastNumber = 180 + (s * 7 + i * 13) % 60; // the range's length; numbered on saving
        q.taxed(v, 0, R21, acc::Sales, Vary(Cents(73000000), s + 12 + i), u"Ventas mostrador"_s);
        CalculateForward(v);
        q.add(v);
    }
    // Only February has the discount credit note.
    if (month == 2) {
        Voucher v = q.start(true, u"1.1.8.4"_s, CreB, day(20));
        v.branch = 1;
        q.taxed(v, 0, R21, acc::Sales, Vary(Cents(600000), s + 14), u"Bonificación"_s);
        Quarter::creditNote(v);
        CalculateForward(v);
        q.add(v);
    }
    if (month == 3) {
        // A gross-income withholding certificate on the payment of an earlier invoice.
        Voucher v = q.start(true, u"1.1.8.6"_s, TTipCompro::GrossIncomeWithholding, day(12));
        v.certBranch = 1;
        v.certNumber = 40290;
        v.branch = 1;
        // 1188 is the number save gives January 7's invoice to this customer: the branch-1
        // invoices A sort as the 4th (1187), then the 7th (1188).
        v.number = 1188;
        v.jurisdiction = u"902"_s;
        v.total.side = u'C';
        q.exempt(v, acc::GrossWithheld, Vary(Cents(1600000), s + 15), u"Retención IIBB"_s);
        v.exempt.side = u'D';
        v.exemptCaption = u"RET.IB"_s;
        CalculateForward(v);
        q.add(v);
    }
}

} // namespace

// Parties come first, because starting a voucher looks up its party.
void demo::AddVouchers(db::Transaction &tr)
{
    AddParties(tr);
    Quarter q(tr);
    for (int month = 1; month <= 3; ++month) {
        Purchases(q, month);
        Sales(q, month);
    }
    // Purchases and sales of all three months are numbered and stored only here, in date order.
    q.save();
}
