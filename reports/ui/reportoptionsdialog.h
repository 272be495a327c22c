#pragma once

#include "reports/accountqueries.h"
#include "reports/ui/reportdialogcontext.h"

#include <QDialog>
#include <functional>
#include <optional>

class AccountRangeBox;
class MonthEdit;
class ReportPeriodBox;
class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

enum class ReportOutput { Preview, Print, Excel, Pdf };

// "Vista previa", "Imprimir", "Excel" and "PDF", added to `row` in that order; a click calls `chosen`.
void AddOutputButtons(QWidget *parent, QBoxLayout *row, const std::function<void(ReportOutput)> &chosen);

// What every report option dialog has: title, subtitle and footer legend of the report, the
// output buttons "Vista previa", "Imprimir", "Excel", "PDF", "Cancelar" and "Configurar
// impresion" (F12). Tab, Up and Down move between its controls in the order they are shown.
class ReportOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // The output the dialog was closed with; none after "Cancelar".
    std::optional<ReportOutput> output() const { return m_output; }

    void BtConfigurarClick();

protected:
    ReportOptionsDialog(const ReportDialogContext &context, const QString &defaultTitle, QWidget *parent);

    // The layout the dialog's own groups go into, between the texts and the buttons.
    QVBoxLayout *body() const { return m_body; }
    AccountRangeBox *addAccountRange(const QString &fullRangeCaption);
    ReportPeriodBox *addPeriod();
    // The span of the postings that "Sin límite de fechas" shows.
    ReportPeriod postingSpan() const;
    void saveTexts();
    // For reports without a footer legend: its row is not shown.
    void hideLegend();
    // The VAT reports' month field "EdMes", typed as "mm/aaaa", on the month last chosen in
    // this company when it is the current year's.
    MonthEdit *addVatMonthField(QWidget *parent);
    // Kept for the next VAT report of this company.
    void rememberVatMonth(const QDate &month);
    // Asked before an output button closes the dialog; false keeps it open.
    virtual bool outputAllowed() { return true; }
    // Called when an output button closes the dialog, before it closes.
    virtual void storeOptions() { }
    // Called however the dialog closes.
    virtual void closing() { }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

    ReportDialogContext m_context;
    QLineEdit *m_EdTitulo, *m_EdSubtitulo, *m_EdLeyenda;

private:
    void close(ReportOutput output);

    QFormLayout *m_texts;
    QVBoxLayout *m_body;
    ReportPeriodBox *m_period = nullptr;
    std::optional<ReportOutput> m_output;
    bool m_tabOrdered = false;
};
