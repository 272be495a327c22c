#include "reports/tinfbalform.h"

#include "app/cents.h"
#include "db/statement.h"
#include "reports/engine/statementsource.h"
#include "reports/reportframe.h"

#include <array>

using namespace Qt::StringLiterals;
using report::Band;

report::BandReport::Result TInfBalForm::generate(db::Transaction &tr, report::PageDocument &document,
                                                 const report::BandReport::Control &control)
{
    db::Statement rows = QueryBalance(tr, m_query);
    const int cod2 = rows.column(u"COD2"_s), cuenta2 = rows.column(u"CUENTA2"_s), niv = rows.column(u"NIV"_s),
              debe = rows.column(u"DEBE"_s), haber = rows.column(u"HABER"_s), saldo = rows.column(u"SALDO"_s);

    ApplyPageSettings(report, m_conf);
    qint64 count = 0;
    std::array<qint64, 5> sums{};
    ReportFrame::Options options;
    options.headerLine = PeriodLine(m_query.period);
    options.countLine = [&count] { return u"NUBO - "_s + QString::number(count) + u" registros procesados"_s; };
    ReportFrame frame(report, m_conf, m_company, options);

    const int w = frame.width();
    const int codeWidth = 250, nameWidth = w * 30 / 100;
    const int levelLeft = codeWidth + nameWidth, levelWidth = (w - levelLeft) / 5;
    auto levelColumn = [&](int level, int height) {
        return QRect(levelLeft + (level - 1) * levelWidth, 0, levelWidth - 10, height);
    };
    const int encaLine = frame.lineHeight(ReportFont::Enca);
    const report::ItemStyle enca = frame.style(ReportFont::Enca);
    Band &header = frame.columnHeader(encaLine);
    header.addText(QRect(10, 0, codeWidth - 10, encaLine), u"Código"_s, enca);
    header.addText(QRect(codeWidth, 0, nameWidth, encaLine), u"Cuenta"_s, enca);
    for (int level = 1; level <= 5; ++level)
        header.addText(levelColumn(level, encaLine), u"Nivel "_s + QString::number(level), enca,
                       Qt::AlignRight | Qt::AlignVCenter);

    const int line = frame.lineHeight(ReportFont::Cuerpo);
    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    report.detail.height = line;
    report.detail.addField(QRect(10, 0, codeWidth - 10, line), [&rows, cod2] { return rows.text(cod2); }, body);
    report.detail.addField(QRect(codeWidth, 0, nameWidth, line), [&rows, cuenta2] { return rows.text(cuenta2); },
                           body);
    report::BandElement &balance = report.detail.addField(
        levelColumn(1, line), [&rows, saldo] { return Cents(rows.cents(saldo)).format(u",0.00 D;,0.00 C;  "); }, body,
        Qt::AlignRight | Qt::AlignVCenter);
    report.detail.beforePrint = [&, niv, debe, haber] {
        const int level = int(rows.integer(niv));
        if (level < 1 || level > 5 || !m_query.levels[size_t(level - 1)])
            return false;
        ++count;
        sums[size_t(level - 1)] += rows.cents(haber) - rows.cents(debe);
        balance.rect = levelColumn(level, line);
        return true;
    };
    frame.decorateBody(report.detail);

    const int totalLine = frame.lineHeight(ReportFont::Total);
    const report::ItemStyle total = frame.style(ReportFont::Total);
    report.summary.height = 5 * totalLine + 10;
    frame.decorateTotals(report.summary);
    for (int level = 1; level <= 5; ++level) {
        const int y = 5 + (level - 1) * totalLine;
        report.summary.addText(QRect(codeWidth, y, nameWidth, totalLine),
                               u"Suma Nivel "_s + QString::number(level) + u".............."_s, total);
        report.summary.addField(levelColumn(level, totalLine).translated(0, y),
                                [&sums, level] { return Cents(sums[size_t(level - 1)]).format(u",0.00 C;,0.00 D;,0.00"); },
                                total, Qt::AlignRight | Qt::AlignVCenter);
    }

    report::StatementSource source(rows);
    return report.generate(source, document, control);
}
