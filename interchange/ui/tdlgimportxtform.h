#pragma once

#include "interchange/voucherimport.h"

#include <QDialog>
#include <array>

struct AppState;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// "Importar Comprobantes": reads a tab-separated text file, maps its columns to voucher fields,
// verifies every row and imports the correct ones as sales or purchases under one import lot.
class TDlgImporTxtForm : public QDialog
{
    Q_OBJECT

public:
    TDlgImporTxtForm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // Loads the configuration and the run's defaults; false when the company could not be read.
    bool FormShow();
    void btnOpenClick();
    void btnCliClick();
    void btnOperClick();
    void OperationSwitched();
    void ConceptClick(int kind);
    void ShowSelectedRow();
    void btnVerificarClick();
    void btnImportarClick();
    void btnGuardarClick();

    // Loads the rows of a file as "Abrir" does (the chooser's answer); false when it could not.
    bool LoadFile(const QString &path);
    ColumnConfiguration configurationOfBoxes() const;
    const ImportResult &lastResult() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;
    // However the window closes, the configuration of the boxes is saved.
    void done(int result) override;

private:
    QWidget *buildConfigurationPage();
    QWidget *buildCorrectPage();
    void applyConfiguration(const ColumnConfiguration &conf);
    void loadDefaults();
    void showConceptButtons();
    void saveConfiguration();
    bool purchases() const;
    ImportContext context() const;
    static void fillRecords(QTableWidget *list, const QList<TRecData> &records, const QStringList &errors = {});

    AppState &m_state;
    Prompter &m_prompter;
    bool m_loaded = false;
    QList<QStringList> m_rows;
    VerifiedRows m_verified;
    bool m_verifiedOnce = false;
    ImportDefaults m_defaults;
    QString m_consumer;
    qint64 m_operationType = 0;
    ImportResult m_result;

    QLineEdit *m_edOrigen;
    QLineEdit *m_edCli;
    QLineEdit *m_edOper;
    QTableWidget *m_lv1;
    QRadioButton *m_rbVenta;
    QRadioButton *m_rbCompra;
    QLabel *m_lverifyres;
    QTabWidget *m_pages;
    std::array<QLineEdit *, ImportFieldCount> m_col{};
    std::array<QLineEdit *, ImportFieldCount> m_start{};
    std::array<QLineEdit *, ImportFieldCount> m_length{};
    std::array<QLineEdit *, ImportFieldCount> m_value{}; // fixed (hidden) or default values
    std::array<QLabel *, ImportFieldCount> m_obtained{};
    std::array<QLabel *, ImportFieldCount> m_marker{};
    QCheckBox *m_chPuntoDecimal;
    QLabel *m_errors;
    std::array<QPushButton *, 7> m_conceptButton{};
    QTableWidget *m_lvOk;
    QTableWidget *m_lvRech;
    QTableWidget *m_lvErr;
    QWidget *m_pRech;
    QLineEdit *m_EdIB;
    QCheckBox *m_chkInverso;
    QLabel *m_lresult;
};
