/*
 * Tests how BandReport lays bands out on pages, using the numbered rows and standard frame from
 * the shared test data. The frame has a page header, a flow area from 200 to 800 in which each
 * detail line takes 70 units, and a page footer at 800 showing "Página n de m". The tests cover
 * whole bands, page numbering, repeated headers, groups that force page breaks, footers kept with
 * their lines, carry lines, bands taller than a page and empty reports. They also cover the
 * before-print, after-print and per-row hooks, nested groups, and progress with cancellation.
 */
#include "reports/tests/reporttestdata.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace reporttest;
using report::BandReport;
using report::PageDocument;

namespace {

// A group on the rows' group with a header "Grupo {group}" 50 units high.
report::ReportGroup &groupWithHeader(BandReport &r, Rows &rows)
{
    // The key is read from whichever row is current when the engine asks, so the group breaks each
    // time the group column changes between rows.
    auto &g = r.addGroup([&rows] { return rows.current().group; });
    g.header.height = 50;
    g.header.addField(
        QRect(0, 0, 800, 50), [&rows] { return QStringLiteral("Grupo ") + rows.current().group; }, bodyStyle());
    return g;
}

} // namespace

TEST(Pagination, BandsStayWholeAndTheFooterIsKeptFree)
{
    Rows rows(numberedRows(9));
    BandReport r;
    frame(r, rows);
    PageDocument doc;
    auto source = rows.source();
    // Generated directly, rather than through the helper, so that the Finished result can be
    // checked.
    ASSERT_EQ(r.generate(source, doc), BandReport::Result::Finished);

    // 600 units of flow hold eight lines of 70; the ninth would reach 830, into the footer.
    ASSERT_EQ(doc.pageCount(), 2);
    // pageTexts and textTop take 1-based page numbers. Eight rows fill page 1, with row 8 at 200 +
    // 7 × 70 = 690.
    EXPECT_EQ(pageTexts(doc, 1).filter(QStringLiteral("fila")).size(), 8);
    EXPECT_EQ(textTop(doc, 1, QStringLiteral("fila 8")), 690);
    EXPECT_EQ(textTop(doc, 2, QStringLiteral("fila 9")), 200);
    for (int page = 1; page <= 2; ++page) {
        EXPECT_EQ(pageTexts(doc, page).first(), QStringLiteral("Encabezado"));
        EXPECT_EQ(textTop(doc, page, QStringLiteral("Página %1 de 2").arg(page)), 800);
        // Every item that starts inside the flow must end by 800, the top of the page footer; the
        // footer's own items start at 800 and are not checked.
        for (const report::PageItem &item : doc.page(page - 1).items) {
            if (item.y < 800) {
                EXPECT_LE(item.y + item.h, 800) << "page " << page << " item at " << item.y;
            }
        }
    }
}

TEST(Pagination, PageNumbersStartFromTheFirstNumberAndCountToTheLast)
{
    Rows rows(numberedRows(20));
    BandReport r;
    frame(r, rows);
    // Numbering from 5, the three pages read 5, 6 and 7, and "de" shows the last number, not the
    // page count.
    r.firstPageNumber = 5;
    const PageDocument doc = generate(r, rows);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_TRUE(pageTexts(doc, 1).contains(QStringLiteral("Página 5 de 7")));
    EXPECT_TRUE(pageTexts(doc, 3).contains(QStringLiteral("Página 7 de 7")));
}

TEST(Pagination, ColumnHeaderRepeatsWithThePageHeader)
{
    Rows rows(numberedRows(20));
    BandReport r;
    frame(r, rows);
    // The 40-unit child band under the 60-unit page header sits at 160 on every page, and rows
    // still run eight per page. So after "Encabezado" and "Código", index 2 is row 1, 9 or 17.
    r.pageHeader.height = 60;
    r.pageHeader.addChild(40).addText(QRect(0, 0, 800, 40), QStringLiteral("Código"), bodyStyle());
    const PageDocument doc = generate(r, rows);
    ASSERT_EQ(doc.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(textTop(doc, page, QStringLiteral("Código")), 160) << page;
        EXPECT_EQ(pageTexts(doc, page).at(2), QStringLiteral("fila %1").arg((page - 1) * 8 + 1)) << page;
    }
}

