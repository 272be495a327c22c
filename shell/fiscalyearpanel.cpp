/*
 * Builds and drives the side panel of fiscal years: a checkable list, a hidden current-year label,
 * an editing form shown for add and change, and the Nuevo, Modificar and Borrar buttons. Database
 * work goes through StoreRunner or a direct transaction. Selecting a year loads it into AppState,
 * remembers it per company and emits yearSelected. Changes to the years emit companyStale so the
 * owner reloads the list. Because check-box clicks and item clicks share the list, m_checkClicked
 * and a zero-delay timer keep a check from also changing the year, and m_loadingList keeps a
 * reload from writing flags back.
 */
#include "shell/fiscalyearpanel.h"

#include "base/appstate.h"
#include "base/companymemory.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "entries/fiscalyear.h"
#include "widgets/dateedit.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a label with an object name and optional text; the layout it is added to takes
// ownership.
QLabel *namedLabel(const char *name, const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

FiscalYearPanel::FiscalYearPanel(AppState &state, Prompter &prompter, QWidget *parent)
    : QFrame(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(QStringLiteral("pLeft"));
    setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything except the frame sits in m_sideContents, so setPanelWidth can hide it all when
    // the panel shrinks to a strip.
    m_sideContents = new QWidget;
    outer->addWidget(m_sideContents);
    auto *v = new QVBoxLayout(m_sideContents);
    v->setContentsMargins(2, 2, 2, 2);

    auto *title = new QHBoxLayout;
    auto *caption = namedLabel("pTitEj", QStringLiteral("EJERCICIOS"));
    caption->setAlignment(Qt::AlignCenter);
    title->addWidget(caption, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("Image1"));
    close->setText(QStringLiteral("«"));
    close->setToolTip(QStringLiteral("Cerrar ventana ejercicios <F11>"));
    connect(close, &QToolButton::clicked, this, &FiscalYearPanel::closeRequested);
    title->addWidget(close);
    v->addLayout(title);

    m_ejList = new QListWidget;
    m_ejList->setObjectName(QStringLiteral("EjList"));
    m_ejList->setMouseTracking(true);
    // A narrow panel cuts the description: each line wraps to show it whole.
    m_ejList->setWordWrap(true);
    m_ejList->setTextElideMode(Qt::ElideNone);
    // The filter on the viewport lets mouse movement over the list give the list focus and a
    // selection.
    m_ejList->viewport()->installEventFilter(this);
    connect(m_ejList, &QListWidget::itemClicked, this, &FiscalYearPanel::EjListClick);
    // itemChanged also fires while loadList sets check states, which m_loadingList suppresses.
    connect(m_ejList, &QListWidget::itemChanged, this, &FiscalYearPanel::EjListClickCheck);
    v->addWidget(m_ejList, 1);

    m_currEj = namedLabel("LCurrEj");
    m_currEj->setVisible(false);
    v->addWidget(m_currEj);

    // The editing panel for adding or changing a year.
    m_pEj = new QFrame;
    m_pEj->setObjectName(QStringLiteral("pEj"));
    m_pEj->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout(m_pEj);
    m_pTop = namedLabel("pTop");
    form->addRow(m_pTop);
    m_edDescrip = new QLineEdit;
    m_edDescrip->setObjectName(QStringLiteral("EdDescrip"));
    m_edDescrip->setMaxLength(40);
    form->addRow(QStringLiteral("Descripción"), m_edDescrip);
    m_edFech1 = new DateEdit;
    m_edFech1->setObjectName(QStringLiteral("EdFech1"));
    m_edFech2 = new DateEdit;
    m_edFech2->setObjectName(QStringLiteral("EdFech2"));
    for (QDateEdit *e : {m_edFech1, m_edFech2}) {
        e->setCalendarPopup(true);
        SetupDatePicker(e, m_state.DateLanguage);
    }
    form->addRow(QStringLiteral("Fecha inicial"), m_edFech1);
    form->addRow(QStringLiteral("Fecha final"), m_edFech2);
    m_chGenApe = new QCheckBox(QStringLiteral("Generar Asiento de Apertura"));
    m_chGenApe->setObjectName(QStringLiteral("ChGenApe"));
    form->addRow(m_chGenApe);
    auto *okCancel = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Aceptar"));
    ok->setObjectName(QStringLiteral("BtOk"));
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("BtCancel"));
    connect(ok, &QPushButton::clicked, this, &FiscalYearPanel::btOkClick);
    connect(cancel, &QPushButton::clicked, this, &FiscalYearPanel::btCancelClick);
    okCancel->addWidget(ok);
    okCancel->addWidget(cancel);
    form->addRow(okCancel);
    // Hidden until Nuevo or Modificar opens it; Cancelar hides it, and Aceptar hides it only after
    // a successful save.
    m_pEj->setVisible(false);
    v->addWidget(m_pEj);

    auto *buttons = new QHBoxLayout;
    // Each button comes from an object name, a caption and a member handler connected to its
    // click.
    const struct
    {
        const char *name, *caption;
        void (FiscalYearPanel::*handler)();
    } bs[] = {
        {"BtAgregar", "Nuevo", &FiscalYearPanel::BtAgregarClick},
        {"BtModif", "Modificar", &FiscalYearPanel::btModifClick},
        {"BtBorrar", "Borrar", &FiscalYearPanel::btBorrarClick},
    };
    for (const auto &b : bs) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption));
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this, b.handler);
        buttons->addWidget(button);
    }
    v->addLayout(buttons);
}

