/*
 * Builds the bands of a journal-style report into a BandReport: a column header, one group per
 * entry whose header shows date, number and description, one detail line per posting, and an
 * optional "Sumas iguales" footer. Every field reads the statement's current row at print time
 * through lambdas, so the statement and this object must outlive the report's generation. The
 * print hooks keep running counts of entries and lines for the footer's count line, and the debit
 * and credit sums of the current entry.
 */
#include "reports/journallayout.h"

#include "base/datemask.h"
#include "base/wincolor.h"
#include "db/statement.h"
#include "money/cents.h"
#include "reports/engine/bandreport.h"

using namespace Qt::StringLiterals;
using report::Band;

namespace {

const QStringView AmountMask = u",0.00;-0.00; ";

} // namespace

JournalLayout::JournalLayout(report::BandReport &report, db::Statement &rows, const tReportConf &conf,
                             const CompanyData &company, bool sumasIguales, Columns columns)
    : m_columns(std::move(columns))
{
    // Column indices are looked up once by name; the field lambdas capture the indices and read
    // whichever row the statement is on when the band prints.
    const int fecha = rows.column(u"FECHA"_s), nro = rows.column(u"NRO"_s), descrip = rows.column(u"DESCRIP"_s),
              cod2 = rows.column(u"COD2"_s), cuent = rows.column(u"CUENT"_s), detalle = rows.column(u"DETALLE"_s);

    ApplyPageSettings(report, conf);
    ReportFrame::Options options;
    options.countLine = [this] {
        return u"NUBO - Registros procesados: "_s + QString::number(m_entries) + u" asiento(s) y "_s
            + QString::number(m_lines) + u" movimientos"_s;
    };
    // The frame is kept in the member optional rather than on the stack, because the body
    // decoration set up by decorateBody refers back to the frame while the report generates.
    ReportFrame &frame = m_frame.emplace(report, conf, company, options);

    const int w = frame.width();
    // Columns are percentages of the body width. With w = 1900: code at 10, width 266; account at
    // 285, width 646; detail at 950, width 361; the last two 285-wide slices give debit at 1330
    // and credit at 1615, each drawn 10 narrower.
    const int amountWidth = w * 15 / 100;
    const QRect code(10, 0, w * 14 / 100, 0), account(w * 15 / 100, 0, w * 34 / 100, 0),
        detail(w * 50 / 100, 0, w * 19 / 100, 0), debit(w - 2 * amountWidth, 0, amountWidth - 10, 0),
        credit(w - amountWidth, 0, amountWidth - 10, 0);
    // Each band reuses the same horizontal placement with its own line height.
    auto at = [](QRect r, int height) {
        r.setHeight(height);
        return r;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    const int encaLine = frame.lineHeight(ReportFont::Enca);
    const report::ItemStyle enca = frame.style(ReportFont::Enca);
    Band &header = frame.columnHeader(encaLine);
    header.addText(at(code, encaLine), u"Código"_s, enca);
    header.addText(at(account, encaLine), u"Cuenta"_s, enca);
    header.addText(at(detail, encaLine), u"Detalle"_s, enca);
    header.addText(at(debit, encaLine), u"Debe"_s, enca, right);
    header.addText(at(credit, encaLine), u"Haber"_s, enca, right);

    report::ReportGroup &entry = report.addGroup(m_columns.entryKey);
    // An entry going on to the next page opens it with its header again; its last lines go
    // with its "Sumas iguales".
    entry.repeatHeader = true;
    entry.keepFooterWithDetail = true;
    const int empreLine = frame.lineHeight(ReportFont::Empre);
    const report::ItemStyle empre = frame.style(ReportFont::Empre);
    entry.header.height = empreLine;
    entry.header.background = ColorFromWin(conf.ClrFondoEmpre);
    entry.header.addField(
        QRect(10, 0, w * 14 / 100, empreLine),
        [&rows, fecha] { return FormatDateMask(rows.date(fecha), u"dd/mm/yyyy"); }, empre);
    entry.header.addText(QRect(w * 15 / 100, 0, w * 10 / 100, empreLine), u"Asiento Nº"_s, empre);
    entry.header.addField(
        QRect(w * 25 / 100, 0, w * 9 / 100, empreLine), [&rows, nro] { return QString::number(rows.integer(nro)); },
        empre);
    entry.header.addField(
        QRect(w * 35 / 100, 0, w * 65 / 100, empreLine), [&rows, descrip] { return rows.text(descrip); }, empre);
    // Printing an entry's header starts its sums from zero and counts the entry, so the footer
    // sums only that entry's postings.
    entry.header.afterPrint = [this] {
        m_debit = Cents();
        m_credit = Cents();
        ++m_entries;
    };

    const int line = frame.lineHeight(ReportFont::Cuerpo);
    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    report.detail.height = line;
    report.detail.addField(
        at(code, line), [&rows, cod2] { return rows.text(cod2); }, body);
    report.detail.addField(
        at(account, line), [&rows, cuent] { return rows.text(cuent); }, body);
    report.detail.addField(
        at(detail, line), [&rows, detalle] { return rows.text(detalle); }, body);
    report.detail.addField(
        at(debit, line), [this] { return m_columns.debit().format(u",0.00;-0.00;  "); }, body, right);
    report.detail.addField(
        at(credit, line), [this] { return m_columns.credit().format(u",0.00;-0.00;  "); }, body, right);
    // Sums are taken once the line has printed, from the same debit and credit functions the
    // fields display.
    report.detail.afterPrint = [this] {
        ++m_lines;
        m_debit += m_columns.debit();
        m_credit += m_columns.credit();
    };
    frame.decorateBody(report.detail);

    const int totalLine = frame.lineHeight(ReportFont::Total);
    const report::ItemStyle total = frame.style(ReportFont::Total);
    // Without sumasIguales the footer keeps its items but gets zero height.
    entry.footer.height = sumasIguales ? totalLine : 0;
    entry.footer.addText(QRect(w * 15 / 100, 0, w * 50 / 100, totalLine), u"Sumas iguales. . . . . . . "_s, total);
    entry.footer.addField(
        at(debit, totalLine), [this] { return m_debit.format(AmountMask); }, total, right);
    entry.footer.addField(
        at(credit, totalLine), [this] { return m_credit.format(AmountMask); }, total, right);
    frame.decorateTotals(entry.footer);
}
