/*
 * A keyboard-driven grid of entry lines. Cells are plain items written through setCell, and
 * outside a double-click editor the grid handles each key itself; m_fresh decides whether the next
 * typed character starts the cell over or appends to it. A code is resolved by lookUpAccount
 * (Enter or Tab) or by the pluggable chooser (Shift keys or the "..." button), and an amount is
 * typed or given by the calculator. RecalcTotals rereads every amount cell, rewrites it in display
 * form and emits totalsChanged, so most edits end with it. placeButton moves the single "..."
 * button after each move, resize or row change, and lines() reads the grid back as EntryLine
 * records.
 */
#include "entries/ui/entrygrid.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "base/amountreading.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "widgets/dateedit.h"
#include "widgets/leaveguard.h"
#include "widgets/tnbcalcfrm.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A cell the grid cannot read counts as no amount.
Cents gridAmount(const QString &text)
{
    // Empty and unreadable text both become zero cents, so such cells add nothing to the totals.
    return ReadAmount(text, AmountReading::EntryGrid).value_or(Cents());
}

// Narrows the painted rect of the current debit or credit cell by the row height, which is the
// width of the square button, so the text is not drawn under it.
class ButtonClearDelegate : public QStyledItemDelegate
{
public:
    explicit ButtonClearDelegate(EntryGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem clear = option;
        if (index.row() == m_grid->currentRow() && index.column() == m_grid->currentColumn()
            && (index.column() == EntryGrid::ColDebit || index.column() == EntryGrid::ColCredit))
            clear.rect.setRight(clear.rect.right() - clear.rect.height());
        QStyledItemDelegate::paint(painter, clear, index);
    }

private:
    EntryGrid *m_grid;
};

// The Editor variant writes this into the name cell after a failed lookup. lookUpAccount also
// clears the code cell, so lines() still skips that row.
const QString NotFound = u"Cuenta Imputable no hallada!!"_s;

} // namespace

EntryGrid::EntryGrid(db::Company &company, Prompter &prompter, Variant variant, QWidget *parent)
    : QTableWidget(1, 6, parent), m_company(company), m_prompter(prompter), m_variant(variant)
{
    setObjectName(u"Grid1"_s);
    // The labels' order must match the Column enum, since the enum values are used as column
    // indexes.
    setHorizontalHeaderLabels(
        {u"Nº"_s, u"CODIGO"_s, u"CUENTA"_s, u"COMENTARIO"_s, u"       DEBITO"_s, u"      CREDITO"_s});
    verticalHeader()->setVisible(false);
    setColumnWidth(ColNro, 30);
    setColumnWidth(ColCode, 110);
    setColumnWidth(ColName, 220);
    setColumnWidth(ColComment, 200);
    setColumnWidth(ColDebit, 115);
    setColumnWidth(ColCredit, 115);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a double click opens a cell's own editor; any other typing reaches the cell items
    // through keyPressEvent.
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(true);
    // The current amount's digits stay clear of the "..." button over its right edge.
    setItemDelegate(new ButtonClearDelegate(this));
    // As a child of the viewport, the button can be placed directly with visualRect coordinates.
    // NoFocus keeps the keyboard on the grid.
    m_btn = new QToolButton(viewport());
    m_btn->setObjectName(u"Btn"_s);
    m_btn->setText(u"..."_s);
    m_btn->setFocusPolicy(Qt::NoFocus);
    connect(m_btn, &QToolButton::clicked, this, [this] {
        // One button serves both cases: on the code it opens the chooser, and in any other column
        // where it shows (an amount) it opens the calculator.
        if (currentColumn() == ColCode)
            chooseAccount();
        else
            calculate();
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this] {
        // Any move of the current cell, by key, mouse or code, makes the next typed character
        // start the cell over.
        m_fresh = true;
        placeButton();
    });
    // Also numbers the first row and makes its code cell current.
    clearLines();
}

QString EntryGrid::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void EntryGrid::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *it = item(row, column);
    // Flags and alignment are set only when the item is created: number and name are read-only,
    // and amounts are right-aligned.
    if (!it) {
        it = new QTableWidgetItem;
        if (column == ColNro || column == ColName)
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        if (column == ColDebit || column == ColCredit)
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, it);
    }
    it->setText(text);
}

void EntryGrid::goTo(int row, int column)
{
    setCurrentCell(row, column);
    // Set here as well, because moving to the cell that is already current does not change the
    // current cell.
    m_fresh = true;
}