void FiscalYearPanel::setPanelWidth(int width)
{
    setFixedWidth(width);
    // A width of 30 or less counts as closed, matching isOpen: at width 1 the frame keeps that
    // width and only its contents hide.
    m_sideContents->setVisible(width > 30);
}

StoreRunner FiscalYearPanel::runner() const
{
    return StoreRunner(m_state.company, m_prompter);
}

// Gives true when the user's level allows the command; otherwise shows the unauthorized notice and
// gives false.
bool FiscalYearPanel::authorized(Command command)
{
    if (Allowed(m_state.CurrentUserLevel, command))
        return true;
    m_prompter.showNotice(UnauthorizedMessage());
    return false;
}

void FiscalYearPanel::loadList()
{
    // The row index is kept, not the year id, so a reload that reorders or removes years may
    // select another year at that row.
    const int previous = m_ejList->currentRow();
    // The list is read and committed before the widget changes, so a thrown db::Error leaves the
    // old items shown.
    auto tr = m_state.company.operation();
    const QList<FiscalYearItem> items = LoadFiscalYearList(tr);
    tr.commit();
    // Set while items are added and checked, so EjListClickCheck does not write each flag back to
    // the database.
    m_loadingList = true;
    m_ejList->clear();
    for (const FiscalYearItem &y : items) {
        auto *item = new QListWidgetItem(y.text, m_ejList);
        item->setToolTip(y.year.descrip);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(y.checked ? Qt::Checked : Qt::Unchecked);
    }
    // Restores the row only when it still exists in the new list.
    if (previous >= 0 && previous < m_ejList->count())
        m_ejList->setCurrentRow(previous);
    m_loadingList = false;
}

void FiscalYearPanel::selectFiscalYear(int id)
{
    auto tr = m_state.company.operation();
    m_state.CurrentFiscalYear = LoadFiscalYear(tr, id);
    tr.commit();
    // A loaded year with id 0 stops here, before the company memory or the date warnings.
    if (m_state.CurrentFiscalYear.id == 0)
        return;
    const QString company = m_state.company.params().database;
    // The chosen year is stored per company, keyed by database name, and written only when it
    // changed; selectRememberedYear reads it back.
    CompanyMemory memory = ReadCompanyMemory(company);
    if (memory.yearId != id) {
        memory.yearId = id;
        // Not reopening on this year next time is no reason to stop the user now.
        WriteCompanyMemory(company, memory, nullptr);
    }
    // Each date warning for the year, checked against today, is shown as its own notice.
    for (const QString &warning : FiscalYearDateWarnings(m_state.CurrentFiscalYear, QDate::currentDate()))
        m_prompter.showNotice(warning);
}

int FiscalYearPanel::count() const
{
    return m_ejList->count();
}

