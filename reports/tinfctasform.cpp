/*
 * Prints the "Plan de Cuentas" from QueryPlan as three fixed columns: code, trimmed abbreviation
 * right-aligned, and name. The company block uses its own labels, and a before-print counter feeds
 * the count line.
 */
#include "reports/tinfctasform.h"

#include "db/statement.h"
#include "reports/engine/statementsource.h"
#include "reports/reportframe.h"
#include "reports/reportsheets.h"

using namespace Qt::StringLiterals;
using report::Band;

report::BandReport::Result TInfCtasForm::generate(db::Transaction &tr, report::PageDocument &document,
                                                  const report::BandReport::Control &control)
{
    db::Statement rows = QueryPlan(tr, m_query);
    const int cod2 = rows.column(u"COD2"_s), abrev = rows.column(u"ABREV"_s), cuenta2 = rows.column(u"CUENTA2"_s);

    ApplyPageSettings(report, m_conf);
    qint64 count = 0;
    ReportFrame::Options options;
    options.companyLabels = {u"Empresa:"_s, u"Domicilio:"_s, u"CUIT:"_s, u"Nº Ingr.Brut:"_s};
    options.countLine = [&count] { return u"NUBO - "_s + QString::number(count) + u" registros procesados"_s; };
    ReportFrame frame(report, m_conf, m_company, options);

    const int w = frame.width();
    const int line = frame.lineHeight(ReportFont::Cuerpo);
    // Fixed positions: code at 0-300, ID at 300-400, and name from 450 to the page width.
    const QRect code(0, 0, 300, line), id(300, 0, 100, line), name(450, 0, w - 450, line);
    const report::ItemStyle enca = frame.style(ReportFont::Enca);
    Band &header = frame.columnHeader(frame.lineHeight(ReportFont::Enca));
    // Heading cells are body-line rects stretched by the difference between heading and body line
    // heights, so they fill the taller heading line.
    header.addText(code.adjusted(10, 0, 0, frame.lineHeight(ReportFont::Enca) - line), u"Código:"_s, enca);
    header.addText(id.adjusted(0, 0, 0, frame.lineHeight(ReportFont::Enca) - line), u"ID"_s, enca,
                   Qt::AlignRight | Qt::AlignVCenter);
    header.addText(name.adjusted(0, 0, 0, frame.lineHeight(ReportFont::Enca) - line), u"Cuenta:"_s, enca);

    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    report.detail.height = line;
    report.detail.addField(
        code.adjusted(10, 0, 0, 0), [&rows, cod2] { return rows.text(cod2); }, body);
    report.detail.addField(
        id, [&rows, abrev] { return rows.text(abrev).trimmed(); }, body, Qt::AlignRight | Qt::AlignVCenter);
    report.detail.addField(
        name, [&rows, cuenta2] { return rows.text(cuenta2); }, body);
    // Always prints, so count equals the rows the statement yields.
    report.detail.beforePrint = [&count] {
        ++count;
        return true;
    };
    frame.decorateBody(report.detail);

    report::StatementSource source(rows);
    return report.generate(source, document, control);
}

bool TInfCtasForm::writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
{
    return WritePlanSheet(tr, m_query, m_company, sheet, progress);
}