void EntryGrid::finishEdit()
{
    QWidget *editor = QApplication::focusWidget();
    // The open editor is found as the focus widget inside the viewport. When nothing is being
    // edited, or focus is elsewhere, nothing is committed.
    if (state() != EditingState || !editor || !viewport()->isAncestorOf(editor))
        return;
    commitData(editor);
    // Goes through the overridden closeEditor, so the totals and the button are updated as well.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EntryGrid::clearLines()
{
    clearContents();
    // clearContents drops the items but keeps the rows, so the row count is cut separately.
    setRowCount(1);
    setCell(0, ColNro, u"1"_s);
    goTo(0, ColCode);
    RecalcTotals();
}

void EntryGrid::setLines(const QList<EntryLine> &lines)
{
    clearContents();
    setRowCount(std::max<qsizetype>(1, lines.size()));
    setCell(0, ColNro, u"1"_s);
    // All account names are read inside one transaction.
    db::Transaction tr = m_company.operation();
    for (int row = 0; row < lines.size(); ++row) {
        const EntryLine &l = lines[row];
        setCell(row, ColNro, QString::number(row + 1));
        setCell(row, ColCode, CodeToDotted(l.code));
        setCell(row, ColName, AccountName(tr, l.code));
        setCell(row, ColComment, l.detalle);
        // Each line fills only the amount column of its side; the other column gets no item.
        setCell(row, l.isDebit() ? ColDebit : ColCredit, AmountCellText(l.amount()));
    }
    goTo(0, ColCode);
    RecalcTotals();
}

QList<EntryLine> EntryGrid::lines() const
{
    QList<EntryLine> out;
    for (int row = 0; row < rowCount(); ++row) {
        const QString code = cell(row, ColCode).trimmed();
        // A row needs both a code and a name. A code never looked up has no name, and a failed
        // lookup clears the code.
        if (code.isEmpty() || cell(row, ColName).isEmpty())
            continue;
        out << EntryLine{row + 1, DottedToCode(code), cell(row, ColComment).trimmed(), gridAmount(cell(row, ColDebit)),
                         gridAmount(cell(row, ColCredit))};
    }
    return out;
}

EntryTotals EntryGrid::RecalcTotals()
{
    EntryTotals totals;
    for (int row = 0; row < rowCount(); ++row) {
        const Cents debit = gridAmount(cell(row, ColDebit));
        const Cents credit = gridAmount(cell(row, ColCredit));
        // An existing item is rewritten even when its amount reads as zero, so unreadable text
        // there becomes the text of zero. A missing item with no amount stays missing, so empty
        // cells are not filled.
        if (item(row, ColDebit) || !debit.isZero())
            setCell(row, ColDebit, AmountCellText(debit));
        if (item(row, ColCredit) || !credit.isZero())
            setCell(row, ColCredit, AmountCellText(credit));
        totals.debit += debit;
        totals.credit += credit;
    }
    // Emitted on every recalculation, whether or not the totals changed.
    Q_EMIT totalsChanged(totals);
    return totals;
}

void EntryGrid::nextLine()
{
    const int row = currentRow();
    // A row is added only from the last row, and it is numbered by the new count. For example,
    // from row 2 of 3 the new row 3 is numbered "4".
    if (row == rowCount() - 1) {
        insertRow(rowCount());
        setCell(rowCount() - 1, ColNro, QString::number(rowCount()));
    }
    goTo(row + 1, ColCode);
    RecalcTotals();
}

void EntryGrid::swapAmounts()
{
    const int row = currentRow();
    // The texts are swapped as they stand, padding included; RecalcTotals then rewrites both
    // cells.
    const QString debit = cell(row, ColDebit);
    setCell(row, ColDebit, cell(row, ColCredit));
    setCell(row, ColCredit, debit);
    RecalcTotals();
}

void EntryGrid::moveRow(int delta)
{
    const int row = currentRow();
    const int other = row + delta;
    // A row below 0 means there is no current cell, and a move past either end does nothing.
    if (row < 0 || other < 0 || other >= rowCount())
        return;
    // Every column except the number is swapped, so the numbers stay in order by row. The totals
    // do not change, so they are not recalculated.
    for (int column = ColCode; column <= ColCredit; ++column) {
        const QString text = cell(row, column);
        setCell(row, column, cell(other, column));
        setCell(other, column, text);
    }
    goTo(other, currentColumn());
}

void EntryGrid::chooseAccount()
{
    // Without a chooser, the Shift keys and the button on the code do nothing.
    if (!m_chooser)
        return;
    const int row = currentRow();
    // The code typed so far is the search's starting text.
    const std::optional<Account> account = m_chooser(cell(row, ColCode).trimmed());
    // The picker was a window of its own: the editor takes the keyboard back, F12 included.
    window()->activateWindow();
    setFocus();
    if (!account)
        return;
    // The chosen account fills both code and name, which is what lines() needs to keep the row.
    setCell(row, ColCode, CodeToDotted(account->code));
    setCell(row, ColName, account->name);
    goTo(row, ColComment);
}

bool EntryGrid::otherAmountEmpty(int row, int column) const
{
    // Looks at the opposite amount column of the same row.
    return cell(row, column == ColDebit ? ColCredit : ColDebit).trimmed().isEmpty();
}

// The calculator on the current amount cell; its result replaces the cell. Opened by a typed
// "+", it goes on from the cell's amount plus what comes next.
void EntryGrid::calculate(bool plus)
{
    const int row = currentRow(), column = currentColumn();
    // Works only in an amount cell, and only while the other amount of the row is empty.
    if ((column != ColDebit && column != ColCredit) || !otherAmountEmpty(row, column))
        return;
    QString start = cell(row, column).trimmed();
    // For example, a cell holding "100.00" with a typed "+" opens the calculator on "100.00+".
    if (plus && !start.isEmpty())
        start += u'+';
    const std::optional<Cents> result = TNBCalcFrm::ask(start, this);
    if (!result)
        return;
    // The result is written as plain decimal text; RecalcTotals then puts it in display form.
    setCell(row, column, result->toDecimalText());
    m_fresh = true;
    RecalcTotals();
    placeButton();
}

void EntryGrid::lookUpAccount(bool asCode)
{
    const int row = currentRow();
    // The text is upper-cased for the lookup. The stored code, however, is taken from the
    // untouched cell text.
    const QString text = cell(row, ColCode).trimmed().toUpper();
    QString code, name;
    // A database error is said as such, not as an account not found; the typed code stays.
    const bool read = StoreRunner(m_company, m_prompter).operation([&](db::Transaction &tr) {
        // With asCode, the text is checked as a code by looking up its name. Otherwise
        // AccountByToken resolves the text to both a code and a name.
        if (asCode) {
            name = AccountName(tr, text, 1);
            code = name.isEmpty() ? QString() : cell(row, ColCode).trimmed();
        } else {
            const CodeAndName found = AccountByToken(tr, text);
            code = found.code;
            name = found.name;
        }
    });
    // When the read fails, nothing changes, not even the fresh flag.
    if (!read)
        return;
    if (!name.isEmpty()) {
        setCell(row, ColCode, code);
        setCell(row, ColName, name);
        goTo(row, ColComment);
        return;
    }
    // Clearing the code keeps this row out of lines().
    setCell(row, ColCode, QString());
    // The ledger editor leaves the name as it was and says nothing.
    if (m_variant == Variant::Editor)
        setCell(row, ColName, NotFound);
    // The next key starts the code over.
    m_fresh = true;
}

void EntryGrid::insertLine()
{
    // The new empty row goes above the current one, or at the top when there is no current row.
    const int row = std::max(0, currentRow());
    insertRow(row);
    goTo(row, ColCode);
    placeButton();
}

void EntryGrid::deleteLine()
{
    // deleteLine keeps at least one row.
    if (rowCount() < 2)
        return;
    int row = currentRow();
    // On the last row, the row above it is removed instead. For example, from the last of 3 rows,
    // row 1 goes and the former last row becomes current as row 1.
    if (row == rowCount() - 1)
        --row;
    removeRow(row);
    // currentColumn() is -1 when no cell is current; the code column is used then.
    goTo(std::min(row, rowCount() - 1), currentColumn() < 0 ? ColCode : currentColumn());
    RecalcTotals();
    // The current cell may keep its index while the rows under the button moved up.
    placeButton();
}

void EntryGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // An amount changed in the cell's own editor (double click, then Enter) counts at once.
    QTableWidget::closeEditor(editor, hint);
    RecalcTotals();
    // The edit may have filled or emptied an amount, which decides where the button shows.
    placeButton();
}

