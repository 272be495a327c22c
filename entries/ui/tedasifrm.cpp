/*
 * Implements the non-modal entry window for adding, changing or duplicating a generic entry. The
 * constructor lays out the header, tool buttons and a context menu that act on an EntryGrid, a
 * totals bar, the opening-entry box and captions chosen by mode. load fills the form from the
 * source entry or from the year's dates, then fingerprints it. BtnAceptarClick reads the screen
 * through readEntry, checks and stores it in one transaction and emits entrySaved, then closes or
 * clears itself for the next entry. Every way of closing passes through closeEvent, and the window
 * deletes itself once closed.
 */
#include "entries/ui/tedasifrm.h"

#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "entries/ui/accountsearchdialog.h"
#include "entries/ui/entrytotalsbar.h"
#include "widgets/leaveguard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Tool buttons take no focus, so clicking one leaves the keyboard focus where it was, normally in
// the grid.
QToolButton *toolButton(const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TEdAsiFrm::TEdAsiFrm(db::Company &company, Prompter &prompter, int yearId, Mode mode, int entryId, QWidget *parent)
    : QWidget(parent, Qt::Window), m_company(company), m_prompter(prompter), m_yearId(yearId), m_mode(mode),
      m_sourceId(entryId)
{
    setObjectName(u"EdAsiFrm"_s);
    // Freed as soon as it closes; no pointer to it may be used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(this);

    v->addLayout(BuildEntryHeader(m_fecha1, m_edit2, m_lnas));

    auto *tools = new QHBoxLayout;
    auto *btnIns = toolButton("BtnIns", u"+"_s, u"Insertar Linea"_s);
    auto *btnDel = toolButton("BtnDel", u"-"_s, u"Eliminar linea"_s);
    auto *btnUp = toolButton("BtnUp", u"▲"_s, u"Subir linea"_s);
    auto *btnDown = toolButton("BtnDown", u"▼"_s, u"Bajar linea"_s);
    auto *btnSwap = toolButton("BtnSwap", u"⇄"_s, u"Intercambiar importes"_s);
    for (QToolButton *b : {btnIns, btnDel, btnUp, btnDown, btnSwap})
        tools->addWidget(b);
    tools->addStretch();
    v->addLayout(tools);

    m_grid = new EntryGrid(company, prompter, EntryGrid::Variant::Editor);
    m_grid->setAccountChooser(AccountSearchDialog::chooser(company, prompter, this));
    v->addWidget(m_grid, 1);
    connect(btnIns, &QToolButton::clicked, m_grid, &EntryGrid::insertLine);
    connect(btnDel, &QToolButton::clicked, m_grid, &EntryGrid::deleteLine);
    // -1 moves the current line up, 1 moves it down.
    connect(btnUp, &QToolButton::clicked, m_grid, [this] { m_grid->moveRow(-1); });
    connect(btnDown, &QToolButton::clicked, m_grid, [this] { m_grid->moveRow(1); });
    connect(btnSwap, &QToolButton::clicked, m_grid, &EntryGrid::swapAmounts);

    // Actions added to the grid below become its right-click menu.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    const struct
    {
        const char *caption;
        std::function<void()> run;
    } items[] = {
        {"Eliminar linea", [this] { m_grid->deleteLine(); }},
        {"Insertar Linea", [this] { m_grid->insertLine(); }},
        {"Seleccionar Cuenta", [this] { m_grid->chooseAccount(); }},
    };
    for (const auto &i : items) {
        // Parented to the grid, so they are destroyed with it.
        auto *a = new QAction(QString::fromLatin1(i.caption), m_grid);
        connect(a, &QAction::triggered, this, i.run);
        m_grid->addAction(a);
    }

    auto *totals = new EntryTotalsBar;
    v->addWidget(totals);
    connect(m_grid, &EntryGrid::totalsChanged, totals, &EntryTotalsBar::showTotals);

    auto *bottom = new QHBoxLayout;
    m_chApertura = new QCheckBox(u"Guardar como Asiento de Apertura"_s);
    m_chApertura->setObjectName(u"chApertura"_s);
    bottom->addWidget(m_chApertura);
    bottom->addStretch();
    m_btnAceptar = new QPushButton;
    m_btnAceptar->setObjectName(u"BtnAceptar"_s);
    m_btnAceptar->setToolTip(u"Guardar Asiento <F12>"_s);
    m_btnCancelar = new QPushButton;
    m_btnCancelar->setObjectName(u"BtnCancelar"_s);
    bottom->addWidget(m_btnAceptar);
    bottom->addWidget(m_btnCancelar);
    v->addLayout(bottom);
    connect(m_btnAceptar, &QPushButton::clicked, this, &TEdAsiFrm::BtnAceptarClick);
    // Cancel goes through close(), so closeEvent's unsaved-changes question applies to it too.
    connect(m_btnCancelar, &QPushButton::clicked, this, &QWidget::close);
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // F12 saves from any widget of this window.
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, &TEdAsiFrm::BtnAceptarClick);

    m_fecha1->installEventFilter(this);
    m_edit2->installEventFilter(this);

    // Rows follow the Mode enum order Add, Change, Duplicate; a duplicate shows as an add whose
    // button reads "Aceptar". Reordering the enum without this table mismatches the captions.
    static const char *const captions[][3] = {
        {"Agregar Asiento", "Agregar", "Cerrar"},
        {"Modificar Asiento", "Guardar", "Cancelar"},
        {"Agregar Asiento", "Aceptar", "Cerrar"},
    };
    const auto &c = captions[int(mode)];
    setWindowTitle(QString::fromLatin1(c[0]));
    m_btnAceptar->setText(QString::fromLatin1(c[1]));
    m_btnCancelar->setText(QString::fromLatin1(c[2]));

    resize(820, 480);
}

