#pragma once

#include "reports/engine/printoptions.h"

#include <QString>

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

} // namespace report
