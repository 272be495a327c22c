/*
 * Tests the query-report forms against a test company. Each standard definition of the subjects
 * QC, QV, QP and QCL is printed to PDF and laid out as a page document, and the voucher subjects'
 * totals are checked against sums read straight from the pases table. QueryReports builds each
 * subject's query and its form, and printStandardDefinitions runs the same checks for the
 * fixture's company and for DemoQueryReports, which first switches to a copy of the demo company.
 * Other tests check that a stopped or failed PDF leaves no file, page subtotals, the worksheet
 * export, and a filter that leaves no rows.
 */
#include "db/dberror.h"
#include "db/statement.h"
#include "queryfixture.h"
#include "reports/engine/pagedocument.h"
#include "reports/reportpdf.h"
#include "reports/sheetwriter.h"
#include "reports/tinfocomprasform.h"
#include "reports/tinfoprovform.h"
#include "reporttesthelpers.h"
#include "sheetreader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class QueryReports : public QueryFixture
{
protected:
    void printStandardDefinitions();
    // QC and QV read pcompras with the fixture's year and 1 for QC or 2 for QV; any other name
    // reads pprov with 1 for QP and 2 otherwise. Both flags are set so the runs use the stored
    // definition's filter and order.
    TNBIBQuery subject(const QString &name) const
    {
        TNBIBQuery q(name);
        if (name == u"QC" || name == u"QV")
            q.setSource(u"pcompras(?, ?)"_s, {m_year, name == u"QC" ? 1 : 2});
        else
            q.setSource(u"pprov(?)"_s, {name == u"QP" ? 1 : 2});
        q.FilterActive = q.OrderActive = true;
        return q;
    }
    // Small pages are set to 297 by 210 with the report name as title. QC and QV get the purchases
    // form and every other name gets the provider form, and the caller owns the result.
    std::unique_ptr<QueryReportForm> form(const QString &name, const QString &report) const
    {
        tReportConf conf = reporttest::smallPages();
        conf.ancho = 297;
        conf.largo = 210;
        conf.Titulo = report;
        if (name == u"QC" || name == u"QV")
            return std::make_unique<TInfoComprasForm>(conf, m_state.companyData, subject(name), report);
        return std::make_unique<TInfoProvForm>(conf, m_state.companyData, subject(name), report);
    }
    // The sum, counted apart from the procedure, of what a column of the vouchers totals.
    qint64 independentTotal(int clas, const QString &field) const
    {
        // Picks the pases rows whose sum the column shows: IM0 the total lines, IVA concept 3,
        // OTROS concepts 4 and up. Any other field returns -1, which printStandardDefinitions
        // stops on with ASSERT_GE.
        QString which;
        if (field == u"IM0")
            which = u"substring(p.ivadata from 1 for 4) = '0000'"_s; // the total line
        else if (field == u"IVA")
            which = u"p.nconcep = 3"_s;
        else if (field == u"OTROS")
            which = u"p.nconcep >= 4"_s;
        else
            return -1;
        // Rows with resta = '1' are subtracted, and coalesce yields 0 when the class has no
        // vouchers that year, so the result is never null.
        return cents(u"select coalesce(sum(iif(p.resta = '1', -p.imp, p.imp)), 0) / 100.00 from pases p "
                     "join asientos a on a.id = p.idasi where a.idej = ? and a.clas = ? and "_s
                         + which,
                     {m_year, clas});
    }
};

// Formats hundredths the way the report prints them: whole part, comma, two digits, and
// parentheses when negative. For example, -123456 gives 1234 and 56, so "(1234,56)", and 5 gives
// "0,05".
QString totalText(qint64 cents)
{
    const QString t = QString::number(std::abs(cents) / 100) + u','
        + QStringLiteral("%1").arg(std::abs(cents) % 100, 2, 10, QChar(u'0'));
    return cents < 0 ? u'(' + t + u')' : t;
}

