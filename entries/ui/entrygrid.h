#pragma once

#include "accounts/account.h"
#include "entries/journalentry.h"
#include "money/cents.h"

#include <QTableWidget>
#include <functional>
#include <optional>

class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class Prompter;
namespace db {
class Company;
}

// Gives the account chosen for a search text, or nothing when cancelled.
using AccountChooser = std::function<std::optional<Account>(const QString &search)>;

// The lines grid of the entry editors ("Grid1"): code, account name, comment, debit, credit,
// driven from the keyboard. Enter in the code looks the account up and moves on; Enter in an
// amount goes to the next line once the amount is typed. Tab walks the typed cells row by row
// (code, comment, debit, credit), looking a typed code up on its way; it leaves the grid from an
// empty last line or past the first cell.
class EntryGrid : public QTableWidget
{
    Q_OBJECT

public:
    // Editor: the editor of the browser. Ledger: the modal editor of the ledger view, with
    // its stricter typing and its own lookup keys.
    enum class Variant { Editor, Ledger };
    enum Column { ColNro = 0, ColCode, ColName, ColComment, ColDebit, ColCredit };

    EntryGrid(db::Company &company, Prompter &prompter, Variant variant, QWidget *parent = nullptr);

    void setAccountChooser(AccountChooser chooser) { m_chooser = std::move(chooser); }

    void clearLines(); // one empty line numbered 1
    void setLines(const QList<EntryLine> &lines);
    // The rows with a code and an account name, numbered by their row.
    QList<EntryLine> lines() const;
    EntryTotals RecalcTotals(); // rewrites the amount cells
    void nextLine();
    void swapAmounts();
    void moveRow(int delta);
    void chooseAccount();
    void calculate(bool plus = false);
    void lookUpAccount(bool asCode);
    void insertLine();
    void deleteLine();
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void goTo(int row, int column);
    // Takes what a cell's own editor shows into its cell (a save while it is open).
    void finishEdit();

Q_SIGNALS:
    void totalsChanged(const EntryTotals &totals);
    void leaveToDate(); // Esc in the ledger variant

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool accepts(int column, QChar c) const;
    bool tabTo(bool next);
    bool rowEmpty(int row) const;
    bool otherAmountEmpty(int row, int column) const;
    void typeChar(QChar c);
    QString typedText(int row, int column) const;
    void placeButton();
    void clearRowsWithoutCode();

    db::Company &m_company;
    Prompter &m_prompter;
    Variant m_variant;
    AccountChooser m_chooser;
    QToolButton *m_btn = nullptr;
    bool m_fresh = true; // the next typed character replaces the cell
};

// The header of both entry editors: date "Fecha1", description "Edit2", number "LNas".
QGridLayout *BuildEntryHeader(QDateEdit *&fecha1, QLineEdit *&edit2, QLabel *&lnas);

// Whether an entry window may close unsaved: nothing typed since `shownAtStart` (a
// `FormFingerprint`), or the accountant says so.
bool MayLeaveEntry(Prompter &prompter, const QString &shownAtStart, const QWidget *window);
