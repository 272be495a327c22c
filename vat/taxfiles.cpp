/*
 * Builds the monthly tax-information panes and their files from the company's vouchers: purchase
 * and sale records with rates and detail, gross-income withholdings and perceptions in SiFeRe
 * form, and VAT withholdings and perceptions in SIAP form. Each builder reads the month's vouchers
 * of every fiscal year that holds them and checks each one. A voucher that passes adds a record
 * and a detail line, and adds to the side's sums; one that fails adds only an error line.
 * ForEachPurchaseSalesRow turns each voucher's coded lines into one row through SumCodedLines.
 * WriteTaxFiles creates the folders and then writes all files together.
 */
#include "vat/taxfiles.h"

#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "taxformats/linefile.h"
#include "taxformats/taxrecords.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <exception>
#include <numeric>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace TaxRecords;

namespace {

bool rejectedType(int type)
{
    // A voucher of any of these types is refused by voucherCheck, whatever else it holds.
    static const QList<int> rejected = {65, 67, 71, 72, 73, 74, 75, 80,  84,  85,  86,  87,  88, 89,
                                        91, 92, 93, 94, 95, 96, 97, 101, 102, 103, 104, 201, 202};
    return rejected.contains(type);
}

QString right(const QString &text, int width)
{
    // Pads on the left; a text longer than width is kept whole.
    return text.rightJustified(width, u' ');
}

// "IF (tipotxt SIMILAR TO '[0-9]{1,9}')": anything else is type 0.
int typeNumber(const QString &text)
{
    // Example: "12" gives 12, while "", "1A" and a ten-digit text give 0. Nine digits at most
    // always fit in an int.
    return text.size() >= 1 && text.size() <= 9 && IsAllDigits(text) ? text.toInt() : 0;
}

// The fiscal years holding vouchers of a side and VAT month, the earliest first: a short year
// split off inside another shares its months with it, and the month's files take them all.
QList<int> yearsOfMonth(db::Transaction &tr, int side, int month)
{
    QList<int> years;
    // Years that start on the same date are ordered by id, so the order is fixed from one run to
    // the next.
    db::Statement s = tr.query(u"select e.id from ejerc e where exists (select 1 from asientos a "
                               "where a.idej = e.id and a.clas = ? and a.mes = ?) order by e.fech1, e.id"_s,
                               {side, month});
    while (s.next())
        years << int(s.integer(0));
    return years;
}

// The n-th (from 1) rate or net of a special voucher goes to group n, the fourth and later to 3.
int groupOfOrdinal(int n)
{
    // Example: ordinals 1, 2, 3, 4 and 5 give groups 0, 1, 2, 2 and 2.
    return qMin(n, 3) - 1;
}

// The first check a voucher fails, then the rejected types whatever was found.
std::optional<QString> voucherCheck(const PurchaseSalesRow &row, std::optional<QString> found)
{
    // found comes in already set when the company itself was refused, and then no per-voucher
    // check runs.
    if (!found) {
        const QString d = DocumentCode(row);
        // The document code must be two digits. The codes 80 and 86 also need a document whose
        // CUIT check digit is valid. The voucher number must be 12 digits.
        if (d.size() != 2 || !IsAllDigits(d))
            found = u"(Tipo doc. Mal) "_s;
        else if ((d == u"80" || d == u"86") && !CuitCheckDigitOk(Document(row)))
            found = u"(CUIT Erroneo ) "_s;
        else if (row.nro1.size() != 12 || !IsAllDigits(row.nro1))
            found = u"(Nro.Compr Mal) "_s;
    }
    // A rejected type overrides any earlier text, so such a voucher always shows the type error.
    if (rejectedType(row.tipo))
        found = u"(Err.Tipo Comr) "_s;
    return found;
}

void buildSide(db::Transaction &tr, bool sales, int month, const QString &companyCuit, bool prorated,
               PurchasesSalesPanes &p, int &read, const std::function<void(int)> &progress)
{
    // The references pick the side's panes and sums, so one loop fills either side of the same
    // PurchasesSalesPanes.
    QStringList &records = sales ? p.sales : p.purchases;
    QStringList &rates = sales ? p.salesRates : p.purchaseRates;
    QStringList &detail = sales ? p.salesDetail : p.purchaseDetail;
    SideSums &sums = sales ? p.salesSums : p.purchaseSums;
    const QString prefix = sales ? u"VENTAS Nº:"_s : u"COMPRAS Nº:"_s;
    const QString differencePrefix = sales ? u"v("_s : u"c("_s;
    std::optional<QString> companyRefusal;
    // Only purchases check the company's own CUIT, after stripping separators. When that CUIT is
    // refused, every purchase voucher is refused with this text unless its type is rejected.
    if (!sales && !CuitCheckDigitOk(DigitsOnly(companyCuit)))
        companyRefusal = u"(CUIT Empresa MAL) "_s;

    ForEachPurchaseSalesRow(tr, sales, month, [&](const PurchaseSalesRow &row) {
        // read is shared by both sides when BuildPurchasesSalesPanes runs them in turn, so
        // progress keeps counting from sales into purchases.
        if (progress)
            progress(++read);
        std::optional<QString> refusal = voucherCheck(row, companyRefusal);
        InfoRecords r;
        if (!refusal) {
            // Records are built only for vouchers that passed the checks, and the builder may
            // still refuse one.
            r = sales ? BuildSalesRecords(row) : BuildPurchaseRecords(row, prorated);
            refusal = r.refusal;
        }
        // A refused voucher adds an error line and a wrong count, and nothing to records, rates,
        // detail or sums.
        if (refusal) {
            p.errors << prefix + row.nro1 + u' ' + *refusal + Document(row) + u' ' + row.clien;
            ++sums.wrong;
            return;
        }
        rates << r.rates;
        records << r.voucher;
        // A voucher whose total differs from its parts is still accepted: it gets a record and a
        // detail line, and the difference is also listed among the errors.
        const Cents z = r.difference();
        QString line;
        // Room for the number and document, eleven amounts of 15 and one of 12.
        line.reserve(40 + 11 * 15 + 12);
        // The voucher number is cut to its first 12 characters.
        line += QStringView(row.nro1).first(qMin(row.nro1.size(), qsizetype(12)));
        line += u"  "_s + r.documentCode + u' ' + r.document;
        // The two default Cents fill columns this pane has no value for, so the later columns keep
        // their places.
        for (Cents a : {r.total, row.exento, row.periva, Cents(), row.perib, row.permuni, row.impint, r.credit, Cents(),
                        r.net, r.vat})
            AppendPaneAmount(line, a, 15);
        AppendPaneAmount(line, z, 12);
        detail << line;
        ++sums.correct;
        // Example of the error line: "v(" number "=t" total "-i" VAT "-n" net "-e" others "="
        // difference ") ".
        if (!z.isZero())
            p.errors << differencePrefix + Number(row) + u"=t"_s + PaneAmount(r.total) + u"-i"_s + PaneAmount(r.vat)
                    + u"-n"_s + PaneAmount(r.net) + u"-e"_s + PaneAmount(r.others) + u'=' + PaneAmount(z) + u") "_s;
        // The sums take only accepted vouchers, while the counters take both kinds.
        sums.net += r.net;
        sums.vat += r.vat;
        sums.others += r.others;
        sums.total += r.total;
    });
}

// "(Error: ...) " of a gross-income record that SiFeRe would refuse.
std::optional<QString> grossIncomeCheck(const GrossIncome &g)
{
    // The checks run in this order, and the first one that fails gives the text.
    if (!CuitCheckDigitOk(g.cuit))
        return u"(Error: CUIT      ) "_s;
    if (g.jurisdiction.size() != 3 || !IsAllDigits(g.jurisdiction))
        return u"(Error: JURISD    ) "_s;
    // Branch and number only have to reach 12 characters together.
    if ((g.branch + g.number).size() != 12)
        return u"(Error: Nro.CERT  ) "_s;
    if (g.origin.size() != 12)
        return u"(Error: Nro.COMPR ) "_s;
    // The first letter of the voucher type must be one of C, D, F, O or R, and the second one of
    // A, B, C, E or M.
    if (g.typeLetter.size() < 1 || !u"CDFOR"_s.contains(g.typeLetter.at(0)))
        return u"(Error: Tipo COMPR) "_s;
    if (g.typeLetter.size() < 2 || !u"ABCEM"_s.contains(g.typeLetter.at(1)))
        return u"(Error: Letr.COMPR) "_s;
    return std::nullopt;
}

void buildGrossIncome(db::Transaction &tr, int month, bool withholdings, WithholdingPanes &p)
{
    // Only a concept text of exactly 57 characters for withholdings, or 45 for perceptions, is
    // decoded. Any other length is listed with its expected length.
    const int length = withholdings ? 57 : 45;
    QStringList &records = withholdings ? p.withholdings : p.perceptions;
    QStringList &detail = withholdings ? p.withholdingDetail : p.perceptionDetail;
    const QString prefix = withholdings ? u"R "_s : u"P "_s;
    Cents total;
    // Withholdings are suffered on sales and perceptions on purchases: what the company itself
    // withheld or perceived is not its own to declare.
    db::Statement s = tr.query(u"select nro, concepto from asientos where mes = ? and clas = ? and concepto starting ? "
                               "order by fecha, id"_s,
                               {month, withholdings ? 2 : 1, withholdings ? u"R"_s : u"P"_s});
    while (s.next()) {
        const QString nro = s.text(0).trimmed();
        const QString concepto = s.text(1).trimmed();
        if (concepto.size() != length) {
            p.errors << prefix + nro + u' ' + concepto + u' ' + LengthMessage(length);
            continue;
        }
        const GrossIncome g = DecodeGrossIncomeRecord(concepto);
        std::optional<QString> refusal = grossIncomeCheck(g);
        BuiltRecord built;
        if (!refusal) {
            built = withholdings ? SiFeReWithholding(g) : SiFeRePerception(g);
            refusal = built.refusal;
        }
        if (refusal) {
            p.errors << prefix + g.origin + u' ' + concepto + u' ' + *refusal;
            continue;
        }
        records << built.record;
        // The total takes only accepted records.
        total += g.amount;
        // Each detail line is numbered by the count of records so far, so its number matches the
        // record's position in the file.
        detail << right(QString::number(records.size()), 4) + u"  "_s + g.date.toString(u"dd/MM/yyyy"_s) + u"  "_s
                + g.jurisdiction + u"  "_s + g.cuit + u"  "_s + g.branch + g.number + u"  "_s + g.typeLetter + u"  "_s
                + g.origin + u"  "_s + SiFeReAmount(g.amount);
    }
    // The separator and total line appear only when at least one record was accepted. The
    // 68-character label puts the total under the amounts column.
    if (!records.isEmpty())
        detail << QString(79, u'-') << u"Total"_s.leftJustified(68, u' ') + SiFeReAmount(total);
}

// The 6th piece of a line text, trimmed.
QString regimeOf(const QString &ivadata)
{
    // Example: "a|b|c|d|e| 217 |x" gives "217". A text with fewer than six pieces gives an empty
    // regime.
    return ivadata.section(u'|', 5, 5).trimmed();
}

void buildVatWithholdingsOfYear(db::Transaction &tr, int yearId, int month, bool withholdings, WithholdingPanes &p)
{
    QStringList &records = withholdings ? p.withholdings : p.perceptions;
    QStringList &detail = withholdings ? p.withholdingDetail : p.perceptionDetail;
    // One record per line: withholdings (kind 05, also the certificates 201) suffered on sales,
    // perceptions (kind 06) suffered on purchases. "a.id + 0": the month's vouchers lead, as in
    // ForEachPurchaseSalesRow, instead of every line of the company.
    db::Statement s = tr.query(
        u"select a.nro, a.fecha, a.concepto, a.tipo, p.ivadata, p.imp, c.doc "
        "from asientos a join pases p on p.idasi = a.id + 0 left join cuentas c on c.cod = a.codprov "
        "where a.idej = ? and a.mes = ? and a.clas = ? and p.ivadata starting ? "
        "order by a.fecha, a.id, p.id"_s,
        {yearId, month, withholdings ? 2 : 1, withholdings ? u"05"_s : u"06"_s});
    while (s.next()) {
        const QString nro = s.text(0).trimmed();
        const QDate date = s.date(1);
        const QString concepto = s.text(2).trimmed();
        const QString ivadata = s.text(4).trimmed();
        const Cents amount = s.wholeCents(5);
        const QString document = s.text(6).trimmed();
        // A negative amount is refused by the record, and listed.
        if (ivadata.size() < 13 || amount.isZero())
            continue;
        QString regime = regimeOf(ivadata);
        if (withholdings && s.text(3).trimmed() == u"201" && regime.isEmpty()) {
            // A certificate keeps its regime in its gross-income field: "I" + regime.
            regime = concepto.size() > 3 ? concepto.mid(1, 3) : concepto.size() == 3 ? concepto : u"0"_s;
            if (!IsAllDigits(regime))
                regime = u"0"_s;
        }
        std::optional<QString> refusal;
        // The checks run in order: a valid CUIT, then a regime of three digits, then a number
        // longer than 11 characters.
        if (!CuitCheckDigitOk(document))
            refusal = u"(Error: CUIT      ) "_s;
        else if (regime.size() != 3 || !IsAllDigits(regime))
            refusal = u"(Error: NºREGIMEN ) "_s;
        else if (nro.size() <= 11)
            refusal = withholdings ? u"(Error: NºCERTIF  ) "_s : u"(Error: NºCOMPROB ) "_s;
        BuiltRecord built;
        if (!refusal) {
            built = withholdings ? SiapWithholding(regime, document, date, nro, amount)
                                 : SiapPerception(regime, document, date, nro, amount);
            refusal = built.refusal;
        }
        if (refusal) {
            p.errors << *refusal + regime + u" ("_s + document + u") "_s + nro;
            continue;
        }
        records << built.record;
        // Example: the withholding number "000112345678" shows as "0001000012345678". A perception
        // number is shifted right by six spaces instead.
        const QString number = withholdings ? nro.left(4) + u"0000"_s + nro.mid(4, 8) : u"      "_s + nro;
        detail << right(QString::number(records.size()), 4) + u"  "_s + regime + u"     "_s + DashedCuit(document)
                + u"  "_s + date.toString(u"dd/MM/yyyy"_s) + u"  "_s + number + u' ' + right(SiapAmount(amount), 12);
    }
}

void buildVatWithholdings(db::Transaction &tr, int month, bool withholdings, WithholdingPanes &p)
{
    // side matches the query in buildVatWithholdingsOfYear: sales for withholdings and purchases
    // for perceptions.
    const int side = withholdings ? 2 : 1;
    for (int yearId : yearsOfMonth(tr, side, month))
        buildVatWithholdingsOfYear(tr, yearId, month, withholdings, p);
}

} // namespace

