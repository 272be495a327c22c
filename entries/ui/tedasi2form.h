#pragma once

#include "accounts/account.h"
#include "entries/templateentry.h"

#include <QDialog>
#include <functional>
#include <optional>

struct AppState;
class Prompter;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

// "Agregar Asiento" / "Modificar Asiento" on a template: the template's lines in 15 slots, where
// the accountant fills in amounts and details.
class TEdAsi2Form : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Add, Change };

    // Adding: `yearId` is the year the entry goes to, `templateId` the template proposed (0 for
    // none). Changing: `entryId` is the entry; its year and template come from the database.
    TEdAsi2Form(AppState &state, Prompter &prompter, Mode mode, int yearId, int entryId, int templateId,
                QWidget *parent = nullptr);

    using TemplateChooser = std::function<std::optional<EntryTemplate>()>;
    void setTemplateChooser(TemplateChooser choose) { m_chooseTemplate = std::move(choose); }
    using AccountPicker = std::function<std::optional<Account>(const QString &startCode)>;
    void setAccountPicker(AccountPicker pick) { m_pick = std::move(pick); }

    // Reads the entry or the proposed template; false (the error shown) when it cannot.
    bool load();
    void BtnTipAsiClick();
    void RecalcSlotTotals();
    // Stores the entry (F12 too); closes with OK only when stored, otherwise shows why and keeps the input.
    bool BtAceptarClick();
    // Esc, "Cancelar" and the window's own close ask first when something was typed or chosen.
    void reject() override;
    int entryId() const { return m_entry.id; }
    QList<TemplateSlot> slots() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SlotControls
    {
        QCheckBox *check;
        QPushButton *side;
        QPushButton *account;
        QLineEdit *amount;
        QLineEdit *detail;
    };

    void applyTemplate(const EntryTemplate &entryTemplate);
    void showSlots(const QList<TemplateSlot> &slots);
    void showSlotControls(int index);
    void setSlotAccount(int index, const QString &code);
    void chooseSlotAccount(int index);
    void showDataPanel();
    void focusAmountAfter(int index);

    AppState &m_state;
    Prompter &m_prompter;
    Mode m_mode;
    TemplateEntry m_entry;
    QString m_shownAtStart;
    QList<QString> m_codes; // each slot's account, stored form
    TemplateChooser m_chooseTemplate;
    AccountPicker m_pick;
    QPushButton *m_btnTipAsi;
    QWidget *m_data;
    QLineEdit *m_edit1;
    QLabel *m_lnas;
    QDateEdit *m_edFecha;
    QList<SlotControls> m_slots;
    QLabel *m_totalDebit;
    QLabel *m_totalCredit;
    QLabel *m_balance;
    QTimer *m_timer;
};
