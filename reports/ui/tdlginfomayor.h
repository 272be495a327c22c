#pragma once

#include "reports/ui/reportoptionsdialog.h"

class AccountRangeBox;
class ReportPeriodBox;
class QCheckBox;
class QLineEdit;

// Options of the ledger and of "Sumas y Saldos" (its trial-balance form): texts, account
// range, period and the levels. The ledger-only boxes stay hidden and untouched here.
class TDlgInfoMayor : public ReportOptionsDialog
{
    Q_OBJECT

public:
    TDlgInfoMayor(const ReportDialogContext &context, const QString &defaultTitle, QWidget *parent = nullptr);

    SumasQuery query() const;

protected:
    void closing() override;

private:
    AccountRangeBox *m_range;
    ReportPeriodBox *m_period;
    QLineEdit *m_EdDesdeNivel, *m_EdHastaNivel;
    QCheckBox *m_CbHojas, *m_CbArrastrar, *m_CbTotMes;
};
