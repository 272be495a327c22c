#include "reports/engine/itemstyle.h"

namespace report {

QFont ReportFont(const QString &family, qreal pointSize, bool bold, bool italic, bool underline)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Hinting would make a text wider on a coarse screen than on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace report