QStringList PurchasesSalesPanes::counterLines(const SideSums &sums, bool sales)
{
    // The total counts correct and wrong vouchers. The closing line takes its value from the sums'
    // own closing().
    return {
        u"Correctos: %1"_s.arg(sums.correct),
        u"Erroneos: %1"_s.arg(sums.wrong),
        u"Total: %1"_s.arg(sums.correct + sums.wrong),
        u"Neto gravado: "_s + PaneAmount(sums.net),
        (sales ? u"IVA Débito Fisc: "_s : u"IVA Crédito Fis: "_s) + PaneAmount(sums.vat),
        u"Otros Conceptos: "_s + PaneAmount(sums.others),
        (sales ? u"Total Ventas: "_s : u"Total Compras: "_s) + PaneAmount(sums.total),
        u"Cierre: "_s + PaneAmount(sums.closing()),
    };
}

// Adds each coded line's amount into the row by its two-character kind. Lines whose code is
// shorter than 12 characters are ignored. For net and VAT lines, an ordinary voucher picks the
// group from the third character: '2' gives group 1, '3' gives group 2 and anything else gives
// group 0. A special voucher instead groups them by order of appearance through groupOfOrdinal.
void SumCodedLines(PurchaseSalesRow &row, std::span<const CodedLine> lines, bool special)
{
    int rates = 0;
    int nets = 0;
    for (const CodedLine &l : lines) {
        const QStringView code(l.code);
        if (code.size() < 12)
            continue;
        const QStringView kind = code.first(2);
        int g = code[2] == u'2' ? 1 : code[2] == u'3' ? 2 : 0;
        if (kind == u"00") {
            row.tot += l.amount;
        } else if (kind == u"01") {
            row.exento += l.amount;
        } else if (kind == u"02") {
            if (special)
                g = groupOfOrdinal(++nets);
            row.neto[size_t(g)] += l.amount;
        } else if (kind == u"03") {
            // The 0 % rate (position 5 of an ordinary voucher) keeps the code "2100".
            const QString rate = code.sliced(3, 2) == u"15" ? u"0000"_s : code.sliced(5, 4).toString();
            if (special) {
                // On a special voucher a rate already met reuses its group, so two lines at the
                // same rate add together. A new rate takes the next ordinal group.
                const auto seen = std::find(row.alic.begin(), row.alic.end(), rate);
                g = seen != row.alic.end() ? int(seen - row.alic.begin()) : groupOfOrdinal(++rates);
            }
            row.iva[size_t(g)] += l.amount;
            row.alic[size_t(g)] = rate;
        } else if (kind == u"04") {
            row.impint += l.amount;
        } else if (kind == u"05" || kind == u"07") {
            row.retenc += l.amount;
        } else if (kind == u"06") {
            row.periva += l.amount;
        } else if (kind == u"08") {
            row.perib += l.amount;
        } else if (kind == u"09") {
            row.permuni += l.amount;
        } else if (kind == u"10" || kind == u"11" || kind == u"12") {
            row.nograv += l.amount;
        }
    }
    // Example: a special voucher with one rate and nets in groups 0, 1 and 2 ends with all of its
    // net in group 0. With no rate, last is also 0. With two rates, group 2's net moves to group
    // 1.
    if (special && rates < 3) {
        // Nets beyond the rates belong to the last rate.
        const int last = qMax(rates, 1) - 1;
        for (int g = last + 1; g < 3; ++g) {
            row.neto[size_t(last)] += row.neto[size_t(g)];
            row.neto[size_t(g)] = Cents();
        }
    }
}

