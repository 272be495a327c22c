/*
 * Builds the printed "Sumas y Saldos" report from the per-month rows of a SumasStream. Rows are
 * grouped by account code: each group prints a header with the code and the name, then one detail
 * line per month with six amounts. The month's amounts are debit, credit and debit minus credit,
 * and the accumulated amounts are the same three. Header and detail callbacks count accounts and
 * movements for the frame's count line. The spreadsheet output is handed to WriteSumasSheet.
 */
#include "reports/tfinfsumas.h"

#include "money/cents.h"
#include "reports/engine/functionsource.h"
#include "reports/reportframe.h"
#include "reports/reportsheets.h"
#include "reports/sumasstream.h"

using namespace Qt::StringLiterals;
using report::Band;

QString TFInfSumas::emptyMessage() const
{
    return u"No hay movimientos de las cuentas y niveles elegidos en el período."_s;
}

report::BandReport::Result TFInfSumas::generate(db::Transaction &tr, report::PageDocument &document,
                                                const report::BandReport::Control &control)
{
    // Every field reads through this reference, which shows whatever row the stream's last next()
    // call loaded.
    SumasStream rows(tr, m_query);
    const SumasStream::Row &row = rows.row();

    ApplyPageSettings(report, m_conf);
    report.printIfEmpty = false;
    qint64 accounts = 0, movements = 0;
    ReportFrame::Options options;
    options.addressSeparator = u" "_s;
    options.headerLine = PeriodLine(m_query.period);
    // All the callbacks built here capture locals by reference, so they are only meaningful during
    // the report.generate call at the end of this method.
    options.countLine = [&accounts, &movements] {
        return u"NUBO - Registros procesados : "_s + QString::number(accounts) + u" cuenta(s) y "_s
            + QString::number(movements) + u" movimientos"_s;
    };
    ReportFrame frame(report, m_conf, m_company, options);

    const int w = frame.width();
    // With w = 1900, monthWidth is 304 and columnWidth is 1596 / 6 = 266. Column 2 then starts at
    // 304 + 532 = 836 and is 256 wide, which leaves a 10-unit gap.
    const int monthWidth = w * 16 / 100, columnWidth = (w - monthWidth) / 6;
    auto column = [&](int i, int height) { return QRect(monthWidth + i * columnWidth, 0, columnWidth - 10, height); };
    const int encaLine = frame.lineHeight(ReportFont::Enca);
    const report::ItemStyle enca = frame.style(ReportFont::Enca);
    Band &header = frame.columnHeader(encaLine);
    header.addText(QRect(10, 0, monthWidth - 10, encaLine), u"Mes-Año"_s, enca);
    const QString titles[6] = {u"Debito-mes"_s,  u"Crédito-mes"_s,  u"Saldo-mes"_s,
                               u"Debito-acum"_s, u"Crédito-acum"_s, u"Saldo-acum"_s};
    for (int i = 0; i < 6; ++i)
        header.addText(column(i, encaLine), titles[i], enca, Qt::AlignRight | Qt::AlignVCenter);

    report::ReportGroup &account = report.addGroup([&row] { return row.cod; });
    account.repeatHeader = true; // an account's months that go on to the next page keep its name
    const int totalLine = frame.lineHeight(ReportFont::Total);
    account.header.height = totalLine;
    const report::ItemStyle total = frame.style(ReportFont::Total);
    account.header.addField(
        QRect(10, 0, monthWidth + columnWidth - 10, totalLine), [&row] { return row.cod2; }, total);
    account.header.addField(
        QRect(monthWidth + columnWidth, 0, w - monthWidth - columnWidth, totalLine), [&row] { return row.cuen; },
        total);
    // Runs once per account group, so accounts ends as the number of distinct codes printed.
    account.header.afterPrint = [&frame, &accounts] {
        ++accounts;
        frame.restartBody(true);
    };

    const int line = frame.lineHeight(ReportFont::Cuerpo);
    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    report.detail.height = line;
    report.detail.addField(
        QRect(10, 0, monthWidth - 10, line),
        [&row] { return QString::number(row.mes) + u'-' + QString::number(row.an); }, body);
    // Index 0-2 are the month's debit, credit and balance, and 3-5 the accumulated ones. Every
    // other index falls to the accumulated balance.
    const auto amount = [&row](int i) {
        switch (i) {
        case 0: return row.deb1;
        case 1: return row.hab1;
        case 2: return row.deb1 - row.hab1;
        case 3: return row.deb2;
        case 4: return row.hab2;
        default: return row.deb2 - row.hab2;
        }
    };
    for (int i = 0; i < 6; ++i) {
        // Only the two balance columns (2 and 5) use the D/C letter mask. The others use the
        // parenthesised mask.
        const QString mask = i == 2 || i == 5 ? u",0.00 D;,0.00 C;  "_s : u",0.00;(,0.00);  "_s;
        // amount, i and mask are copied into the field because the loop's i and mask end with each
        // pass.
        report.detail.addField(
            column(i, line), [amount, i, mask] { return amount(i).format(mask); }, body,
            Qt::AlignRight | Qt::AlignVCenter);
    }
    // Always returns true, so every detail row prints and is counted.
    report.detail.beforePrint = [&movements] {
        ++movements;
        return true;
    };
    frame.decorateBody(report.detail);

    report::FunctionSource source([&rows] { return rows.next(); });
    return report.generate(source, document, control);
}

bool TFInfSumas::writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
{
    return WriteSumasSheet(tr, m_query, m_company, sheet, progress);
}
