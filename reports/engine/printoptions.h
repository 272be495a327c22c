#pragma once

#include <QString>

namespace report {

// What to print: pages by position (1 is the first page; 0 means from the first / to the
// last), how many copies, on which printer (empty: the default). An output file name makes
// the printer write PDF there instead.
struct PrintOptions
{
    QString printerName;
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
    QString outputFileName;
};

} // namespace report
