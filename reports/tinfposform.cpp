/*
 * Builds the VAT position as one page document of five parts appended in turn: sales and purchases
 * per voucher type, the month's position with its VAT withholding detail, the gross-income
 * withholding detail, and gross income per rate and province. Each part is first gathered into a
 * Table of preformatted text cells. layPart then gives it its own band report over the shared
 * document, numbering pages on from those already there. generate runs the parts in that order,
 * reports each stage, keeps the computed position in m_position, and stops as soon as a part comes
 * back cancelled.
 */
#include "reports/tinfposform.h"

#include "db/statement.h"
#include "db/transaction.h"
#include "reports/engine/functionsource.h"
#include "reports/engine/pagedocument.h"
#include "reports/engine/textmeasure.h"
#include "reports/reportframe.h"
#include "vat/ttipcompro.h"

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;
using report::Band;

namespace {

// A part's table: headings, relative widths, which columns are amounts, and its rows.
struct Table
{
    QString title; // printed under the subtitle
    QStringList headings;
    // Relative weights, not sizes: layPart divides the printable width by their sum.
    QList<int> widths;
    // Marks the right-aligned columns and the ones that bound the font fitting; an index past the
    // list counts as false.
    QList<bool> amounts;
    // Cells are read by column index, and a cell missing from a short row prints empty.
    std::vector<QStringList> rows;
    QStringList totals; // none when empty
    // Captions over a run of columns, on a line above the headings: (first column, count, text).
    QList<std::tuple<int, int, QString>> groups;
    qsizetype records = -1; // what the count line says; the rows when -1
    // The band printed once above the table (the position's lines).
    std::function<void(Band &, ReportFrame &)> above;
};

QString format(Cents c, QStringView mask)
{
    return c.format(mask);
}

// Lays one part out after the pages already in the document, numbering on from them.
report::BandReport::Result layPart(const Table &t, const tReportConf &conf, const CompanyData &company,
                                   report::PageDocument &document, const report::BandReport::Control &control,
                                   report::BandReport &pageSettings)
{
    // The part's own copy of the settings starts its page numbers after the document's current
    // pages: with Pagina 1 and three pages already laid, this part begins at 4.
    tReportConf partConf = conf;
    partConf.Pagina = conf.Pagina + document.pageCount();
    report::BandReport part;
    ApplyPageSettings(part, partConf);
    // The printer name comes from the form's own report, not from the settings copy.
    part.printerName = pageSettings.printerName;
    ReportFrame::Options options;
    options.headerLine = t.title;
    const qsizetype count = qsizetype(t.rows.size());
    const qsizetype records = t.records < 0 ? count : t.records;
    options.countLine = [records] { return u"NUBO - Registros procesados: "_s + QString::number(records); };
    ReportFrame frame(part, partConf, company, options);
    const int w = frame.width();
    int sum = 0;
    for (int width : t.widths)
        sum += width;
    QList<QRect> columns;
    int x = 0;
    for (int i = 0; i < t.widths.size(); ++i) {
        // Each column takes w times its weight over the sum, truncated, and the last takes what
        // remains, so the columns fill w exactly. Thirteen weights of 8 on w = 1000 give twelve
        // columns of 76 and a last one of 88.
        const int width = i + 1 == t.widths.size() ? w - x : w * t.widths[i] / sum;
        // The rect is inset 5 on each side and has no height yet; the detail and totals fields add
        // theirs with adjusted().
        columns << QRect(x + 5, 0, width - 10, 0);
        x += width;
    }
    // The amounts fit their columns: the body font is made smaller when "-9.999.999,99" would not.
    auto fitted = [&](ReportFont font) {
        report::ItemStyle s = frame.style(font);
        // Without amount columns the bound is the whole width, so the font keeps the frame's size
        // unless the sample is wider than the page.
        int narrowest = w;
        for (int i = 0; i < columns.size(); ++i)
            if (t.amounts.value(i))
                narrowest = std::min(narrowest, columns[i].width());
        qreal size = s.font.pointSizeF();
        // Shrinks half a point at a time and stops at 4 points, even if the sample still
        // overflows.
        while (size > 4 && report::TextWidth(s.font, u"-9.999.999,99"_s) > narrowest) {
            size -= 0.5;
            s.font.setPointSizeF(size);
        }
        return s;
    };
    const report::ItemStyle enca = fitted(ReportFont::Enca), body = fitted(ReportFont::Cuerpo),
                            total = fitted(ReportFont::Total);
    auto height = [](const report::ItemStyle &s) {
        // Points to millimetres, times ten, times 1.45 for spacing: 8 points gives 8 × 25.4 / 72 ×
        // 10 × 1.45 ≈ 40.9, rounded to 41.
        return int(std::lround(s.font.pointSizeF() * 25.4 / 72.0 * 10 * 1.45));
    };
    auto align = [&t](int i) {
        return t.amounts.value(i) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    };

    const int encaLine = height(enca);
    // Groups add a caption line above the headings, so the heading block is one or two lines tall.
    const int headingLines = t.groups.isEmpty() ? 1 : 2;
    auto addHeadings = [&](Band &header, int top) {
        for (const auto &[first, span, text] : t.groups) {
            // A caption spans from its first column's left edge to its last column's right edge;
            // (5, 2, COMPRAS) covers columns 5 and 6.
            const QRect r = columns[first].united(columns[first + span - 1]);
            header.addText(QRect(r.left(), top, r.width(), encaLine), text, enca, Qt::AlignCenter);
        }
        top += (headingLines - 1) * encaLine;
        for (int i = 0; i < t.headings.size(); ++i)
            header.addText(QRect(columns[i].left(), top, columns[i].width(), encaLine), t.headings[i], enca, align(i));
    };
    Band &columnHeader = frame.columnHeader(headingLines * encaLine);
    addHeadings(columnHeader, 0);
    if (t.above) {
        // A table under a block of its own has its headings under the block on the part's first
        // page, and atop the pages that continue it.
        t.above(part.title, frame);
        // The block has set the title's height, so the headings go right under it and the title
        // then grows by their lines.
        addHeadings(part.title, part.title.height);
        part.title.height += headingLines * encaLine;
        // The counter lives in the callback, so its first call, on the part's first page, returns
        // false and hides the repeated headings there.
        columnHeader.beforePrint = [pages = 0]() mutable { return ++pages > 1; };
    }

    // Shared by the field callbacks and the source: the source moves it on and the fields read the
    // row it points at. It starts at -1 so the first step lands on row 0.
    qsizetype row = -1;
    part.detail.height = height(body);
    for (int i = 0; i < t.headings.size(); ++i)
        part.detail.addField(
            columns[i].adjusted(0, 0, 0, height(body)), [&t, &row, i] { return t.rows[size_t(row)].value(i); }, body,
            align(i));
    frame.decorateBody(part.detail);
    if (!t.totals.isEmpty()) {
        part.summary.height = height(total);
        for (int i = 0; i < t.totals.size(); ++i)
            part.summary.addText(columns[i].adjusted(0, 0, 0, height(total)), t.totals[i], total, align(i));
        frame.decorateTotals(part.summary);
    }
    // The source reports count rows and stops once the shared index reaches count, so an empty
    // table yields no detail lines.
    report::FunctionSource source([&row, count] { return ++row < count; }, count);
    return part.generate(source, document, control);
}

// Cells in the order of typesTable's headings: the type, then its twelve amounts.
QStringList typeRow(const VatPositionType &r)
{
    using T = VatPositionType;
    QStringList cells{r.type};
    for (int c : {T::Exen, T::Neto, T::Iva21, T::Iva10, T::IvaX, T::ImpIn, T::RetIv, T::PerIv, T::RetIb, T::PerIb,
                  T::Otros, T::Total})
        cells << format(r.amounts[size_t(c)], u",0.00;-0.00; ");
    return cells;
}

Table typesTable(const QString &title, const VatPositionTypes &rows)
{
    Table t;
    t.title = title;
    t.headings = {u"CONCEPTO"_s, u"EXENTO"_s,  u"NETO GRAV"_s, u"IVA21"_s,  u"IVA10.5"_s, u"IVA-OTR"_s, u"IMP.INT"_s,
                  u"RET.IVA"_s,  u"PER.IVA"_s, u"RET.IB"_s,    u"PER.IB"_s, u"OTROS"_s,   u"TOTAL"_s};
    t.widths = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    t.amounts = {false, true, true, true, true, true, true, true, true, true, true, true, true};
    for (const VatPositionType &r : rows)
        t.rows.push_back(typeRow(r));
    // The totals row goes through typeRow from a row whose amounts are SumVatPositionTypes over
    // all types, so it is formatted like the other rows.
    VatPositionType sums;
    sums.type = u"TOTALES. . . . . . . ."_s;
    sums.amounts = SumVatPositionTypes(rows);
    t.totals = typeRow(sums);
    return t;
}

// The detail of withholdings and perceptions (VAT from pposPercC, gross income from pposib).
Table detailTable(db::Transaction &tr, const QString &sql, int yearId, int month, bool withRef, const QString &title,
                  std::array<Cents, 4> &sums)
{
    Table t;
    t.title = title;
    t.headings = {u"FECHA"_s, withRef ? u"TIPO NRO FACT"_s : u"TIPO  NRO FACT"_s, u"CUIT"_s, u"PROVEEDOR / CLIENTE"_s};
    t.widths = {9, 17, 12, 22};
    t.amounts = {false, false, false, false};
    if (withRef) {
        t.headings << u"REF"_s;
        t.widths << 9;
        t.amounts << false;
    }
    const QString ret = withRef ? u"RET.IVA"_s : u"RETENC"_s, per = withRef ? u"PER.IVA"_s : u"PERCEP"_s;
    t.headings << ret << per << ret << per;
    t.widths << 10 << 10 << 10 << 10;
    // Index of the first amount column: 5 with REF (9 headings), 4 without (8). The two captions
    // cover it and the next three columns.
    const int first = int(t.headings.size()) - 4;
    t.groups = {{first, 2, u"COMPRAS"_s}, {first + 2, 2, u"VENTAS"_s}};
    t.amounts << true << true << true << true;
    // sums is an output: it is reset here, then holds the four amount-column totals for the
    // caller.
    sums = {};
    TTipCompro purchases, sales;
    purchases.LoadTypes(tr, false);
    sales.LoadTypes(tr, true);
    // The procedure takes the year id and month. Its four amounts are read by position starting at
    // RETC, in the order of the four amount columns.
    db::Statement s = tr.query(sql, {yearId, month});
    const int amountsAt = s.column(u"RETC"_s);
    while (s.next()) {
        const int type = s.text(u"TIPO"_s).trimmed().toInt();
        // A row counts as a sale when either sales amount is non-zero, and its voucher code then
        // comes from the sales types; otherwise it comes from the purchase types.
        const bool isSale = s.integer(amountsAt + 2) != 0 || s.integer(amountsAt + 3) != 0;
        QStringList cells{s.date(u"FECHA"_s).toString(u"dd/MM/yyyy"_s),
                          (isSale ? sales : purchases).ShortCode(type) + u' ' + s.text(u"NRO"_s).trimmed(),
                          s.text(u"CUIT"_s).trimmed(), s.text(withRef ? u"PROVE"_s : u"CLIEN"_s).trimmed()};
        if (withRef)
            cells << s.text(u"REF"_s).trimmed();
        for (int i = 0; i < 4; ++i) {
            const Cents amount(s.integer(amountsAt + i));
            sums[size_t(i)] += amount;
            cells << format(amount, u"0.00;(0.00); ");
        }
        t.rows.push_back(cells);
    }
    // Blank cells keep the totals under their columns: the label sits under FECHA, then one blank
    // follows per text column before the amounts.
    t.totals = QStringList{u"TOTALES. . . . . . ."_s, {}, {}, {}};
    if (withRef)
        t.totals << QString();
    for (Cents sum : sums)
        t.totals << format(sum, u"0.00;(0.00); ");
    return t;
}

} // namespace

