/*
 * Lays out the general ledger as a band report over the rows of QueryLedger: a group per COD
 * value, whose header shows the account and, when balances are carried, the brought-forward line,
 * then one detail line per row and the account's totals. Two sums, d and h, are shared by the
 * callbacks. The group header's beforePrint resets them, each detail line's afterPrint adds its
 * amounts, and the balance field, the footer and the page-carry line read them. writeSheet hands
 * the same query to WriteLedgerSheet instead.
 */
#include "reports/tinfomayform.h"

#include "base/datemask.h"
#include "db/statement.h"
#include "money/cents.h"
#include "reports/engine/statementsource.h"
#include "reports/reportframe.h"
#include "reports/reportsheets.h"

using namespace Qt::StringLiterals;
using report::Band;

namespace {

// The body's amount and balance fields use these masks; the totals lines spell out their own masks
// inline.
const QStringView AmountMask = u",0.00;-,0.00;  ";
const QStringView BalanceMask = u",0.00 D;,0.00 C;0.00  ";

} // namespace

report::BandReport::Result TInfoMayForm::generate(db::Transaction &tr, report::PageDocument &document,
                                                  const report::BandReport::Control &control)
{
    // Column indexes are looked up once by name, so each field callback below reads its value by
    // index from the current row.
    db::Statement rows = QueryLedger(tr, m_query);
    const int cod = rows.column(u"COD"_s), cod2 = rows.column(u"COD2"_s), cuenta = rows.column(u"CUENTA"_s),
              fech = rows.column(u"FECH"_s), nro = rows.column(u"NRO"_s), descripasi = rows.column(u"DESCRIPASI"_s),
              detall = rows.column(u"DETALL"_s), acudebe = rows.column(u"ACUDEBE"_s),
              acuhaber = rows.column(u"ACUHABER"_s), acusaldo = rows.column(u"ACUSALDO"_s),
              debe = rows.column(u"DEBE"_s), haber = rows.column(u"HABER"_s), saldo = rows.column(u"SALDO"_s);

    ApplyPageSettings(report, m_conf);
    qint64 accounts = 0, movements = 0;
    Cents d, h; // the account's sums
    ReportFrame::Options options;
    // Captures both counters by reference, so the line reports what they hold when it is called,
    // not the zeros they start at.
    options.countLine = [&accounts, &movements] {
        return u"NUBO - Registros procesados: "_s + QString::number(accounts) + u" cuenta(s) y "_s
            + QString::number(movements) + u" movimientos"_s;
    };
    ReportFrame frame(report, m_conf, m_company, options);

    const int w = frame.width();
    const int amount = w * 13 / 100;
    // Text columns take fixed percentages of the width, each inset 10 on the left, while the
    // amounts take 13% each from the right edge. With w = 1000, Detalle runs from 460 to 610 and
    // the amounts start at 610, 740 and 870, so 61% is exactly where the three amount columns
    // begin.
    auto column = [&](int i, int height) {
        // Fecha, Nº, Asiento, Detalle, then the three amounts
        static constexpr int starts[] = {0, 10, 16, 45};
        if (i < 4) {
            const int end = i < 3 ? starts[i + 1] : 61;
            return QRect(w * starts[i] / 100 + 10, 0, w * (end - starts[i]) / 100 - 10, height);
        }
        return QRect(w - (7 - i) * amount, 0, amount - 10, height);
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    const int encaLine = frame.lineHeight(ReportFont::Enca);
    const report::ItemStyle enca = frame.style(ReportFont::Enca);
    Band &header = frame.columnHeader(encaLine);
    const QString titles[] = {u"Fecha"_s, u"Nº"_s, u"Asiento"_s, u"Detalle"_s, u"Debito"_s, u"Crédito"_s, u"Saldo"_s};
    for (int i = 0; i < 7; ++i)
        header.addText(column(i, encaLine), titles[i], enca,
                       i >= 4 || i == 1 ? right : Qt::AlignLeft | Qt::AlignVCenter);

    const bool carry = m_options.carryBalances;
    // The group is keyed on the COD text of the current row.
    report::ReportGroup &account = report.addGroup([&rows, cod] { return rows.text(cod); });
    account.newPageAfter = m_options.separatePages;
    const int totalLine = frame.lineHeight(ReportFont::Total);
    const report::ItemStyle total = frame.style(ReportFont::Total);
    account.header.height = totalLine;
    account.header.addText(column(0, totalLine), u"Cuenta:"_s, total);
    account.header.addField(
        QRect(w * 10 / 100 + 10, 0, w * 20 / 100, totalLine), [&rows, cod2] { return rows.text(cod2); }, total);
    account.header.addField(
        QRect(w * 30 / 100, 0, w * 70 / 100, totalLine), [&rows, cuenta] { return rows.text(cuenta); }, total);
    // With carrying on, the sums start from the first row's accumulated ACUDEBE and ACUHABER, so
    // the running balance continues the earlier one. Otherwise they start at zero. Returning true
    // lets the header print.
    account.header.beforePrint = [&, carry] {
        d = carry ? rows.cents(acudebe) : Cents();
        h = carry ? rows.cents(acuhaber) : Cents();
        return true;
    };
    account.header.afterPrint = [&accounts] { ++accounts; };
    frame.decorateTotals(account.header);

    const int line = frame.lineHeight(ReportFont::Cuerpo);
    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    // The brought-forward line has height 0 when balances are not carried, so it takes no room;
    // its fields show the accumulated amounts of the row the header prints for.
    Band &previous = account.header.addChild(carry ? line : 0);
    previous.addText(column(2, line), u"Anterior. . ."_s, body);
    previous.addField(
        column(4, line), [&rows, acudebe] { return rows.cents(acudebe).format(AmountMask); }, body, right);
    previous.addField(
        column(5, line), [&rows, acuhaber] { return rows.cents(acuhaber).format(AmountMask); }, body, right);
    previous.addField(
        column(6, line), [&rows, acusaldo] { return rows.cents(acusaldo).format(BalanceMask); }, body, right);

    // Rows of the procedure's own (month totals) have NRO 0 and leave the sums alone. A line
    // adds to the sums once printed, so that a page's carry line holds the lines on it.
    auto ownRow = [&rows, nro] { return rows.integer(nro) < 1; };
    auto rowDebit = [&rows, debe, ownRow] { return ownRow() ? Cents() : rows.cents(debe); };
    auto rowCredit = [&rows, haber, ownRow] { return ownRow() ? Cents() : rows.cents(haber); };
    report.detail.height = line;
    report.detail.addField(
        column(0, line),
        [&rows, fech, ownRow] { return ownRow() ? QString() : FormatDateMask(rows.date(fech), u"dd/mm/yyyy"); }, body);
    report.detail.addField(
        column(1, line), [&rows, nro, ownRow] { return ownRow() ? QString() : QString::number(rows.integer(nro)); },
        body, right);
    report.detail.addField(
        column(2, line), [&rows, descripasi, ownRow] { return ownRow() ? QString() : rows.text(descripasi); }, body);
    report.detail.addField(
        column(3, line), [&rows, detall] { return rows.text(detall); }, body);
    report.detail.addField(
        column(4, line), [&rows, debe] { return rows.cents(debe).format(AmountMask); }, body, right);
    report.detail.addField(
        column(5, line), [&rows, haber] { return rows.cents(haber).format(AmountMask); }, body, right);
    report.detail.addField(
        column(6, line),
        [&rows, saldo, &d, &h, ownRow, rowDebit, rowCredit] {
            // Procedure rows show their own SALDO. Other lines show the sums plus this line, which
            // afterPrint has not added yet: d 100, h 40 and a debit of 30 give 90.
            return (ownRow() ? rows.cents(saldo) : d + rowDebit() - h - rowCredit()).format(BalanceMask);
        },
        body, right);
    // Runs after the line printed, so the balance field above saw the sums without this line.
    report.detail.afterPrint = [&, rowDebit, rowCredit] {
        d += rowDebit();
        h += rowCredit();
        ++movements;
    };
    frame.decorateBody(report.detail);

    // The account's sums and balance so far, in the totals look.
    auto sumsLine = [&](Band &band, const QString &label) {
        // Builds both the footer and the page-carry band, so both read d and h at the moment they
        // print: the footer after the account's last line, the carry after the page's last line.
        band.height = totalLine;
        band.addText(column(2, totalLine), label, total);
        band.addField(
            column(4, totalLine), [&d] { return d.format(u",0.00"); }, total, right);
        band.addField(
            column(5, totalLine), [&h] { return h.format(u",0.00"); }, total, right);
        band.addField(
            column(6, totalLine), [&d, &h] { return (d - h).format(u",0.00 D;,0.00 C;,0.00  "); }, total, right);
        frame.decorateTotals(band);
    };
    sumsLine(account.footer, u"Totales. . ."_s);
    // An account going on to the next page opens it with its header again, and the page ends
    // and the next begins with what the account carries.
    account.repeatHeader = true;
    sumsLine(account.carry, u"Transporte"_s);

    // Wraps rows, the same statement every field callback above reads from.
    report::StatementSource source(rows);
    return report.generate(source, document, control);
}

bool TInfoMayForm::writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
{
    // The worksheet comes from WriteLedgerSheet with the same query and carry option, not from the
    // bands laid out above.
    return WriteLedgerSheet(tr, m_query, m_options.carryBalances, m_company, sheet, progress);
}
