/*
 * Checks the report engine's output end to end. Reports built from numbered rows are written to
 * PDF or printed to a file, then read back through the external pdftotext and pdfinfo tools to
 * check page texts, page order, copies and page size. Page settings are also checked directly:
 * layout sizes and margins in tenths of a millimetre, paper captions and printer names.
 */
#include "reports/engine/pageoutput.h"
#include "reports/engine/pagesettings.h"
#include "reports/tests/reporttestdata.h"
#include "testsupport/testsupport.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace reporttest;
using report::BandReport;
using report::PageDocument;

namespace {

// Runs an external tool and returns its standard output. If the tool does not finish within 30 s
// or exits non-zero, the result is "failed: " plus its standard error, so a failing assertion
// shows why instead of comparing against an empty string.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "-layout" keeps each page's lines in place, and the final "-" sends the text to standard output.
// Pages come out separated by form feeds, which the tests split on.
QString pdfText(const QString &file)
{
    // The PDF keeps the font's ligatures ("ﬁla"); compatibility normalisation spells them out.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

// Settings equal to the defaults are not applied, so a call without settings builds the report
// exactly as frame() leaves it.
PageDocument numberedReport(int rowCount, const report::PageSettings &settings = {})
{
    Rows rows(numberedRows(rowCount));
    BandReport r;
    frame(r, rows);
    if (settings != report::PageSettings{})
        report::ApplyPageSettings(r, settings);
    const PageDocument doc = generate(r, rows);
    return doc;
}

} // namespace

TEST(Output, PdfHoldsTheTextsOfEveryPage)
{
    testsupport::TempWorkFolder folder;
    const QString file = folder.file(QStringLiteral("informe.pdf"));
    // Twenty rows at eight per page make three pages (rows 1-8, 9-16 and 17-20), so row 8 must end
    // page 1 and row 9 must not appear on it.
    ASSERT_EQ(report::WritePdf(numberedReport(20), file, QStringLiteral("Prueba")), QString());
    const QString text = pdfText(file);
    // SkipEmptyParts drops the empty text after the final form feed, so the list size is the page
    // count.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 1 de 3")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("fila 8"))) << text.toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("fila 9")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("fila 20")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Página 3 de 3")));
}

TEST(Output, PrintingChoosesPagesAndCopies)
{
    testsupport::TempWorkFolder folder;
    const QString file = folder.file(QStringLiteral("impreso.pdf"));
    report::PrintOptions options;
    // Pages 2 to 3, twice, come out collated as 2, 3, 2, 3, and each page footer keeps the
    // numbering of the whole three-page document.
    options.fromPage = 2;
    options.toPage = 3;
    options.copies = 2;
    options.outputFileName = file;
    ASSERT_EQ(report::PrintDocument(numberedReport(20), options), QString());
    const QStringList pages = pdfText(file).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4);
    const char *expected[] = {"Página 2 de 3", "Página 3 de 3", "Página 2 de 3", "Página 3 de 3"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pages[i].contains(QString::fromUtf8(expected[i]))) << i;

    // A start page past the last page, and an empty document, each make the call return an error
    // text.
    options.fromPage = 4;
    EXPECT_FALSE(report::PrintDocument(numberedReport(20), options).isEmpty());
    EXPECT_FALSE(report::WritePdf(PageDocument(), file).isEmpty());
}

TEST(Output, FailedPdfLeavesTheOldFile)
{
    testsupport::TempWorkFolder folder;
    const QString file = folder.file(QStringLiteral("viejo.pdf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("viejo");
    old.close();
    // Writing an empty document fails, and the file that was already there must still hold its
    // five bytes afterwards.
    EXPECT_FALSE(report::WritePdf(PageDocument(), file).isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("viejo"));
}

TEST(PageSettings, PaperOrientationAndMargins)
{
    // Sizes are in tenths of a millimetre, so A4 portrait is {2100, 2970}. Orientation 1 swaps the
    // sides, except for custom paper, whose width and length in millimetres are used as given.
    const struct
    {
        int paper, orientation;
        double w, l;
        QSize size;
    } cases[] = {
        {3, 0, 0, 0, {2100, 2970}},      {3, 1, 0, 0, {2970, 2100}},
        {2, 0, 0, 0, {2970, 4200}},      {7, 0, 0, 0, {2159, 2794}},
        {21, 0, 100, 150, {1000, 1500}}, {21, 1, 100, 150, {1000, 1500}}, // a custom paper is always portrait
        {-1, 0, 0, 0, {2100, 2970}},     {22, 1, 0, 0, {2970, 2100}},     // no paper chosen: A4
    };
    for (const auto &c : cases) {
        report::PageSettings s;
        s.paper = c.paper;
        s.orientation = c.orientation;
        s.widthMm = c.w;
        s.lengthMm = c.l;
        EXPECT_EQ(report::PageLayoutFor(s).size, c.size) << c.paper << ' ' << c.orientation;
    }
    const report::PageLayout defaults = report::PageLayoutFor({});
    // QMargins takes left, top, right, bottom: 20 mm on the left, 15 mm at top and bottom, 10 mm
    // on the right.
    EXPECT_EQ(defaults.margins, QMargins(200, 150, 100, 150));
    // There are 22 paper types, so index 22 in the table above is past the end and falls back to
    // A4, as -1 does.
    EXPECT_EQ(report::PaperTypes().size(), 22);
    EXPECT_EQ(report::PaperCaptions().at(report::PaperCustom), QStringLiteral("Personalizado"));
    EXPECT_TRUE(report::PaperCaptions().at(18).endsWith(QStringLiteral("4 ¾ x 11 pulg")));
    EXPECT_TRUE(report::PaperCaptions().at(19).endsWith(QStringLiteral("4 ¾ x 11 pulg")));

    report::PageSettings s;
    // printerIndex picks from the given list of names; an index past its end gives an empty name.
    s.printerIndex = 1;
    EXPECT_EQ(report::PrinterNameFor(s, {"a", "b"}), QStringLiteral("b"));
    s.printerIndex = 2;
    EXPECT_EQ(report::PrinterNameFor(s, {"a", "b"}), QString());
}

TEST(PageSettings, CustomPaperPrintsAPortraitPageOfThatSize)
{
    testsupport::TempWorkFolder folder;
    report::PageSettings s;
    s.paper = report::PaperCustom;
    s.widthMm = 100;
    s.lengthMm = 150;
    // Landscape is asked for but custom paper stays portrait: 100 x 150 mm at 72 points per inch
    // is about 283.5 x 425.2 points.
    s.orientation = 1;
    const QString file = folder.file(QStringLiteral("custom.pdf"));
    ASSERT_EQ(report::WritePdf(numberedReport(3, s), file), QString());
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    // 100 × 150 mm in points
    EXPECT_TRUE(info.contains(QStringLiteral("283 x 425 pts"))) << info.toStdString();

    // The same landscape setting on A4 does swap the sides, giving 842 x 595 points.
    s.paper = report::PaperA4;
    ASSERT_EQ(report::WritePdf(numberedReport(3, s), file), QString());
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("842 x 595 pts"))); // landscape A4
}
