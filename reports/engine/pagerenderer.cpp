/*
 * Paints one page of a PageDocument with a QPainter scaled to document units, drawing texts,
 * lines, boxes and images in the page's item order. prepareFonts builds a font and metrics per
 * style for the device's dpi and reuses them while the dpi and style count stay the same.
 * textWidth sums cached Latin-1 advances, so each single-line text is placed by hand at a computed
 * baseline.
 */
#include "reports/engine/pagerenderer.h"

#include "reports/engine/pagedocument.h"

#include <QPaintDevice>
#include <QPainter>

namespace report {

void PageRenderer::prepareFonts(QPaintDevice *device) const
{
    const int dpi = device->logicalDpiY();
    // Styles added to the document since the last call change the count and rebuild every entry.
    if (dpi == m_fontsDpi && int(m_fonts.size()) == m_document.styleCount())
        return;
    m_fonts.clear();
    m_metrics.clear();
    m_advances.clear();
    for (int i = 0; i < m_document.styleCount(); ++i) {
        // Example: at 600 dpi a 10 pt font becomes about 4.23 pt, which the device draws 35.3
        // units tall; the 600/254 painter scale turns that back into 10 pt.
        QFont font = m_document.style(quint16(i)).font;
        // The painter is scaled to document units, and Qt sizes points by the device's dpi:
        // this size makes a point a point on every device.
        font.setPointSizeF(font.pointSizeF() * 254.0 / dpi);
        m_metrics.emplace_back(font, device);
        m_fonts.push_back(font);
        m_advances.emplace_back().fill(-1);
    }
    m_fontsDpi = dpi;
}

qreal PageRenderer::textWidth(const QString &text, quint16 style) const
{
    auto &advances = m_advances[style];
    qreal width = 0;
    for (const QChar c : text) {
        // Any character above Latin-1 sends the whole text to one uncached measurement.
        if (c.unicode() > 255)
            return m_metrics[style].horizontalAdvance(text);
        qreal &advance = advances[c.unicode()];
        if (advance < 0)
            advance = m_metrics[style].horizontalAdvance(c);
        width += advance;
    }
    return width;
}

void PageRenderer::paint(QPainter &painter, int pageIndex, qreal pixelsPerUnit) const
{
    const Page &page = m_document.page(pageIndex);
    prepareFonts(painter.device());
    painter.save();
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    painter.setRenderHint(QPainter::Antialiasing, false);
    int currentStyle = -1; // the font and pen set for texts
    for (const PageItem &item : page.items) {
        // An image item's style field is an image id, so it gets a default style instead of a
        // lookup.
        const ItemStyle &style = item.kind == ItemKind::Image ? ItemStyle{} : m_document.style(item.style);
        const QRectF rect = item.rect();
        switch (item.kind) {
        case ItemKind::Text: {
            const QString text = m_document.itemText(page, item);
            const QFontMetricsF &metrics = m_metrics[item.style];
            // One line placed by hand: QPainter's rectangle layout costs more than the PDF itself.
            const qreal width = textWidth(text, item.style);
            const Qt::Alignment a = PageDocument::alignment(item);
            // Right is tested before centre. Example: rect left 200, width 1000, text 300 wide
            // gives x = 900 right, 550 centred, 200 left.
            const qreal x = a & Qt::AlignRight ? rect.right() - width
                : a & Qt::AlignHCenter         ? rect.left() + (rect.width() - width) / 2
                                               : rect.left();
            // y is the baseline; a centred line puts its full height mid-rect, e.g. height 40 and
            // line height 35 give top + 2.5 + ascent.
            const qreal y = a & Qt::AlignTop ? rect.top() + metrics.ascent()
                : a & Qt::AlignBottom        ? rect.bottom() - metrics.descent()
                                             : rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
            // Only texts that overflow their rect pay for the clip's save and restore.
            const bool clip = width > rect.width() || metrics.height() > rect.height();
            if (item.style != currentStyle) {
                painter.setFont(m_fonts[item.style]);
                painter.setPen(style.color);
                currentStyle = item.style;
            }
            if (clip) {
                painter.save();
                painter.setClipRect(rect);
            }
            painter.drawText(QPointF(x, y), text);
            if (clip)
                painter.restore();
            break;
        }
        case ItemKind::Line:
            painter.setPen(QPen(style.color, qMax(1, style.lineWidth)));
            // Lines and boxes change the pen, so the next text must set its font and pen again.
            currentStyle = -1;
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h));
            break;
        case ItemKind::Box:
            if (style.fill.isValid())
                painter.fillRect(rect, style.fill);
            if (style.lineWidth > 0) {
                painter.setPen(QPen(style.color, style.lineWidth));
                currentStyle = -1;
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        case ItemKind::Image: painter.drawImage(rect, m_document.image(item.style)); break;
        }
    }
    painter.restore();
}

} // namespace report
