/*
 * Shows the operation types of one side, 'C' or 'V', in a one-column grid, with a hidden inline
 * panel for adding or renaming a type and buttons or F2/F5/F6 for add, modify and delete. reload
 * reads the side's types in one store operation into m_types and fills the grid in the same order,
 * so grid row i always shows m_types[i]; current() and the delete and edit actions depend on that.
 * btnAddClick and btnEditClick set m_adding and m_editedId before opening the panel, and BtOkClick
 * reads them when storing. The list is read on the first show unless FormShow ran earlier, and
 * ChooseOperationType runs the dialog modally and returns the current row's type.
 */
#include "accounts/ui/toperfrm.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false); // Enter belongs to the edit panel
    return b;
}

} // namespace

// Any side other than 'V' becomes 'C', so m_side only ever holds one of the two. The grid and the
// hidden edit panel go on the left; the side radios, the editing buttons and the dialog's own
// buttons go on the right.
TOperFrm::TOperFrm(AppState &state, Prompter &prompter, QChar side, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_side(side == u'V' ? u'V' : u'C')
{
    setObjectName(u"TOperFrm"_s);
    setWindowTitle(u"Tipos de Operación"_s);
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    m_DBGrid1 = new QTableWidget(0, 1, this);
    m_DBGrid1->setObjectName(u"DBGrid1"_s);
    m_DBGrid1->setHorizontalHeaderLabels({u"Tipo de operación"_s});
    m_DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_DBGrid1->verticalHeader()->hide();
    m_DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(m_DBGrid1, 1);

    m_Panel1 = new QGroupBox(this);
    m_Panel1->setObjectName(u"Panel1"_s);
    auto *panel = new QVBoxLayout(m_Panel1);
    panel->addWidget(new QLabel(u"Tipo de operación"_s, m_Panel1));
    m_Edit1 = new QLineEdit(m_Panel1);
    m_Edit1->setObjectName(u"Edit1"_s);
    m_Edit1->setMaxLength(OperationTypeWidth);
    panel->addWidget(m_Edit1);
    auto *panelButtons = new QHBoxLayout;
    QPushButton *ok = button(u"Aceptar"_s, u"BtOk"_s, m_Panel1);
    QPushButton *cancel = button(u"Cancelar"_s, u"BtCancel"_s, m_Panel1);
    panelButtons->addStretch(1);
    panelButtons->addWidget(ok);
    panelButtons->addWidget(cancel);
    panel->addLayout(panelButtons);
    m_Panel1->hide();
    left->addWidget(m_Panel1);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *view = new QGroupBox(u"VER"_s, this);
    auto *viewLayout = new QVBoxLayout(view);
    m_ChkCompras = new QRadioButton(u"de Compras"_s, view);
    m_ChkCompras->setObjectName(u"ChkCompras"_s);
    m_ChkVentas = new QRadioButton(u"de Ventas"_s, view);
    m_ChkVentas->setObjectName(u"ChkVentas"_s);
    (m_side == u'V' ? m_ChkVentas : m_ChkCompras)->setChecked(true);
    viewLayout->addWidget(m_ChkCompras);
    viewLayout->addWidget(m_ChkVentas);
    right->addWidget(view);
    auto *editing = new QGroupBox(u"EDICION"_s, this);
    auto *editingLayout = new QVBoxLayout(editing);
    m_btnAdd = button(u"Agregar   <F2>"_s, u"btnAdd"_s, editing);
    m_btnEdit = button(u"Modificar <F5>"_s, u"btnEdit"_s, editing);
    m_btnDel = button(u"Borrar      <F6>"_s, u"btnDel"_s, editing);
    editingLayout->addWidget(m_btnAdd);
    editingLayout->addWidget(m_btnEdit);
    editingLayout->addWidget(m_btnDel);
    right->addWidget(editing);
    right->addStretch(1);
    QPushButton *dialogOk = button(u"Aceptar"_s, u"BtnOk"_s, this);
    QPushButton *dialogCancel = button(u"Cancelar"_s, u"BtnCancel"_s, this);
    right->addWidget(dialogOk);
    right->addWidget(dialogCancel);
    layout->addLayout(right);

    // The radios are checked above, before these connections exist, so the initial check does not
    // reload. Switching side toggles both radios, and only the one turned on calls setSide, so a
    // switch reads the list once.
    connect(m_ChkCompras, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setSide(u'C');
    });
    connect(m_ChkVentas, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setSide(u'V');
    });
    connect(m_btnAdd, &QPushButton::clicked, this, &TOperFrm::btnAddClick);
    connect(m_btnEdit, &QPushButton::clicked, this, &TOperFrm::btnEditClick);
    connect(m_btnDel, &QPushButton::clicked, this, &TOperFrm::btnDelClick);
    connect(ok, &QPushButton::clicked, this, &TOperFrm::BtOkClick);
    connect(cancel, &QPushButton::clicked, this, &TOperFrm::BtCancelClick);
    // Accepting leaves the grid's current row in place for ChooseOperationType to read through
    // current().
    connect(dialogOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(dialogCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 320);
}

// m_loaded is set by FormShow, so a caller that already called FormShow before showing the dialog
// does not cause a second read.
void TOperFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        FormShow();
}

bool TOperFrm::FormShow()
{
    m_loaded = true;
    return reload(0, 0);
}

