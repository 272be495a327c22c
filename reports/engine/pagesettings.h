#pragma once

#include "reports/engine/pagelayout.h"
#include "reports/engine/papertype.h"

#include <QString>
#include <QStringList>

namespace report {

class BandReport;

// The page part of a report's settings, as the settings file keeps it (millimetres, paper
// number, orientation 0 portrait / 1 landscape, printer by its position in the list).
struct PageSettings
{
    double widthMm = 210;  // used only with PaperCustom
    double lengthMm = 297; // likewise
    double marginTopMm = 15;
    double marginBottomMm = 15;
    double marginLeftMm = 20;
    double marginRightMm = 10;
    int printerIndex = 0;
    QString printerName;
    int orientation = 0;
    int paper = PaperA4;

    friend bool operator==(const PageSettings &, const PageSettings &) = default;
};

// The page the settings describe. A custom paper is always portrait; a paper number outside
// the table (the dialog stores -1 when none is chosen) prints on A4.
PageLayout PageLayoutFor(const PageSettings &settings);
// The printer at the settings' position among the installed printers; empty (the default
// printer) when there is no printer at that position.
QString PrinterNameFor(const PageSettings &settings, const QStringList &installedPrinters);
// Sets the printer, the paper, the orientation and the margins of the report.
void ApplyPageSettings(BandReport &report, const PageSettings &settings);

} // namespace report
