/*
 * Compares the rows of a Mis Comprobantes list with the vouchers stored in the books.
 * ComparePortalList first works out, per side, the months the rows are dated in. It loads the
 * books' vouchers of those months through readBooks and readAmounts, and indexes them by a key of
 * side, type, point of sale, number and party document. Each row is then looked up: an unfound row
 * becomes Missing, a found one Registered or Differs, and a book voucher that no row claimed
 * becomes NotListed. The totals of both sides are summed along the way and subtracted at the end.
 */
#include "interchange/portalcompare.h"

#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "vat/vatbook.h"
#include "vat/voucher.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A voucher of the books with its amounts gathered as the VAT book gathers them.
struct BookVoucher
{
    int entryId = 0;
    PortalRow::Side side = PortalRow::Side::Purchases;
    QDate date;
    int type = 0;
    int pointOfSale = 0;
    qint64 number = 0;
    QString doc;
    PortalTotals amounts;
    // Set when a list row finds this voucher; the vouchers still false after all rows are read
    // become NotListed lines.
    bool matched = false;
};

// Index of a rate in PortalRow::RateTenths, or -1 for a rate not in it; callers then drop the
// amount of that rate.
int rateSlot(int tenths)
{
    for (size_t i = 0; i < PortalRow::RateTenths.size(); ++i)
        if (PortalRow::RateTenths[i] == tenths)
            return int(i);
    return -1;
}

// Label of a rate slot in the list's style: a slot holding 105 gives 10.5, written with a decimal
// comma as "IVA 10,5%".
QString rateName(size_t slot)
{
    QString percent = QString::number(PortalRow::RateTenths[slot] / 10.0);
    percent.replace(u'.', u',');
    return u"IVA "_s + percent + u'%';
}

// Matching key joined with '|'. Book vouchers and list rows must build it from the same
// digits-only document or equal vouchers will not meet; a list row passes its first number, so a
// row covering a range matches only that number.
QString key(PortalRow::Side side, int type, int pointOfSale, qint64 number, const QString &doc)
{
    return QString::number(int(side)) + u'|' + QString::number(type) + u'|' + QString::number(pointOfSale) + u'|'
        + QString::number(number) + u'|' + doc;
}

// Counts months continuously so that the same month of different years differs: year 10, month 3
// gives 10 * 12 + 3 = 123.
qint64 monthKey(const QDate &d)
{
    return qint64(d.year()) * 12 + d.month();
}

// The amounts of the VAT book's line texts: a group's net goes to the rate of its first VAT line.
PortalTotals readAmounts(const QString &datos)
{
    PortalTotals t;
    std::array<Cents, 3> groupNet{};
    std::array<int, 3> groupRate{-1, -1, -1};
    // The first five characters are skipped; each '~'-separated text is a line whose first piece
    // is a line code and whose fourth piece is the amount.
    for (const QString &text : datos.mid(5).split(u'~', Qt::SkipEmptyParts)) {
        const QStringList pieces = text.split(u'|');
        if (pieces.size() < 4)
            continue;
        const std::optional<LineCode> code = LineCode::parse(pieces[0]);
        if (!code)
            continue;
        Cents amount(pieces[3].trimmed().toLongLong());
        if (code->subtract)
            amount = -amount;
        // Groups 2 and 3 get their own slots; every other group shares slot 0.
        const size_t g = code->group == 2 || code->group == 3 ? size_t(code->group - 1) : 0;
        switch (code->kind) {
        case 0: t.total += amount; break;
        case 1: t.exempt += amount; break;
        case 2: groupNet[g] += amount; break;
        case 3: {
            // The four characters from position 5 of the code, divided by 10, give the rate in the
            // tenths RateTenths uses; a rate not found there drops this VAT amount.
            const int slot = rateSlot(pieces[0].mid(5, 4).toInt() / 10);
            if (slot >= 0) {
                t.vats[size_t(slot)] += amount;
                // Only the group's first VAT line with a known rate decides where the group's net
                // goes.
                if (groupRate[g] < 0)
                    groupRate[g] = slot;
            }
            break;
        }
        default: break;
        }
    }
    // A group with no known VAT line puts its net on slot 0.
    for (size_t g = 0; g < groupNet.size(); ++g)
        t.nets[size_t(std::max(groupRate[g], 0))] += groupNet[g];
    return t;
}

void add(PortalTotals &sum, const PortalTotals &t)
{
    for (size_t i = 0; i < sum.nets.size(); ++i) {
        sum.nets[i] += t.nets[i];
        sum.vats[i] += t.vats[i];
    }
    sum.nonTaxed += t.nonTaxed;
    sum.exempt += t.exempt;
    sum.total += t.total;
}

PortalTotals rowAmounts(const PortalRow &r)
{
    PortalTotals t;
    t.nets = r.nets;
    t.vats = r.vats;
    t.nonTaxed = r.nonTaxed;
    t.exempt = r.exempt;
    t.total = r.total;
    return t;
}

