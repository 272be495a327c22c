/*
 * Measures the band-report engine on a generated ledger and reports time and peak resident memory.
 * A FunctionSource callback rewrites one shared Row in place until rowCount rows have been
 * produced, and every band's field lambdas read that same Row, so each field shows the row the
 * source last produced. Rows are grouped into accounts of 40. The group header resets the running
 * debit and credit totals and the stripe counter, and onRow adds each row to those totals. After
 * generate fills a PageDocument, the program estimates the memory its pages hold, writes the PDF,
 * and prints timings and memory growth against that estimate.
 */
#include "base/datemask.h"
#include "bench/benchargs.h"
#include "bench/benchmeasure.h"
#include "money/cents.h"
#include "reports/engine/bandreport.h"
#include "reports/engine/functionsource.h"
#include "reports/engine/pagedocument.h"
#include "reports/engine/pageoutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

// Usage: bench_reports [rows] [pdf file]. Rows are generated on the fly as a ledger: an
// account every 40 lines, six columns per line, so memory shows what the engine keeps.

namespace {

// Cursor that the source rewrites for every row; index starts at -1 so the first pre-increment
// yields row 0.
struct Row
{
    qint64 index = -1;
    QDate date;
    qint64 debit = 0, credit = 0;
};

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = BenchArguments(argc, argv, "bench_reports [ROWS] [PDF]", 0, 2, {1});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Without arguments the report has 1,000,000 rows, and the PDF goes to the temporary folder,
    // which is removed on exit.
    const qint64 rowCount = args.size() > 0 ? args[0].toLongLong() : 1000000;
    QTemporaryDir tmp;
    const QString pdf = args.size() > 1 ? args[1] : tmp.filePath(QStringLiteral("bench.pdf"));
    // Baseline peak taken before any report state exists; later figures subtract it to show what
    // layout and PDF writing add.
    const qint64 startKb = peakKb();

    Row row;
    report::FunctionSource source(
        [&] {
            // Returning false ends the data once index reaches rowCount; with rowCount 3 the rows
            // are 0, 1 and 2.
            if (++row.index >= rowCount)
                return false;
            // Dates cycle over 365 days from 1 January 2024: row 400 gives 400 % 365 = 35, which
            // is 5 February.
            row.date = QDate(2024, 1, 1).addDays(int(row.index % 365));
            // Two rows of every three are debits and the third is a credit: row 1 gets debit 7919
            // and credit 0, and row 3 gets debit 0 and credit 3 × 104729 = 314187.
            row.debit = row.index % 3 ? (row.index * 7919) % 1000000 : 0;
            row.credit = row.index % 3 ? 0 : (row.index * 104729) % 1000000;
            return true;
        },
        rowCount);

    report::ItemStyle body;
    body.font = report::ReportFont(QStringLiteral("DejaVu Sans"), 7);
    report::ItemStyle bold = body;
    bold.font.setBold(true);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;

    report::BandReport r;
    r.pageHeader.height = 120;
    r.pageHeader.addText(QRect(0, 0, 1200, 60), QStringLiteral("LIBRO MAYOR"), bold);
    r.pageHeader.addText(QRect(1200, 0, 600, 60), QStringLiteral("Página {page} de {pages}"), body, right)
        .pageFields = true;
    auto &columns = r.pageHeader.addChild(50);
    columns.background = QColor(0xCE, 0xD0, 0xE8);
    const char *headings[] = {"Fecha", "Nº", "Detalle", "Debito", "Crédito", "Saldo"};
    // x and w give each column's left edge and width; the detail fields below use the same edges,
    // and columns from index 3 on hold amounts and are right-aligned.
    const int x[] = {0, 200, 350, 900, 1200, 1500}, w[] = {190, 140, 540, 290, 290, 300};
    for (int i = 0; i < 6; ++i)
        columns.addText(QRect(x[i], 0, w[i], 50), QString::fromUtf8(headings[i]), bold,
                        i >= 3 ? right : Qt::AlignLeft | Qt::AlignVCenter);

