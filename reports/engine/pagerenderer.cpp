#include "reports/engine/pagerenderer.h"

#include "reports/engine/pagedocument.h"

#include <QPainter>
#include <QPaintDevice>

namespace report {

void PageRenderer::prepareFonts(QPaintDevice *device) const
{
    const int dpi = device->logicalDpiY();
    if (dpi == m_fontsDpi && int(m_fonts.size()) == m_document.styleCount())
        return;
    m_fonts.clear();
    m_metrics.clear();
    for (int i = 0; i < m_document.styleCount(); ++i) {
        QFont font = m_document.style(quint16(i)).font;
        // The painter is scaled to document units, and Qt sizes points by the device's dpi:
        // this size makes a point a point on every device.
        font.setPointSizeF(font.pointSizeF() * 254.0 / dpi);
        m_metrics.emplace_back(font, device);
        m_fonts.push_back(font);
    }
    m_fontsDpi = dpi;
}

void PageRenderer::paint(QPainter &painter, int pageIndex, qreal pixelsPerUnit) const
{
    const Page &page = m_document.page(pageIndex);
    prepareFonts(painter.device());
    painter.save();
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PageItem &item : page.items) {
        const ItemStyle &style = item.kind == ItemKind::Image ? ItemStyle{} : m_document.style(item.style);
        const QRectF rect = item.rect();
        switch (item.kind) {
        case ItemKind::Text: {
            const QString text = m_document.itemText(page, item);
            const QFontMetricsF &metrics = m_metrics[item.style];
            const bool clip = metrics.horizontalAdvance(text) > rect.width() || metrics.height() > rect.height();
            painter.setFont(m_fonts[item.style]);
            painter.setPen(style.color);
            if (clip) {
                painter.save();
                painter.setClipRect(rect);
            }
            painter.drawText(rect, int(PageDocument::alignment(item)) | Qt::TextSingleLine, text);
            if (clip)
                painter.restore();
            break;
        }
        case ItemKind::Line:
            painter.setPen(QPen(style.color, qMax(1, style.lineWidth)));
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h));
            break;
        case ItemKind::Box:
            if (style.fill.isValid())
                painter.fillRect(rect, style.fill);
            if (style.lineWidth > 0) {
                painter.setPen(QPen(style.color, style.lineWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        case ItemKind::Image:
            painter.drawImage(rect, m_document.image(item.style));
            break;
        }
    }
    painter.restore();
}

} // namespace report
