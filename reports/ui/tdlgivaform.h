#pragma once

#include "reports/ui/reportoptionsdialog.h"
#include "vat/ttipcompro.h"
#include "vat/vatbook.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// Options of the VAT purchase or sale book: the VAT month (or every month), every voucher or
// a group of them by type, CUIT, least amount and reference, the withholding certificates,
// the letter size, and the month's column totals in `lCols`.
class TDlgIvaForm : public ReportOptionsDialog
{
    Q_OBJECT

public:
    TDlgIvaForm(const ReportDialogContext &context, bool sales, QWidget *parent = nullptr);

    VatBookQuery query() const;
    int fontStep() const;

    void BtnApplyClick();
    void rbGrupoClick();
    void EdCuitChange();

protected:
    bool outputAllowed() override;
    void storeOptions() override;
    void closing() override;

private:
    // The problems text; asks whether to go on with them. True to go on.
    bool checksPass();
    void showColumns();
    void filterToggled(QCheckBox *box, QWidget *field);

    bool m_sales;
    TTipCompro m_types;
    QDateEdit *m_EdMes;
    QWidget *m_pMes;
    QCheckBox *m_chTodos;
    QRadioButton *m_rbTodos, *m_rbGrupo;
    QWidget *m_pGrupo;
    QCheckBox *m_chTipo, *m_chCuit, *m_chImp, *m_chref, *m_chNoRef, *m_chIv, *m_chIB;
    QComboBox *m_cbTipoCom, *m_cbFontSize;
    QLineEdit *m_EdCuit, *m_EdImp, *m_EdRef0, *m_EdRef1;
    QLabel *m_lCols;
};
