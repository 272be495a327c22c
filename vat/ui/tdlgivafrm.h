#pragma once

#include "vat/taxfiletable.h"

#include <QDialog>

#include <vector>

struct AppState;
class Prompter;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QPlainTextEdit;

// "EXPORTAR": the files of one VAT month for the tax authority's applications, one tab per
// application of the tax-file table, each showing what it writes.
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
    // The controls of one application's tab; its panes in the table's order.
    struct Tab
    {
        const TaxApplication *application = nullptr;
        QDateEdit *month = nullptr;
        QCheckBox *prorate = nullptr;
        QComboBox *proration = nullptr;
        std::vector<QWidget *> panes;
    };

    QWidget *buildTab(Tab &tab);
    void buildPanes(Tab &tab, QWidget *page, QGridLayout *grid);
    // Clears the tab's panes, builds them, shows them and writes the tab's files.
    void generate(TaxTab which);
    void showCaretLine(QPlainTextEdit *pane);
    QString resultsFolder() const;

    AppState &m_state;
    Prompter &m_prompter;
    std::vector<Tab> m_tabs;
    QLabel *m_LMensaje = nullptr;
};
