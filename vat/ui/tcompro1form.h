#pragma once

#include "accounts/account.h"
#include "entries/fiscalyear.h"
#include "vat/ttipcompro.h"
#include "vat/ui/voucherwindowparts.h"
#include "vat/voucher.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

struct AppState;
class DateEdit;
class Prompter;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "COMPROBANTES 1": a special voucher, typed as a total and up to ten free rows, each row a
// concept whose account comes from the party's concept list.
class TCompro1Form : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Rows = 10;
    using PartyPicker = std::function<std::optional<Account>(int kind, const QString &startCode)>;

    // Adding (`entryId` 0) or changing the special voucher of an entry.
    TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, QWidget *parent = nullptr);
    // A new special voucher filled with the one of an entry, as the browser's "Duplicar" opens it.
    struct DuplicateOf
    {
        int entryId;
    };
    TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, DuplicateOf source,
                 QWidget *parent = nullptr);

    // Gives the party (kind 1 providers, 2 customers) or a row's account (kind 0).
    void setPartyPicker(PartyPicker picker) { m_picker = std::move(picker); }
    const Voucher &voucher() const { return m_v; }

    void ChoosePartyClick(); // F2
    void BtAceptarClick();   // F12
    // A new voucher starts at that date (the last one typed on its side) instead of today.
    void startAt(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, bool duplicate,
                 QWidget *parent);
    void chooseRowAccount(int row);
    void proposeDescription();
    void readForm();
    void showForm();
    void setClass(bool sales);
    void typeChosen();

    AppState &m_state;
    Prompter &m_prompter;
    PartyPicker m_picker;
    Voucher m_v;
    FiscalYear m_year;
    TTipCompro m_types;
    int m_entryId;
    // Each row's account and side, kept while its concept stays.
    std::array<SpecialRow, Rows> m_rows{};
    AccountLabels m_labels;
    qint64 m_shownOperationType = -1;
    bool m_showing = false;
    QString m_shownAtStart; // what the window showed when it opened

    DateEdit *m_EdFecha;
    QDateEdit *m_EdMes;
    QComboBox *m_cbClase;
    QComboBox *m_cbActiv;
    QComboBox *m_cbTipoCom;
    QLabel *m_ltip;
    QLineEdit *m_Edsuc;
    QLineEdit *m_EdFact;
    QLineEdit *m_EdFact2;
    QLineEdit *m_EdProv;
    QLineEdit *m_EdRiva;
    QLineEdit *m_EdPorIB;
    QPushButton *m_LTipOper;
    DateEdit *m_EdFechav;
    QLineEdit *m_EdRef;
    QLineEdit *m_EdDesignAsi;
    QLabel *m_LNas;
    QLineEdit *m_EdImp0;
    QLineEdit *m_EdDet0;
    QCheckBox *m_chResta0;
    std::array<QComboBox *, Rows> m_cb{};
    std::array<QPushButton *, Rows> m_dc{};
    std::array<QPushButton *, Rows> m_lCta{};
    std::array<QLineEdit *, Rows> m_EdImp{};
    std::array<QLineEdit *, Rows> m_EdDet{};
    std::array<QCheckBox *, Rows> m_chRestaRow{};
    QCheckBox *m_chResta; // sets or clears every row's box
    // What a withholding or perception row needs: the regime of a VAT one, the jurisdiction of a
    // gross-income one and the certificate of a gross-income withholding.
    QLabel *m_pdatos;
    QLabel *m_lregimen;
    QLineEdit *m_Edregimen;
    QLabel *m_ljur;
    QComboBox *m_cbjur;
    QLabel *m_lcer;
    QLineEdit *m_EdSucCer;
    QLineEdit *m_EdNumCer;
};
