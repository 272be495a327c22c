#pragma once

#include "accounts/account.h"
#include "entries/fiscalyear.h"
#include "vat/ttipcompro.h"
#include "vat/ui/voucherwindowparts.h"
#include "vat/voucher.h"

#include <QDialog>
#include <functional>
#include <optional>

struct AppState;
class DateEdit;
class Prompter;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StoreRunner;
namespace db {
class Transaction;
}

// The frame both voucher windows share: the voucher they edit, the header's fields, the optional
// data of withholdings and perceptions, the buttons and the keys F2, F12 and Esc.
class VoucherWindow : public QDialog
{
    Q_OBJECT

public:
    // Gives the chosen account (stored code), nothing when cancelled. `kind`: 0 any, 1 providers,
    // 2 customers.
    using Picker = std::function<std::optional<Account>(int kind, const QString &startCode)>;

    // The picker of parties and row accounts (the account browser when none).
    void setPicker(Picker picker) { m_picker = std::move(picker); }
    const Voucher &voucher() const { return m_v; }
    // A new voucher starts at that date (the last one typed on its side) instead of the one it
    // proposes.
    void startAt(const QDate &date);

    virtual void ChoosePartyClick() = 0; // F2
    virtual void BtAceptarClick() = 0;   // F12

protected:
    VoucherWindow(AppState &state, Prompter &prompter, int entryId, QWidget *parent);

    // Reads the year and, of an entry, its voucher and the names of its accounts, then what the
    // window reads besides (`more`), in one operation. A duplicate becomes a new voucher of the
    // year. Gives whether a voucher was read.
    bool load(int yearId, int entryId, bool duplicate, const std::function<void(db::Transaction &)> &more);

    // The header's fields, each group made where the window's layout wants it: the tab key follows
    // the order they are made in.
    void makeDateFields();                  // EdFecha, EdMes
    void makeTypeFields(bool builtInOnly);  // cbTipoCom, ltip
    void makeNumberFields(QWidget *parent); // Edsuc, EdFact, EdFact2
    void makePartyFields();                 // EdProv, EdRiva
    QPushButton *makeDueFields();           // EdFechav and its "0" button
    QPushButton *makeDescriptionFields();   // EdRef, EdDesignAsi and the button that proposes it
    QHBoxLayout *makeOptionalData();        // what a withholding or perception row needs
    void addButtons(QVBoxLayout *layout);
    // The last steps of a constructor: list keys, a visible focus, the date first, the fingerprint.
    void finish();

    // Type, dates, party, operation type, reference, description and entry number.
    void showHeader();
    // Type, dates, responsibility, gross-income percentage, reference and description.
    void readHeader();
    void showOperationType();
    void chooseOperationType();
    // Shows the optional data the voucher's withholding and perception rows need.
    void showOptionalData();
    virtual void proposeDescription() = 0;
    // The voucher's lines once its date is accepted and, when it looks empty, the accountant says
    // to go on; nothing otherwise.
    std::optional<BuiltLines> linesToStore(const StoreRunner &runner);
    // Stores the voucher, new or changed, and closes when it is stored.
    void store();

    void keyPressEvent(QKeyEvent *event) override;

    AppState &m_state;
    Prompter &m_prompter;
    Picker m_picker;
    Voucher m_v;
    FiscalYear m_year;
    TTipCompro m_types;
    int m_entryId;
    AccountLabels m_labels;
    bool m_showing = false;
    QString m_shownAtStart; // what the window showed when it opened
    qint64 m_shownOperationType = -1;

    DateEdit *m_EdFecha = nullptr;
    QDateEdit *m_EdMes = nullptr;
    QComboBox *m_cbTipoCom = nullptr;
    QLabel *m_ltip = nullptr;
    QLineEdit *m_Edsuc = nullptr;
    QLineEdit *m_EdFact = nullptr;
    QLineEdit *m_EdFact2 = nullptr;
    QLineEdit *m_EdProv = nullptr;
    QLineEdit *m_EdRiva = nullptr;
    QLineEdit *m_EdPorIB = nullptr;
    QPushButton *m_LTipOper = nullptr;
    DateEdit *m_EdFechav = nullptr;
    QLineEdit *m_EdRef = nullptr;
    QLineEdit *m_EdDesignAsi = nullptr;
    QLabel *m_LNas = nullptr;
    QLabel *m_pdatos = nullptr;
    QLabel *m_lregimen = nullptr;
    QLineEdit *m_Edregimen = nullptr;
    QLabel *m_ljur = nullptr;
    QComboBox *m_cbjur = nullptr;
    QLabel *m_lcer = nullptr;
    QLineEdit *m_EdSucCer = nullptr;
    QLineEdit *m_EdNumCer = nullptr;
};
