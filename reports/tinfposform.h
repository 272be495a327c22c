#pragma once

#include "reports/reportform.h"
#include "vat/vatposition.h"

// The VAT position ("Posicioniva"): one document made of five parts, each on its own pages
// with the standard frame: sales and purchases per voucher type, the position of the month
// with the detail of the VAT withholdings and perceptions, the detail of the gross-income ones,
// and gross income per rate and province.
class TInfPosForm : public ReportForm
{
public:
    TInfPosForm(const tReportConf &conf, const CompanyData &company, int yearId, int month, VatCarriedCredits credits)
        : ReportForm(conf, company), m_yearId(yearId), m_month(month), m_credits(credits)
    {
    }

    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;
    // The position the last generate() printed.
    const VatPosition &position() const { return m_position; }

private:
    int m_yearId;
    int m_month;
    VatCarriedCredits m_credits;
    VatPosition m_position;
};
