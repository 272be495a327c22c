/*
 * Builds the VAT book of sales or purchases as fixed-width print lines and matching '|'-separated
 * sheet lines, plus the totals of each column for a preview. QueryVatBook runs the given stored
 * procedure with the book's filter. GenerateVatBook reads each voucher's packed data field,
 * spreads its line amounts over up to three rows and the book's columns, and fills a per-rate
 * summary. VatBookColumn and VatBookHeadings must agree on the column order. The month and problem
 * helpers check a report month and CUIT against the fiscal year before a book is asked for.
 */
#include "vat/vatbook.h"

#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/fiscalyear.h"
#include "vat/conceptlist.h"
#include "vat/ttipcompro.h"
#include "vat/voucher.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Rate codes in the order of the VAT columns and summary lines; a code's index is its offset from
// the first VAT column.
const QStringView RateCodes[] = {u"2100", u"1050", u"2700", u"0500", u"0250"};
constexpr int Rates = 5;
const QStringView Responsibilities[] = {u"RI", u"MT", u"CF", u"EX"};
constexpr int Resps = 4;
constexpr int MaxActivities = 10;
constexpr int Groups = 3;
// The columns before the amounts: counter, date, voucher, party, CUIT.
constexpr int PrefixWidth = 86;
const QStringView AmountMask = u"0.00;-0.00";

// Gives -1 for a code not in RateCodes; callers skip such VAT lines in the summary.
int rateIndex(QStringView code)
{
    for (int i = 0; i < Rates; ++i)
        if (RateCodes[i] == code)
            return i;
    return -1;
}

int respIndex(QStringView resp)
{
    for (int i = 0; i < Resps; ++i)
        if (Responsibilities[i] == resp)
            return i;
    return -1;
}

// Cuts or pads to exactly `width` characters so the print columns line up.
QString fit(const QString &text, int width)
{
    return text.left(width).leftJustified(width);
}

// A zero amount prints as 12 blanks, so empty cells stay aligned without showing 0.00.
QString amountCell(Cents amount)
{
    return amount.isZero() ? QString(12, u' ') : amount.format(AmountMask).rightJustified(12);
}

// One voucher's share of the summary: per group its activity, subtract mark, rate, net and VAT.
struct SummaryGroup
{
    bool used = false;
    int activity = 0;
    bool subtract = false;
    int rate = -1; // of its first VAT line
    Cents net;
    std::array<Cents, Rates> vat{};
};

struct Accumulator
{
    Cents net, vat, total;
    bool used = false;
};
// [subtracting][activity][responsibility][rate]
using SummarySet = std::array<std::array<std::array<Accumulator, Rates>, Resps>, MaxActivities>;

// One voucher of the book, as read from its row.
struct BookVoucher
{
    QDate date;
    QString voucher, party, cuit;
    std::array<std::array<Cents, VatBookColumns>, Groups> rows{};
    // Row 0 is always printed, even when no line falls into it, because it carries the voucher's
    // date, number and party.
    std::array<bool, Groups> rowUsed{true, false, false};
    QString errors;
    Cents total;
};

// Positions are 1-based and fall inside the date, voucher, party and CUIT columns (which start at
// 5, 15, 34 and 72), so a continuation row shows a ditto mark under each.
QString dittoPrefix()
{
    QString p(PrefixWidth, u' ');
    for (int position : {7, 17, 37, 73})
        p[position - 1] = u'"';
    return p;
}

} // namespace

// Kind 0 is the voucher total, 1 and 2 map to EXENTO and NETO, kind 3 to the VAT column of its
// rate (21% gives 2), and kinds 4 to 12 to columns 7 to 15 (IMP.INT onwards). An unknown kind or
// rate gives -1.
int VatBookColumn(int kind, const QString &rateCode)
{
    if (kind == 0)
        return VatTotalColumn;
    if (kind == 1 || kind == 2)
        return kind - 1;
    if (kind == 3) {
        const int r = rateIndex(rateCode);
        return r < 0 ? -1 : 2 + r;
    }
    if (kind >= 4 && kind <= 12)
        return kind + 3;
    return -1;
}