TEST(Pagination, GroupsOnNewPagesLeaveNoBlankPage)
{
    Rows rows(numberedRows(5, 2)); // groups G1: 1-2, G2: 3-4, G3: 5
    const struct
    {
        bool before, after;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    // Breaking before each group, after each group, or both, must always give exactly three pages,
    // each opened by its group's header and holding that group's footer once, with no blank page
    // between or after.
    for (const auto &c : cases) {
        BandReport r;
        frame(r, rows);
        auto &g = groupWithHeader(r, rows);
        g.footer.height = 50;
        g.footer.addText(QRect(0, 0, 800, 50), QStringLiteral("Fin de grupo"), bodyStyle());
        g.newPageBefore = c.before;
        g.newPageAfter = c.after;
        const PageDocument doc = generate(r, rows);
        ASSERT_EQ(doc.pageCount(), 3) << c.before << c.after;
        for (int page = 1; page <= 3; ++page) {
            const QStringList texts = pageTexts(doc, page);
            // Index 0 is the page header, so index 1 is the group header that opens the page.
            EXPECT_EQ(texts.at(1), QStringLiteral("Grupo G%1").arg(page));
            EXPECT_EQ(texts.filter(QStringLiteral("Fin de grupo")).size(), 1);
        }
    }
}

TEST(Pagination, RepeatedGroupHeaderOpensEveryPageOfItsGroupAndNeverEndsOne)
{
    // Flow from 200 to 800: G1's header and rows 1-7 fill page 1 to 740; page 2 repeats G1's
    // header and takes rows 8-14 to 740, where G2's header would fit but not its first row, so
    // G2 starts page 3.
    Rows rows(numberedRows(20, 14));
    BandReport r;
    frame(r, rows);
    auto &g = groupWithHeader(r, rows);
    int headerHooks = 0;
    // afterPrint counts real header prints. Two groups give two, so the repeat on page 2 does not
    // run the hook.
    g.header.afterPrint = [&headerHooks] { ++headerHooks; };
    g.repeatHeader = true;
    const PageDocument doc = generate(r, rows);
    EXPECT_EQ(headerHooks, 2);
    ASSERT_EQ(doc.pageCount(), 3);
    for (int page = 1; page <= doc.pageCount(); ++page) {
        const QStringList texts = pageTexts(doc, page);
        EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("Grupo G"))) << page;
        // The last text is the page footer, so a row before it means no page ends on a lone group
        // header.
        EXPECT_TRUE(texts.at(texts.size() - 2).startsWith(QStringLiteral("fila"))) << page; // before the footer
    }
    EXPECT_EQ(pageTexts(doc, 2).at(1), QStringLiteral("Grupo G1"));
    // The repeated header takes 200 to 250 on page 2, so row 8 starts at 250.
    EXPECT_EQ(textTop(doc, 2, QStringLiteral("fila 8")), 250);
    EXPECT_EQ(pageTexts(doc, 3).at(1), QStringLiteral("Grupo G2"));
}

TEST(Pagination, FooterThatKeepsWithTheLinesNeverStartsAPageAlone)
{
    // G1's eight lines fill page 1 to 760: its footer of 50 no longer fits under them.
    Rows rows(numberedRows(9, 8));
    // Both runs use the same data: eight rows reach 760, and the 50-unit footer would end at 810,
    // past the footer line at 800.
    for (const bool keep : {false, true}) {
        BandReport r;
        frame(r, rows);
        auto &g = r.addGroup([&rows] { return rows.current().group; });
        g.footer.height = 50;
        g.footer.addText(QRect(0, 0, 800, 50), QStringLiteral("Fin de grupo"), bodyStyle());
        g.keepFooterWithDetail = keep;
        const PageDocument doc = generate(r, rows);
        ASSERT_EQ(doc.pageCount(), 2) << keep;
        const QStringList second = pageTexts(doc, 2);
        if (keep) {
            // With keep on, row 8 moves to page 2 together with the footer. Row 8 sits at 200, the
            // footer at 270-320 and row 9 at 320, leaving seven rows on page 1.
            EXPECT_EQ(second.mid(1, 2), (QStringList{"fila 8", "Fin de grupo"}));
            EXPECT_EQ(textTop(doc, 2, QStringLiteral("fila 9")), 320);
        } else {
            EXPECT_EQ(second.at(1), QStringLiteral("Fin de grupo")); // what the option is for
        }
    }
}

