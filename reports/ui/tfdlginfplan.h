#pragma once

#include "reports/ui/reportoptionsdialog.h"

class AccountRangeBox;
class QCheckBox;

// Options of "Plan de Cuentas": texts, account range and the classes of accounts.
class TFDlgInfPlan : public ReportOptionsDialog
{
    Q_OBJECT

public:
    TFDlgInfPlan(const ReportDialogContext &context, QWidget *parent = nullptr);

    PlanQuery query() const;

protected:
    void storeOptions() override;
    void closing() override;

private:
    AccountRangeBox *m_range;
    QCheckBox *m_CbGenericas, *m_CbClientes, *m_CbProveedores;
};
