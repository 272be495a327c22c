#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <vector>

class QPainter;

namespace report {

class PageDocument;

// Paints pages of a document with QPainter. The preview, the printer and the PDF all paint
// through this one class, so what is previewed is what is printed.
class PageRenderer
{
public:
    explicit PageRenderer(const PageDocument &document) : m_document(document) { }

    // Paints the page with its top left corner at the painter's origin, `pixelsPerUnit`
    // device pixels to a document unit (0.1 mm).
    void paint(QPainter &painter, int pageIndex, qreal pixelsPerUnit) const;

private:
    void prepareFonts(QPaintDevice *device) const;
    qreal textWidth(const QString &text, quint16 style) const;

    const PageDocument &m_document;
    // Fonts sized for the device, one per style: a report paints thousands of items per style.
    mutable std::vector<QFont> m_fonts;
    mutable std::vector<QFontMetricsF> m_metrics;
    // Advances of Latin-1 characters per style (negative: not measured yet). Summing them
    // instead of shaping every text twice halves the cost of a long PDF.
    mutable std::vector<std::array<qreal, 256>> m_advances;
    mutable int m_fontsDpi = 0;
};

} // namespace report
