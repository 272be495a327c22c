/*
 * Turns the stored page settings into a report's page layout and printer name.
 */
#include "reports/engine/pagesettings.h"

#include "reports/engine/bandreport.h"

#include <QPrinterInfo>
#include <cmath>

namespace report {

namespace {

int units(double mm)
{
    // Rounds to the nearest unit: 12.34 mm gives 123 units.
    return int(std::lround(mm * UnitsPerMm));
}

} // namespace

PageLayout PageLayoutFor(const PageSettings &s)
{
    PageLayout layout;
    const auto &types = PaperTypes();
    // A custom paper takes width and length as stored; orientation is not applied to it.
    if (s.paper == PaperCustom) {
        layout.size = QSize(units(s.widthMm), units(s.lengthMm));
    } else {
        const QSizeF mm = s.paper >= 0 && s.paper < types.size() ? types[s.paper].sizeMm : types[PaperA4].sizeMm;
        layout.size = QSize(units(mm.width()), units(mm.height()));
        // Example: A4 with orientation 1 gives 2100 × 2970 units, transposed to 2970 × 2100.
        if (s.orientation == 1)
            layout.size.transpose();
    }
    layout.margins = QMargins(units(s.marginLeftMm), units(s.marginTopMm), units(s.marginRightMm),
                              units(s.marginBottomMm));
    return layout;
}

QString PrinterNameFor(const PageSettings &settings, const QStringList &installedPrinters)
{
    return settings.printerIndex >= 0 && settings.printerIndex < installedPrinters.size()
        ? installedPrinters[settings.printerIndex]
        : QString();
}

void ApplyPageSettings(BandReport &report, const PageSettings &settings)
{
    report.printerName = PrinterNameFor(settings, QPrinterInfo::availablePrinterNames());
    report.layout = PageLayoutFor(settings);
}

} // namespace report
