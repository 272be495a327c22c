/*
 * Sends a PageDocument's laid-out pages to a paged paint device: a printer, a PDF written in one
 * pass, or a PDF written page by page while the report is still being laid out. Every path sets
 * each device page to its document page's size through layoutOf. It starts the painter on the
 * first page, calls newPage for each later page, and paints through PageRenderer at the device's
 * dots per document unit. PDF output goes through QSaveFile, so the target is replaced only on
 * commit. PdfStream keeps the file, writer, painter and count of written pages between calls, and
 * its first error sticks.
 */
#include "reports/engine/pageoutput.h"

#include "reports/engine/pagedocument.h"
#include "reports/engine/pagerenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace report {

namespace {

// Converts a page size in units into a margin-free QPageLayout: 2970 × 2100 units is 297 × 210 mm,
// filed as a 210 × 297 page seen landscape. ExactMatch keeps the size as given rather than taking
// a nearby standard one.
QPageLayout layoutOf(const Page &page)
{
    // QPageSize files a size under its portrait form; the orientation says how it is seen.
    const QSizeF mm(page.size.width() / qreal(UnitsPerMm), page.size.height() / qreal(UnitsPerMm));
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

QString RenderPages(const PageDocument &document, QPagedPaintDevice &device, const PrintOptions &options)
{
    if (document.isEmpty())
        return QStringLiteral("El informe no tiene páginas.");
    // Example: fromPage 0 and toPage 50 on a 12-page document paint pages 1 to 12; fromPage 13
    // makes from > to and returns the range message.
    const int from = options.fromPage > 0 ? options.fromPage : 1;
    const int to = options.toPage > 0 ? qMin(options.toPage, document.pageCount()) : document.pageCount();
    if (from > to)
        return QStringLiteral("El rango de páginas no es válido.");
    const PageRenderer renderer(document);
    QPainter painter;
    // Each copy is a whole pass over the range, and at least one is made even when copies is zero
    // or negative; the layout is set before begin() or newPage() so each device page opens at its
    // own size.
    for (int copy = 0; copy < qMax(1, options.copies); ++copy) {
        for (int i = from - 1; i < to; ++i) {
            device.setPageLayout(layoutOf(document.page(i)));
            if (!painter.isActive()) {
                if (!painter.begin(&device))
                    return QStringLiteral("No se pudo comenzar la impresión.");
            } else if (!device.newPage()) {
                return QStringLiteral("No se pudo agregar una página.");
            }
            // Dots per inch over 254 units per inch: at 600 dpi, about 2.36 device pixels per
            // unit.
            renderer.paint(painter, i, device.logicalDpiX() / (25.4 * UnitsPerMm));
        }
    }
    return painter.end() ? QString() : QStringLiteral("No se pudo terminar la impresión.");
}

QString PrintDocument(const PageDocument &document, const PrintOptions &options, const QString &documentName)
{
    QPrinter printer(QPrinter::HighResolution);
    if (options.outputFileName.isEmpty()) {
        const QPrinterInfo info = options.printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                                : QPrinterInfo::printerInfo(options.printerName);
        if (info.isNull())
            return QStringLiteral("No se encontró la impresora %1.").arg(options.printerName);
        printer.setPrinterName(info.printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFileName);
    }
    printer.setFullPage(true);
    printer.setDocName(documentName);
    return RenderPages(document, printer, options);
}

QString WritePdf(const PageDocument &document, const QString &fileName, const QString &title)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("No se pudo crear el archivo %1: %2").arg(fileName, file.errorString());
    {
        // The writer lives only in this scope, so it is gone before the file is committed or
        // cancelled.
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("NUBO3"));
        if (QString error = RenderPages(document, writer, {}); !error.isEmpty()) {
            file.cancelWriting();
            return error;
        }
    }
    if (!file.commit())
        return QStringLiteral("No se pudo guardar el archivo %1: %2").arg(fileName, file.errorString());
    return {};
}

struct PdfStream::Private
{
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<PageRenderer> renderer;
    QPainter painter;
    int written = 0;
    QString error;
};

PdfStream::PdfStream(const QString &fileName, const QString &title) : d(std::make_unique<Private>())
{
    d->file.setFileName(fileName);
    // On failure the message is kept and no writer is made; write() returns that message before it
    // would touch the writer.
    if (!d->file.open(QIODevice::WriteOnly)) {
        d->error = QStringLiteral("No se pudo crear el archivo %1: %2").arg(fileName, d->file.errorString());
        return;
    }
    d->writer = std::make_unique<QPdfWriter>(&d->file);
    d->writer->setResolution(600);
    d->writer->setTitle(title);
    d->writer->setCreator(QStringLiteral("NUBO3"));
}

PdfStream::~PdfStream()
{
    if (d->painter.isActive())
        d->painter.end();
    d->writer.reset();
    // Drops the temporary file, so a stream that never finished leaves the target file as it was.
    d->file.cancelWriting();
}

QString PdfStream::write(PageDocument &document, int upTo)
{
    if (!d->error.isEmpty())
        return d->error;
    if (!d->renderer)
        d->renderer = std::make_unique<PageRenderer>(document);
    for (; d->written < qMin(upTo, document.pageCount()); ++d->written) {
        d->writer->setPageLayout(layoutOf(document.page(d->written)));
        if (!d->painter.isActive()) {
            if (!d->painter.begin(d->writer.get()))
                return d->error = QStringLiteral("No se pudo comenzar la impresión.");
        } else if (!d->writer->newPage()) {
            return d->error = QStringLiteral("No se pudo agregar una página.");
        }
        d->renderer->paint(d->painter, d->written, d->writer->logicalDpiX() / (25.4 * UnitsPerMm));
        // Empties the painted page; since each call resumes at `written`, a discarded page is
        // never painted again.
        document.discardPage(d->written);
    }
    return {};
}

QString PdfStream::finish(PageDocument &document)
{
    if (QString error = write(document, document.pageCount()); !error.isEmpty())
        return error;
    if (!d->painter.isActive())
        return QStringLiteral("El informe no tiene páginas.");
    if (!d->painter.end())
        return QStringLiteral("No se pudo terminar la impresión.");
    d->writer.reset();
    if (!d->file.commit())
        return QStringLiteral("No se pudo guardar el archivo %1: %2").arg(d->file.fileName(), d->file.errorString());
    return {};
}

} // namespace report
