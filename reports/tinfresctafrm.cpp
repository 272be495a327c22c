/*
 * Prints the account analysis as one detail line per row of QueryAnalysis: a period label, then
 * debit, credit and balance, each followed by a horizontal bar whose length comes from the row's
 * percentage column. The bars are boxes added once to the detail band. Its beforePrint resizes,
 * shows or hides and recolours them for every row, and also picks the row's background. The
 * constructor swaps in a daily title when the query is by day, and writeSheet hands the query to
 * WriteAnalysisSheet.
 */
#include "reports/tinfresctafrm.h"

#include "base/wincolor.h"
#include "db/statement.h"
#include "money/cents.h"
#include "reports/engine/statementsource.h"
#include "reports/reportframe.h"
#include "reports/reportsheets.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using report::Band;

QString TInfResCtaFrm::monthlyTitle()
{
    return u"ANALISIS DE CUENTA - INFORME MENSUAL"_s;
}

TInfResCtaFrm::TInfResCtaFrm(const tReportConf &conf, const CompanyData &company, AnalysisQuery query)
    : ReportForm(conf, company), m_query(std::move(query))
{
    // Only an empty title or the monthly default is replaced, so any other title is kept; the new
    // one ends with the query's month as MM/yyyy.
    if (m_query.byDay && (m_conf.Titulo.isEmpty() || m_conf.Titulo == monthlyTitle()))
        m_conf.Titulo = u"ANALISIS DE CUENTA - OPERACIONES DIARIAS DEL MES: "_s + m_query.month.toString(u"MM/yyyy"_s);
}

QString TInfResCtaFrm::emptyMessage() const
{
    return u"No hay datos para esta configuración"_s;
}

report::BandReport::Result TInfResCtaFrm::generate(db::Transaction &tr, report::PageDocument &document,
                                                   const report::BandReport::Control &control)
{
    db::Statement rows = QueryAnalysis(tr, m_query);
    const int idstr = rows.column(u"IDSTR"_s);
    const int amounts[3] = {rows.column(u"DEBE"_s), rows.column(u"HABER"_s), rows.column(u"SALDO"_s)};
    const int bars[3] = {rows.column(u"PORDEBE"_s), rows.column(u"PORHABER"_s), rows.column(u"PORSALDO"_s)};

    ApplyPageSettings(report, m_conf);
    // With no rows, no page is printed.
    report.printIfEmpty = false;
    qint64 count = 0;
    ReportFrame::Options options;
    options.countLine = [&count] { return u"NUBO - "_s + QString::number(count) + u" registros procesados"_s; };
    ReportFrame frame(report, m_conf, m_company, options);

    // The label, then three pairs of an amount and the room for its bar.
    const int w = frame.width();
    // With w = 1000: the label is 190, each amount 130, and barRoom is (1000 - 190) / 3 - 130 =
    // 140. Each amount-and-bar pair then takes 270, and the three pairs fill the width after the
    // label.
    const int labelWidth = w * 19 / 100, amountWidth = w * 13 / 100, barRoom = (w - labelWidth) / 3 - amountWidth;
    auto amountRect = [&](int i, int height) {
        return QRect(labelWidth + i * (amountWidth + barRoom), 0, amountWidth - 10, height);
    };
    const int barLeft0 = labelWidth + amountWidth + 10;
    // With that width, unit10 = (140 - 30) × 10 / 100 = 11, so 100% draws a bar 100 × 11 / 10 =
    // 110 wide and leaves 30 of the room free.
    const int unit10 = (barRoom - 30) * 10 / 100; // tenths of a unit per percent

    const int encaLine = frame.lineHeight(ReportFont::Enca);
    const report::ItemStyle enca = frame.style(ReportFont::Enca);
    Band &header = frame.columnHeader(encaLine);
    header.addText(QRect(10, 0, labelWidth - 10, encaLine), u"Periodo"_s, enca);
    const QString titles[3] = {u"Debito"_s, u"Crédito"_s, u"Saldo"_s};
    for (int i = 0; i < 3; ++i)
        header.addText(amountRect(i, encaLine), titles[i], enca, Qt::AlignRight | Qt::AlignVCenter);

    const int line = frame.lineHeight(ReportFont::Cuerpo);
    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    report.detail.height = line;
    report.detail.addField(
        QRect(10, 0, labelWidth - 10, line), [&rows, idstr] { return rows.text(idstr); }, body);
    const QStringView masks[3] = {u",0.00;(,0.00)", u",0.00;(,0.00)", u",0.00 D;,0.00 C"};
    report::BandElement *barElements[3];
    // A line of 40 gives a bar 20 high starting 10 down, centred in the line; the bar is never
    // thinner than 4.
    const int barTop = line / 4, barHeight = std::max(4, line / 2);
    for (int i = 0; i < 3; ++i) {
        const int c = amounts[i];
        const QStringView mask = masks[i];
        report.detail.addField(
            amountRect(i, line), [&rows, c, mask] { return rows.cents(c).format(mask); }, body,
            Qt::AlignRight | Qt::AlignVCenter);
        report::ItemStyle bar;
        bar.lineWidth = 2;
        bar.color = i == 1 ? QColor(Qt::darkRed) : QColor(Qt::darkBlue);
        if (i < 2)
            bar.fill = bar.color.lighter(170);
        // Each bar starts with width 0, and the kept pointer lets beforePrint set its real width
        // for each row.
        barElements[i] = &report.detail.addBox(QRect(barLeft0 + i * (amountWidth + barRoom), barTop, 0, barHeight),
                                               bar);
    }

    // Days of the weekend take the second colour; months alternate.
    const QColor first = ColorFromWin(m_conf.ColorFondoCuerpo1), second = ColorFromWin(m_conf.ColorFondoCuerpo2);
    bool alternate = false;
    report.detail.beforePrint = [&, first, second] {
        const QString label = rows.text(idstr);
        // Labels starting with a digit alternate the two colours among themselves; other labels
        // get the second colour only when they start with SAB or DOM.
        if (!label.isEmpty() && label.front().isDigit()) {
            report.detail.background = alternate ? second : first;
            alternate = !alternate;
        } else {
            report.detail.background = label.startsWith(u"SAB"_s) || label.startsWith(u"DOM"_s) ? second : first;
        }
        qint64 lengths[3];
        for (int i = 0; i < 3; ++i) {
            // Percentages are clamped to 0..100, so a bar never passes its room, and a zero bar is
            // hidden rather than drawn empty.
            lengths[i] = std::clamp<qint64>(rows.integer(bars[i]), 0, 100);
            barElements[i]->rect.setWidth(int(lengths[i] * unit10 / 10));
            barElements[i]->visible = lengths[i] > 0;
        }
        report::ItemStyle balanceBar = barElements[2]->style();
        // The balance bar is blue when the credit percentage is below the debit's and red
        // otherwise; its style is replaced only when the colour changed.
        balanceBar.color = lengths[1] < lengths[0] ? QColor(Qt::blue) : QColor(Qt::red);
        if (balanceBar != barElements[2]->style())
            barElements[2]->setStyle(balanceBar);
        ++count;
        return true;
    };

    report::StatementSource source(rows);
    return report.generate(source, document, control);
}

bool TInfResCtaFrm::writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
{
    // The worksheet comes from WriteAnalysisSheet with the query and the sheet account and year
    // members.
    return WriteAnalysisSheet(tr, m_query, m_sheetAccount, m_sheetYear, m_company, sheet, progress);
}
