#pragma once

#include "reports/engine/band.h"

#include <QString>
#include <functional>

namespace report {

// Consecutive rows with the same key form a group: its header prints before the first row,
// its footer after the last. Footers print once the source has moved on to the next row, so
// they show values their hooks kept (running totals), not the current row's fields.
struct ReportGroup
{
    std::function<QString()> key;
    Band header;
    Band footer;
    bool newPageBefore = false; // the header starts a page (unless the page has no body yet)
    bool newPageAfter = false;  // what follows the footer starts a page; never a blank last page
    // The header prints again (without its hooks) atop every page the group goes on to, and
    // is never left at the foot of a page without a detail line under it.
    bool repeatHeader = false;
    // Detail lines leave room for the footer under them, so the footer never starts a page
    // without the group's last lines.
    bool keepFooterWithDetail = false;
    // Printed where the group goes on to the next page: at the foot of the page, where room is
    // kept for it, and again atop the next, under the repeated header (without hooks either
    // time). Its fields show the running values of the lines printed so far.
    Band carry;
};

} // namespace report
