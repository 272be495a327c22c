/*
 * Appends the elements and child bands a Band prints. Each add method builds its element in place
 * and returns a reference to it, so the caller can set the remaining fields afterwards.
 */
#include "reports/engine/band.h"

namespace report {

BandElement &Band::addText(const QRect &rect, const QString &text, const ItemStyle &style, Qt::Alignment alignment)
{
    BandElement &e = m_elements.emplace_back(BandElement::Kind::Text, rect, style);
    e.text = text;
    e.alignment = alignment;
    return e;
}

BandElement &Band::addField(const QRect &rect, std::function<QString()> value, const ItemStyle &style,
                            Qt::Alignment alignment)
{
    // A field is a text element with empty text; the paginator uses value instead of text whenever
    // value is set.
    BandElement &e = addText(rect, QString(), style, alignment);
    e.value = std::move(value);
    return e;
}

BandElement &Band::addLine(QPoint from, QPoint to, const ItemStyle &style)
{
    return m_elements.emplace_back(BandElement::Kind::Line, QRect(from, to), style);
}

BandElement &Band::addBox(const QRect &rect, const ItemStyle &style)
{
    return m_elements.emplace_back(BandElement::Kind::Box, rect, style);
}

BandElement &Band::addImage(const QRect &rect, const QImage &image)
{
    BandElement &e = m_elements.emplace_back(BandElement::Kind::Image, rect, ItemStyle{});
    e.image = image;
    return e;
}

Band &Band::addChild(int height)
{
    // Children are held by unique_ptr, so the returned reference stays valid as more children are
    // added.
    return *m_children.emplace_back(std::make_unique<Band>(height));
}

} // namespace report