report::BandReport::Result TInfPosForm::generate(db::Transaction &tr, report::PageDocument &document,
                                                 const report::BandReport::Control &control)
{
    ApplyPageSettings(report, m_conf);
    // Stage messages go to the control's callback only when one is set.
    auto stage = [&control](const QString &message) {
        if (control.stage)
            control.stage(message);
    };
    TTipCompro salesTypes, purchaseTypes;
    salesTypes.LoadTypes(tr, true);
    purchaseTypes.LoadTypes(tr, false);

    stage(u"Procesando Ventas..."_s);
    const VatPositionTypes sales = LoadVatPositionTypes(tr, true, m_yearId, m_month, salesTypes);
    // A cancelled part ends generation before the later parts.
    if (layPart(typesTable(u"VENTAS"_s, sales), m_conf, m_company, document, control, report)
        == report::BandReport::Result::Cancelled)
        return report::BandReport::Result::Cancelled;

    stage(u"Procesando Compras..."_s);
    const VatPositionTypes purchases = LoadVatPositionTypes(tr, false, m_yearId, m_month, purchaseTypes);
    if (layPart(typesTable(u"COMPRAS"_s, purchases), m_conf, m_company, document, control, report)
        == report::BandReport::Result::Cancelled)
        return report::BandReport::Result::Cancelled;

    stage(u"Procesando Resumen..."_s);
    // Computed from the per-type sums of both books and the carried credits, and kept in
    // m_position for position() before it is printed.
    m_position = ComputeVatPosition(SumVatPositionTypes(sales), SumVatPositionTypes(purchases), m_credits);
    std::array<Cents, 4> vatSums{};
    Table position = detailTable(tr, u"select * from pPosPerC(?, ?)"_s, m_yearId, m_month, true,
                                 u"POSICION IVA DEL MES"_s, vatSums);
    const VatPosition p = m_position;
    const VatCarriedCredits credits = m_credits;
    // The block above the detail table: its title, the position lines, then the detail's caption,
    // all in one band.
    position.above = [p, credits](Band &band, ReportFrame &frame) {
        const QStringView mask = u"0.00;(0.00);0.00";
        struct Line
        {
            QString label, sign;
            Cents amount;
            bool shown = true;
        };
        // Lines with an empty sign (the two titled from the position) print in the totals style.
        // Only the D.F. difference line can be hidden, through d1Owed.
        const Line lines[] = {
            {u"Débito Fiscal  . . . . . . . . . . . . . . . . ."_s, u"( + )"_s, p.debito},
            {u"Crédito Fiscal . . . . . . . . . . . . . . . . ."_s, u"( - )"_s, p.credito},
            {u"Cr. Fisc. Ant. (Art.20 Parrafo 1º) . . . ."_s, u"( - )"_s, credits.art20First},
            {u"Cr. Fiscal Dto. 814/2001. . . . . . . . . ."_s, u"( - )"_s, credits.decree814},
            {p.d1Title(), QString(), p.d1},
            {u"Diferencia (D.F.)...."_s, u"( + )"_s, p.d1, p.d1Owed},
            {u"Cr. Fisc. Ant. (Art.20 Parrafo 2º). . ."_s, u"( - )"_s, credits.art20Second},
            // Withheld from providers: the company owes it to the tax office as withholding agent,
            // so the line is listed and says it is not deducted.
            {u"Reten. IVA (Compras)  . . . . . . . . . . "_s, u"(no resta)"_s, p.retCompras},
            {u"Percep. IVA (Compras)  . . . . . . . . . ."_s, u"( - )"_s, p.perCompras},
            {u"Reten. IVA (Ventas) . . . . . . . . . . . . ."_s, u"( - )"_s, p.retVentas},
            {p.resultTitle(), QString(), p.result},
        };
        const report::ItemStyle title = frame.style(ReportFont::Enca), body = frame.style(ReportFont::Cuerpo),
                                total = frame.style(ReportFont::Total);
        const int line = frame.lineHeight(ReportFont::Cuerpo) + 4;
        const int w = frame.width();
        int y = 10;
        band.addText(QRect(0, y, w, line), u"POSICION IVA DEL MES"_s, title);
        y += line + 10;
        for (const Line &l : lines) {
            if (!l.shown)
                continue;
            const bool strong = l.sign.isEmpty();
            band.addText(QRect(w * 10 / 100, y, w * 45 / 100, line), l.label, strong ? total : body);
            band.addText(QRect(w * 56 / 100, y, w * 8 / 100, line), l.sign, body, Qt::AlignCenter);
            band.addText(QRect(w * 64 / 100, y, w * 20 / 100, line), l.amount.format(mask), strong ? total : body,
                         Qt::AlignRight | Qt::AlignVCenter);
            y += line;
        }
        y += 20;
        band.addText(QRect(0, y, w, line), u"DETALLE DE RETENCIONES Y PERCEPCIONES DE IVA"_s, title);
        // The height ends just after the detail caption, so the column headings layPart adds
        // follow it.
        band.height = y + line + 10;
    };
    if (layPart(position, m_conf, m_company, document, control, report) == report::BandReport::Result::Cancelled)
        return report::BandReport::Result::Cancelled;

    stage(u"Procesando Ingresos Brutos(1)..."_s);
    std::array<Cents, 4> ibSums{};
    // ibSums[1] ends up holding the PERCEP column under COMPRAS, the gross-income perceptions on
    // purchases that are used below.
    const Table ib = detailTable(tr, u"select * from pPosIB(?, ?)"_s, m_yearId, m_month, false,
                                 u"DETALLE DE RETENCIONES Y PERCEPCIONES DE INGRESOS BRUTOS"_s, ibSums);
    if (layPart(ib, m_conf, m_company, document, control, report) == report::BandReport::Result::Cancelled)
        return report::BandReport::Result::Cancelled;

    stage(u"Procesando Ingresos Brutos(2)..."_s);
    Table rates;
    rates.title = u"INGRESOS BRUTOS POR ALICUOTA"_s;
    rates.headings = {u"PROVINCIA"_s, u"ALICUOTA"_s, u"NETO"_s, u"I.BRUTOS"_s, u"RETENC."_s, u"PERCEP"_s, u"A PAGAR"_s};
    rates.widths = {22, 10, 14, 13, 13, 13, 15};
    rates.amounts = {false, true, true, true, true, true, true};
    const QStringView netMask = u",0.00;(0.00); ", mask = u",0.00;-0.00; ";
    std::array<Cents, 5> general{}, province{};
    QString current;
    bool any = false;
    qsizetype records = 0;
    // Closes a province: it adds the province's subtotal row, folds its five sums into the general
    // ones and resets them. Rows must arrive grouped by province, since a province that came back
    // later would get a second subtotal.
    auto provinceTotals = [&] {
        rates.rows.push_back({u"   Total "_s + current,
                              {},
                              format(province[0], netMask),
                              format(province[1], mask),
                              format(province[2], mask),
                              format(province[3], mask),
                              format(province[4], mask)});
        for (size_t i = 0; i < 5; ++i)
            general[i] += province[i];
        province = {};
    };
    db::Statement s = tr.query(u"select alicib, provi, salicib, neto, ibrut, perib, retib, apagar from pPosIB2(?, ?)"_s,
                               {m_yearId, m_month});
    while (s.next()) {
        const QString provi = s.text(1).trimmed();
        // A province change is found by comparing with the previous row, and any keeps the first
        // row from closing an empty province.
        if (any && provi != current)
            provinceTotals();
        current = provi;
        any = true;
        // Counts query rows only, so the count line leaves out subtotal, blank and totals rows.
        ++records;
        // Reordered to match the headings: neto, ibrut, then retib (column 6) before perib (column
        // 5), then apagar.
        const std::array<Cents, 5> amounts{Cents(s.integer(3)), Cents(s.integer(4)), Cents(s.integer(6)),
                                           Cents(s.integer(5)), Cents(s.integer(7))};
        for (size_t i = 0; i < 5; ++i)
            province[i] += amounts[i];
        rates.rows.push_back({provi.isEmpty() ? u"(sin provincia)"_s : provi, s.text(2).trimmed(),
                              format(amounts[0], netMask), format(amounts[1], mask), format(amounts[2], mask),
                              format(amounts[3], mask), format(amounts[4], mask)});
    }
    // The last province is closed after the loop, unless there were no rows.
    if (any)
        provinceTotals();
    rates.records = records;
    // The gross-income perceptions the company suffered on its purchases reduce what it pays.
    const Cents perceived = ibSums[1];
    // An A PAGAR total of 1000.00 with 150.00 perceived gives 850.00, and the PERCEP line shows
    // the 150.00 negated.
    const Cents toPay = general[4] - perceived;
    // An empty row prints as a blank spacer line, since each cell is read past its end.
    rates.rows.push_back({});
    rates.rows.push_back({u"TOTALES GENERALES. . . . ."_s,
                          {},
                          format(general[0], netMask),
                          format(general[1], mask),
                          format(general[2], mask),
                          format(general[3], mask),
                          format(general[4], mask)});
    rates.rows.push_back({u"PERCEP. COMPRAS. . . . . . "_s, {}, {}, {}, {}, {}, format(-perceived, mask)});
    rates.totals = {u"TOTAL A PAGAR"_s, {}, {}, {}, {}, {}, toPay.format(u",0.00;-0.00")};
    const report::BandReport::Result result = layPart(rates, m_conf, m_company, document, control, report);
    // The last stage message goes out only when the part ended normally.
    if (result == report::BandReport::Result::Finished)
        stage(u"Procesando Informe..."_s);
    return result;
}
