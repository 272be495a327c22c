#pragma once

#include "accounts/account.h"
#include "entries/fiscalyear.h"
#include "vat/ttipcompro.h"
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

    void setPartyPicker(PartyPicker picker) { m_picker = std::move(picker); }
    const Voucher &voucher() const { return m_v; }

    void ChoosePartyClick(); // F2
    void BtAceptarClick();   // F12

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void readForm();
    void showForm();
    void setClass(bool sales);

    AppState &m_state;
    Prompter &m_prompter;
    PartyPicker m_picker;
    Voucher m_v;
    FiscalYear m_year;
    TTipCompro m_types;
    int m_entryId;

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
    DateEdit *m_EdFechav;
    QLineEdit *m_EdRef;
    QLineEdit *m_EdDesignAsi;
    QLabel *m_LNas;
    QLineEdit *m_EdImp0;
    QLineEdit *m_EdDet0;
    QCheckBox *m_chResta0;
    std::array<QComboBox *, Rows> m_cb{};
    std::array<QLineEdit *, Rows> m_EdImp{};
    std::array<QLineEdit *, Rows> m_EdDet{};
    std::array<QCheckBox *, Rows> m_chRestaRow{};
    QCheckBox *m_chResta; // sets or clears every row's box
};
