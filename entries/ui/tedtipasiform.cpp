/*
 * Implements the dialog that edits an entry template's name and lines in a four-column table: a
 * hidden account code, the concept, the side and the account shown with its name. The hidden code
 * column decides which rows are lines: lines() keeps only rows with a code, and deleting, moving
 * and the gap rule all test it. Clicks, Return and Tab drive actOnCell and tabTo, which give a
 * default side, toggle D and C, pick accounts through m_pick and keep one empty row at the end.
 * BtAceptarClick saves in one transaction and accepts only when saved; reject asks first when the
 * form differs from its opening fingerprint.
 */
#include "entries/ui/tedtipasiform.h"

#include "accounts/accountlookups.h"
#include "accounts/ui/chooseaccount.h"
#include "base/appstate.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "db/transaction.h"
#include "entries/ui/entrygrid.h"
#include "widgets/leaveguard.h"
#include "widgets/widgethelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TEdTipAsiForm::TEdTipAsiForm(AppState &state, Prompter &prompter, int templateId, const QString &name, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_templateId(templateId)
{
    setObjectName(u"EdTipAsiForm"_s);
    setWindowTitle(templateId > 0 ? u"Modificar Asiento Tipo"_s : u"Agregar Asiento Tipo"_s);
    resize(640, 420);
    // The default picker, starting from the code passed in; the constructor installs it, so m_pick
    // is set before any click can reach actOnCell.
    m_pick = [this](const QString &start) { return ChooseAccount(m_state, m_prompter, this, start, 1); };
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(u"Nombre del Asiento Tipo:"_s));
    m_edit1 = new QLineEdit(name);
    m_edit1->setObjectName(u"Edit1"_s);
    m_edit1->setMaxLength(TemplateNameLength + 20); // longer names are refused with a message, not cut
    nameRow->addWidget(m_edit1, 1);
    layout->addLayout(nameRow);

    m_grid = new QTableWidget(0, 4);
    m_grid->setObjectName(u"Grid1"_s);
    m_grid->setHorizontalHeaderLabels({QString(), u"Concepto"_s, u"Cr/De"_s, u"Cuenta"_s});
    // The code is kept in the table but hidden; the user sees it through the account column's code
    // and name.
    m_grid->setColumnHidden(ColCode, true);
    m_grid->horizontalHeader()->setSectionResizeMode(ColConcept, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(ColAccount, QHeaderView::Stretch);
    m_grid->setColumnWidth(ColSide, 50);
    m_grid->verticalHeader()->setVisible(false);
    // Typing on a concept starts editing it; the other cells are not editable.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    // Tab walks the cells here (see eventFilter) and leaves the grid after the last one.
    m_grid->setTabKeyNavigation(false);
    // Return and Tab on the grid are handled in eventFilter.
    m_grid->installEventFilter(this);
    // A click acts on the clicked cell exactly as Return does.
    connect(m_grid, &QTableWidget::cellClicked, this, [this] { actOnCell(); });
    // Any concept change, from typing or from setCell, gives the row a default side. During
    // loading this writes " D" first, and the stored side set right after overwrites it.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == ColConcept)
            giveDefaultSide(item->row());
    });
    layout->addWidget(m_grid, 1);

    auto *tools = new QHBoxLayout;
    const struct
    {
        const char *name;
        const char16_t *caption;
        std::function<void()> run;
    } commands[] = {
        {"BtInsertar", u"Insertar linea", [this] { BtInsertarClick(); }},
        {"BtEliminar", u"Eliminar linea", [this] { BtEliminarClick(); }},
        {"BtArriba", u"Desplazar hacia arriba", [this] { moveRow(-1); }},
        {"BtAbajo", u"Desplazar hacia abajo", [this] { moveRow(1); }},
    };
    for (const auto &c : commands) {
        auto *b = new QPushButton(QString::fromUtf16(c.caption));
        b->setObjectName(QString::fromLatin1(c.name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, c.run);
        tools->addWidget(b);
    }
    tools->addStretch();
    layout->addLayout(tools);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    layout->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TEdTipAsiForm::BtAceptarClick);
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, &TEdTipAsiForm::BtAceptarClick);

    // Stored lines without a code are skipped; each side is shown with a leading space, e.g. " C",
    // which lines() trims back to "C".
    if (templateId > 0) {
        StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            const EntryTemplate t = LoadTemplate(tr, templateId);
            for (const TemplateLine &line : t.lines) {
                if (line.code.isEmpty())
                    continue;
                const int row = m_grid->rowCount();
                m_grid->insertRow(row);
                setCell(row, ColCode, line.code);
                setCell(row, ColConcept, line.concepto);
                setCell(row, ColSide, u' ' + line.dh);
                setCell(row, ColAccount, CodeWithName(tr, line.code));
            }
        });
    }
    // One blank row always ends the table for the next line, and the first concept is the current
    // cell.
    addEmptyRow();
    m_grid->setCurrentCell(0, ColConcept);
    // Return in the name starts editing the first concept.
    connect(m_edit1, &QLineEdit::returnPressed, this, [this] {
        m_grid->setFocus();
        m_grid->setCurrentCell(0, ColConcept);
        m_grid->editItem(m_grid->item(0, ColConcept));
    });
    // The name takes the focus on opening: what is typed replaces it.
    m_edit1->selectAll();
    // Taken after loading and the blank row, so an untouched dialog counts as unchanged.
    m_shownAtStart = FormFingerprint(this);
}

