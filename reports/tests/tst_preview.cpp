/*
 * Drives the preview window, the progress gauge and the printer combo box through their widgets,
 * found by object name, while a scripted prompter collects the messages shown. PreviewFixture
 * opens a preview over a three-page report. The tests then feed it page counts the way generation
 * would, click its buttons and keys, change the zoom and print through an injected function.
 */
#include "reports/tests/reporttestdata.h"
#include "reports/ui/previewpageview.h"
#include "reports/ui/temiprintercombobox.h"
#include "reports/ui/tfrmpreview.h"
#include "reports/ui/tgaugeform.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

std::shared_ptr<report::PageDocument> threePages()
{
    Rows rows(numberedRows(20));
    report::BandReport r;
    frame(r, rows);
    return std::make_shared<report::PageDocument>(generate(r, rows));
}

struct PreviewFixture
{
    ScriptedPrompter prompter;
    // prompter is declared first, so it exists when the preview is built with a reference to it,
    // and it outlives the delete in the destructor.
    QPointer<TfrmPreview> preview = new TfrmPreview(threePages(), prompter);

    PreviewFixture()
    {
        preview->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(preview));
    }
    // QPointer turns null once the window has deleted itself on Escape, and deleting a null
    // pointer does nothing.
    ~PreviewFixture() { delete preview.data(); }

    template<class T> T *find(const char *name) { return preview->findChild<T *>(QString::fromLatin1(name)); }
    void click(const char *name) { QTest::mouseClick(find<QToolButton>(name), Qt::LeftButton); }
    QString status() { return find<QStatusBar>("StatusBar")->currentMessage(); }
    PreviewPageView *view() { return find<PreviewPageView>("PageView"); }
};

} // namespace

TEST(Preview, FollowsGenerationAndNavigatesPages)
{
    PreviewFixture f;
    EXPECT_EQ(f.preview->windowTitle(), QStringLiteral("Vista previa"));
    EXPECT_EQ(f.status(), QStringLiteral("Generando informe, por favor espere..."));
    // pagesAvailable takes the count so far and whether generation finished. Until it has, the
    // status reads PROCESANDO and printing stays disabled.
    f.preview->pagesAvailable(2, false);
    EXPECT_EQ(f.status(), QStringLiteral(" PROCESANDO..."));
    EXPECT_EQ(f.find<QLabel>("LTotal")->text(), QStringLiteral("2"));
    EXPECT_FALSE(f.find<QToolButton>("BtImprimir")->isEnabled());
    f.preview->pagesAvailable(3, true);
    EXPECT_EQ(f.status(), QStringLiteral(" TERMINADO"));
    EXPECT_EQ(f.find<QSpinBox>("SpinPagina")->maximum(), 3);
    EXPECT_EQ(f.find<QSpinBox>("SpinDesde")->value(), 1);
    EXPECT_EQ(f.find<QSpinBox>("SpinHasta")->value(), 3);

    // Each step names a button or a key and the page it must reach. "Next" on the last page and
    // "previous" on the first page leave the page unchanged.
    const struct
    {
        const char *button;
        int key;
        int page;
    } steps[] = {
        {"BtSiguiente", 0, 2}, {"BtUltima", 0, 3},   {"BtSiguiente", 0, 3},          {nullptr, Qt::Key_PageUp, 2},
        {"BtPrimera", 0, 1},   {"BtAnterior", 0, 1}, {nullptr, Qt::Key_PageDown, 2},
    };
    for (const auto &s : steps) {
        if (s.button)
            f.click(s.button);
        else
            QTest::keyClick(f.view(), Qt::Key(s.key));
        EXPECT_EQ(f.preview->currentPage(), s.page) << (s.button ? s.button : "key");
        // The view counts pages from 0, the form from 1.
        EXPECT_EQ(f.view()->pageIndex(), s.page - 1);
    }
    QSpinBox *page = f.find<QSpinBox>("SpinPagina");
    // Selecting first makes the typed "3" replace the value instead of adding to it.
    page->selectAll();
    QTest::keyClicks(page, QStringLiteral("3"));
    EXPECT_EQ(f.view()->pageIndex(), 2);

    // The page is painted: the header text leaves dark pixels on white.
    const QImage shot = f.view()->grab().toImage();
    int dark = 0;
    // Sampling every second pixel in each direction is enough to find dark text on a white page.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);

    QTest::keyClick(f.view(), Qt::Key_Escape);
    // Escape closes the window, which then deletes itself and nulls the fixture's pointer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.preview.isNull(); }));
}