// An id match wins over `row`; otherwise `row` is clamped into the list, for example row 4 after
// deleting the last of five types becomes row 3. A failed read empties m_types, so the grid shows
// no rows and Modificar and Borrar are disabled.
bool TOperFrm::reload(qint64 id, int row)
{
    const bool read = StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        m_types = ListOperationTypes(tr, m_side);
    });
    if (!read)
        m_types.clear();
    m_DBGrid1->setRowCount(int(m_types.size()));
    for (int i = 0; i < m_types.size(); ++i) {
        m_DBGrid1->setItem(i, 0, new QTableWidgetItem(m_types[i].descrip));
        if (id != 0 && m_types[i].id == id)
            row = i;
    }
    const bool any = !m_types.isEmpty();
    if (any)
        m_DBGrid1->setCurrentCell(std::clamp(row, 0, int(m_types.size()) - 1), 0);
    m_btnEdit->setEnabled(any);
    m_btnDel->setEnabled(any);
    return read;
}

// Hiding the panel drops an edit in progress, whose m_adding and m_editedId refer to the previous
// side's list.
void TOperFrm::setSide(QChar side)
{
    if (side == m_side)
        return;
    m_side = side;
    m_Panel1->hide();
    reload(0, 0);
}

// With an empty grid currentRow is -1, so this gives NoOperationType, whose id 0 the edit and
// delete actions test for.
OperationType TOperFrm::current() const
{
    const int row = m_DBGrid1->currentRow();
    if (row < 0 || row >= m_types.size())
        return NoOperationType();
    return m_types[row];
}

// The cursor goes to the end of the text for typing, and the dialog grows to at least 150 high so
// the panel has room below the grid.
void TOperFrm::openPanel(const QString &title, const QString &text)
{
    m_Panel1->setTitle(title);
    m_Edit1->setText(text);
    m_Edit1->setCursorPosition(int(text.size()));
    m_Panel1->show();
    if (height() < 150)
        resize(width(), 150);
    m_Edit1->setFocus();
}

void TOperFrm::btnAddClick()
{
    m_adding = true;
    openPanel(u"AGREGAR"_s, {});
}

// The id is kept so BtOkClick changes this type even if the grid's current row moves while the
// panel is open.
void TOperFrm::btnEditClick()
{
    const OperationType type = current();
    if (type.id == 0)
        return;
    m_adding = false;
    m_editedId = type.id;
    openPanel(u"MODIFICAR"_s, type.descrip);
}

// A refused text keeps the panel open with what was typed. The row is read before storing so
// reload can keep the position; when adding, id becomes the new type's id so reload selects the
// new row, and when changing it stays m_editedId. A failed store also leaves the panel open.
void TOperFrm::BtOkClick()
{
    const QString text = m_Edit1->text();
    if (auto refusal = OperationTypeRefusal(text)) {
        ShowNotice(m_prompter, *refusal);
        return;
    }
    const int row = m_DBGrid1->currentRow();
    qint64 id = m_editedId;
    const bool stored = StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        if (m_adding)
            id = AddOperationType(tr, m_side, text);
        else
            ChangeOperationType(tr, m_editedId, text);
    });
    if (!stored)
        return;
    m_Panel1->hide();
    reload(id, row);
    m_DBGrid1->setFocus();
}

void TOperFrm::BtCancelClick()
{
    m_Panel1->hide();
    m_DBGrid1->setFocus();
}

// Deletion takes two store operations around the confirmation: the first runs
// OperationTypeDeletionRefusal on the type's use count, and the user is asked only when that
// operation returns true. After deleting, reload(0, row) keeps the same row position, clamped when
// the last row went.
void TOperFrm::btnDelClick()
{
    const OperationType type = current();
    if (type.id == 0)
        return;
    const int row = m_DBGrid1->currentRow();
    if (!StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            return OperationTypeDeletionRefusal(CountOperationTypeUses(tr, type.id));
        }))
        return;
    if (!ConfirmYesNo(m_prompter, u"Realmente desea borrar el Tipo de Operación "_s + type.descrip + u"?"_s))
        return;
    // Counted again inside the deletion: a voucher may have taken the type meanwhile.
    if (StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            return DeleteOperationType(tr, type.id);
        }))
        reload(0, row);
}

// While the panel is open, Enter saves and Escape cancels it; otherwise F2, F5 and F6 act like the
// editing buttons, with F5 and F6 honouring the buttons' enabled state, which reload clears on an
// empty list. Every other key goes to QDialog, so Escape with the panel closed rejects the dialog.
void TOperFrm::keyPressEvent(QKeyEvent *event)
{
    if (m_Panel1->isVisible()) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            BtOkClick();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            BtCancelClick();
            return;
        }
    } else {
        switch (event->key()) {
        case Qt::Key_F2: btnAddClick(); return;
        case Qt::Key_F5:
            if (m_btnEdit->isEnabled())
                btnEditClick();
            return;
        case Qt::Key_F6:
            if (m_btnDel->isEnabled())
                btnDelClick();
            return;
        default: break;
        }
    }
    QDialog::keyPressEvent(event);
}

// The dialog lives on the stack until the function returns, so current() still reads its grid
// after exec returns.
OperationType ChooseOperationType(AppState &state, Prompter &prompter, QWidget *parent, QChar side)
{
    TOperFrm dialog(state, prompter, side, parent);
    if (dialog.exec() != QDialog::Accepted)
        return NoOperationType();
    return dialog.current();
}