void TEdTipAsiForm::reject()
{
    if (MayLeaveEntry(m_prompter, m_shownAtStart, this))
        QDialog::reject();
}

// Concept, side and account of each row in turn; false when the Tab leaves the grid.
bool TEdTipAsiForm::tabTo(bool next)
{
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    if (row < 0)
        return false;
    // From the hidden code column the step is counted from the concept. Example: Tab on row 2's
    // account goes to row 3's concept; Shift+Tab on row 0's concept gives r -1 and false.
    int r = row, c = std::max(int(ColConcept), column) + (next ? 1 : -1);
    if (c > ColAccount) {
        ++r;
        c = ColConcept;
    } else if (c < ColConcept) {
        --r;
        c = ColAccount;
    }
    // Past the first or last row it returns false, the key is not consumed, and with tab
    // navigation off the focus leaves the grid.
    if (r < 0 || r >= m_grid->rowCount())
        return false;
    m_grid->setCurrentCell(r, c);
    return true;
}

QString TEdTipAsiForm::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_grid->item(row, column);
    // A cell with no item reads as empty.
    return item ? item->text() : QString();
}

void TEdTipAsiForm::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = m_grid->item(row, column);
    if (!item) {
        // Items are made on first write; all but the concept are read-only, so they change only
        // through actOnCell and the buttons.
        item = new QTableWidgetItem;
        // Only the concept is typed in the cell.
        if (column != ColConcept)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, column, item);
    }
    item->setText(text);
}

void TEdTipAsiForm::addEmptyRow()
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    for (int c = 0; c < 4; ++c)
        setCell(row, c, {});
}

void TEdTipAsiForm::giveDefaultSide(int row)
{
    // A row is used when it has a code or a concept of at least two characters: "a" gets no side,
    // "ab" gets " D". An existing side is never replaced.
    const bool used = !cell(row, ColCode).trimmed().isEmpty() || cell(row, ColConcept).trimmed().size() >= 2;
    if (used && cell(row, ColSide).trimmed().isEmpty())
        setCell(row, ColSide, u" D"_s);
}

void TEdTipAsiForm::setAccount(int row, const QString &code)
{
    setCell(row, ColCode, code);
    // The name lookup runs in its own transaction; if it fails the code is still set but the
    // account text keeps its old value.
    StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        setCell(row, ColAccount, CodeWithName(tr, code));
    });
}

