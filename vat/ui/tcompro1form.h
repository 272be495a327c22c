#pragma once

#include "vat/ui/voucherwindow.h"

#include <array>

class QCheckBox;

// "COMPROBANTES 1": a special voucher, typed as a total and up to ten free rows, each row a
// concept whose account comes from the party's concept list.
class TCompro1Form : public VoucherWindow
{
    Q_OBJECT

public:
    static constexpr int Rows = 10;
    using PartyPicker = Picker;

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
    void setPartyPicker(PartyPicker picker) { setPicker(std::move(picker)); }

    void ChoosePartyClick() override; // F2
    void BtAceptarClick() override;   // F12

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, bool duplicate,
                 QWidget *parent);
    void buildHeader(QVBoxLayout *layout, bool sales);
    void buildRows(QVBoxLayout *layout);
    void chooseRowAccount(int row);
    void proposeDescription() override;
    void readForm();
    void showForm();
    void showRows();
    void setClass(bool sales);
    void typeChosen();

    // Each row's account and side, kept while its concept stays.
    std::array<SpecialRow, Rows> m_rows{};

    QComboBox *m_cbClase;
    QComboBox *m_cbActiv;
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
};
