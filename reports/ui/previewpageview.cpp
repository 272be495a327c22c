/*
 * A widget that shows one page of a shared page document at a given zoom. It is painted by a
 * PageRenderer built over the same document. showPage sets the page and scale, resizes the widget
 * to the scaled page and asks for a repaint.
 */
#include "reports/ui/previewpageview.h"

#include "reports/engine/pagedocument.h"

#include <QPainter>

PreviewPageView::PreviewPageView(std::shared_ptr<const report::PageDocument> document, QWidget *parent)
    : QWidget(parent), m_document(std::move(document)), m_renderer(*m_document)
{
    setObjectName(QStringLiteral("PageView"));
    setFocusPolicy(Qt::StrongFocus);
}

qreal PreviewPageView::pixelsPerUnitAt100() const
{
    // Logical dots per inch divided by document units per inch, that is 25.4 mm times units per
    // mm, gives pixels per unit at real size.
    return logicalDpiX() / (25.4 * report::UnitsPerMm);
}

void PreviewPageView::showPage(int index, qreal zoomPercent)
{
    m_page = index;
    m_pixelsPerUnit = pixelsPerUnitAt100() * zoomPercent / 100.0;
    // An index outside the document gives an empty size, so the widget shrinks to nothing and
    // paintEvent draws nothing.
    const QSize size = index >= 0 && index < m_document->pageCount() ? m_document->page(index).size : QSize();
    setFixedSize((QSizeF(size) * m_pixelsPerUnit).toSize());
    update();
}

void PreviewPageView::paintEvent(QPaintEvent *)
{
    if (m_page < 0 || m_page >= m_document->pageCount())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    m_renderer.paint(painter, m_page, m_pixelsPerUnit);
}
