#pragma once

#include "reports/ui/reportoptionsdialog.h"
#include "vat/vatposition.h"

class QDateEdit;
class TEmiPrinterComboBox;
class QLabel;
class QLineEdit;

// Options of the VAT position: the month, the credits carried over from the previous month,
// and the month's sales and purchases totals as a preview.
class TFDlgInfPos : public ReportOptionsDialog
{
    Q_OBJECT

public:
    explicit TFDlgInfPos(const ReportDialogContext &context, QWidget *parent = nullptr);

    int month() const;
    // Ed1, Ed2 and Ed3; a text that is no amount counts 0.
    VatCarriedCredits credits() const;

    void EdMesChange();
    void EdMesExit();

protected:
    // The printer chosen goes into the report's settings, which "Imprimir" prints with.
    void storeOptions() override;
    void closing() override;

private:
    QDateEdit *m_EdMes;
    QLineEdit *m_Ed1, *m_Ed2, *m_Ed3;
    QLabel *m_lColsv, *m_lColsc;
    TEmiPrinterComboBox *m_CbImpresora;
};