QList<BookVoucher> readBooks(db::Transaction &tr, PortalRow::Side side, const QSet<qint64> &months, QDate from,
                             QDate to)
{
    QList<BookVoucher> result;
    const bool sales = side == PortalRow::Side::Sales;
    QList<int> years;
    // Only accounting years holding entries of this side's class in the range are read: class 2
    // for sales, 1 for purchases.
    db::Statement ys = tr.query(u"select distinct idej from asientos where clas = ? and fecha between ? and ?"_s,
                                {sales ? 2 : 1, from, to});
    while (ys.next())
        years << int(ys.integer(0));
    for (int year : years) {
        VatBookQuery q;
        q.yearId = year;
        q.sales = sales;
        // Month 0 reads the whole year; vouchers outside the list's months are dropped below.
        q.month = 0;
        // A voucher whose total is negative is still one the list may have.
        q.filter.minimum = Cents(std::numeric_limits<qint64>::min() / 2);
        db::Statement s = QueryVatBook(tr, q, u"plibroiva"_s, u"ida, fech, tip, cuit, datos, tipnro"_s);
        while (s.next()) {
            BookVoucher v;
            v.date = s.date(1);
            if (!months.contains(monthKey(v.date)))
                continue;
            v.entryId = int(s.integer(0));
            v.side = side;
            v.type = s.text(2).trimmed().toInt();
            v.doc = DigitsOnly(s.text(3));
            // The stored number's digits split into four for the point of sale and the rest for
            // the number: 0003-00001234 gives 3 and 1234.
            const QString nro = DigitsOnly(s.text(5));
            v.pointOfSale = nro.left(4).toInt();
            v.number = nro.mid(4).toLongLong();
            v.amounts = readAmounts(s.text(4));
            result << v;
        }
    }
    return result;
}

} // namespace

// An out-of-range status value gives an empty text.
QString PortalStatusText(PortalComparisonLine::Status status)
{
    switch (status) {
    case PortalComparisonLine::Status::Registered: return u"REGISTRADO"_s;
    case PortalComparisonLine::Status::Differs: return u"DIFIERE"_s;
    case PortalComparisonLine::Status::Missing: return u"FALTA"_s;
    case PortalComparisonLine::Status::NotListed: return u"NO FIGURA"_s;
    }
    return {};
}

PortalComparison ComparePortalList(db::Transaction &tr, const QList<PortalRow> &rows)
{
    PortalComparison c;
    QList<BookVoucher> books;
    // Each side gets its own months and range, so a list holding only sales reads no purchases.
    for (PortalRow::Side side : {PortalRow::Side::Purchases, PortalRow::Side::Sales}) {
        QSet<qint64> months;
        QDate from, to;
        for (const PortalRow &r : rows) {
            // A row without a valid date adds no month, but it is still compared below.
            if (r.side != side || !r.date.isValid())
                continue;
            months.insert(monthKey(r.date));
            // The range spans whole months, from the first day of the earliest to the last day of
            // the latest; readBooks still keeps only the exact months in the set.
            const QDate first(r.date.year(), r.date.month(), 1);
            const QDate last = first.addMonths(1).addDays(-1);
            if (!from.isValid() || first < from)
                from = first;
            if (!to.isValid() || last > to)
                to = last;
        }
        if (!months.isEmpty())
            books << readBooks(tr, side, months, from, to);
    }
    // With two book vouchers on one key the later one wins, so the earlier one can only end up
    // NotListed.
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < books.size(); ++i) {
        const BookVoucher &b = books[i];
        byKey.insert(key(b.side, b.type, b.pointOfSale, b.number, b.doc), i);
    }

    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PortalRow &r = rows[i];
        PortalComparisonLine line;
        line.row = int(i);
        line.side = r.side;
        line.type = r.type;
        line.pointOfSale = r.pointOfSale;
        line.number = r.numberFrom;
        line.partyDoc = DigitsOnly(r.partyDoc);
        line.date = r.date;
        line.total = r.total;
        // Every row counts in the list totals, matched or not.
        add(c.list, rowAmounts(r));
        const auto found = byKey.constFind(key(r.side, r.type, r.pointOfSale, r.numberFrom, line.partyDoc));
        if (found == byKey.cend()) {
            line.status = PortalComparisonLine::Status::Missing;
            c.lines << line;
            continue;
        }
        BookVoucher &b = books[*found];
        b.matched = true;
        line.entryId = b.entryId;
        // A matched line is compared on total, VAT per rate and date; nets differ only in the
        // totals.
        if (b.amounts.total != r.total)
            line.differences << u"total"_s;
        for (size_t k = 0; k < r.vats.size(); ++k)
            if (b.amounts.vats[k] != r.vats[k])
                line.differences << rateName(k);
        if (b.date != r.date)
            line.differences << u"fecha"_s;
        line.status = line.differences.isEmpty() ? PortalComparisonLine::Status::Registered
                                                 : PortalComparisonLine::Status::Differs;
        c.lines << line;
    }

    // Every book voucher counts in the books totals, matched ones too; only the unmatched ones add
    // a line.
    for (const BookVoucher &b : books) {
        add(c.books, b.amounts);
        if (b.matched)
            continue;
        PortalComparisonLine line;
        line.status = PortalComparisonLine::Status::NotListed;
        line.entryId = b.entryId;
        line.side = b.side;
        line.type = b.type;
        line.pointOfSale = b.pointOfSale;
        line.number = b.number;
        line.partyDoc = b.doc;
        line.date = b.date;
        line.total = b.amounts.total;
        c.lines << line;
    }

    // A positive difference means the list holds more than the books.
    for (size_t k = 0; k < c.difference.nets.size(); ++k) {
        c.difference.nets[k] = c.list.nets[k] - c.books.nets[k];
        c.difference.vats[k] = c.list.vats[k] - c.books.vats[k];
    }
    c.difference.nonTaxed = c.list.nonTaxed - c.books.nonTaxed;
    c.difference.exempt = c.list.exempt - c.books.exempt;
    c.difference.total = c.list.total - c.books.total;
    return c;
}