QStringList VatBookHeadings(const QStringList &additionalNames)
{
    // The order must match VatBookColumn: 13 fixed columns, three additional concept names (blank
    // when fewer are given), then TOTAL.
    QStringList h{u"EXENTO"_s,  u"NETO"_s,    u"IVA 21%"_s, u"IVA 10,5%"_s, u"IVA 27%"_s, u"IVA 5%"_s,  u"IVA 2,5%"_s,
                  u"IMP.INT"_s, u"RET.IVA"_s, u"PER.IVA"_s, u"RET.IB"_s,    u"PER.IB"_s,  u"PER.MUNI"_s};
    for (int i = 0; i < 3; ++i)
        h << additionalNames.value(i).trimmed();
    h << u"TOTAL"_s;
    return h;
}

// The backslash is escaped first so the escapes added for % and _ are not doubled; "50%" becomes
// "%50\%%".
QString LikeContaining(const QString &text)
{
    QString escaped = text;
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return u'%' + escaped + u'%';
}

db::Statement QueryVatBook(db::Transaction &tr, const VatBookQuery &q, const QString &procedure, const QString &columns)
{
    const VatBookFilter &f = q.filter;
    // These seven values fill the procedure's placeholders in this order; the extra conditions
    // below append their values after them, matching the order of their '?' marks.
    db::Params params{q.yearId,          q.sales ? 2 : 1,        q.month,
                      f.minimum.value(), int(f.vatWithholdings), int(f.grossIncomeWithholdings),
                      DigitsOnly(f.cuit)};
    QStringList conditions;
    if (f.type > 0) {
        conditions << u"(tip = ?)"_s;
        params << QString::number(f.type);
    }
    if (!f.refContains.isEmpty()) {
        conditions << u"(refer like ? escape '\\')"_s;
        // References are stored with backquotes for apostrophes: the typed text is looked up
        // in that form.
        params << LikeContaining(SqlText(f.refContains, 30));
    }
    if (!f.refNotContains.isEmpty()) {
        conditions << u"not (coalesce(refer, '') like ? escape '\\')"_s;
        params << LikeContaining(SqlText(f.refNotContains, 30));
    }
    // The optional conditions filter the procedure's result rows, not its inputs.
    QString sql = u"select "_s + columns + u" from "_s + procedure + u"(?, ?, ?, ?, ?, ?, ?)"_s;
    if (!conditions.isEmpty())
        sql += u" where "_s + conditions.join(u" and "_s);
    return tr.query(sql, params);
}

// The shortCode function keeps a reference to `types`, which must outlive the returned names.
VatBookNames LoadVatBookNames(db::Transaction &tr, bool sales, const TTipCompro &types)
{
    VatBookNames names;
    names.shortCode = [&types](int number) { return types.ShortCode(number); };
    names.additional = ParseConceptNames(LoadCompanyConcepts(tr, sales).names);
    db::Statement s = tr.query(u"select first 1 actividades from empresa"_s);
    if (s.next())
        names.activities = s.text(0);
    return names;
}

int VatBook::shownCount() const
{
    return int(std::count(shown.begin(), shown.end(), true));
}

