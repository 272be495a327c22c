/*
 * Prints the VAT book (sales or purchases) as the prebuilt text lines that GenerateVatBook stores
 * in m_book. A fixed-width font is shrunk until the widest line fits, and m_row walks the lines
 * one detail at a time. writeSheet regenerates the book and passes its summary lines to
 * WriteVatBookSheet. That function re-queries the vouchers, keeps only the amount columns that are
 * non-zero somewhere, and writes heading, rows, totals and summary to the sheet.
 */
#include "reports/tinfiva2form.h"

#include "base/helpers.h"
#include "db/statement.h"
#include "reports/engine/functionsource.h"
#include "reports/engine/textmeasure.h"
#include "reports/reportframe.h"
#include "reports/reportsheets.h"
#include "vat/conceptlist.h"
#include "vat/ttipcompro.h"

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString MonoFamily = u"DejaVu Sans Mono"_s;

} // namespace

qreal TInfIva2Form::fontSize(int shownColumns, int fontStep)
{
    // 4 or fewer columns start at 6 points, 5-7 at 5 and more at 4, plus fontStep clamped to 0-3.
    // For example, 6 columns with step 5 give 5 + 3 = 8.
    const int base = shownColumns <= 4 ? 6 : shownColumns <= 7 ? 5 : 4;
    return base + std::clamp(fontStep, 0, 3);
}

report::BandReport::Result TInfIva2Form::generate(db::Transaction &tr, report::PageDocument &document,
                                                  const report::BandReport::Control &control)
{
    TTipCompro types;
    types.LoadTypes(tr, m_query.sales);
    m_book = GenerateVatBook(tr, m_query, LoadVatBookNames(tr, m_query.sales, types));

    ApplyPageSettings(report, m_conf);
    ReportFrame::Options options;
    // month 1 is month 01 of 1900. For example, 14 gives (13 % 12) + 1 = 2 and 13 / 12 + 1900 =
    // 1901.
    if (m_query.month > 0)
        options.headerLine = u"Mes: "_s + QString::number((m_query.month - 1) % 12 + 1).rightJustified(2, u'0') + u'/'
            + QString::number((m_query.month - 1) / 12 + 1900);
    else
        options.headerLine = u"Todos los meses"_s;
    const int vouchers = m_book.vouchers;
    options.countLine = [vouchers] { return u"NUBO - "_s + QString::number(vouchers) + u" comprobante(s)"_s; };
    ReportFrame frame(report, m_conf, m_company, options);
    const int w = frame.width();

    // The lines are columns of characters: a fixed-width font, made smaller when the widest
    // line would not fit the page.
    qreal size = fontSize(m_book.shownCount(), m_fontStep);
    QString widest = m_book.heading;
    for (const QString &line : std::as_const(m_book.printLines))
        if (line.size() > widest.size())
            widest = line;
    report::ItemStyle style = frame.style(ReportFont::Cuerpo);
    style.font = report::ReportFont(MonoFamily, size);
    // Shrinks 0.25 points at a time and stops at 3 even if the line still overflows.
    while (size > 3 && report::TextWidth(style.font, widest) > w) {
        size -= 0.25;
        style.font = report::ReportFont(MonoFamily, size);
    }
    // Points to millimetres (25.4 / 72), times 10, with 1.35 spacing. Size 8 gives lround(38.1) =
    // 38.
    const int line = int(std::lround(size * 25.4 / 72.0 * 10 * 1.35));
    report::ItemStyle enca = frame.style(ReportFont::Enca);
    enca.font = report::ReportFont(MonoFamily, size, true);

    report::Band &header = frame.columnHeader(line);
    header.addText(QRect(0, 0, w, line), m_book.heading, enca);

    report.detail.height = line;
    report.detail.addField(
        QRect(0, 0, w, line), [this] { return m_book.printLines[m_row]; }, style);
    frame.decorateBody(report.detail);

    m_row = -1;
    const qsizetype count = m_book.printLines.size();
    report::FunctionSource source([this, count] { return ++m_row < count; }, count);
    return report.generate(source, document, control);
}

bool TInfIva2Form::writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
{
    TTipCompro types;
    types.LoadTypes(tr, m_query.sales);
    m_book = GenerateVatBook(tr, m_query, LoadVatBookNames(tr, m_query.sales, types));
    // Only the lines from summaryStart on go to the sheet, where they follow the totals row.
    return WriteVatBookSheet(tr, m_query, m_company, m_book.sheetLines.mid(m_book.summaryStart), sheet, progress);
}