// Every standard definition of the four subjects prints to PDF, with the totals the
// vouchers hold and a line per row.
void QueryReports::printStandardDefinitions()
{
    // Counts every report printed; four subjects with two definitions each must make 8.
    int reports = 0;
    for (const QString &name : {u"QC"_s, u"QV"_s, u"QP"_s, u"QCL"_s}) {
        const bool vouchers = name == u"QC" || name == u"QV";
        QStringList definitions;
        {
            // The block ends this transaction before each report below opens its own.
            db::Transaction tr = begin();
            definitions = subject(name).ListReportDefinitions(tr);
        }
        ASSERT_EQ(definitions.size(), 2) << name.toStdString();
        for (const QString &report : definitions) {
            ++reports;
            const QString file = m_work.file(name + QString::number(reports) + u".pdf"_s);
            auto f = form(name, report);
            db::Transaction tr = begin();
            bool empty = true;
            // An empty QString means the PDF was written, and empty must come back false because
            // every subject has rows.
            EXPECT_EQ(WriteReportPdf(*f, tr, file, {}, &empty), QString()) << report.toStdString();
            EXPECT_FALSE(empty);
            QFile pdf(file);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << report.toStdString();
            EXPECT_TRUE(pdf.read(5) == "%PDF-");

            // One row per voucher of the year and class for QC and QV, one per account of the
            // class otherwise. cents gives hundredths, so a count of 4 returns 400 and is divided
            // by 100.
            const qint64 expectedRows = vouchers
                ? cents(u"select count(*) from asientos where idej = ? and clas = ?"_s, {m_year, name == u"QC" ? 1 : 2})
                    / 100
                : cents(u"select count(*) from cuentas where clase = ?"_s, {name == u"QP" ? 1 : 2}) / 100;
            EXPECT_EQ(f->rowCount(), expectedRows) << report.toStdString();

            // The same report as a page document: its totals line carries each total.
            auto again = form(name, report);
            // A second form is used because f has already run for the PDF; the dump of the page
            // document is searched as plain text.
            const report::PageDocument doc = reporttest::generate(*again, tr);
            const QString dump = doc.dump();
            const ColumnDefinitions cols = subject(name).ReadColumnDefinitions(tr, report);
            int totalled = 0;
            for (int i = 0; i < cols.size(); ++i) {
                // Only the columns marked for totals are checked; each one's field selects the sum
                // independentTotal recomputes.
                if (cols.totalise[i] != u"1")
                    continue;
                // Class 1 for QC and 2 for the others; only voucher reports are expected to reach
                // this point, per the check after the loop.
                const qint64 expected = independentTotal(name == u"QC" ? 1 : 2, cols.fields[i]);
                ASSERT_GE(expected, 0) << cols.fields[i].toStdString();
                EXPECT_EQ(f->totals().value(i).value(), expected)
                    << report.toStdString() << " " << cols.fields[i].toStdString();
                EXPECT_TRUE(dump.contains(totalText(expected))) << totalText(expected).toStdString();
                ++totalled;
            }
            // Voucher reports must total at least one column and provider reports none.
            EXPECT_EQ(totalled > 0, vouchers) << report.toStdString();
            EXPECT_TRUE(dump.contains(u"Totales. . . . . . . . . . "_s));
            // The footer names the same row count the query gave.
            EXPECT_TRUE(dump.contains(u"NUBO - "_s + QString::number(expectedRows) + u" registros procesados"_s));
        }
    }
    EXPECT_EQ(reports, 8);
}

TEST_F(QueryReports, StandardDefinitionsPrintToPdfWithTheTotalsOfTheVouchers)
{
    printStandardDefinitions();
}

// The demo company, with its vouchers as the voucher window stores them.
class DemoQueryReports : public QueryReports
{
protected:
    void SetUp() override
    {
        // The company is pointed at a copy of the demo0 template inside the work directory.
        m_state.company.setParams({testsupport::copyTemplate(m_work.path(), u"demo0.fdb"_s)});
        db::Transaction tr = begin();
        // The demo's vouchers are in its current year, the last one.
        db::Statement year = tr.query(u"select first 1 id from ejerc order by id desc"_s);
        ASSERT_TRUE(year.next());
        // The highest ejerc id becomes the year every voucher query and count uses.
        m_year = int(year.integer(0));
    }
};