    // Captured by reference in the group and detail lambdas, these hold per-account state from row
    // to row.
    Cents debit, credit;
    int line = 0;
    // The key changes every 40 rows: rows 0–39 give "0" and row 40 gives "1", which closes one
    // account and opens the next.
    auto &account = r.addGroup([&] { return QString::number(row.index / 40); });
    account.header.height = 50;
    account.header.addField(
        QRect(0, 0, 1800, 50), [&] { return QStringLiteral("Cuenta: %1").arg(row.index / 40); }, bold);
    // Clearing after the header prints makes the footer show only this account's sums, and the
    // stripe restart with a white line.
    account.header.afterPrint = [&] {
        debit = credit = Cents();
        line = 0;
    };
    account.footer.height = 50;
    account.footer.addText(QRect(0, 0, 600, 50), QStringLiteral("Totales. . ."), bold);
    account.footer.addField(
        QRect(900, 0, 290, 50), [&] { return debit.format(u",0.00"); }, bold, right);
    account.footer.addField(
        QRect(1200, 0, 290, 50), [&] { return credit.format(u",0.00"); }, bold, right);
    // Each row is added before its detail prints, so the balance field shows the running debit −
    // credit within the account, including that row.
    r.onRow = [&] {
        debit += Cents(row.debit);
        credit += Cents(row.credit);
    };
    r.detail.height = 40;
    r.detail.beforePrint = [&] {
        r.detail.background = ++line % 2 ? QColor(Qt::white) : QColor(0xEC, 0xF2, 0xFF);
        return true;
    };
    r.detail.addField(
        QRect(0, 0, 190, 40), [&] { return FormatDateMask(row.date, u"dd/mm/yyyy"); }, body);
    r.detail.addField(
        QRect(200, 0, 140, 40), [&] { return QString::number(row.index + 1); }, body, right);
    r.detail.addField(
        QRect(350, 0, 540, 40), [&] { return QStringLiteral("Movimiento de prueba %1").arg(row.index % 97); }, body);
    r.detail.addField(
        QRect(900, 0, 290, 40), [&] { return Cents(row.debit).format(u",0.00;(,0.00);  "); }, body, right);
    r.detail.addField(
        QRect(1200, 0, 290, 40), [&] { return Cents(row.credit).format(u",0.00;(,0.00);  "); }, body, right);
    r.detail.addField(
        QRect(1500, 0, 300, 40), [&] { return (debit - credit).format(u",0.00 D;,0.00 C;  "); }, body, right);
    r.pageFooter.height = 50;
    r.pageFooter.addField(
        QRect(0, 0, 1800, 50), [&] { return QStringLiteral("NUBO - %1 registros procesados").arg(r.state().rows); },
        body);

    report::PageDocument doc;
    double firstPageMs = -1;
    QElapsedTimer timer;
    timer.start();
    report::BandReport::Control control;
    // Records the elapsed time when the page count first exceeds one, which is when the first page
    // is complete; the callback always returns true.
    control.progress = [&](const report::BandReport::Progress &p) {
        if (firstPageMs < 0 && p.pages > 1)
            firstPageMs = timer.nsecsElapsed() / 1e6;
        return true;
    };
    r.generate(source, doc, control);
    const double layoutMs = timer.nsecsElapsed() / 1e6;
    const qint64 layoutKb = peakKb();

    qint64 items = 0, textBytes = 0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        items += qint64(doc.page(i).items.size());
        textBytes += doc.page(i).text.size();
    }
    // Rough size of the page document: item structs plus text bytes, without allocation overhead.
    // For example, 100,000 items of 64 bytes plus 1,048,576 text bytes give 7,448,576 / 1024 =
    // 7274 KB.
    const qint64 documentKb = (items * qint64(sizeof(report::PageItem)) + textBytes) / 1024;

    timer.restart();
    const QString error = report::WritePdf(doc, pdf, QStringLiteral("bench"));
    const double pdfMs = timer.nsecsElapsed() / 1e6;
    // A PDF error ends the run with status 1 before any figure is printed.
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 pdfKb = peakKb();

    std::printf("rows                 %lld\n", rowCount);
    std::printf("pages                %d\n", doc.pageCount());
    std::printf("items                %lld (%zu bytes each, %lld KB of text)\n", items, sizeof(report::PageItem),
                textBytes / 1024);
    // Prints -1 when the whole report fits on one page, because firstPageMs is never set in that
    // case.
    std::printf("first page after     %.0f ms\n", firstPageMs);
    // qMax keeps the per-row figure from dividing by zero when zero rows are requested.
    std::printf("layout               %.0f ms (%.2f us/row)\n", layoutMs, layoutMs * 1000 / qMax<qint64>(1, rowCount));
    std::printf("pdf                  %.0f ms, %lld KB\n", pdfMs, QFileInfo(pdf).size() / 1024);
    std::printf("peak RSS at start    %lld KB\n", startKb);
    std::printf("page document        %lld KB (items + texts)\n", documentKb);
    // The second figure is peak memory present neither at start nor in the page document estimate.
    std::printf("peak RSS after layout %lld KB (%lld KB beyond the document)\n", layoutKb,
                layoutKb - startKb - documentKb);
    std::printf("peak RSS after pdf   %lld KB (%lld KB beyond the document)\n", pdfKb, pdfKb - startKb - documentKb);
    return 0;
}
