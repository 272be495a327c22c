#pragma once

#include "reports/journalqueries.h"
#include "reports/tinfomayform.h"
#include "reports/ui/reportoptionsdialog.h"

class AccountRangeBox;
class ReportPeriodBox;
class QCheckBox;
class QLineEdit;

// Options of the ledger and of "Sumas y Saldos": texts, account range and period; the levels
// in the trial-balance form, the three ledger options in the ledger form. Each form leaves the
// other's settings untouched.
class TDlgInfoMayor : public ReportOptionsDialog
{
    Q_OBJECT

public:
    enum class Form { TrialBalance, Ledger };

    TDlgInfoMayor(const ReportDialogContext &context, const QString &defaultTitle, QWidget *parent = nullptr);
    TDlgInfoMayor(const ReportDialogContext &context, const QString &defaultTitle, Form form,
                  QWidget *parent = nullptr);

    SumasQuery query() const;
    LedgerQuery ledgerQuery() const;
    TInfoMayForm::Options ledgerOptions() const;

protected:
    void closing() override;

private:
    Form m_form;
    AccountRangeBox *m_range;
    ReportPeriodBox *m_period;
    QLineEdit *m_EdDesdeNivel, *m_EdHastaNivel;
    QCheckBox *m_CbHojas, *m_CbArrastrar, *m_CbTotMes;
};