bool WriteVatBookSheet(db::Transaction &tr, const VatBookQuery &query, const CompanyData &company,
                       const QStringList &summary, SheetWriter &sheet, const SheetProgress &progress)
{
    TTipCompro types;
    types.LoadTypes(tr, query.sales);
    const QStringList headings = VatBookHeadings(ParseConceptNames(LoadCompanyConcepts(tr, query.sales).names));

    struct Row
    {
        QDate date;
        QString voucher, cuit, party;
        std::array<Cents, VatBookColumns> amounts{};
    };
    std::vector<Row> rows;
    std::array<bool, VatBookColumns> shown{};
    std::array<Cents, VatBookColumns> totals{};
    {
        db::Statement s = QueryVatBook(tr, query, u"plibroivahoja"_s,
                                       u"fecha, tip, tipnro, cuit, prove, exento, neto, iva21, iva105, iva27, iva5, "
                                       "iva25, impint, retiva, periva, retib, perib, permuni, adic1, adic2, adic3, "
                                       "total"_s);
        while (s.next()) {
            // Checked at 0, 256, 512 and so on. A false from progress stops the export before the
            // sheet is written.
            if (progress && rows.size() % 256 == 0 && !progress(qint64(rows.size())))
                return false;
            Row r;
            r.date = s.date(0);
            r.voucher = types.ShortCode(s.text(1).trimmed().toInt()) + u' ' + s.text(2).trimmed();
            r.cuit = s.text(3).trimmed();
            r.party = s.text(4).trimmed();
            for (int c = 0; c < VatBookColumns; ++c) {
                // Amounts start at select column 5 and follow the select list's order from exento
                // to total.
                r.amounts[size_t(c)] = Cents(s.integer(5 + c));
                // A column is shown once any row has a non-zero amount in it, and that choice
                // applies to heading, rows and totals alike.
                shown[size_t(c)] = shown[size_t(c)] || !r.amounts[size_t(c)].isZero();
                totals[size_t(c)] += r.amounts[size_t(c)];
            }
            rows.push_back(std::move(r));
        }
    }

    constexpr int HeadingRow = 8;
    sheet.freezeRows(HeadingRow);
    sheet.text(1, 1, query.sales ? u"Informe: Libro IVA Ventas"_s : u"Informe: Libro IVA Compras"_s);
    WriteCompanyRows(sheet, company, 2, std::nullopt);
    // Same month numbering as the printed header, where 14 gives month 2 of 1901. The values are
    // only used when month > 0.
    const int year = (query.month - 1) / 12 + 1900, month = (query.month - 1) % 12 + 1;
    sheet.text(1, 6,
               u"Mes       : "_s + (query.month > 0 ? MonthAbbrev(month) + u'/' + QString::number(year) : u"Todos"_s));
    const int shaded = SheetWriter::Shaded, right = SheetWriter::Shaded | SheetWriter::Right;
    int column = 0;
    for (const QString &h : {u"FECHA"_s, u"FACTURA"_s, u"CUIT"_s, query.sales ? u"CLIENTE"_s : u"PROVEEDOR"_s})
        sheet.text(++column, HeadingRow, h, shaded);
    for (int c = 0; c < VatBookColumns; ++c)
        if (shown[size_t(c)])
            sheet.text(++column, HeadingRow, headings[c], right);

    int row = HeadingRow + 1;
    for (const Row &r : rows) {
        sheet.date(1, row, r.date);
        sheet.text(2, row, r.voucher);
        sheet.text(3, row, r.cuit);
        sheet.text(4, row, r.party);
        column = 4;
        for (int c = 0; c < VatBookColumns; ++c)
            if (shown[size_t(c)])
                sheet.amount(++column, row, r.amounts[size_t(c)]);
        ++row;
        // Sheet errors are checked every 256 rows, and a pending error ends the export with false.
        if (row % 256 == 0 && !sheet.error().isEmpty())
            return false;
    }
    sheet.text(1, row, u"TOTALES. . . . . . ."_s, shaded);
    column = 4;
    for (int c = 0; c < VatBookColumns; ++c)
        if (shown[size_t(c)])
            sheet.amount(++column, row, totals[size_t(c)], shaded);
    // Leaves one empty row between the totals and the summary.
    row += 2;
    for (const QString &line : summary) {
        // Each summary line is split into cells at '|', and empty cells are left unwritten.
        const QStringList cells = line.split(u'|');
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                sheet.text(c + 1, row, cells[c]);
        ++row;
    }
    return sheet.error().isEmpty();
}
