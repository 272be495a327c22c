#pragma once

#include "money/cents.h"
#include "vat/voucher.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

struct AppState;
class Prompter;
namespace db {
class Transaction;
}
class QDateEdit;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

// What the two voucher windows share.

// A field of the header or a row; `digits` > 0 makes a field of that many digits at most.
QLineEdit *VoucherField(const QString &name, QWidget *parent, int digits = 0);
// An amount or percentage field (the program's amount field, right-aligned).
QLineEdit *AmountField(const QString &name, QWidget *parent);
// The due date and the VAT month follow the date field when the user changes the date; leaving it
// with the date it had moves neither. Link it after the window has shown the voucher's dates.
void FollowDate(QDateEdit *date, QDateEdit *month, QDateEdit *due);
// A flat button of the rows and header (side, account, operation type, small commands).
QPushButton *FlatButton(const QString &name, QWidget *parent);
// The amount typed in a field ("121,00", "121.00"); 0 when it is none.
Cents TypedAmount(const QLineEdit *field);
QString ZeroPadded(qint64 number, int width);

// Reads the chosen party's memory through the core and copies name, CUIT, responsibility,
// gross-income percentage, operation type and concept list into the voucher; the party
// becomes the total's account. Gives the party (for its remembered lines), nothing when the
// code names no account.
std::optional<PartyChoice> TakeParty(AppState &state, Prompter &prompter, Voucher &v, const QString &code);

// Stores the voucher, new or changed, in a transaction of its own; true when stored.
bool StoreVoucher(AppState &state, Prompter &prompter, Voucher &v, bool changing);

// The account buttons of the rows: the dotted code and the account's name ("..." without an
// account); each name is read once. A row with an amount and no account stands out: its line is
// not stored.
class AccountLabels
{
public:
    // Reads, in one operation, the names of the codes not read yet.
    void learn(AppState &state, Prompter &prompter, const QStringList &codes);
    void learn(db::Transaction &tr, const QStringList &codes);
    void show(QPushButton *button, const QString &code, Cents amount) const;

private:
    QHash<QString, QString> m_names; // by dotted code
};

// Every account the voucher's rows name, as typed.
QStringList VoucherAccounts(const Voucher &v);

// Whether the voucher window may close unsaved: nothing changed since `shownAtStart` (a
// `FormFingerprint`), or the accountant says so.
bool MayLeaveVoucher(Prompter &prompter, const QString &shownAtStart, const QWidget *window);
// Makes the focus visible on the controls whose style draws none.
void ShowFocus(QWidget *window);
// The rows of a voucher in a scrolling area that follows the focus, so the window keeps its size
// on any screen whatever rows a voucher shows.
QScrollArea *ScrollingBody(QWidget *window, QWidget *body);
// Sizes the window to the screen's height and to what it shows across, and places it inside the screen.
void FitToScreen(QWidget *window, QScrollArea *body);

// The operation type's description, "No definido" for none.
QString OperationTypeText(AppState &state, Prompter &prompter, qint64 id);