VatBook GenerateVatBook(db::Transaction &tr, const VatBookQuery &q, const VatBookNames &names)
{
    // The company's activities are space-separated; only the first ten are used, matching the
    // summary's array size.
    QStringList activities = names.activities.split(u' ', Qt::SkipEmptyParts).mid(0, MaxActivities);
    // At least one, so activity 0 exists even when the company names none.
    const int activityCount = std::max<int>(1, int(activities.size()));

    VatBook book;
    std::array<SummarySet, 2> summary{};
    std::vector<BookVoucher> vouchers;

    db::Statement rows = QueryVatBook(tr, q, u"plibroiva"_s, u"fech, tip, prove, cuit, datos, tipnro"_s);
    while (rows.next()) {
        BookVoucher v;
        v.date = rows.date(0);
        // Short code and number fill the 18 characters of the column exactly ("FAC-A0002-00000345").
        v.voucher = names.shortCode(rows.text(1).trimmed().toInt()) + rows.text(5).trimmed();
        v.party = rows.text(2).trimmed();
        v.cuit = rows.text(3).trimmed();
        const QString datos = rows.text(4);
        const QString acts = datos.left(3);
        std::array<int, Groups> activity{};
        // Each of the first three characters is one group's activity digit; any non-digit puts all
        // groups under activity 0, as does a digit past the named activities (with two activities
        // "013" gives 0, 1, 0).
        const bool digits = acts.size() == 3
            && std::all_of(acts.begin(), acts.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        for (int g = 0; g < Groups; ++g) {
            const int a = digits ? acts[g].digitValue() : 0;
            activity[size_t(g)] = a < activityCount ? a : 0;
        }
        // An unknown responsibility leaves the voucher out of the summary but not out of the book.
        const int resp = respIndex(datos.mid(3, 2));

        std::array<SummaryGroup, Groups> groups{};
        int lastRow = 0;
        // Lines are '~'-separated, fields '|'-separated; field 0 is the line code and field 3 the
        // amount in cents.
        for (const QString &text : datos.mid(5).split(u'~', Qt::SkipEmptyParts)) {
            const QStringList pieces = text.split(u'|');
            if (pieces.size() < 4)
                continue;
            const Cents amount(pieces[3].trimmed().toLongLong());
            // A zero line neither marks its column shown nor adds to the summary.
            if (amount.isZero())
                continue;
            const std::optional<LineCode> code = LineCode::parse(pieces[0]);
            if (!code) {
                // Unreadable codes are collected; the voucher's first row then prints them instead
                // of its amounts.
                v.errors += u' ' + pieces[0];
                continue;
            }
            const QString rateCode = pieces[0].mid(5, 4);
            // Groups 2 and 3 have their own rows; every other group goes to the first row.
            const int g = code->group == 2 || code->group == 3 ? code->group - 1 : 0;
            SummaryGroup &group = groups[size_t(g)];
            group.used = true;
            group.activity = activity[size_t(g)];
            group.subtract = code->subtract;
            // Any VAT line tells the rate: a special voucher's VAT lines are not in position 1.
            if (code->kind == 3) {
                const int r = rateIndex(rateCode);
                // An unknown rate leaves it at -1, so the first VAT line with a known rate decides
                // it.
                if (group.rate < 0)
                    group.rate = r;
                if (r >= 0)
                    group.vat[size_t(r)] += amount;
            } else if (code->kind == 2) {
                group.net += amount;
            }
            const int column = VatBookColumn(code->kind, rateCode);
            if (column < 0)
                continue;
            book.shown[size_t(column)] = true;
            // Credit notes and other subtracting lines enter the book negative; the summary keeps
            // them apart in its own set instead.
            const Cents signedAmount(code->subtract ? -amount : amount);
            // The total is held per voucher and placed once on its last row below, not on the row
            // of its line.
            if (column == VatTotalColumn) {
                v.total += signedAmount;
                continue;
            }
            v.rows[size_t(g)][size_t(column)] += signedAmount;
            v.rowUsed[size_t(g)] = true;
            lastRow = std::max(lastRow, g);
        }
        // A group may have been marked used by a total-only line, so lastRow is recomputed from
        // every used row; with lines in groups 0 and 2 the total goes to the third row.
        for (int g = 1; g < Groups; ++g)
            if (v.rowUsed[size_t(g)])
                lastRow = std::max(lastRow, g);
        v.rows[size_t(lastRow)][VatTotalColumn] = v.total;

        if (resp >= 0) {
            for (const SummaryGroup &group : groups) {
                if (!group.used || group.rate < 0)
                    continue;
                auto &set = summary[group.subtract ? 1 : 0][size_t(group.activity)][size_t(resp)];
                // The group's net counts only at its own rate; other rates get only their VAT.
                // With net 1000 at 21%, VAT 210 at 21% and 50 at 10.5%, 21% gets 1000/210/1210 and
                // 10.5% gets 0/50/50.
                for (int r = 0; r < Rates; ++r) {
                    const Cents net = r == group.rate ? group.net : Cents();
                    if (r != group.rate && group.vat[size_t(r)].isZero())
                        continue;
                    Accumulator &acc = set[size_t(r)];
                    acc.net += net;
                    acc.vat += group.vat[size_t(r)];
                    acc.total += net + group.vat[size_t(r)];
                    acc.used = true;
                }
            }
        }
        vouchers.push_back(std::move(v));
    }

    const QStringList headings = VatBookHeadings(names.additional);
    book.heading = q.sales
        ? u" Nº  FECHA    FACTURA            CLIENTE                               CUIT           "_s
        : u" Nº  FECHA    FACTURA            PROVEEDOR                             CUIT           "_s;
    for (int c = 0; c < VatBookColumns; ++c)
        if (book.shown[size_t(c)])
            book.heading += headings[c].left(12).rightJustified(12);

    const QString ditto = dittoPrefix();
    bool anyError = false;
    for (const BookVoucher &v : vouchers) {
        // A voucher whose total is zero is still printed but gets no number and adds nothing to
        // the totals.
        const bool counted = !v.total.isZero();
        QString counter = u"   "_s;
        if (counted) {
            ++book.vouchers;
            counter = QString::number(book.vouchers).rightJustified(3, u'0');
            for (const auto &row : v.rows)
                for (int c = 0; c < VatBookColumns; ++c)
                    book.totals[size_t(c)] += row[size_t(c)];
        }
        const QString date = v.date.toString(u"dd/MM/yy"_s);
        for (int g = 0; g < Groups; ++g) {
            if (!v.rowUsed[size_t(g)])
                continue;
            QString print, sheet;
            if (g == 0) {
                print = counter + u' ' + date + u"  "_s + fit(v.voucher, 18) + u' ' + fit(v.party, 37) + u' '
                    + fit(v.cuit, 15);
                // Sheet cells are not padded; the party keeps up to 38 characters here against 37
                // in print.
                sheet = (counted ? counter : QString()) + u'|' + date + u'|' + v.voucher.left(18) + u'|'
                    + v.party.left(38) + u'|' + v.cuit.left(15) + u'|';
            } else {
                print = ditto;
                sheet = u"| \"| \"| \"| \"|"_s;
            }
            // Only the first row shows the errors; the voucher's other rows still print their
            // amounts.
            if (g == 0 && !v.errors.isEmpty()) {
                anyError = true;
                book.printLines << print + u"Errores:"_s + v.errors;
                book.sheetLines << sheet + u"Errores:"_s + v.errors + u'|';
                continue;
            }
            for (int c = 0; c < VatBookColumns; ++c) {
                if (!book.shown[size_t(c)])
                    continue;
                const Cents amount = v.rows[size_t(g)][size_t(c)];
                print += amountCell(amount);
                sheet += (amount.isZero() ? QString() : amount.format(AmountMask)) + u'|';
            }
            book.printLines << print;
            book.sheetLines << sheet;
        }
    }

    // "No movements" is shown only when nothing was counted and no voucher had errors.
    if (book.vouchers == 0 && !anyError) {
        book.printLines << book.heading << u"--SIN MOVIMIENTOS--"_s << QString();
        book.sheetLines << book.heading << u"--SIN MOVIMIENTOS--"_s << u"|"_s;
    } else {
        QString print = u"TOTALES..."_s.leftJustified(PrefixWidth);
        QString sheet = u"|TOTALES...||||"_s;
        for (int c = 0; c < VatBookColumns; ++c) {
            if (!book.shown[size_t(c)])
                continue;
            print += book.totals[size_t(c)].format(AmountMask).rightJustified(12);
            sheet += book.totals[size_t(c)].format(AmountMask) + u'|';
        }
        // The heading is repeated just above the totals line.
        book.printLines << book.heading << print;
        book.sheetLines << book.heading << sheet;
    }
    book.printLines << QString() << QString();
    book.sheetLines << u"|"_s << u"|"_s;
    // Print and sheet lines are always appended in pairs, so this index marks where the summary
    // starts in both lists.
    book.summaryStart = book.sheetLines.size();

    static const char16_t *const respTitles[Resps] = {
        u"   OPERACIONES CON RESPONSABLES INSCRIPTOS", u"   OPERACIONES CON MONOTRIBUTISTAS",
        u"   OPERACIONES CON CONSUMIDORES FINALES", u"   OPERACIONES CON EXENTOS"};
    static const char16_t *const rateTitles[Rates] = {u"   IVA 21%     [Neto = ", u"   IVA 10.5%   [Neto = ",
                                                      u"   IVA 27%     [Neto = ", u"   IVA 5%      [Neto = ",
                                                      u"   IVA 2.5%    [Neto = "};
    // Adding vouchers come first; the subtracting ones follow under their own title, written once
    // and only if any of them is used.
    for (int subtracting = 0; subtracting < 2; ++subtracting) {
        const SummarySet &set = summary[size_t(subtracting)];
        bool introduced = false;
        for (int a = 0; a < activityCount; ++a) {
            bool any = false;
            for (const auto &resp : set[size_t(a)])
                for (const Accumulator &acc : resp)
                    any = any || acc.used;
            if (!any)
                continue;
            if (subtracting && !introduced) {
                book.printLines << u"COMPROBANTES QUE RESTAN (NOTAS DE CREDITO y OTROS)"_s;
                book.sheetLines << u"COMPROBANTES QUE RESTAN (NOTAS DE CREDITO Y OTROS)|"_s;
                introduced = true;
            }
            const QString activityLine = u"ACTIVIDAD "_s + activities.value(a);
            book.printLines << activityLine;
            book.sheetLines << activityLine + u'|';
            for (int r = 0; r < Resps; ++r) {
                const auto &rates = set[size_t(a)][size_t(r)];
                // A responsibility whose rates are all unused prints no title.
                if (std::none_of(rates.begin(), rates.end(), [](const Accumulator &acc) { return acc.used; }))
                    continue;
                const QString title = QString::fromUtf16(respTitles[r]);
                book.printLines << title;
                book.sheetLines << title + u'|';
                for (int rate = 0; rate < Rates; ++rate) {
                    const Accumulator &acc = rates[size_t(rate)];
                    if (!acc.used)
                        continue;
                    const QString line = QString::fromUtf16(rateTitles[rate])
                        + acc.net.format(u",0.00").rightJustified(12) + u"]   [Iva = "_s
                        + acc.vat.format(u",0.00").rightJustified(12) + u']';
                    book.printLines << line;
                    book.sheetLines << line + u'|';
                }
            }
            book.printLines << QString();
            book.sheetLines << u"|"_s;
        }
    }
    book.printLines << QString();
    book.sheetLines << u"|"_s;
    return book;
}

QString VatColumnTotals(db::Transaction &tr, const VatBookQuery &q, const QStringList &additionalNames)
{
    // Ordered by key: kind and rate; the labels follow the line kinds of the concepts.
    std::map<QString, std::pair<QString, Cents>> items;
    // Each '|'-separated token of at least 24 characters holds the kind in 0–1, the rate in 6–8, a
    // '1' at 10 for subtracting, and the cents in 12–23.
    db::Statement rows = QueryVatBook(tr, q, u"plibroiva2"_s, u"tipnro, datos"_s);
    while (rows.next()) {
        const QString tipnro = rows.text(0);
        for (const QString &token : rows.text(1).split(u'|', Qt::SkipEmptyParts)) {
            if (token.size() < 24)
                continue;
            const int kind = token.left(2).toInt();
            QString rate = token.mid(6, 3);
            QString label;
            // Kind 1 is split by the voucher type's prefix into VAT withholdings, gross-income
            // withholdings and exempt; unknown kinds are skipped.
            switch (kind) {
            case 0: label = u"TOTAL"_s; break;
            case 1:
                label = tipnro.startsWith(u"RETIV"_s) ? u"RET-IVA"_s
                    : tipnro.startsWith(u"RETIB"_s)   ? u"RET-IB"_s
                                                      : u"EXENTO"_s;
                break;
            case 2: label = u"NETO"_s; break;
            case 3:
                if (rate == u"210")
                    label = u"IVA21%"_s;
                else if (rate == u"105")
                    label = u"IVA10.5%"_s;
                else {
                    // Rates other than 21% and 10.5% are merged under one key.
                    label = u"IVA-OTR"_s;
                    rate = u"999"_s;
                }
                break;
            case 4: label = u"Imp.Int."_s; break;
            case 5: label = u"Ret.IVA"_s; break;
            case 6: label = u"Per.IVA"_s; break;
            case 7: label = u"Ret.IB."_s; break;
            case 8: label = u"Per.IB."_s; break;
            case 9: label = u"Per.Mun"_s; break;
            case 10:
            case 11:
            case 12: label = additionalNames.value(kind - 10).trimmed(); break;
            default: continue;
            }
            // Non-VAT kinds get a fixed rate so the key still sorts and kind-1 items stay apart:
            // 001, 002, or 000.
            if (kind != 3)
                rate = kind == 1 && label != u"EXENTO" ? (label == u"RET-IVA" ? u"001"_s : u"002"_s) : u"000"_s;
            const QString key = token.left(2) + rate;
            // At most 20 distinct items; later new keys are dropped, while existing ones keep
            // adding.
            if (items.size() >= 20 && !items.count(key))
                continue;
            const Cents amount(token.mid(12, 12).toLongLong());
            auto &item = items[key];
            item.first = label;
            item.second += token[10] == u'1' ? -amount : amount;
        }
    }
    QString text, total;
    for (const auto &[key, item] : items) {
        // Each line is 5 key characters, a blank, a 12-character label and a 12-character amount,
        // ended by '|'.
        const QString line = key + u' ' + item.first.left(12).rightJustified(12)
            + item.second.format(u"0.00;-0.00;  ").rightJustified(12) + u'|';
        // The total's key starts with "00" and would sort first; it is moved to the end.
        if (key.startsWith(u"00"_s))
            total = line;
        else
            text += line;
    }
    return text + total;
}

// `from` and `to` are 1-based and inclusive; from 7 to 18 takes each item's label.
QString VatColumnPreview(const QString &totals, int from, int to)
{
    QStringList lines;
    for (const QString &item : totals.split(u'|', Qt::SkipEmptyParts))
        lines << item.mid(from - 1, to - from + 1);
    return lines.join(u'\n');
}

namespace {

// A month whose days reach the 30 days before the year (vouchers may be dated there) is the year's.
bool MonthOfYear(const FiscalYear &year, const QDate &month)
{
    const QDate first(month.year(), month.month(), 1);
    const QDate last = first.isValid() ? first.addMonths(1).addDays(-1) : first;
    // An invalid month is never the year's. For a year starting on the first of a month, the month
    // before qualifies because its last day falls within the 30 days, but the one before that does
    // not.
    return first.isValid() && last >= year.fech1.addDays(-30) && first < year.fech2.addDays(30);
}

} // namespace

QDate VatReportMonth(const FiscalYear &year, const QDate &today, const QDate &remembered)
{
    // The remembered month wins when it still belongs to the year; it is returned as its first
    // day.
    if (remembered.isValid() && MonthOfYear(year, remembered))
        return QDate(remembered.year(), remembered.month(), 1);
    // Outside the year, the year's last month is proposed instead of today's.
    const QDate d = year.fech2.isValid() && (today < year.fech1 || today > year.fech2) ? year.fech2 : today;
    return QDate(d.year(), d.month(), 1);
}

QString VatBookProblems(const FiscalYear &year, const QDate &month, bool allMonths, const QString &cuit)
{
    // Empty when nothing is wrong; each problem ends in CRLF so the text can be shown as is.
    QString problems;
    const QString f = u"dd/MM/yyyy"_s;
    if (!allMonths && !MonthOfYear(year, month))
        problems += u"El mes "_s + (month.isValid() ? month.toString(u"MM/yyyy"_s) : QString())
            + u" no corresponde al ejercicio "_s + year.fech1.toString(f) + u" - "_s + year.fech2.toString(f)
            + u"\r\n"_s;
    if (!cuit.trimmed().isEmpty() && !CuitCheckDigitOk(cuit))
        problems += u"El cuit no es válido\r\n"_s;
    return problems;
}

// The added lines explain the Yes and No answers of the question built from these problems.
QString VatBookProblemsQuestion(const QString &problems)
{
    return problems
        + u"\r\n\r\n[Si] para aplicar los datos como están.\r\n[No] Para corregir datos e intentar nuevamente."_s;
}
