#pragma once

#include "interchange/einvoiceimport.h"

#include <QDialog>

struct AppState;
class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "IMPORTAR FACTURAS ELECTRONICAS": loads the pair of sales information files and imports its
// vouchers as sales of the current year under one import lot.
class TImportCitiForm : public QDialog
{
    Q_OBJECT

public:
    TImportCitiForm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    void btnOpenClick();
    // Loads the pair the chosen file belongs to; false when it is not one (the reason is shown).
    bool LoadFiles(const QString &chosen);
    void LTipOperClick();
    void btnImportClick();
    const ElectronicResult &lastResult() const { return m_result; }

private:
    AppState &m_state;
    Prompter &m_prompter;
    QList<ElectronicInvoice> m_invoices;
    qint64 m_operationType = 0;
    ElectronicResult m_result;
    QLabel *m_lfile1;
    QLabel *m_lfile2;
    QTableWidget *m_lv1;
    QTableWidget *m_lv2;
    QLabel *m_lerrors;
    QLineEdit *m_EdPorIB;
    QComboBox *m_cbRIva;
    QComboBox *m_cbJuris;
    QPushButton *m_LTipOper;
    QPushButton *m_btnImport;
};