void TEdTipAsiForm::actOnCell()
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    if (row < 0)
        return;
    // Lines are written top down: no gap after the first.
    if (row > 0 && cell(row, ColCode).trimmed().isEmpty() && cell(row - 1, ColCode).trimmed().isEmpty())
        return;
    giveDefaultSide(row);
    switch (column) {
    case ColCode: m_grid->setCurrentCell(row, ColConcept); break;
    case ColConcept: m_grid->editItem(m_grid->item(row, ColConcept)); break;
    case ColSide: {
        const bool used = !cell(row, ColCode).trimmed().isEmpty() || cell(row, ColConcept).trimmed().size() >= 2;
        // An unused row has its side cleared; otherwise "D" becomes " C" and anything else becomes
        // " D".
        setCell(row, ColSide, !used ? QString() : cell(row, ColSide).trimmed() == u"D" ? u" C"_s : u" D"_s);
        break;
    }
    case ColAccount:
        // The picker starts from the row's code; a cancelled pick leaves the row unchanged.
        if (const std::optional<Account> chosen = m_pick(cell(row, ColCode).trimmed()))
            setAccount(row, chosen->code);
        break;
    default: break;
    }
    // Rows still without a code neither grow the table nor move on.
    if (cell(row, ColCode).trimmed().isEmpty())
        return;
    // Giving the last row a code appends a new blank row, keeping one at the end.
    if (row == m_grid->rowCount() - 1)
        addEmptyRow();
    if (column == ColAccount) {
        // The next line's concept is typed straight away.
        m_grid->setCurrentCell(row + 1, ColConcept);
        m_grid->editItem(m_grid->item(row + 1, ColConcept));
    }
}

void TEdTipAsiForm::BtInsertarClick()
{
    // Inserts above the current row, or at the top when there is none.
    const int row = std::max(0, m_grid->currentRow());
    m_grid->insertRow(row);
    for (int c = 0; c < 4; ++c)
        setCell(row, c, {});
    m_grid->setCurrentCell(row, ColConcept);
}

void TEdTipAsiForm::BtEliminarClick()
{
    const int row = m_grid->currentRow();
    // Rows without a code, such as the trailing blank, cannot be deleted; the table is never left
    // empty.
    if (row < 0 || cell(row, ColCode).trimmed().isEmpty())
        return;
    m_grid->removeRow(row);
    if (m_grid->rowCount() == 0)
        addEmptyRow();
}

void TEdTipAsiForm::moveRow(int delta)
{
    const int row = m_grid->currentRow();
    const int other = row + delta;
    // Swaps only with a neighbour that has a code, so the trailing blank row never moves up among
    // the lines.
    if (row < 0 || other < 0 || other >= m_grid->rowCount() || cell(other, ColCode).trimmed().isEmpty())
        return;
    for (int c = 0; c < 4; ++c) {
        const QString text = cell(row, c);
        setCell(row, c, cell(other, c));
        setCell(other, c, text);
    }
    // The current cell follows the moved row, so repeated clicks keep moving it.
    m_grid->setCurrentCell(other, m_grid->currentColumn());
}

QList<TemplateLine> TEdTipAsiForm::lines() const
{
    QList<TemplateLine> lines;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (!cell(r, ColCode).trimmed().isEmpty())
            lines << TemplateLine{cell(r, ColCode).trimmed(), cell(r, ColSide).trimmed(), cell(r, ColConcept)};
    return lines;
}

bool TEdTipAsiForm::BtAceptarClick()
{
    // A concept still being typed (F12) is taken as leaving its editor takes it.
    if (const QWidget *focus = QApplication::focusWidget(); focus && m_grid->viewport()->isAncestorOf(focus))
        m_grid->setFocus();
    // A new template starts with id 0; m_templateId takes t.id as it stands after SaveTemplate.
    EntryTemplate t{m_templateId, m_edit1->text(), lines()};
    if (!StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) { return SaveTemplate(tr, t); }))
        return false; // the refusal was shown; the input stays
    m_templateId = t.id;
    accept();
    return true;
}

bool TEdTipAsiForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter in a concept being typed only ends the typing (it reaches the grid too).
        const QWidget *focus = QApplication::focusWidget();
        const bool typing = focus && m_grid->viewport()->isAncestorOf(focus);
        // Return outside an editor acts on the current cell; while typing it passes on so the
        // editor ends.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !typing) {
            actOnCell();
            return true;
        }
        // Tab and Backtab with Ctrl or Alt are left alone; tabTo's result decides whether the key
        // is consumed or leaves the grid.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !typing
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return tabTo(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    }
    return QDialog::eventFilter(watched, event);
}