int FiscalYearPanel::selectedYearId() const
{
    const QListWidgetItem *item = m_ejList->currentItem();
    // The id is parsed from the item's text; no selection gives 0.
    return item ? FiscalYearIdFromItemText(item->text()) : 0;
}

QString FiscalYearPanel::selectedText() const
{
    const QListWidgetItem *item = m_ejList->currentItem();
    return item ? item->text().trimmed() : QString();
}

void FiscalYearPanel::selectRememberedYear()
{
    const int id = ReadCompanyMemory(m_state.company.params().database).yearId;
    // No row is searched when the id is 0 or less; if several rows match, the last one ends up
    // selected.
    for (int row = 0; id > 0 && row < m_ejList->count(); ++row)
        if (FiscalYearIdFromItemText(m_ejList->item(row)->text()) == id)
            m_ejList->setCurrentRow(row);
}

bool FiscalYearPanel::ensureSelection()
{
    // Selects row 0 only when the list has items and none is current.
    if (m_ejList->count() > 0 && !m_ejList->currentItem())
        m_ejList->setCurrentRow(0);
    return m_ejList->currentItem() != nullptr;
}

void FiscalYearPanel::rememberSelection()
{
    // Recorded so that a check-box click can put the selection back on this row.
    m_rememberedIndex = m_ejList->currentRow();
}

