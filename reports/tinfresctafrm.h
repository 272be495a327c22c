#pragma once

#include "reports/journalqueries.h"
#include "reports/reportform.h"

// "Análisis de Cuenta": one line per month of the year (or day of a month) with the account's
// debit, credit and balance, each with its bar. No rows, no pages.
class TInfResCtaFrm : public ReportForm
{
public:
    // The default title, that of the form by month.
    static QString monthlyTitle();

    // The form by day under the default title is titled for its month.
    TInfResCtaFrm(const tReportConf &conf, const CompanyData &company, AnalysisQuery query);

    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;
    QString emptyMessage() const override;
    // The account as the dialog shows it and the fiscal year's text, for the worksheet's heading.
    void setSheetHeading(const QString &account, const QString &year)
    {
        m_sheetAccount = account;
        m_sheetYear = year;
    }

    bool hasSheet() const override { return true; }
    bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress) override;

private:
    AnalysisQuery m_query;
    QString m_sheetAccount, m_sheetYear;
};