TEST(Pagination, CarryLineEndsThePageAGroupGoesOnFromAndOpensTheNext)
{
    // Rows of 70 from 250, under G1's header; 50 kept for the carry line: seven rows and the
    // carry on page 1; header, carry and the rest of G1 on page 2, then G2 whole, with no carry.
    Rows rows(numberedRows(12, 9));
    BandReport r;
    frame(r, rows);
    auto &g = groupWithHeader(r, rows);
    g.repeatHeader = true;
    int sum = 0;
    // Amounts equal the row numbers: rows 1-7 sum to 28, rows 1-9 to 45 and rows 10-12 to 33.
    r.detail.afterPrint = [&] { sum += rows.current().amount; };
    // The reset runs on a real group start only. "Total 45" shows that the repeat on page 2 leaves
    // the sum alone; a reset there would give 8 + 9 = 17.
    g.header.beforePrint = [&] {
        sum = 0;
        return true;
    };
    g.carry.height = 50;
    g.carry.addField(
        QRect(0, 0, 800, 50), [&sum] { return QStringLiteral("Transporte %1").arg(sum); }, bodyStyle());
    g.footer.height = 50;
    g.footer.addField(
        QRect(0, 0, 800, 50), [&sum] { return QStringLiteral("Total %1").arg(sum); }, bodyStyle());
    const PageDocument doc = generate(r, rows);
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList first = pageTexts(doc, 1), second = pageTexts(doc, 2);
    // The last text is the page footer, so the carry line is second to last, right after row 7, at
    // 250 + 7 × 70 = 740.
    EXPECT_EQ(first.mid(first.size() - 3, 2), (QStringList{"fila 7", "Transporte 28"}));
    EXPECT_EQ(textTop(doc, 1, QStringLiteral("Transporte 28")), 740);
    EXPECT_EQ(second.mid(1, 3), (QStringList{"Grupo G1", "Transporte 28", "fila 8"}));
    EXPECT_TRUE(second.contains(QStringLiteral("Total 45")));
    EXPECT_TRUE(second.contains(QStringLiteral("Total 33")));
    // On page 2 the carry appears once, after the repeated header. G2 starts on the same page
    // without one, and G1 ends with its footer instead.
    EXPECT_EQ(second.filter(QStringLiteral("Transporte")).size(), 1);
}

TEST(Pagination, BandTallerThanAPageIsCutAndTheReportGoesOn)
{
    Rows rows(numberedRows(2));
    BandReport r;
    // The third argument is the detail height, here 900, which is taller than the 600-unit flow.
    frame(r, rows, 900);
    PageDocument doc;
    auto source = rows.source();
    ASSERT_EQ(r.generate(source, doc), BandReport::Result::Finished);
    ASSERT_EQ(doc.pageCount(), 2);
    // Item 0 is the page header. Row 1's band is clipped to the flow (top 200, height 600), and
    // row 2 then opens page 2 at 200.
    const report::PageItem &cut = doc.page(0).items.at(1);
    EXPECT_EQ(cut.y, 200);
    EXPECT_EQ(cut.h, 600);
    EXPECT_EQ(textTop(doc, 2, QStringLiteral("fila 2")), 200);
}

TEST(Pagination, EmptyReportPrintsItsFrameOrNothing)
{
    Rows rows({});
    for (const bool printIfEmpty : {true, false}) {
        BandReport r;
        frame(r, rows);
        // With printIfEmpty on, an empty source still gives one page of header, summary and
        // footer; with it off, the document has no pages.
        r.printIfEmpty = printIfEmpty;
        r.summary.height = 50;
        r.summary.addText(QRect(0, 0, 800, 50), QStringLiteral("Total"), bodyStyle());
        const PageDocument doc = generate(r, rows);
        if (printIfEmpty) {
            EXPECT_EQ(pageTexts(doc, 1), (QStringList{"Encabezado", "Total", "Página 1 de 1"}));
        } else {
            EXPECT_TRUE(doc.isEmpty());
        }
    }
}

