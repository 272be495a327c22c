/*
 * Prints the "Balance" report from QueryBalance. Each row shows the code, the name and a balance
 * placed in one of five level columns. Before each row prints, the balance's two fields are moved
 * to the row's level column, and rows with a level outside 1-5 or not chosen in the query are
 * refused. The same callback adds credit minus debit into a per-level total, and the summary
 * prints those five totals. Each amount is split into digits and a D/C letter so that digits line
 * up within a column.
 */
#include "reports/tinfbalform.h"

#include "db/statement.h"
#include "money/cents.h"
#include "reports/engine/statementsource.h"
#include "reports/engine/textmeasure.h"
#include "reports/reportframe.h"
#include "reports/reportsheets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using report::Band;

namespace {

// A formatted balance split into its digits and its letter (" D", " C" or none): printed
// apart, the digits of every amount of a level line up, letter or not.
bool hasLetter(const QString &text)
{
    return text.endsWith(u" D"_s) || text.endsWith(u" C"_s);
}
QString digitsOf(const QString &text)
{
    // "1,234.50 D" becomes "1,234.50". Text without the letter comes back unchanged.
    return hasLetter(text) ? text.chopped(2) : text;
}
QString letterOf(const QString &text)
{
    return hasLetter(text) ? text.right(2) : QString();
}

} // namespace

report::BandReport::Result TInfBalForm::generate(db::Transaction &tr, report::PageDocument &document,
                                                 const report::BandReport::Control &control)
{
    db::Statement rows = QueryBalance(tr, m_query);
    const int cod2 = rows.column(u"COD2"_s), cuenta2 = rows.column(u"CUENTA2"_s), niv = rows.column(u"NIV"_s),
              debe = rows.column(u"DEBE"_s), haber = rows.column(u"HABER"_s), saldo = rows.column(u"SALDO"_s);

    ApplyPageSettings(report, m_conf);
    qint64 count = 0;
    // sums[level - 1] holds credit minus debit of the counted rows of that level.
    std::array<Cents, 5> sums{};
    ReportFrame::Options options;
    options.headerLine = PeriodLine(m_query.period);
    options.countLine = [&count] { return u"NUBO - "_s + QString::number(count) + u" registros procesados"_s; };
    ReportFrame frame(report, m_conf, m_company, options);

    const int w = frame.width();
    const int codeWidth = 250, nameWidth = w * 30 / 100;
    // With w = 1900, nameWidth is 570, levelLeft is 820 and levelWidth is 216. Level 3 then starts
    // at 820 + 432 = 1252 and is 206 wide.
    const int levelLeft = codeWidth + nameWidth, levelWidth = (w - levelLeft) / 5;
    auto levelColumn = [&](int level, int height) {
        return QRect(levelLeft + (level - 1) * levelWidth, 0, levelWidth - 10, height);
    };
    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    const report::ItemStyle total = frame.style(ReportFont::Total);
    // The letters take the end of the level's column, the digits end where they begin.
    qreal letters = 0;
    // The widest of " D" and " C" in both fonts is taken, so one letter width fits both the body
    // and the total lines.
    for (const report::ItemStyle *style : {&body, &total})
        for (const QString &letter : {u" D"_s, u" C"_s})
            letters = std::max(letters, report::TextWidth(style->font, letter));
    const int letterWidth = int(std::ceil(letters));
    auto digitsColumn = [&](int level, int height) {
        return levelColumn(level, height).adjusted(0, 0, -letterWidth, 0);
    };
    auto letterColumn = [&](int level, int height) {
        const QRect r = levelColumn(level, height);
        // r.right() + 1 is just past the column's right edge, so the letter box ends exactly where
        // the level column ends.
        return QRect(r.right() + 1 - letterWidth, 0, letterWidth, height);
    };
    // The digits and the letter of an amount in the level's column.
    auto addAmount = [&](Band &band, int level, int height, int y, const report::ItemStyle &style,
                         std::function<QString()> text) {
        // Both field pointers are returned so the detail callback can move them. Each field keeps
        // its own copy of text.
        return std::pair<report::BandElement *, report::BandElement *>{
            &band.addField(
                digitsColumn(level, height).translated(0, y), [text] { return digitsOf(text()); }, style,
                Qt::AlignRight | Qt::AlignVCenter),
            &band.addField(
                letterColumn(level, height).translated(0, y), [text] { return letterOf(text()); }, style)};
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
    report.detail.height = line;
    report.detail.addField(
        QRect(10, 0, codeWidth - 10, line), [&rows, cod2] { return rows.text(cod2); }, body);
    report.detail.addField(
        QRect(codeWidth, 0, nameWidth, line), [&rows, cuenta2] { return rows.text(cuenta2); }, body);
    // Starts in level 1. beforePrint moves it to the row's level before each row prints.
    const auto balance = addAmount(report.detail, 1, line, 0, body,
                                   [&rows, saldo] { return rows.cents(saldo).format(u",0.00 D;,0.00 C;  "); });
    report.detail.beforePrint = [&, niv, debe, haber] {
        const int level = int(rows.integer(niv));
        // Refused rows return before count and sums change, so neither the count line nor the
        // totals include them.
        if (level < 1 || level > 5 || !m_query.levels[size_t(level - 1)])
            return false;
        ++count;
        sums[size_t(level - 1)] += rows.cents(haber) - rows.cents(debe);
        // No y offset is needed because detail fields sit at y 0.
        balance.first->rect = digitsColumn(level, line);
        balance.second->rect = letterColumn(level, line);
        return true;
    };
    frame.decorateBody(report.detail);

    const int totalLine = frame.lineHeight(ReportFont::Total);
    // Five lines plus 10 leaves the 5-unit top offset used below and 5 units under the last line.
    report.summary.height = 5 * totalLine + 10;
    frame.decorateTotals(report.summary);
    for (int level = 1; level <= 5; ++level) {
        // Level 3, for example, is placed at y = 5 + 2 * totalLine.
        const int y = 5 + (level - 1) * totalLine;
        report.summary.addText(QRect(codeWidth, y, nameWidth, totalLine),
                               u"Suma Nivel "_s + QString::number(level) + u".............."_s, total);
        addAmount(report.summary, level, totalLine, y, total,
                  [&sums, level] { return sums[size_t(level - 1)].format(u",0.00 C;,0.00 D;,0.00"); });
    }

    // The source steps rows, and the fields' lambdas read the current row of the same statement.
    report::StatementSource source(rows);
    return report.generate(source, document, control);
}

bool TInfBalForm::writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
{
    return WriteBalanceSheet(tr, m_query, m_company, sheet, progress);
}
