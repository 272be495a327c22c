#pragma once

#include "vat/ui/voucherwindow.h"

class QCheckBox;
class QGroupBox;
class QScrollArea;
class QTimer;
class QWidget;

// The ordinary purchase or sale voucher window: header, total, exempt, six concept rows and
// three taxed groups, recalculated through the voucher core a moment after each change.
class TCompro2Form : public VoucherWindow
{
    Q_OBJECT

public:
    using AccountPicker = Picker;

    // Adding (`entryId` 0) or changing the voucher of an entry. `month` is the browser's month
    // (1 to 12), 0 when none: a new voucher starts in it, and a sale is warned when it leaves it.
    TCompro2Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, int month = 0,
                 QWidget *parent = nullptr);
    // A new voucher filled with the voucher of an entry, as the browser's "Duplicar" opens it.
    struct DuplicateOf
    {
        int entryId;
    };
    TCompro2Form(AppState &state, Prompter &prompter, bool sales, int yearId, DuplicateOf source,
                 QWidget *parent = nullptr);

    void setAccountPicker(AccountPicker picker) { setPicker(std::move(picker)); }
    QTimer *recalcTimer() const { return m_timer; }

    void Recalculate();               // the timer's slot
    void ChoosePartyClick() override; // F2
    void BtAceptarClick() override;   // F12
    void VerCuentasClick();
    void VerCodlistClick();
    void TypeChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    struct Row
    {
        QPushButton *side = nullptr;
        QPushButton *account = nullptr;
        QLineEdit *amount = nullptr;
        QLineEdit *detail = nullptr;
        QCheckBox *resta = nullptr;
    };

private:
    TCompro2Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, int month, bool duplicate,
                 QWidget *parent);
    void buildHeader(QVBoxLayout *layout, bool sales);
    void buildPanels(QVBoxLayout *layout);
    void buildBody(QVBoxLayout *layout);
    void buildTotals(QVBoxLayout *layout);
    void connectFields();
    void showVoucher();
    Row makeRow(QWidget *parent, const QString &suffix, VoucherRow *target);
    void typeChosen();
    // The column of the rows (side, account, amount or detail) that holds the field.
    QList<QWidget *> rowsColumn(QWidget *field) const;
    void chooseRowAccount(VoucherRow *target);
    void markChanged();
    void readForm();
    void showForm();
    void showRow(const Row &r, const VoucherRow &v);
    void readRow(const Row &r, VoucherRow &v) const;
    void layoutForType();
    void proposeDescription() override;
    void warnAboutMonth();
    void refreshProposal();

    int m_month = 0; // the month index the browser shows, 0 none
    QString m_proposal;
    bool m_monthWarningOff = false;
    QTimer *m_timer;
    bool m_sized = false;
    QScrollArea *m_body;

    QLabel *m_lClase;
    QWidget *m_pnumero;
    QGroupBox *m_pcert;
    QLineEdit *m_EdSucCert;
    QLineEdit *m_EdNumCert;
    QLineEdit *m_EdRegim;
    QGroupBox *m_porigen;
    QComboBox *m_cbtipo;
    QLineEdit *m_EdSucOrigen;
    QLineEdit *m_EdNumOrigen;
    QGroupBox *m_pjur;
    QComboBox *m_cbJuris;

    Row m_total;
    QCheckBox *m_chresta0;
    QCheckBox *m_chexento;
    Row m_exempt;
    QComboBox *m_cbActiv0;
    std::array<QComboBox *, ConceptRows> m_cbConcept{};
    std::array<Row, ConceptRows> m_concept;
    std::array<QLineEdit *, ConceptRows> m_alic{};
    std::array<QGroupBox *, TaxGroups> m_group{};
    std::array<Row, TaxGroups> m_net;
    std::array<Row, TaxGroups> m_vat;
    std::array<QLabel *, TaxGroups> m_netCaption{};
    std::array<QLabel *, TaxGroups> m_vatCaption{};
    std::array<QComboBox *, TaxGroups> m_cbActiv{};
    std::array<QComboBox *, TaxGroups> m_cbiva{};
    std::array<QCheckBox *, TaxGroups> m_calc{};

    QLabel *m_LDebito;
    QLabel *m_LCredito;
    QLabel *m_LSaldo;
    QCheckBox *m_chAutoCalc;
    QGroupBox *m_pTotales;
    QPushButton *m_BtnVerCodlist;
};