TEST(Preview, ZoomModesAndTheChosenZoomStays)
{
    PreviewFixture f;
    f.preview->pagesAvailable(3, true);
    auto *viewport = f.find<QWidget>("ScrollBox");
    EXPECT_EQ(f.preview->zoomMode(), TfrmPreview::ZoomMode::FitWidth);
    // Fit-width leaves the page within 60 pixels of the viewport width.
    EXPECT_LE(f.view()->width(), viewport->width());
    EXPECT_GT(f.view()->width(), viewport->width() - 60);

    f.click("BtVista100");
    EXPECT_EQ(f.preview->zoom(), 100);
    // At 100% the page's 1000 units take 1000 × pixelsPerUnitAt100 pixels.
    EXPECT_NEAR(f.view()->width(), 1000 * f.view()->pixelsPerUnitAt100(), 1);

    QSpinBox *zoom = f.find<QSpinBox>("SpinZoom");
    zoom->setValue(250);
    // Setting a zoom switches to fixed mode, and a smaller window then keeps 250.
    EXPECT_EQ(f.preview->zoomMode(), TfrmPreview::ZoomMode::Fixed);
    f.preview->resize(f.preview->size() - QSize(100, 100));
    QTest::qWait(10);
    EXPECT_EQ(f.preview->zoom(), 250);
    EXPECT_NEAR(f.view()->width(), 2500 * f.view()->pixelsPerUnitAt100(), 1);
    zoom->setValue(500);
    // The zoom is clamped to the range 10 to 300.
    EXPECT_EQ(f.preview->zoom(), 300);
    zoom->setValue(1);
    EXPECT_EQ(f.preview->zoom(), 10);

    // Pages ready before the window is shown still fit the width it gets.
    ScriptedPrompter prompter;
    // This window gets all its pages before it has a size, so the width fit must happen when it is
    // shown.
    TfrmPreview early(threePages(), prompter);
    early.pagesAvailable(3, true);
    early.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&early));
    EXPECT_GT(early.findChild<QWidget *>(QStringLiteral("PageView"))->width(),
              early.findChild<QWidget *>(QStringLiteral("ScrollBox"))->width() - 60);

    // Whole-page view fits the height; back in fit-width, a wider window raises the zoom.
    f.click("BtVistaCompleta");
    EXPECT_LE(f.view()->height(), viewport->height());
    f.click("BtVistaAncho");
    const int fitted = f.preview->zoom();
    f.preview->resize(f.preview->size() + QSize(200, 0));
    QTest::qWait(10);
    EXPECT_GT(f.preview->zoom(), fitted);
}

TEST(Preview, PrintsTheChosenRangeAndCopies)
{
    PreviewFixture f;
    f.preview->pagesAvailable(3, true);
    f.preview->setPrinterName(QStringLiteral("Oficina"));
    EXPECT_EQ(f.find<QToolButton>("BtImprimir")->toolTip(), QStringLiteral("Imprimir con impresora Oficina"));
    report::PrintOptions asked;
    int pages = 0;
    QString answer;
    // The injected function replaces real printing and records what it receives. Its return value
    // is the error text, empty on success.
    f.preview->setPrintFunction([&](const report::PageDocument &doc, const report::PrintOptions &options) {
        asked = options;
        pages = doc.pageCount();
        return answer;
    });
    // From page 2, to page 3 (the last page, set when generation finished), two copies.
    f.find<QSpinBox>("SpinDesde")->setValue(2);
    f.find<QSpinBox>("SpinCopias")->setValue(2);
    f.click("BtImprimir");
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(asked.printerName, QStringLiteral("Oficina"));
    EXPECT_EQ(asked.fromPage, 2);
    EXPECT_EQ(asked.toPage, 3);
    EXPECT_EQ(asked.copies, 2);
    EXPECT_TRUE(f.prompter.errors().isEmpty());

    // A non-empty answer is shown through the prompter as an error, and the print button is
    // enabled again.
    answer = QStringLiteral("No se encontró la impresora Oficina.");
    f.click("BtImprimir");
    EXPECT_EQ(f.prompter.errors(), QStringList{answer});
    EXPECT_TRUE(f.find<QToolButton>("BtImprimir")->isEnabled());
}

TEST(GaugeForm, ClosingItCancelsTheReport)
{
    TGaugeForm gauge(QStringLiteral("Espere por favor..."), QStringLiteral("Generando informe"));
    gauge.show();
    EXPECT_EQ(gauge.findChild<QLabel *>(QStringLiteral("LMensaje"))->text(), QStringLiteral("Generando informe"));
    EXPECT_TRUE(gauge.findChild<QLabel *>(QStringLiteral("LMensaje"))->font().bold());
    EXPECT_FALSE(gauge.findChild<QWidget *>(QStringLiteral("BtAceptar"))->isVisible());

    Rows rows(numberedRows(50));
    report::BandReport r;
    frame(r, rows);
    report::PageDocument doc;
    auto control = gauge.reportControl();
    control.intervalMs = 0;
    // The single-shot timer fires only when events are processed, so the Escape reaches the gauge
    // while generate runs with the control from reportControl().
    QTimer::singleShot(0, &gauge, [&gauge] { QTest::keyClick(&gauge, Qt::Key_Escape); });
    auto source = rows.source();
    EXPECT_EQ(r.generate(source, doc, control), report::BandReport::Result::Cancelled);
    EXPECT_TRUE(gauge.cancelled());
    // Generation stopped before all 50 rows were read.
    EXPECT_LT(r.state().rows, 50);
}

TEST(PrinterComboBox, ListsPrintersAndSelectsTheDefault)
{
    TEmiPrinterComboBox box;
    // fill takes all printer names, the network ones and the default. The default is selected, and
    // each entry's network flag is known by index.
    box.fill({"Local 1", "Red 2", "Local 3"}, {"Red 2"}, QStringLiteral("Red 2"));
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.printerName(), QStringLiteral("Red 2"));
    EXPECT_TRUE(box.isNetworkPrinter(1));
    EXPECT_FALSE(box.isNetworkPrinter(0));
    // A default that is not in the list falls back to the first entry, and an empty list leaves
    // nothing selected.
    box.fill({"Local 1"}, {}, QStringLiteral("Otra"));
    EXPECT_EQ(box.printerName(), QStringLiteral("Local 1"));
    box.fill({}, {}, QString());
    EXPECT_EQ(box.currentIndex(), -1);
}
