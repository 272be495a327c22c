/*
 * Turns a report definition chosen at run time into printed pages or a worksheet. slots() keeps
 * the definition's columns that name a known field and have a positive width. Both generate() and
 * writeSheet() run the built query, map each column to its statement index by SQL name, and reset
 * the row count and per-column totals kept in members. generate() places the columns with
 * LayoutColumns, cuts texts to fit, and adds page subtotals and a summary. writeSheet() writes
 * typed cells from row 5 with the totals below. QuerySubjectOf and MakeQueryReportForm pick the
 * query source and form class for a report key.
 */
#include "reports/queryreportform.h"

#include "base/datemask.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "money/numbermask.h"
#include "reports/engine/statementsource.h"
#include "reports/engine/textmeasure.h"
#include "reports/reportframe.h"
#include "reports/tinfocomprasform.h"
#include "reports/tinfoprovform.h"

#include <numeric>

using namespace Qt::StringLiterals;
using report::Band;

QList<ColumnPlace> LayoutColumns(const QList<int> &widths, int bandWidth, int gap)
{
    // Each positive width gets its share of the band less 2.5 gaps, minus one gap, and the next
    // column starts one gap further on. For example, widths {1, 1, 2} on 1000 with gap 20 share
    // 950 and give widths 217, 217 and 455 at lefts 0, 237 and 474. Zero or negative widths stay 0
    // at the current left without moving it, and a sum of 0 or less leaves every width 0.
    QList<ColumnPlace> places;
    // The sum and the product in the loop are taken in 64 bits, so large relative widths times the
    // band width stay exact.
    const qint64 sum = std::accumulate(widths.begin(), widths.end(), qint64(0));
    int left = 0;
    for (const int w : widths) {
        ColumnPlace p;
        p.left = left;
        if (sum > 0 && w > 0)
            p.width = std::max(0, int(qint64(w) * (bandWidth - 5 * gap / 2) / sum) - gap);
        places << p;
        if (p.width > 0)
            left += p.width + gap;
    }
    return places;
}

