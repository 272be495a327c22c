#pragma once

#include "vat/taxfiles.h"

#include <QDialog>

#include <functional>

struct AppState;
class Prompter;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

// "EXPORTAR": the files of one VAT month for the tax authority's applications, one tab per
// application, each showing what it writes.
class TDlgIVAFrm : public QDialog
{
    Q_OBJECT

public:
    TDlgIVAFrm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // "Generar" of each tab: builds the panes of the tab's month and writes its files.
    void GeneratePurchasesSalesFiles();
    void GenerateGrossIncomeFiles();
    void GenerateVatWithholdingFiles();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPurchasesSalesTab();
    QWidget *buildWithholdingTab(const QString &suffix, const QString &application, const QString &withheld,
                                 const QString &perceived, const QString &withheldHeader,
                                 const QString &perceivedHeader, QDateEdit *&month, QPlainTextEdit **panes,
                                 void (TDlgIVAFrm::*generate)());
    // Clears the tab's panes, builds them, shows them and writes the tab's files.
    void generateWithholdings(QPlainTextEdit **panes,
                              const std::function<void(db::Transaction &, WithholdingPanes &)> &build,
                              const std::function<QList<TaxFile>(const WithholdingPanes &)> &files);
    void showCaretLine(QPlainTextEdit *pane);
    QString resultsFolder() const;

    AppState &m_state;
    Prompter &m_prompter;
    QTabWidget *m_tabs = nullptr;
    QDateEdit *m_EdPeriodo = nullptr;
    QCheckBox *m_ChProrratear = nullptr;
    QComboBox *m_CbProrrateo = nullptr;
    // Ventas, Ventas Alicuotas, Ventas Detalle, Compras, Compras Alicuotas, Compras Detalle, Erroneos
    QPlainTextEdit *m_cyv[7] = {};
    QLabel *m_LContVentas = nullptr;
    QLabel *m_LContCompras = nullptr;
    QDateEdit *m_EdMesIB = nullptr;
    QPlainTextEdit *m_ib[5] = {};   // Retenciones, Detalle, Percepciones, Detalle, Erroneos
    QDateEdit *m_EdMesIVA = nullptr;
    QPlainTextEdit *m_iva[5] = {};
    QLabel *m_LMensaje = nullptr;
};
