#pragma once

#include "reports/accountqueries.h"
#include "reports/ui/reportdialogcontext.h"

#include <QDialog>
#include <functional>
#include <optional>

class AccountRangeBox;
class ReportPeriodBox;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

enum class ReportOutput { Preview, Print, Excel, Pdf };

// "Vista previa", "Imprimir", "Excel" and "PDF", added to `row` in that order; a click calls `chosen`.
void AddOutputButtons(QWidget *parent, QBoxLayout *row, const std::function<void(ReportOutput)> &chosen);

// What every report option dialog has: title, subtitle and footer legend of the report, the
// output buttons "Vista previa", "Imprimir", "Excel", "PDF", "Cancelar" and "Configurar
// impresion" (F12). The Up and Down keys move between its controls.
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
    // Asked before an output button closes the dialog; false keeps it open.
    virtual bool outputAllowed() { return true; }
    // Called when an output button closes the dialog, before it closes.
    virtual void storeOptions() {}
    // Called however the dialog closes.
    virtual void closing() {}
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

    ReportDialogContext m_context;
    QLineEdit *m_EdTitulo, *m_EdSubtitulo, *m_EdLeyenda;

private:
    void close(ReportOutput output);

    QVBoxLayout *m_body;
    ReportPeriodBox *m_period = nullptr;
    std::optional<ReportOutput> m_output;
};