namespace {

const QString TotalMask = u"########0.00;(########0.00)"_s;

// "0" is left, "1" is right, and any other code, including an empty one, is centred.
Qt::Alignment alignmentOf(const QString &code)
{
    if (code == u"0")
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (code == u"1")
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

// The value for the sums; integer types count as whole units.
Cents sumValue(const db::Statement &rows, int column, const QString &type)
{
    if (rows.isNull(column))
        return Cents();
    // Integer columns are whole units, so 7 becomes 700 cents; float columns are read as cents
    // directly. A null value adds zero.
    return type == u"float" ? rows.cents(column) : Cents(rows.integer(column) * 100);
}

// A text wider than its column is cut at the column's edge rather than spill into the next.
QString fitted(const QFont &font, const QString &text, int width)
{
    // Chops one character at a time from the end until the text fits; the result is empty when not
    // even one character fits.
    if (report::TextWidth(font, text) <= width)
        return text;
    QString cut = text;
    while (!cut.isEmpty() && report::TextWidth(font, cut) > width)
        cut.chop(1);
    return cut;
}

} // namespace

QueryReportForm::QueryReportForm(const tReportConf &conf, const CompanyData &company, TNBIBQuery query,
                                 QString reportName)
    : ReportForm(conf, company), m_query(std::move(query)), m_reportName(std::move(reportName))
{
    m_query.CurrentDefinition = m_reportName;
}

QString QueryReportForm::emptyMessage() const
{
    return u"No hay registros para el informe con esta configuración"_s;
}

QString QueryReportForm::formatValue(const db::Statement &rows, int column, const QString &type, const QString &mask)
{
    if (column < 0 || rows.isNull(column))
        return {};
    switch (ClassOfType(type)) {
    case FieldClass::Numeric: {
        // Numbers are formatted from their decimal text. A float with no mask gets "0.00", and an
        // integer with no mask shows its plain digits.
        const QString decimal = type == u"float" ? rows.cents(column).toDecimalText()
                                                 : QString::number(rows.integer(column));
        if (mask.isEmpty())
            return type == u"float" ? FormatNumberMask(decimal, u"0.00") : decimal;
        return FormatNumberMask(decimal, mask);
    }
    case FieldClass::Date:
        // Dates with no mask take a default by type: "m/year" gets mm/yyyy, every other date type
        // dd/mm/yyyy.
        return FormatDateMask(rows.date(column),
                              mask.isEmpty() ? (type == u"m/year" ? u"mm/yyyy"_s : u"dd/mm/yyyy"_s) : mask);
    default: return rows.text(column);
    }
}

QList<QueryReportForm::Slot> QueryReportForm::slots(db::Transaction &tr) const
{
    // The columns of ReadColumnDefinitions, each with the type of the field it names.
    QList<Slot> out;
    for (const ColumnDefinition &c : m_query.readDefinition(tr, m_reportName).columns) {
        bool ok = false;
        // The definition names its field by number; a non-numeric or unknown number drops that
        // column.
        const QueryField *f = m_query.field(c.field.toInt(&ok));
        if (!ok || !f)
            continue;
        // The cap counts only columns that passed the check above, and zero widths are removed
        // after it. If the first 25 usable columns include 3 of width 0, then 22 columns print and
        // any later ones are never reached.
        if (out.size() == Slots)
            break;
        Slot s;
        s.sqlName = f->sqlName;
        s.type = f->type;
        s.title = c.title;
        s.mask = c.mask;
        s.alignment = c.alignment.trimmed();
        s.width = c.widthValue();
        // Only numbers add up; a text column marked to totalise has no total.
        s.totalise = c.totalises() && ClassOfType(f->type) == FieldClass::Numeric;
        out << s;
    }
    out.removeIf([](const Slot &s) { return s.width <= 0; });
    return out;
}

report::BandReport::Result QueryReportForm::generate(db::Transaction &tr, report::PageDocument &document,
                                                     const report::BandReport::Control &control)
{
    QList<Slot> cols = slots(tr);
    const BuiltStatement built = m_query.BuildStatement(tr);
    db::Statement rows = tr.query(built.sql, built.params);
    for (Slot &s : cols)
        s.column = rows.column(s.sqlName);

    ApplyPageSettings(report, m_conf);
    report.printIfEmpty = false;
    // The count and totals are reset, so a second run on the same form starts from zero; m_totals
    // has one entry per slot, indexed like cols.
    m_count = 0;
    m_totals = QList<Cents>(cols.size());
    ReportFrame::Options options;
    options.countLine = [this] { return u"NUBO - "_s + QString::number(m_count) + u" registros procesados  "_s; };
    const bool anyTotal = std::any_of(cols.begin(), cols.end(), [](const Slot &s) { return s.totalise; });
    const int line = ReportFrame::lineHeight(m_conf, ReportFont::Cuerpo);
    // When any column totalises, the frame builds its footer with one body line of room at the
    // top, where the page subtotals below are placed at top 0.
    options.footerReserve = anyTotal ? line : 0;
    ReportFrame frame(report, m_conf, m_company, options);

    const int gap = 20;
    QList<int> widths;
    for (const Slot &s : cols)
        widths << s.width;
    const QList<ColumnPlace> places = LayoutColumns(widths, frame.width(), gap);
    auto rect = [&](int i, int height) { return QRect(places[i].left, 0, places[i].width, height); };

    const int encaLine = frame.lineHeight(ReportFont::Enca);
    const report::ItemStyle enca = frame.style(ReportFont::Enca);
    Band &header = frame.columnHeader(encaLine);
    for (int i = 0; i < cols.size(); ++i)
        header.addText(rect(i, encaLine), fitted(enca.font, cols[i].title, places[i].width), enca,
                       alignmentOf(cols[i].alignment));

    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    report.detail.height = line;
    for (int i = 0; i < cols.size(); ++i) {
        const Slot s = cols[i];
        const int room = places[i].width;
        const QFont font = body.font;
        // Each field captures its own copy of the slot, width and font, and captures the statement
        // by reference, so the statement must stay alive until report.generate returns, as it does
        // here.
        report.detail.addField(
            rect(i, line),
            [&rows, s, room, font] { return fitted(font, formatValue(rows, s.column, s.type, s.mask), room); }, body,
            alignmentOf(s.alignment));
    }
    frame.decorateBody(report.detail);
    // A row adds to the sums once printed, so a page's subtotals hold the rows on it and before.
    report.detail.afterPrint = [&] {
        ++m_count;
        // Only totalising columns add; the others keep their zero entry.
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].totalise)
                m_totals[i] += sumValue(rows, cols[i].column, cols[i].type);
    };

    const int totalLine = frame.lineHeight(ReportFont::Total);
    const report::ItemStyle total = frame.style(ReportFont::Total);
    // Subtotals and summary format their totals alike: decimal text through TotalMask.
    auto sumText = [this](int i) { return FormatNumberMask(m_totals[i].toDecimalText(), TotalMask); };

    // Page subtotals above the footer's lines, on every page but the one where the data end.
    if (anyTotal) {
        Band &footer = report.pageFooter;
        const int top = 0;
        QList<report::BandElement *> subtotals;
        subtotals << &footer.addText(QRect(0, top, frame.width(), line), u"Subtotales. . . ."_s, body);
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].totalise)
                subtotals << &footer.addField(
                    rect(i, line).translated(0, top), [sumText, i] { return sumText(i); }, body,
                    Qt::AlignRight | Qt::AlignVCenter);
        // Runs before each page footer prints and hides the subtotal label and amounts once the
        // report's state says the data have ended. It always returns true, so the footer's count
        // line still prints.
        report.pageFooter.beforePrint = [this, subtotals] {
            for (report::BandElement *e : subtotals)
                e->visible = !report.state().dataEnded;
            return true;
        };
    }

    // The summary is one title line, plus a second line for the amounts when any column totalises;
    // every column's amount field sits on that second line and returns empty when the column does
    // not totalise.
    report.summary.height = (anyTotal ? 2 : 1) * totalLine;
    frame.decorateTotals(report.summary);
    report.summary.addText(QRect(0, 0, frame.width(), totalLine), u"Totales. . . . . . . . . . "_s + m_conf.Titulo,
                           total);
    for (int i = 0; i < cols.size(); ++i)
        report.summary.addField(
            rect(i, totalLine).translated(0, totalLine),
            [&cols, sumText, i] { return cols[i].totalise ? sumText(i) : QString(); }, total,
            Qt::AlignRight | Qt::AlignVCenter);

    report::StatementSource source(rows);
    return report.generate(source, document, control);
}

