#pragma once

#include "base/companydata.h"
#include "reports/engine/itemstyle.h"
#include "reports/treportconf.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace report {
class Band;
class BandReport;
struct PageSettings;
} // namespace report

// The page part of the settings, for the engine.
report::PageSettings PageSettingsOf(const tReportConf &conf);
// Printer, paper, orientation and margins of the settings on the report.
void ApplyPageSettings(report::BandReport &report, const tReportConf &conf);

// The look every report shares: page header with logo, title, subtitle, page number and the
// company band; a column header repeated on every page; body lines in alternating colours;
// totals; and a page footer with the count line, the printing date and the legend.
class ReportFrame
{
public:
    struct Options
    {
        QStringList companyLabels{QStringLiteral("Empresa:"), QStringLiteral("Domic:"), QStringLiteral("CUIT:"),
                                  QStringLiteral("I.Brut:")};
        QString addressSeparator = QStringLiteral(" - ");
        QString headerLine;  // printed under the subtitle, e.g. the report period
        QDateTime printedAt; // when invalid, the time the frame is built
        std::function<QString()> countLine;
        int footerReserve = 0; // units kept free atop the page footer for the report's own line
    };

    ReportFrame(report::BandReport &report, const tReportConf &conf, const CompanyData &company, Options options);

    report::ItemStyle style(ReportFont font) const;
    // Height of one line of text of the element, in document units.
    int lineHeight(ReportFont font) const { return lineHeight(m_conf, font); }
    static int lineHeight(const tReportConf &conf, ReportFont font);
    int width() const { return m_width; }

    // The band under the page header that repeats on every page, in the column-header look.
    report::Band &columnHeader(int height);
    // Gives the band the body look: alternating backgrounds, the dotted line when asked.
    // Chains after the band's own before-print, so only printed lines alternate.
    void decorateBody(report::Band &band);
    // The next body line takes the first (or the second) background.
    void restartBody(bool second = false) { m_second = second; }
    // Gives a totals band its background.
    void decorateTotals(report::Band &band) const;

private:
    void buildPageHeader();
    void buildPageFooter();

    report::BandReport &m_report;
    const tReportConf &m_conf;
    const CompanyData &m_company;
    Options m_options;
    int m_width = 0;
    bool m_second = false;
};
