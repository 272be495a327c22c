#pragma once

#include "reports/ui/reportoptionsdialog.h"

#include <array>

class AccountRangeBox;
class ReportPeriodBox;
class QCheckBox;

// Options of "Balance": texts, account range, levels, period, classes and whether only
// accounts with movements are shown. Only an output button stores them.
class TFDlgInfBal : public ReportOptionsDialog
{
    Q_OBJECT

public:
    TFDlgInfBal(const ReportDialogContext &context, QWidget *parent = nullptr);

    BalanceQuery query() const;

protected:
    void storeOptions() override;

private:
    AccountRangeBox *m_range;
    ReportPeriodBox *m_period;
    std::array<QCheckBox *, 5> m_CbNivel{};
    QCheckBox *m_CbGenericas, *m_CbClientes, *m_CbProveedores, *m_CbMovimientos;
};
