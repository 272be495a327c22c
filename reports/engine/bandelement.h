#pragma once

#include "reports/engine/itemstyle.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace report {

class PageDocument;

// One thing a band prints, placed relative to the band's top left corner in document units.
// Hooks may change it between rows (text, rect, visibility, style).
class BandElement
{
public:
    enum class Kind { Text, Line, Box, Image };

    BandElement(Kind kind, const QRect &rect, const ItemStyle &style) : kind(kind), rect(rect), m_style(style) { }

    Kind kind;
    QRect rect; // for a line: from the top left to the bottom right corner
    QString text;
    // When set, the text is taken from it each time the band prints (a field of the current row).
    std::function<QString()> value;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool pageFields = false; // the text holds {page} / {pages}
    bool visible = true;
    QImage image;

    const ItemStyle &style() const { return m_style; }
    void setStyle(const ItemStyle &style);
    // The style's id in the document, looked up once per document rather than once per row.
    quint16 styleId(PageDocument &document) const;

private:
    ItemStyle m_style;
    mutable const PageDocument *m_cachedFor = nullptr;
    mutable quint16 m_cachedId = 0;
};

} // namespace report
