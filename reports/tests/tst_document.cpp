/*
 * Checks PageDocument, the laid-out pages of a BandReport built over in-memory Rows. A small
 * ledger with groups, boxes, an image and a rule is compared with a golden dump. Appending
 * documents is checked for style sharing and page numbering.
 */
#include "base/datemask.h"
#include "money/cents.h"
#include "reports/tests/accountfixture.h"
#include "reports/tests/reporttestdata.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace reporttest;
using report::BandReport;
using report::PageDocument;

namespace {

// Two accounts with their lines, alternating body colours, totals per account and at the end.
PageDocument smallLedger()
{
    // Amounts are in cents. Caja's three lines sum to 150000 + 23450 − 50000 = 123450, which is
    // positive, so its group footer takes the first, D, section of the pattern.
    Rows rows({{"1.1.01 Caja", "Apertura", 150000},
               {"1.1.01 Caja", "Venta contado", 23450},
               {"1.1.01 Caja", "Pago proveedor", -50000},
               {"2.1.01 Proveedores", "Factura A-0001", -121000}});
    BandReport r;
    frame(r, rows, 40);
    r.pageHeader.addBox(QRect(0, 55, 800, 40), {bodyStyle().font, Qt::black, QColor(0xEC, 0xF2, 0xFF), 2});
    r.pageHeader.addText(QRect(10, 55, 300, 40),
                         QStringLiteral("Fecha: ") + FormatDateMask(QDate(2024, 3, 5), u"dd/mm/yyyy"), bodyStyle());
    r.pageHeader.addImage(QRect(700, 0, 100, 50), QImage(20, 10, QImage::Format_RGB32));
    report::ItemStyle line = bodyStyle();
    line.lineWidth = 3;
    r.pageHeader.addLine(QPoint(0, 98), QPoint(800, 98), line);

    // The callbacks below capture these locals and rows by reference, so the document must be
    // generated before the function returns.
    Cents groupSum, total;
    int odd = 0;
    auto &g = r.addGroup([&rows] { return rows.current().group; });
    g.header.height = 40;
    g.header.addField(
        QRect(0, 0, 800, 40), [&rows] { return rows.current().group; }, bodyStyle());
    // Resetting after each group header gives every account its own sum and restarts the colour
    // parity, so each group's first body line is white.
    g.header.afterPrint = [&] {
        groupSum = Cents();
        odd = 0;
    };
    g.footer.height = 40;
    g.footer.addField(
        QRect(400, 0, 400, 40), [&] { return groupSum.format(u",0.00 D;,0.00 C;  "); }, bodyStyle(),
        Qt::AlignRight | Qt::AlignVCenter);
    r.onRow = [&] {
        groupSum += Cents(rows.current().amount);
        total += Cents(rows.current().amount);
    };
    r.detail.beforePrint = [&] {
        // ++odd % 2 is 1 on the 1st, 3rd, … line of a group, giving white, and 0 on the others.
        r.detail.background = ++odd % 2 ? QColor(Qt::white) : QColor(0xEC, 0xF2, 0xFF);
        return true;
    };
    r.detail.addField(
        QRect(400, 0, 400, 40), [&rows] { return Cents(rows.current().amount).format(u",0.00;(,0.00);  "); },
        bodyStyle(), Qt::AlignRight | Qt::AlignVCenter);
    r.summary.height = 40;
    r.summary.addField(
        QRect(0, 0, 800, 40), [&] { return QStringLiteral("Total ") + total.format(u",0.00"); }, bodyStyle());
    const PageDocument doc = generate(r, rows);
    return doc;
}

} // namespace

TEST(PageDocument, DumpMatchesGolden)
{
    ExpectGolden(QStringLiteral("small_ledger.txt"), smallLedger().dump());
}

TEST(PageDocument, AppendKeepsLooksAndNumbersPagesOn)
{
    Rows rows(numberedRows(10));
    BandReport first;
    frame(first, rows);
    PageDocument doc = generate(first, rows); // pages 1, 2

    BandReport other;
    frame(other, rows);
    report::ItemStyle red = bodyStyle();
    red.color = Qt::red;
    red.font.setBold(true);
    other.pageHeader.addText(QRect(0, 50, 800, 50), QStringLiteral("Segunda parte"), red);
    const PageDocument second = generate(other, rows); // pages 1, 2 of their own

    const int stylesBefore = doc.styleCount();
    doc.append(second);
    ASSERT_EQ(doc.pageCount(), 4);
    // A style equal to one already held is reused, so only the red bold style is new.
    EXPECT_EQ(doc.styleCount(), stylesBefore + 1); // the shared body style is not repeated
    // By default, appended pages join a single numbering: page 2 now reads 2 de 4.
    EXPECT_TRUE(pageTexts(doc, 2).contains(QStringLiteral("Página 2 de 4")));
    EXPECT_TRUE(pageTexts(doc, 4).contains(QStringLiteral("Página 4 de 4")));
    const report::Page &p3 = doc.page(2);
    const auto it = std::find_if(p3.items.begin(), p3.items.end(), [&](const report::PageItem &i) {
        return doc.itemText(p3, i) == QStringLiteral("Segunda parte");
    });
    ASSERT_NE(it, p3.items.end());
    EXPECT_EQ(doc.style(it->style).color, QColor(Qt::red));

    PageDocument kept;
    kept.append(second);
    // Keep leaves the appended pages numbered as in their own document: 2 de 2.
    kept.append(second, PageDocument::Numbering::Keep);
    EXPECT_TRUE(pageTexts(kept, 4).contains(QStringLiteral("Página 2 de 2")));
    kept.append(kept);
    EXPECT_EQ(kept.pageCount(), 8);
    EXPECT_TRUE(pageTexts(kept, 8).contains(QStringLiteral("Página 6 de 6")));
}
