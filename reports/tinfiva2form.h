#pragma once

#include "reports/reportform.h"
#include "vat/vatbook.h"

// The VAT purchase or sale book: the lines of GenerateVatBook in a fixed-width font, the column
// heading repeated on every page. Its worksheet lists the vouchers with every column the
// printed book shows, as numbers, and the totals.
class TInfIva2Form : public ReportForm
{
public:
    // fontStep: "Tamaño de letra", 0 to 3 points added to the size the columns allow.
    TInfIva2Form(const tReportConf &conf, const CompanyData &company, VatBookQuery query, int fontStep = 0)
        : ReportForm(conf, company), m_query(std::move(query)), m_fontStep(fontStep)
    {
    }

    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;
    bool hasSheet() const override { return true; }
    bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress) override;

    // The book the last generate() laid out.
    const VatBook &book() const { return m_book; }
    // The point size of the lines: 6 up to 4 columns, 5 up to 7, else 4, plus the step.
    static qreal fontSize(int shownColumns, int fontStep);

private:
    VatBookQuery m_query;
    int m_fontStep;
    VatBook m_book;
    qsizetype m_row = -1;
};

// The worksheet form of the book: heading, company and month rows, the headings on row 8 and
// a row per voucher from row 9 (plibroivahoja), then "TOTALES. . . . . . ." and, two rows
// under it, the summary lines (cells split at "|").
bool WriteVatBookSheet(db::Transaction &tr, const VatBookQuery &query, const CompanyData &company,
                       const QStringList &summary, SheetWriter &sheet, const SheetProgress &progress = {});