namespace {

void forEachRowOfYear(db::Transaction &tr, int side, int yearId, int month,
                      const std::function<void(const PurchaseSalesRow &)> &use)
{
    // Every line of the month's vouchers in one query, summed here: much cheaper than a loop of
    // the engine's procedure language per line. "a.id + 0" makes the engine walk the month's
    // vouchers and reach their lines by index instead of reading every line of the company.
    std::vector<int> voucherOf;
    std::vector<int> lineIds;
    std::vector<CodedLine> lines;
    {
        // SumCodedLines needs only the first 12 characters of the line data. A null value becomes
        // empty, so it is then skipped as too short.
        db::Statement s = tr.query(u"select p.idasi, p.id, p.imp, substring(coalesce(p.ivadata, '') from 1 for 12) "
                                   "from asientos a join pases p on p.idasi = a.id + 0 "
                                   "where a.idej = ? and a.mes = ? and a.clas = ?"_s,
                                   {yearId, month, side});
        while (s.next()) {
            voucherOf.push_back(int(s.integer(0)));
            lineIds.push_back(int(s.integer(1)));
            lines.push_back({s.wholeCents(2), s.text(3)});
        }
    }
    // A voucher's lines in the order they were stored; the engine mostly gives them so already.
    const auto before = [&](size_t a, size_t b) {
        return voucherOf[a] != voucherOf[b] ? voucherOf[a] < voucherOf[b] : lineIds[a] < lineIds[b];
    };
    // Sorting happens only when the rows came out of order. voucherOf must be in order for the
    // equal_range lookup below.
    bool stored = true;
    for (size_t i = 1; i < lines.size() && stored; ++i)
        stored = before(i - 1, i);
    if (!stored) {
        std::vector<size_t> order(lines.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // Positions are sorted rather than the rows, so the three vectors stay aligned.
        std::sort(order.begin(), order.end(), before);
        std::vector<int> sortedVouchers;
        std::vector<CodedLine> sortedLines;
        sortedVouchers.reserve(order.size());
        sortedLines.reserve(order.size());
        for (size_t i : order) {
            sortedVouchers.push_back(voucherOf[i]);
            sortedLines.push_back(std::move(lines[i]));
        }
        voucherOf = std::move(sortedVouchers);
        lines = std::move(sortedLines);
    }
    // The line ids were needed only for ordering, and their memory is released here.
    lineIds = {};

    // The party of each voucher is read once: a month has many vouchers of few parties, and the
    // engine's lookup of an account code costs more than all the rest of a voucher's row.
    struct Party
    {
        QString name;
        QString documentType;
        QString document;
    };
    QHash<QString, Party> parties;
    db::Statement party = tr.prepare(
        u"select coalesce(cuenta, ''), trim(coalesce(tipodoc, '')), coalesce(doc, '') from cuentas where cod = ?"_s);

    db::Statement s = tr.query(u"select id, fecha, trim(coalesce(nro, '')), trim(coalesce(nro2, '')), codprov, "
                               "trim(coalesce(tipo, '')), fechav, coalesce(idtip, 0) "
                               "from asientos where idej = ? and mes = ? and clas = ? order by num, id"_s,
                               {yearId, month, side});
    while (s.next()) {
        PurchaseSalesRow r;
        const int id = int(s.integer(0));
        r.fech = s.date(1);
        r.nro1 = s.text(2).trimmed();
        r.nro2 = s.text(3).trimmed();
        const QString code = s.isNull(4) ? QString() : s.text(4);
        // A code that finds no account is cached too, as an empty party, so it is not queried
        // again.
        auto known = parties.constFind(code);
        if (known == parties.cend()) {
            Party found;
            // A voucher with no party code skips the lookup and gets empty name, document type and
            // document.
            if (!code.isNull()) {
                party.execute({code});
                if (party.next())
                    found = {party.text(0), party.text(1), party.text(2)};
            }
            known = parties.insert(code, found);
        }
        r.clien = known->name;
        r.tipdoc = known->documentType;
        r.doc = known->document;
        r.tipo = typeNumber(s.text(5));
        r.fechv = s.isNull(6) ? QDate() : s.date(6);
        // The voucher's lines are the equal run of its id in the sorted voucherOf. A voucher with
        // no lines gets an empty span, so all its amounts stay zero.
        const auto [from, to] = std::equal_range(voucherOf.begin(), voucherOf.end(), id);
        SumCodedLines(r, std::span(lines).subspan(size_t(from - voucherOf.begin()), size_t(to - from)),
                      s.integer(7) < 0);
        // Rates are trimmed only after summing, so the grouping compares them as cut from the
        // code.
        for (QString &rate : r.alic)
            rate = rate.trimmed();
        use(r);
    }
}

} // namespace

void ForEachPurchaseSalesRow(db::Transaction &tr, bool sales, int month,
                             const std::function<void(const PurchaseSalesRow &)> &use)
{
    const int side = sales ? 2 : 1;
    for (int yearId : yearsOfMonth(tr, side, month))
        forEachRowOfYear(tr, side, yearId, month, use);
}

PurchasesSalesPanes BuildPurchasesSalesPanes(db::Transaction &tr, int month, const QString &companyCuit,
                                             bool creditProratedGlobally)
{
    PurchasesSalesPanes p;
    BuildPurchasesSalesPanes(tr, month, companyCuit, creditProratedGlobally, p);
    return p;
}

void BuildPurchasesSalesPanes(db::Transaction &tr, int month, const QString &companyCuit, bool creditProratedGlobally,
                              PurchasesSalesPanes &panes, const std::function<void(int)> &progress)
{
    int read = 0;
    // Sales run before purchases, so the shared error list shows sales errors first.
    buildSide(tr, true, month, companyCuit, creditProratedGlobally, panes, read, progress);
    buildSide(tr, false, month, companyCuit, creditProratedGlobally, panes, read, progress);
}

void BuildPurchasesSalesPanes(const db::ConnectionParams &company, int month, const QString &companyCuit,
                              bool creditProratedGlobally, PurchasesSalesPanes &panes)
{
    // Each side opens its own connection and transaction, so the two sides can run at the same
    // time. This version reports no progress.
    auto buildOneSide = [&](bool sales, PurchasesSalesPanes &into) {
        db::Transaction tr = db::OpenCompanyConnection(company);
        int read = 0;
        buildSide(tr, sales, month, companyCuit, creditProratedGlobally, into, read, {});
    };
    PurchasesSalesPanes purchases;
    std::exception_ptr purchasesFailed;
    // Purchases are built on a second thread into separate panes, and sales on this thread
    // straight into panes.
    std::thread other([&] {
        try {
            buildOneSide(false, purchases);
        } catch (...) {
            purchasesFailed = std::current_exception();
        }
    });
    std::exception_ptr salesFailed;
    try {
        buildOneSide(true, panes);
    } catch (...) {
        salesFailed = std::current_exception();
    }
    // The join must come before the merge or a rethrow, because the thread writes to locals of
    // this function.
    other.join();
    panes.purchases = std::move(purchases.purchases);
    panes.purchaseRates = std::move(purchases.purchaseRates);
    panes.purchaseDetail = std::move(purchases.purchaseDetail);
    panes.purchaseSums = purchases.purchaseSums;
    // Purchase errors are appended after sales errors, which keeps the order of the
    // one-transaction version.
    panes.errors += purchases.errors;
    // Both failures are kept until the join. If both sides failed, the sales exception is the one
    // thrown.
    for (const std::exception_ptr &failed : {salesFailed, purchasesFailed})
        if (failed)
            std::rethrow_exception(failed);
}

WithholdingPanes BuildGrossIncomePanes(db::Transaction &tr, int month)
{
    WithholdingPanes p;
    BuildGrossIncomePanes(tr, month, p);
    return p;
}

void BuildGrossIncomePanes(db::Transaction &tr, int month, WithholdingPanes &panes)
{
    // Withholdings are built before perceptions, so their errors come first in the shared list.
    buildGrossIncome(tr, month, true, panes);
    buildGrossIncome(tr, month, false, panes);
}

WithholdingPanes BuildVatWithholdingPanes(db::Transaction &tr, int month)
{
    WithholdingPanes p;
    BuildVatWithholdingPanes(tr, month, p);
    return p;
}

void BuildVatWithholdingPanes(db::Transaction &tr, int month, WithholdingPanes &panes)
{
    buildVatWithholdings(tr, month, true, panes);
    buildVatWithholdings(tr, month, false, panes);
}

QString TaxFile::path() const
{
    return QDir(folder).filePath(name);
}

// Every folder is created before anything is written, so a folder that cannot be made stops the
// run with no file written. LineFile::writeAll then writes all the files and gives its own error
// text.
std::optional<QString> WriteTaxFiles(const QList<TaxFile> &files)
{
    QList<LineFile::Content> contents;
    for (const TaxFile &f : files) {
        if (!QDir().mkpath(f.folder))
            return u"No se puede crear la carpeta \"%1\"."_s.arg(QDir::toNativeSeparators(f.folder));
        contents.append({f.path(), f.lines});
    }
    QString error;
    if (!LineFile::writeAll(contents, &error))
        return error;
    return std::nullopt;
}
