#pragma once

#include "reports/engine/printoptions.h"

#include <QString>
#include <memory>

class QPagedPaintDevice;

namespace report {

class PageDocument;

// Each returns an empty text on success, otherwise the message to show.

// Paints the chosen pages, copy after copy, each on a device page of its own size.
QString RenderPages(const PageDocument &document, QPagedPaintDevice &device, const PrintOptions &options);
// Prints on the named printer (QPrinter), or into options.outputFileName as a PDF printer does.
QString PrintDocument(const PageDocument &document, const PrintOptions &options, const QString &documentName = {});
// Writes the whole document as PDF; the file is replaced only when writing succeeded.
QString WritePdf(const PageDocument &document, const QString &fileName, const QString &title = {});

// Writes a PDF while the report is being laid out, so a long report never holds all its pages:
// each page handed over is painted and then emptied in the document. The file is replaced
// only by a successful finish(). Texts with "{pages}" show the count known when painted.
class PdfStream
{
public:
    PdfStream(const QString &fileName, const QString &title = {});
    ~PdfStream();

    // Paints the document's pages up to (not including) `upTo` that are not written yet.
    QString write(PageDocument &document, int upTo);
    // Paints the rest and commits the file.
    QString finish(PageDocument &document);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace report
