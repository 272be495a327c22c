#pragma once

#include "reports/engine/band.h"
#include "reports/engine/datasource.h"
#include "reports/engine/pagelayout.h"
#include "reports/engine/reportgroup.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class PageDocument;

// A banded report: its bands and groups, laid out row by row from a data source into a
// page document. Hooks read state() to know the page, the row and whether the data ended.
class BandReport
{
public:
    struct State
    {
        int pageIndex = -1; // in the document being filled
        int pageNumber = 0; // as printed
        qint64 rows = 0;    // rows read so far
        bool dataEnded = false;
        bool summaryPrinted = false;
    };

    struct Progress
    {
        qint64 rows = 0;
        qint64 rowsExpected = -1; // -1 when the source cannot tell
        int pages = 0;
    };

    struct Control
    {
        // Called between rows at most every `intervalMs` (and once at the end); returning
        // false cancels. The window's version processes events and updates its gauge.
        std::function<bool(const Progress &)> progress;
        int intervalMs = 100;
        // Told what a report of several parts starts laying out ("Procesando Ventas...");
        // the wait window shows it.
        std::function<void(const QString &)> stage;
    };

    enum class Result { Finished, Cancelled };

    BandReport();
    ~BandReport();
    BandReport(const BandReport &) = delete;
    BandReport &operator=(const BandReport &) = delete;

    PageLayout layout;
    int firstPageNumber = 1;
    bool printIfEmpty = true; // false: no rows, no pages
    QString printerName;      // where "print" sends it; empty for the default printer

    Band pageHeader; // its children (column headers) repeat with it on every page
    Band title;      // once, on the first page, under the page header
    Band detail;
    Band summary;
    Band pageFooter; // at the foot of every page; its height is kept free on every page
    // Per-row calculation, after the group headers of the row and before its detail band.
    std::function<void()> onRow;

    // Groups nest in the order they are added: the first is the outermost.
    ReportGroup &addGroup(std::function<QString()> key);
    const std::vector<std::unique_ptr<ReportGroup>> &groups() const { return m_groups; }

    int bodyWidth() const { return layout.body().width(); }
    const State &state() const { return m_state; }

    // Appends the report's pages to the document.
    Result generate(DataSource &source, PageDocument &document, const Control &control);
    Result generate(DataSource &source, PageDocument &document);

private:
    class Paginator;

    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    State m_state;
};

} // namespace report
