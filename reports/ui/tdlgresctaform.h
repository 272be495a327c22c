#pragma once

#include "reports/journalqueries.h"
#include "reports/ui/reportoptionsdialog.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Options of "Análisis de Cuenta": the analysed account (kept in report.ini as its dotted code)
// and one line per month of the year or per day of a month.
class TDlgResCtaForm : public ReportOptionsDialog
{
    Q_OBJECT

public:
    // Asks for an account; its stored code, or nothing when cancelled.
    using AccountPicker = std::function<std::optional<QString>()>;

    TDlgResCtaForm(const ReportDialogContext &context, const QString &defaultTitle, QWidget *parent = nullptr);

    void setAccountPicker(AccountPicker picker) { m_picker = std::move(picker); }
    AnalysisQuery query() const;
    // The account as its button shows it.
    QString accountText() const;

    void BtCuentaClick();

protected:
    bool outputAllowed() override;
    void closing() override;

private:
    void showAccount();
    QDate month() const;

    QString m_code; // stored code of the analysed account
    AccountPicker m_picker;
    QPushButton *m_BtCuenta;
    QRadioButton *m_rbMes, *m_rbDia;
    QLineEdit *m_EdMes;
};