TEST_F(DemoQueryReports, StandardDefinitionsPrintToPdfWithTheTotalsOfTheVouchers)
{
    // With no vouchers the totals would all be zero and prove nothing.
    ASSERT_GT(cents(u"select count(*) from asientos where idej = ? and clas in (1, 2)"_s, {m_year}), 0)
        << "the demo company has vouchers";
    printStandardDefinitions();
}

// Page subtotals show on every page but the last; the last shows the totals.
// The PDF is written while the report is laid out: one stopped half-way, by the user or by a
// failure, leaves no file behind and an earlier file of that name as it was.
TEST_F(QueryReports, AFailedOrCancelledPdfLeavesNoFile)
{
    const QString report = u"Compras por fecha"_s;
    const QString earlier = m_work.file(u"anterior.pdf"_s);
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("informe anterior");
    }
    // Four runs: cancelled and failed, each to a new name and to the name of the earlier file.
    for (const bool fails : {false, true}) {
        for (const QString &file : {m_work.file(u"nuevo.pdf"_s), earlier}) {
            int calls = 0;
            report::BandReport::Control control;
            control.intervalMs = 0;
            // The first two calls let the report go on. The third throws a db::Error in the
            // failing runs and returns false, cancelling, in the others.
            control.progress = [&](const report::BandReport::Progress &) {
                if (++calls < 3)
                    return true;
                if (fails)
                    throw db::Error(u"connection lost"_s);
                return false;
            };
            auto f = form(u"QC"_s, report);
            db::Transaction tr = begin();
            bool cancelled = false;
            if (fails) {
                EXPECT_THROW(WriteReportPdf(*f, tr, file, control, nullptr, &cancelled), db::Error);
            } else {
                // A cancel is not an error: the message is empty and cancelled is set.
                EXPECT_EQ(WriteReportPdf(*f, tr, file, control, nullptr, &cancelled), QString());
                EXPECT_TRUE(cancelled);
            }
            // Fewer than three calls would mean the report finished before the stop, so nothing
            // would have been interrupted.
            EXPECT_GE(calls, 3) << "the report ended before it could be stopped";
            if (file == earlier) {
                QFile old(earlier);
                ASSERT_TRUE(old.open(QIODevice::ReadOnly));
                EXPECT_EQ(old.readAll(), "informe anterior") << (fails ? "failed" : "cancelled");
            } else {
                EXPECT_FALSE(QFile::exists(file)) << (fails ? "failed" : "cancelled");
            }
        }
    }
    // The trailing * also catches any file whose name continues past .pdf, so only the earlier
    // file may remain.
    EXPECT_EQ(QDir(m_work.path()).entryList({u"*.pdf*"_s}, QDir::Files), QStringList{u"anterior.pdf"_s});
}

