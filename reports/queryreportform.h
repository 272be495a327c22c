#pragma once

#include "reports/reportform.h"
#include "reports/tnbibquery.h"

#include <QList>
#include <memory>
#include <optional>

namespace db {
class Statement;
}

// Left position and width of each column of a query report: relative widths spread over the
// band, `gap` units between columns. Widths of 0 stay 0 and take no room.
struct ColumnPlace
{
    int left = 0;
    int width = 0;
};
QList<ColumnPlace> LayoutColumns(const QList<int> &widths, int bandWidth, int gap);

// A report of the report generator: up to 25 columns chosen at run time from a report
// definition, page subtotals and totals of every numeric column that totalises.
class QueryReportForm : public ReportForm
{
public:
    static constexpr int Slots = 25;

    QueryReportForm(const tReportConf &conf, const CompanyData &company, TNBIBQuery query, QString reportName);

    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;
    QString emptyMessage() const override;
    bool hasSheet() const override { return true; }
    bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress) override;

    // After a run: the totals of the columns, in cents (0 for those that do not totalise),
    // and the number of rows printed.
    const QList<Cents> &totals() const { return m_totals; }
    qint64 rowCount() const { return m_count; }

    // The column's text as printed: its mask applied by the field's type.
    static QString formatValue(const db::Statement &rows, int column, const QString &type, const QString &mask);

private:
    struct Slot
    {
        QString sqlName, type, title, mask, alignment;
        int width = 0;
        bool totalise = false;
        int column = -1;
    };
    QList<Slot> slots(db::Transaction &tr) const;

    TNBIBQuery m_query;
    QString m_reportName;
    QList<Cents> m_totals;
    qint64 m_count = 0;
};

// The report generator's subjects by report key ("Compras", "Ventas", "Proveedores",
// "Clientes"): the dialog's caption, the query with its rows (vouchers of the fiscal year, or
// the parties) and the report form that prints it.
struct QuerySubject
{
    QString key;
    QString caption;
    TNBIBQuery query;
    bool vouchers = false;
};
std::optional<QuerySubject> QuerySubjectOf(const QString &reportKey, int fiscalYearId);
std::unique_ptr<QueryReportForm> MakeQueryReportForm(const QuerySubject &subject, const tReportConf &conf,
                                                     const CompanyData &company, const QString &reportName);