TEST(Hooks, SuppressedBandsAndRunningTotals)
{
    Rows rows(numberedRows(7, 3)); // G1: 1-3, G2: 4-6, G3: 7
    BandReport r;
    // Detail lines are 40 units high here.
    frame(r, rows, 40);
    int groupSum = 0, total = 0, printed = 0;
    auto &g = r.addGroup([&rows] { return rows.current().group; });
    g.header.beforePrint = [&] {
        groupSum = 0;
        return true;
    };
    g.footer.height = 40;
    g.footer.addField(
        QRect(0, 0, 800, 40), [&] { return QStringLiteral("Suma %1").arg(groupSum); }, bodyStyle());
    // onRow runs for every row, printed or not, so the sums include even rows: 1+2+3 = 6, 4+5+6 =
    // 15, then 7, for a total of 28.
    r.onRow = [&] {
        groupSum += rows.current().amount;
        total += rows.current().amount;
    };
    // Even rows are not printed, nor their child band.
    r.detail.beforePrint = [&] { return rows.current().amount % 2 == 1; };
    // afterPrint runs only for printed details, so four of the seven rows count.
    r.detail.afterPrint = [&] { ++printed; };
    r.detail.addChild(30).addText(QRect(0, 0, 800, 30), QStringLiteral("hijo"), bodyStyle());
    r.summary.height = 40;
    r.summary.addField(
        QRect(0, 0, 800, 40), [&] { return QStringLiteral("Total %1").arg(total); }, bodyStyle());
    // The footer knows when the report is done.
    r.pageFooter.addField(
        QRect(0, 50, 800, 50),
        [&r] { return r.state().summaryPrinted ? QStringLiteral("fin") : QStringLiteral("sigue"); }, bodyStyle());
    const PageDocument doc = generate(r, rows);

    QStringList texts;
    for (int page = 1; page <= doc.pageCount(); ++page)
        texts += pageTexts(doc, page);
    texts.removeAll(QStringLiteral("Encabezado"));
    EXPECT_EQ(texts.filter(QStringLiteral("fila")), (QStringList{"fila 1", "fila 3", "fila 5", "fila 7"}));
    EXPECT_EQ(texts.filter(QStringLiteral("hijo")).size(), 4);
    EXPECT_EQ(texts.filter(QStringLiteral("Suma")), (QStringList{"Suma 6", "Suma 15", "Suma 7"}));
    EXPECT_EQ(texts.filter(QStringLiteral("Total")), QStringList{"Total 28"});
    // The last page's footer is drawn after the summary, so its field sees summaryPrinted and the
    // final text is "fin".
    EXPECT_EQ(texts.last(), QStringLiteral("fin"));
    EXPECT_EQ(printed, 4);
    // state().rows counts all seven rows read, not the four printed.
    EXPECT_EQ(r.state().rows, 7);
}

TEST(Hooks, NestedGroupsCloseInnerBeforeOuter)
{
    Rows rows({{"A", "x", 1}, {"A", "y", 2}, {"B", "y", 3}});
    BandReport r;
    frame(r, rows, 40);
    // The inner group breaks on the name. Rows 2 and 3 share "y" but differ in group, and the
    // inner group still closes and reopens because the outer one does.
    auto &outer = r.addGroup([&rows] { return rows.current().group; });
    auto &inner = r.addGroup([&rows] { return rows.current().name; });
    for (auto *g : {&outer, &inner}) {
        const QString name = g == &outer ? QStringLiteral("outer") : QStringLiteral("inner");
        g->header.height = g->footer.height = 30;
        g->header.addText(QRect(0, 0, 800, 30), name + QStringLiteral(" +"), bodyStyle());
        g->footer.addText(QRect(0, 0, 800, 30), name + QStringLiteral(" -"), bodyStyle());
    }
    const PageDocument doc = generate(r, rows);
    QStringList texts = pageTexts(doc, 1);
    // Drops the page header's text at the front and the page footer's at the back.
    texts.removeFirst();
    texts.removeLast();
    EXPECT_EQ(texts,
              (QStringList{"outer +", "inner +", "x", "inner -", "inner +", "y", "inner -", "outer -", "outer +",
                           "inner +", "y", "inner -", "outer -"}));
}

TEST(Generation, ProgressReportsAndCancels)
{
    Rows rows(numberedRows(100));
    BandReport r;
    frame(r, rows);
    int calls = 0;
    qint64 lastRows = 0;
    BandReport::Control control;
    // With no interval the callback runs at least once per row, hence at least 20 calls before
    // cancelling.
    control.intervalMs = 0;
    control.progress = [&](const BandReport::Progress &p) {
        ++calls;
        lastRows = p.rows;
        EXPECT_EQ(p.rowsExpected, 100);
        // Returning false once 20 rows are done cancels generation.
        return p.rows < 20;
    };
    PageDocument doc;
    auto source = rows.source();
    EXPECT_EQ(r.generate(source, doc, control), BandReport::Result::Cancelled);
    EXPECT_EQ(lastRows, 20);
    EXPECT_GE(calls, 20);
    // Twenty rows make three pages of eight. Cancelling still closes the last page, and its footer
    // counts only the pages made so far.
    EXPECT_EQ(doc.pageCount(), 3); // the pages so far, each with its footer
    EXPECT_TRUE(pageTexts(doc, 3).contains(QStringLiteral("Página 3 de 3")));
}