bool FiscalYearPanel::anyActive() const
{
    for (int i = 0; i < m_ejList->count(); ++i)
        if (m_ejList->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

void FiscalYearPanel::showCurrentYear(const QString &text)
{
    m_currEj->setText(text);
}

QString FiscalYearPanel::currentYearText() const
{
    return m_currEj->text();
}

void FiscalYearPanel::selectCurrentItem()
{
    QListWidgetItem *item = m_ejList->currentItem();
    if (!item)
        return;
    // The load runs through runner().run; the label, remembered row and yearSelected follow after
    // it whether or not the load succeeded.
    runner().run([&] { selectFiscalYear(FiscalYearIdFromItemText(item->text())); });
    m_state.CurrentFiscalYearLabel = item->text().trimmed();
    m_currEj->setText(m_state.CurrentFiscalYearLabel);
    m_rememberedIndex = m_ejList->currentRow();
    Q_EMIT yearSelected();
}

void FiscalYearPanel::EjListClick()
{
    // A click on a check box changes the flag only, not the current year.
    if (m_checkClicked)
        return;
    selectCurrentItem();
    Q_EMIT browsersStale();
}

void FiscalYearPanel::EjListClickCheck(QListWidgetItem *item)
{
    if (m_loadingList)
        return;
    // The flag is saved at once, in its own transaction, for the id parsed from the item's text.
    runner().operation([&](db::Transaction &tr) {
        SetFiscalYearActive(tr, FiscalYearIdFromItemText(item->text()), item->checkState() == Qt::Checked);
    });
    // A click on the box also fires itemClicked, and this flag makes EjListClick ignore it. The
    // zero-delay timer clears the flag after that click, restores the row remembered before it,
    // and reselects that row, so the current year stays.
    m_checkClicked = true;
    const int remembered = m_rememberedIndex;
    QTimer::singleShot(0, this, [this, remembered] {
        m_checkClicked = false;
        if (remembered >= 0 && remembered < m_ejList->count())
            m_ejList->setCurrentRow(remembered);
        selectCurrentItem();
    });
}

void FiscalYearPanel::BtAgregarClick()
{
    if (!authorized(Command::AddFiscalYear))
        return;
    m_pTop->setText(QStringLiteral("AGREGAR NUEVO EJERCICIO"));
    m_edDescrip->clear();
    // Tag 0 marks an add; btOkClick reads the tag to choose a new year (id 0) or the selected one.
    m_pEj->setProperty("tag", 0);
    // The proposed dates are derived from the current year and today's date.
    const auto [from, to] = ProposeNewYearDates(m_state.CurrentFiscalYear, QDate::currentDate());
    m_edFech1->setDate(from);
    m_edFech2->setDate(to);
    // The opening-entry box appears only when the current year's idcierre is nonzero; btOkClick
    // uses that id as the opening entry's source.
    m_chGenApe->setVisible(m_state.CurrentFiscalYear.idcierre != 0);
    m_chGenApe->setChecked(false);
    m_pEj->setVisible(true);
    m_edDescrip->setFocus();
}

void FiscalYearPanel::btModifClick()
{
    if (!authorized(Command::ChangeFiscalYear))
        return;
    if (!m_ejList->currentItem()) {
        m_prompter.showNotice(QStringLiteral("Debe seleccionar un ejercicio."));
        return;
    }
    FiscalYear year;
    // The form is filled only when the load succeeded.
    if (!runner().operation([&](db::Transaction &tr) { year = LoadFiscalYear(tr, selectedYearId()); }))
        return;
    m_edFech1->setDate(year.fech1);
    m_edFech2->setDate(year.fech2);
    m_edDescrip->setText(year.descrip);
    m_pTop->setText(QStringLiteral("MODIFICAR EJERCICIO"));
    m_pEj->setProperty("tag", 1);
    m_pEj->setVisible(true);
}

void FiscalYearPanel::btOkClick()
{
    FiscalYearForm form;
    // Tag 1 saves over the selected year; any other tag gives id 0, a new year.
    form.id = m_pEj->property("tag").toInt() == 1 ? selectedYearId() : 0;
    form.descrip = m_edDescrip->text();
    form.fech1 = m_edFech1->date();
    form.fech2 = m_edFech2->date();
    // The box counts only while visible, so a hidden box adds no opening entry.
    if (form.id == 0 && m_chGenApe->isVisible() && m_chGenApe->isChecked())
        form.openingEntryFrom = m_state.CurrentFiscalYear.idcierre;
    // The row and current id are taken before the save, because companyStale below may reload the
    // list and the year.
    const int index = m_ejList->currentRow();
    const int currentId = m_state.CurrentFiscalYear.id;
    // A refused save keeps the form open, with focus back on the description.
    if (!runner().operation([&](db::Transaction &tr) { return SaveFiscalYear(tr, form); })) {
        m_edDescrip->setFocus();
        return;
    }
    m_pEj->setVisible(false);
    Q_EMIT companyStale();
    if (m_ejList->count() > 0) {
        // The old row is reselected, clamped to the list: row 5 with 3 years becomes row 2, and no
        // previous row becomes row 0.
        m_ejList->setCurrentRow(index < 0 ? 0 : std::min(index, m_ejList->count() - 1));
        // The current year stays current; the first year added becomes current.
        if (currentId > 0)
            runner().run([&] { selectFiscalYear(currentId); });
        Q_EMIT browsersStale();
        m_currEj->setText(selectedText());
    }
}

void FiscalYearPanel::btCancelClick()
{
    m_pEj->setVisible(false);
}

void FiscalYearPanel::btBorrarClick()
{
    if (!authorized(Command::DeleteFiscalYear))
        return;
    QListWidgetItem *item = m_ejList->currentItem();
    if (!item) {
        m_prompter.showNotice(QStringLiteral("Debe seleccionar un ejercicio."));
        return;
    }
    const int id = selectedYearId();
    const QString question = QStringLiteral("Quiere borrar el ejercicio [") + item->text() + QStringLiteral("]?");
    // Each step runs only when the one before it succeeded: the refusal check, the confirmation,
    // then the delete. Only a completed delete clears the selection and reloads.
    const bool deleted = runner().operation([&](db::Transaction &tr) { return FiscalYearDeletionRefusal(tr, id); })
        && ConfirmYesNo(m_prompter, question)
        && runner().operation([&](db::Transaction &tr) { return DeleteFiscalYear(tr, id); });
    if (deleted) {
        m_ejList->setCurrentRow(-1);
        Q_EMIT companyStale();
    }
    // Whether or not a year was deleted, a row is selected again when any exist, and the label
    // shows it.
    ensureSelection();
    m_currEj->setText(selectedText());
}

bool FiscalYearPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Moving the mouse over the list gives it focus and, when nothing is selected, selects the
    // first year.
    if (watched == m_ejList->viewport() && event->type() == QEvent::MouseMove) {
        m_ejList->setFocus();
        ensureSelection();
    }
    // The event is never consumed here; it always passes on to the base filter.
    return QFrame::eventFilter(watched, event);
}
