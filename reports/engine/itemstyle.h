#pragma once

#include <QColor>
#include <QFont>
#include <QHashFunctions>

namespace report {

// How a page item looks: the font and colour of a text, the outline and fill of a box, the pen
// of a line. Widths are in document units (0.1 mm); a width of 0 draws no outline.
struct ItemStyle
{
    QFont font;
    QColor color = Qt::black;
    QColor fill;
    int lineWidth = 0;

    friend bool operator==(const ItemStyle &, const ItemStyle &) = default;
};

// Fonts for reports: point size, bold/italic/underline, never the screen's hinting.
QFont ReportFont(const QString &family, qreal pointSize, bool bold = false, bool italic = false,
                 bool underline = false);

inline size_t qHash(const ItemStyle &s, size_t seed = 0)
{
    return qHashMulti(seed, s.font.key(), s.color.rgba(), s.fill.isValid() ? s.fill.rgba() : 1u, s.lineWidth);
}

} // namespace report