bool EntryGrid::accepts(int column, QChar c) const
{
    const int row = currentRow();
    const bool ledger = m_variant == Variant::Ledger;
    switch (column) {
    // The Editor variant accepts space through tilde in the code; the Ledger variant leaves out
    // the space as well.
    case ColCode: return ledger ? (c > u' ' && c <= u'~') : (c >= u' ' && c <= u'~');
    // Ledger comments take only printable ASCII without space; Editor comments take any printable
    // character.
    case ColComment: return ledger ? (c > u' ' && c <= u'~') : c.isPrint();
    case ColDebit:
    case ColCredit: {
        if (!otherAmountEmpty(row, column))
            return false;
        // '+' is accepted only in the Editor variant, where typeChar turns it into the calculator.
        return c.isDigit() || c == u'.' || (c == u'+' && !ledger);
    }
    default: return false;
    }
}

void EntryGrid::typeChar(QChar c)
{
    const int row = currentRow(), column = currentColumn();
    if (!accepts(column, c))
        return;
    if (c == u'+' && (column == ColDebit || column == ColCredit)) {
        calculate(true);
        return;
    }
    // For example, with m_fresh set, typing "5" over "100.00" leaves "5"; a following "0" appends
    // to give "50".
    setCell(row, column, (m_fresh ? QString() : typedText(row, column)) + c);
    m_fresh = false;
}