TEST_F(QueryReports, PagesCarrySubtotalsOfTheRowsPrintedSoFar)
{
    db::Transaction tr = begin();
    TNBIBQuery q = subject(u"QC"_s);
    // Two columns, voucher number and total, saved as Largo so the form below loads it by name.
    ReportDefinition d;
    d.name = u"Largo"_s;
    d.columns << ColumnDefinition::parse(u"1|Número de asiento|ASIENTO|10|1|0|1"_s)
              << ColumnDefinition::parse(u"19|Total|TOTAL|20|1|0.00;(0.00); |1"_s);
    ASSERT_FALSE(q.saveDefinition(tr, {}, d));
    tReportConf conf = reporttest::smallPages();
    conf.largo = 75; // a few rows a page
    TInfoComprasForm f(conf, m_state.companyData, q, d.name);
    const report::PageDocument doc = reporttest::generate(f, tr);
    ASSERT_GE(doc.pageCount(), 2);
    const QString dump = doc.dump();
    // Each dump line starts with its page number, taken as the first space-separated field.
    const QStringList pages = dump.split(u'\n');
    QSet<QString> subtotalPages, totalPages;
    for (const QString &l : pages) {
        if (l.contains(u"Subtotales. . . ."_s))
            subtotalPages << l.section(u' ', 0, 0);
        if (l.contains(u"Totales. . . . . . . . . . "_s))
            totalPages << l.section(u' ', 0, 0);
    }
    EXPECT_TRUE(subtotalPages.contains(u"1"_s)) << dump.toStdString();
    ASSERT_EQ(totalPages.size(), 1);
    // Page 1 must show subtotals, and the single page holding the totals must not.
    EXPECT_FALSE(subtotalPages.contains(*totalPages.begin()));
    // The first page holds the rows 1 and 2 and their subtotals.
    QStringList first;
    // Collects the text of page 1's lines from the eighth space-separated field on.
    for (const QString &l : pages)
        if (l.startsWith(u"1 T "_s))
            first << l.section(u' ', 7);
    // Row 2 present and row 3 absent place the page break after row 2, so the subtotal of the
    // number column is 1 + 2 = 3,00.
    ASSERT_TRUE(first.contains(u"2"_s) && !first.contains(u"3"_s)) << dump.toStdString();
    EXPECT_TRUE(first.contains(u"3,00"_s)) << dump.toStdString();
    EXPECT_TRUE(first.contains(u"1815,00"_s)) << dump.toStdString();
    // Number sums: 1 + 2 + 3 + 4.
    EXPECT_EQ(f.totals().value(0).value(), 1000);
    EXPECT_TRUE(dump.contains(u"10,00"_s));
}

// The worksheet has a row per voucher and the same totals as the printed report.
TEST_F(QueryReports, WorksheetCarriesTheRowsAndTotals)
{
    const QString file = m_work.file(u"compras.xlsx"_s);
    auto f = form(u"QC"_s, u"Compras por fecha"_s);
    {
        db::Transaction tr = begin();
        std::unique_ptr<SheetWriter> sheet = OpenSheetWriter(file);
        ASSERT_TRUE(f->writeSheet(tr, *sheet, {}));
        ASSERT_EQ(sheet->finish(), QString());
    }
    // Reads the workbook back as cells addressed by row and column; the header FECHA is in row 4.
    const SheetCells cells = ReadXlsx(file);
    EXPECT_EQ(TextAt(cells, 4, 1), u"FECHA"_s);
    EXPECT_EQ(TextAt(cells, 5, 4), u"O'Brien"_s);
    EXPECT_EQ(TextAt(cells, 8, 3), u"FA 0002-00000014"_s);
    const std::vector<int> totals = RowsWith(cells, 1, u"Totales. . . . . . . . . . "_s);
    ASSERT_EQ(totals.size(), 1u);
    // The total sits in column 8 of the row after the Totales label. It is compared as a number
    // with the independent sum turned from hundredths.
    const auto total = cells.find({totals[0] + 1, 8});
    ASSERT_NE(total, cells.end());
    EXPECT_DOUBLE_EQ(total->second.number, double(independentTotal(1, u"IM0"_s)) / 100);
    EXPECT_EQ(f->rowCount(), 4);
}

// A definition's filter reaches the printed rows; none left gives the message and no pages.
TEST_F(QueryReports, AFilterWithoutRowsPrintsNothing)
{
    db::Transaction tr = begin();
    TNBIBQuery q = subject(u"QP"_s);
    // Copies the Proveedores definition under the new name Nadie and adds one condition.
    ReportDefinition d = q.readDefinition(tr, u"Proveedores"_s);
    d.name = u"Nadie"_s;
    // The value holds a quote and "or 1=1 --". The test expects no pages, so that text must reach
    // the query as part of the value and match no provider.
    d.conditions << *ConditionCode::parse(u"0010x' or 1=1 --"_s);
    ASSERT_FALSE(q.saveDefinition(tr, {}, d));
    TInfoProvForm f(reporttest::smallPages(), m_state.companyData, q, d.name);
    report::PageDocument doc;
    // With no rows, generate leaves the document without pages and sets the empty message.
    f.generate(tr, doc);
    EXPECT_EQ(doc.pageCount(), 0);
    EXPECT_EQ(f.emptyMessage(), u"No hay registros para el informe con esta configuración"_s);
}

} // namespace