bool QueryReportForm::writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
{
    const QList<Slot> cols = slots(tr);
    const BuiltStatement built = m_query.BuildStatement(tr);
    db::Statement rows = tr.query(built.sql, built.params);
    QList<int> columns;
    for (const Slot &s : cols)
        columns << rows.column(s.sqlName);
    // Title goes in row 1, subtitle in row 2, and column titles in row 4, which is frozen with the
    // rows above; data start in row 5. The first argument is the column, counted from 1.
    sheet.text(1, 1, m_conf.Titulo);
    sheet.text(1, 2, m_conf.subtitulo);
    for (int i = 0; i < cols.size(); ++i)
        sheet.text(i + 1, 4, cols[i].title, SheetWriter::Shaded);
    sheet.freezeRows(4);
    m_totals = QList<Cents>(cols.size());
    m_count = 0;
    int r = 5;
    while (rows.next()) {
        for (int i = 0; i < cols.size(); ++i) {
            const Slot &s = cols[i];
            const int c = columns[i];
            // Null cells are left empty and add nothing to the totals.
            if (rows.isNull(c))
                continue;
            // float columns are written as amounts from cents, and other numeric types as plain
            // numbers.
            if (s.type == u"float")
                sheet.amount(i + 1, r, rows.cents(c));
            else if (ClassOfType(s.type) == FieldClass::Numeric)
                sheet.number(i + 1, r, double(rows.integer(c)));
            else if (ClassOfType(s.type) == FieldClass::Date)
                sheet.date(i + 1, r, rows.date(c));
            else
                sheet.text(i + 1, r, rows.text(c));
            if (s.totalise)
                m_totals[i] += sumValue(rows, c, s.type);
        }
        ++r;
        ++m_count;
        // A writer error stops the export after the row in which it happened; the count already
        // includes that row.
        if (!sheet.error().isEmpty())
            return false;
        // Progress is reported every 200 rows. A false return stops the export with no sheet
        // error, which the export caller reads as a cancellation.
        if (progress && m_count % 200 == 0 && !progress(m_count))
            return false;
    }
    // After the data come one blank row, then the label, then the amounts one row lower. With 10
    // data rows in rows 5–14, the label lands in row 16 and the totals in row 17.
    sheet.text(1, r + 1, u"Totales. . . . . . . . . . "_s, SheetWriter::Shaded);
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].totalise)
            sheet.amount(i + 1, r + 2, m_totals[i], SheetWriter::Shaded);
    return sheet.error().isEmpty();
}

std::optional<QuerySubject> QuerySubjectOf(const QString &reportKey, int fiscalYearId)
{
    static const struct
    {
        QStringView key, caption, query;
        int kind;
        bool vouchers;
    } subjects[] = {
        {u"Compras", u"Definición de Informes de Compras", u"QC", 1, true},
        {u"Ventas", u"Definición de Informes de Ventas", u"QV", 2, true},
        {u"Proveedores", u"Definición de Informes de Proveedores", u"QP", 1, false},
        {u"Clientes", u"Definición de Informes de Clientes", u"QCL", 2, false},
    };
    for (const auto &s : subjects) {
        if (s.key != reportKey)
            continue;
        QuerySubject subject{s.key.toString(), s.caption.toString(), TNBIBQuery(s.query.toString()), s.vouchers};
        // Voucher subjects read pcompras with the fiscal year and the kind, and party subjects
        // read pprov with the kind alone. The kind is 1 for Compras and Proveedores and 2 for
        // Ventas and Clientes.
        if (s.vouchers)
            subject.query.setSource(u"pcompras(?, ?)"_s, {fiscalYearId, s.kind});
        else
            subject.query.setSource(u"pprov(?)"_s, {s.kind});
        return subject;
    }
    // Any other key, including an empty one, has no subject.
    return std::nullopt;
}

std::unique_ptr<QueryReportForm> MakeQueryReportForm(const QuerySubject &subject, const tReportConf &conf,
                                                     const CompanyData &company, const QString &reportName)
{
    // Voucher subjects print with TInfoComprasForm, and party subjects with TInfoProvForm.
    if (subject.vouchers)
        return std::make_unique<TInfoComprasForm>(conf, company, subject.query, reportName);
    return std::make_unique<TInfoProvForm>(conf, company, subject.query, reportName);
}
