#pragma once

#include "reports/engine/bandelement.h"

#include <QColor>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace report {

// A horizontal strip of a report printed as a whole: page header, group header, detail, ...
// Before-print may suppress the band (and its children) or change its elements and height;
// after-print runs once it is on the page. Child bands print right after their parent.
class Band
{
public:
    explicit Band(int height = 0) : height(height) { }
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    int height; // units; a band of height 0 prints nothing
    bool enabled = true;
    QColor background; // a filled box across the whole band width when valid
    std::function<bool()> beforePrint;
    std::function<void()> afterPrint;

    BandElement &addText(const QRect &rect, const QString &text, const ItemStyle &style,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    BandElement &addField(const QRect &rect, std::function<QString()> value, const ItemStyle &style,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    BandElement &addLine(QPoint from, QPoint to, const ItemStyle &style);
    BandElement &addBox(const QRect &rect, const ItemStyle &style);
    BandElement &addImage(const QRect &rect, const QImage &image);
    Band &addChild(int height);

    const std::deque<BandElement> &elements() const { return m_elements; }
    const std::vector<std::unique_ptr<Band>> &children() const { return m_children; }

private:
    std::deque<BandElement> m_elements; // a deque keeps references from addText valid
    std::vector<std::unique_ptr<Band>> m_children;
};

} // namespace report
