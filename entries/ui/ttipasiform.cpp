/*
 * Lists the entry templates in a one-column grid and lets the user add, change or delete them. In
 * selector mode it also lets the user choose one by activating a row or pressing OK; the caller
 * then reads current(). reload() fetches the list in a store operation, refills the grid, restores
 * a row position and enables the buttons that need a template. Add and change go through
 * runEditor, which uses a replaced runner when set and otherwise a modal editor. The list is
 * reloaded only when the editor reports acceptance, keeping the previously current row.
 */
#include "entries/ui/ttipasiform.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "entries/ui/tedtipasiform.h"
#include "widgets/widgethelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TTipAsiForm::TTipAsiForm(AppState &state, Prompter &prompter, bool selector, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_selector(selector)
{
    setObjectName(u"TipAsiForm"_s);
    setWindowTitle(u"Asientos Tipo"_s);
    resize(420, 360);
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    // No rows until reload() fills it; the single column shows each template's description.
    m_grid = new QTableWidget(0, 1);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->setHorizontalHeaderLabels({u"ASIENTOS TIPO"_s});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows walk the list; Tab goes on to the buttons.
    m_grid->setTabKeyNavigation(false);
    body->addWidget(m_grid, 1);
    auto *side = new QVBoxLayout;
    auto *btAgregar = new QPushButton(u"Agregar"_s);
    btAgregar->setObjectName(u"BtAgregar"_s);
    m_btModificar = new QPushButton(u"Modificar"_s);
    m_btModificar->setObjectName(u"BtModificar"_s);
    m_btBorrar = new QPushButton(u"Borrar"_s);
    m_btBorrar->setObjectName(u"BtBorrar"_s);
    for (QPushButton *b : {btAgregar, m_btModificar, m_btBorrar}) {
        // Without auto-default a focused button does not become the dialog's default and take
        // Enter.
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch();
    body->addLayout(side);
    layout->addLayout(body);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    layout->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btAgregar, &QPushButton::clicked, this, &TTipAsiForm::BtAgregarClick);
    connect(m_btModificar, &QPushButton::clicked, this, &TTipAsiForm::BtModificarClick);
    connect(m_btBorrar, &QPushButton::clicked, this, &TTipAsiForm::BtBorrarClick);
    // A double click or Enter on a template chooses it.
    connect(m_grid, &QTableWidget::activated, this, [this] {
        // In maintenance mode activating a row does nothing.
        if (m_selector)
            accept();
    });
    reload();
}

void TTipAsiForm::reload(int keepRow)
{
    StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        // The mode decides which list is loaded: the flag passed is the opposite of `m_selector`.
        m_templates = LoadTemplateList(tr, !m_selector);
    });
    m_grid->setRowCount(int(m_templates.size()));
    for (int r = 0; r < m_templates.size(); ++r)
        m_grid->setItem(r, 0, new QTableWidgetItem(m_templates[r].descrip));
    if (!m_templates.isEmpty())
        m_grid->setCurrentCell(std::clamp(keepRow, 0, int(m_templates.size()) - 1), 0);
    // Changing and deleting need a template to act on.
    m_btModificar->setEnabled(!m_templates.isEmpty());
    m_btBorrar->setEnabled(!m_templates.isEmpty());
}

EntryTemplate TTipAsiForm::current() const
{
    const int row = m_grid->currentRow();
    // Without a current row this returns a default template, whose id 0 callers take as "none".
    if (row < 0 || row >= m_templates.size())
        return {};
    return m_templates[row];
}

bool TTipAsiForm::runEditor(int templateId, const QString &name)
{
    // A replacement runner takes precedence, so no real dialog opens.
    if (m_runEditor)
        return m_runEditor(templateId, name);
    // The editor lives on the stack and is parented to this list for modality.
    TEdTipAsiForm editor(m_state, m_prompter, templateId, name, this);
    return editor.exec() == QDialog::Accepted;
}

void TTipAsiForm::BtAgregarClick()
{
    // The row is read before the editor runs, so the reload puts the cursor back at the same
    // position.
    const int row = m_grid->currentRow();
    if (runEditor(0, {}))
        reload(row);
}

void TTipAsiForm::BtModificarClick()
{
    const EntryTemplate t = current();
    if (t.id == 0)
        return;
    const int row = m_grid->currentRow();
    if (runEditor(t.id, t.descrip))
        reload(row);
}

void TTipAsiForm::BtBorrarClick()
{
    const EntryTemplate t = current();
    if (t.id == 0 || !ConfirmYesNo(m_prompter, u"Desea eliminar el asiento tipo?"_s))
        return;
    const int row = m_grid->currentRow();
    // Only a successful deletion reloads. Keeping the row puts the cursor on the next template, or
    // on the new last one when the deleted one was last.
    if (StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) { DeleteTemplate(tr, t.id); }))
        reload(row);
}