bool TEdAsiFrm::load()
{
    const bool read = StoreRunner(m_company, m_prompter).operation([this](db::Transaction &tr) {
        // Change or Duplicate with a source copies its date, description and lines; Add, or a
        // source id of 0, uses the year instead.
        if (m_mode != Mode::Add && m_sourceId > 0) {
            const JournalEntry entry = LoadEntry(tr, m_sourceId);
            m_fecha1->setDate(entry.fecha);
            m_edit2->setText(entry.descrip);
            m_grid->setLines(entry.lines);
            // Only Change takes the id, class and number, so a duplicate keeps m_entryId 0 and the
            // generic class and is stored as a new entry.
            if (m_mode == Mode::Change) {
                m_entryId = entry.id;
                m_classAtStart = entry.clas;
                m_lnas->setText(QString::number(entry.num));
                m_chApertura->setChecked(entry.clas == OpeningEntry);
                if (entry.clas == OpeningEntry)
                    setWindowTitle(u"Modificar Asiento Apertura"_s);
            }
        } else {
            // A new entry's date moves to the year's first day when today lies outside the year;
            // e.g. today after fech2 gives fech1. A year id of 0 leaves the date as it is.
            const FiscalYear year = LoadFiscalYear(tr, m_yearId);
            if (year.id && (QDate::currentDate() < year.fech1 || QDate::currentDate() > year.fech2))
                m_fecha1->setDate(year.fech1);
        }
        // The opening entry's box only where it could be one.
        if (m_classAtStart != OpeningEntry && HasOpeningEntry(tr, m_yearId)) {
            // Hidden and unchecked when the year already has an opening entry, except when the
            // entry being changed is that opening entry, which keeps the box visible and checked.
            m_chApertura->setChecked(false);
            m_chApertura->setVisible(false);
        }
    });
    // Taken after filling, so an untouched form counts as unchanged when closing.
    m_shownAtStart = FormFingerprint(this);
    return read;
}

void TEdAsiFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Totals are recomputed on showing, after load filled the grid, and typing starts at the date.
    m_grid->RecalcTotals();
    m_fecha1->setFocus();
}

void TEdAsiFrm::keyPressEvent(QKeyEvent *event)
{
    // Reaches here only when no field took it (a date being typed or a cell editor ends first).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // close() runs closeEvent, so Esc asks about unsaved input like the other exits.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TEdAsiFrm::closeEvent(QCloseEvent *event)
{
    // A refused leave ignores the event, and the window stays open with its input.
    if (!MayLeaveEntry(m_prompter, m_shownAtStart, this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TEdAsiFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_fecha1) {
                m_edit2->setFocus(Qt::TabFocusReason); // its text selected, as Tab does
                return true;
            }
            if (watched == m_edit2) {
                m_grid->setFocus();
                // Enters the grid at the account code of the current row; with no current row, -1
                // clamps to the first row.
                m_grid->goTo(std::max(0, m_grid->currentRow()), EntryGrid::ColCode);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

JournalEntry TEdAsiFrm::readEntry() const
{
    JournalEntry entry;
    // m_entryId stays 0 unless in Change mode; the class is provisional, since BtnAceptarClick
    // replaces it.
    entry.id = m_entryId;
    entry.yearId = m_yearId;
    entry.fecha = m_fecha1->date();
    entry.descrip = m_edit2->text();
    entry.clas = m_classAtStart;
    entry.lines = m_grid->lines();
    return entry;
}

bool TEdAsiFrm::BtnAceptarClick()
{
    // A cell still being typed is committed so readEntry sees it.
    m_grid->finishEdit();
    JournalEntry entry = readEntry();
    const bool stored = StoreRunner(m_company, m_prompter)
                            .onError(u"El asiento no se guardará."_s)
                            .operation([&](db::Transaction &tr) -> std::optional<QString> {
                                // This window's own year is checked, the one it was opened with.
                                const FiscalYear year = LoadFiscalYear(tr, m_yearId);
                                if (auto refusal = SaveRefusal(year, entry, true))
                                    return refusal;
                                // The final class comes from the box and the class at start; a
                                // notice from that choice is shown but does not stop the save.
                                const ClassChoice choice = ChooseEntryClass(tr, m_yearId, m_chApertura->isChecked(),
                                                                            m_classAtStart);
                                if (choice.notice)
                                    m_prompter.showNotice(*choice.notice);
                                entry.clas = choice.clas;
                                // The last argument is true only in Change mode.
                                return StoreEntry(tr, entry, m_mode == Mode::Change);
                            });
    if (!stored)
        return false;
    // Emitted before the window closes or clears, so listeners still see it open.
    Q_EMIT entrySaved(entry.id);
    // A change or an opening entry ends the window; a plain add or duplicate stays open for the
    // next entry.
    if (m_mode == Mode::Change || entry.clas == OpeningEntry) {
        m_shownAtStart = FormFingerprint(this); // stored: nothing is lost
        close();
        return true;
    }
    // Description and lines are cleared but the date is kept for the next entry, and a new
    // fingerprint makes the cleared form count as unchanged.
    m_edit2->clear();
    m_grid->clearLines();
    m_fecha1->setFocus();
    m_shownAtStart = FormFingerprint(this);
    return true;
}