// What the user typed so far: an amount cell is shown padded, a text cell keeps its blanks.
QString EntryGrid::typedText(int row, int column) const
{
    const QString text = cell(row, column);
    return column == ColDebit || column == ColCredit ? text.trimmed() : text;
}

void EntryGrid::keyPressEvent(QKeyEvent *event)
{
    // While a cell's own editor is open, keys go to the normal handling.
    if (state() == QAbstractItemView::EditingState) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    const int row = currentRow(), column = currentColumn();
    // The keypad flag is stripped so that keypad keys match the same checks as the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool ledger = m_variant == Variant::Ledger;
    if (row < 0) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // In the Editor variant, any Shift-modified key on the code opens the chooser, except Shift
    // alone and the Tab keys. A Shift+letter is therefore not typed into the code.
    if (!ledger && column == ColCode && mods == Qt::ShiftModifier && key != Qt::Key_Shift && key != Qt::Key_Tab
        && key != Qt::Key_Backtab) {
        chooseAccount();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        switch (column) {
        case ColCode:
            // In the Ledger variant, Ctrl+Enter looks the text up as a code and plain Enter as a
            // token. In the Editor variant, a dot in the text (as in "1.01") means a code.
            lookUpAccount(ledger ? bool(mods & Qt::ControlModifier) : cell(row, ColCode).contains(u'.'));
            break;
        case ColName: goTo(row, ColComment); break;
        case ColComment:
            setCell(row, ColComment, cell(row, ColComment).trimmed());
            // After the comment, focus goes to the credit if it already holds text, else to the
            // debit.
            goTo(row, cell(row, ColCredit).trimmed().isEmpty() ? ColDebit : ColCredit);
            break;
        case ColDebit:
            // Enter on a filled amount goes to the next line. On an empty one it crosses to the
            // other amount, so Enter alternates between the two until one is typed.
            if (!cell(row, ColDebit).trimmed().isEmpty())
                nextLine();
            else
                goTo(row, ColCredit);
            break;
        case ColCredit:
            if (!cell(row, ColCredit).trimmed().isEmpty())
                nextLine();
            else
                goTo(row, ColDebit);
            break;
        default: break;
        }
        return;
    case Qt::Key_Right:
        // Right from the credit, or from the name in the Ledger variant, goes to the next line
        // rather than to the next cell.
        if (column == ColCredit || (ledger && column == ColName)) {
            nextLine();
            return;
        }
        break;
    case Qt::Key_Insert: insertLine(); return;
    case Qt::Key_Delete: deleteLine(); return;
    case Qt::Key_Backspace:
        // Backspace edits the cell text directly. On a fresh cell it empties the cell, so "100.00"
        // becomes "".
        if (column != ColNro && column != ColName) {
            QString text = m_fresh ? QString() : typedText(row, column);
            text.chop(1);
            setCell(row, column, text);
            m_fresh = false;
        }
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // A Tab ignored here leaves the grid for the window's next control.
        if (!tabTo(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier)))
            event->ignore();
        return;
    case Qt::Key_Escape:
        // Only the Ledger variant uses Esc; in the Editor variant it falls through to the default
        // handling.
        if (ledger) {
            Q_EMIT leaveToDate();
            return;
        }
        break;
    default: break;
    }
    const QString text = event->text();
    // A single printable character without Ctrl or Alt is typed into the cell. Shift may be held,
    // so symbols such as '+' get through.
    if (text.size() == 1 && text[0].isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        typeChar(text[0]);
        return;
    }
    // Everything else, such as the arrows, gets the table's default handling.
    QTableWidget::keyPressEvent(event);
}

bool EntryGrid::rowEmpty(int row) const
{
    // The name is not counted, since only a lookup fills it.
    for (int column = ColCode; column <= ColCredit; ++column)
        if (column != ColName && !cell(row, column).trimmed().isEmpty())
            return false;
    return true;
}

