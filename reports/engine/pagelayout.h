#pragma once

#include "reports/engine/pagedocument.h"

#include <QMargins>
#include <QRect>
#include <QSize>

namespace report {

// A report page in document units: the paper as seen (width × height, orientation applied)
// and the margins that bound the bands.
struct PageLayout
{
    QSize size{210 * UnitsPerMm, 297 * UnitsPerMm};
    QMargins margins{20 * UnitsPerMm, 15 * UnitsPerMm, 10 * UnitsPerMm, 15 * UnitsPerMm};

    QRect body() const { return QRect(QPoint(0, 0), size).marginsRemoved(margins); }
    friend bool operator==(const PageLayout &, const PageLayout &) = default;
};

} // namespace report