// Moves to the next (or previous) typed cell; false when the Tab leaves the grid instead.
bool EntryGrid::tabTo(bool next)
{
    // The order in which Tab walks each row.
    static constexpr int typed[] = {ColCode, ColComment, ColDebit, ColCredit};
    const int row = currentRow(), column = currentColumn();
    if (!next) {
        // Going back, Tab moves to the nearest typed column left of the current one, for example
        // from the debit to the comment. From the code, it goes to the credit of the row above.
        for (int i = 3; i >= 0; --i)
            if (typed[i] < column) {
                goTo(row, typed[i]);
                return true;
            }
        // On the first row, going back leaves the grid.
        if (row == 0)
            return false;
        goTo(row - 1, ColCredit);
        RecalcTotals();
        return true;
    }
    // Going forward, Tab leaves the grid only from an empty last row.
    if (row == rowCount() - 1 && rowEmpty(row))
        return false;
    // A code typed and not looked up yet would leave a line that is not stored.
    if (column == ColCode && !m_fresh && !cell(row, ColCode).trimmed().isEmpty()) {
        lookUpAccount(cell(row, ColCode).contains(u'.'));
        return true; // on to the comment when found, back on the code when not
    }
    // Goes to the next typed column to the right. From the credit, nextLine adds a row when
    // needed.
    for (int c : typed)
        if (c > column) {
            goTo(row, c);
            return true;
        }
    nextLine();
    return true;
}

void EntryGrid::clearRowsWithoutCode()
{
    // A row without a code loses its name, comment and amounts, such as the NotFound text. Only
    // cells that have an item are written.
    for (int row = 0; row < rowCount(); ++row)
        if (cell(row, ColCode).trimmed().isEmpty())
            for (int column = ColName; column <= ColCredit; ++column)
                if (item(row, column))
                    setCell(row, column, QString());
}

void EntryGrid::mousePressEvent(QMouseEvent *event)
{
    // The button is hidden while the press moves the current cell, then placed again for the new
    // one.
    m_btn->hide();
    QTableWidget::mousePressEvent(event);
    // Runs after the press has moved the current cell, so a row left without a code is emptied
    // before the totals are recalculated.
    clearRowsWithoutCode();
    placeButton();
    RecalcTotals();
}

void EntryGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    placeButton();
}

void EntryGrid::placeButton()
{
    const int row = currentRow(), column = currentColumn();
    // The button shows on the code, and on an amount only while the other amount is empty, which
    // is the same condition under which calculate works.
    const bool amount = (column == ColDebit || column == ColCredit) && otherAmountEmpty(row, column);
    if (row < 0 || (column != ColCode && !amount)) {
        m_btn->hide();
        return;
    }
    const QRect r = visualRect(model()->index(row, column));
    // A square of the row's height at the cell's right edge. For example, a cell from x=0 to 114
    // that is 30 high gives x=85 and a width of 30.
    m_btn->setGeometry(r.right() - r.height() + 1, r.top(), r.height(), r.height());
    m_btn->show();
}

QGridLayout *BuildEntryHeader(QDateEdit *&fecha1, QLineEdit *&edit2, QLabel *&lnas)
{
    auto *top = new QGridLayout;
    // The date starts at today.
    fecha1 = new DateEdit(QDate::currentDate());
    fecha1->setObjectName(u"Fecha1"_s);
    fecha1->setDisplayFormat(u"dd/MM/yyyy"_s);
    fecha1->setCalendarPopup(true);
    edit2 = new QLineEdit;
    edit2->setObjectName(u"Edit2"_s);
    edit2->setMaxLength(60);
    lnas = new QLabel;
    lnas->setObjectName(u"LNas"_s);
    top->addWidget(new QLabel(u"Fecha"_s), 0, 0);
    top->addWidget(fecha1, 1, 0);
    top->addWidget(new QLabel(u"Descripción del asiento"_s), 0, 1);
    top->addWidget(edit2, 1, 1);
    top->addWidget(new QLabel(u"Asiento Nº"_s), 0, 2);
    top->addWidget(lnas, 1, 2);
    // Only the description column stretches.
    top->setColumnStretch(1, 1);
    return top;
}

bool MayLeaveEntry(Prompter &prompter, const QString &shownAtStart, const QWidget *window)
{
    // Passes the question shown when unsaved input would be lost.
    return MayLeaveUnsaved(prompter, shownAtStart, window,
                           u"Se perderá lo ingresado en este asiento. ¿Sale sin guardarlo?"_s);
}
