/*
 * Implements the modal ledger editor for one generic entry. The constructor builds the date,
 * description and number header above an EntryGrid and a totals bar. load reads the entry whose id
 * the constructor kept, fills those widgets and fingerprints the form. BtnAceptarClick rebuilds
 * the entry from the loaded copy plus the edited fields, stores it in one transaction and accepts
 * only on success. reject compares against the fingerprint before leaving, and ChangeFromLedger
 * checks permission and the entry's class before it constructs, loads and runs the dialog.
 */
#include "entries/ui/tedasicfrm.h"

#include "base/permissions.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "db/statement.h"
#include "entries/ui/accountsearchdialog.h"
#include "entries/ui/entrytotalsbar.h"
#include "widgets/leaveguard.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TEdAsiCFrm::TEdAsiCFrm(db::Company &company, Prompter &prompter, int entryId, QWidget *parent)
    : QDialog(parent), m_company(company), m_prompter(prompter)
{
    setObjectName(u"EdAsiCFrm"_s);
    setWindowTitle(u"Modificar Asiento"_s);
    auto *v = new QVBoxLayout(this);
    v->addLayout(BuildEntryHeader(m_fecha1, m_edit2, m_lnas));
    // Ledger variant of the grid; the chooser set here is the default that setAccountChooser, and
    // so ChangeFromLedger, can replace after construction.
    m_grid = new EntryGrid(company, prompter, EntryGrid::Variant::Ledger);
    m_grid->setAccountChooser(AccountSearchDialog::chooser(company, prompter, this));
    v->addWidget(m_grid, 1);
    auto *totals = new EntryTotalsBar;
    v->addWidget(totals);
    connect(m_grid, &EntryGrid::totalsChanged, totals, &EntryTotalsBar::showTotals);
    // When the grid signals leaving toward the date, the focus goes back to the date field.
    connect(m_grid, &EntryGrid::leaveToDate, m_fecha1, [this] { m_fecha1->setFocus(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(u"Guardar"_s);
    ok->setObjectName(u"BtnAceptar"_s);
    auto *cancel = new QPushButton(u"Cancelar"_s);
    cancel->setObjectName(u"BtnCancelar"_s);
    // Without auto-default, Return in a field does not press Guardar; Return is routed by
    // eventFilter instead.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TEdAsiCFrm::BtnAceptarClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, &TEdAsiCFrm::BtnAceptarClick);
    // Both header fields send their key presses through eventFilter so Return moves forward
    // instead of reaching the dialog.
    m_fecha1->installEventFilter(this);
    m_edit2->installEventFilter(this);

    // Only the id is known here; load() replaces the whole m_entry, so it must run before exec or
    // the save would start from an empty entry.
    m_entry.id = entryId;
    resize(820, 460);
}

bool TEdAsiCFrm::load()
{
    // The widgets are filled inside the transaction, so on a failed read they keep their empty
    // defaults.
    const bool read = StoreRunner(m_company, m_prompter).operation([this](db::Transaction &tr) {
        m_entry = LoadEntry(tr, m_entry.id);
        m_fecha1->setDate(m_entry.fecha);
        m_edit2->setText(m_entry.descrip);
        m_lnas->setText(QString::number(m_entry.num));
        m_grid->setLines(m_entry.lines);
    });
    // Taken after filling, even when the read failed, so an untouched form counts as unchanged
    // when leaving.
    m_shownAtStart = FormFingerprint(this);
    return read;
}

void TEdAsiCFrm::reject()
{
    if (MayLeaveEntry(m_prompter, m_shownAtStart, this))
        QDialog::reject();
}

bool TEdAsiCFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_fecha1)
                m_edit2->setFocus(Qt::TabFocusReason); // its text selected, as Tab does
            else
                m_grid->setFocus();
            // Consumed, so Return never reaches QDialog's default-button handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TEdAsiCFrm::BtnAceptarClick()
{
    // A cell still being typed is committed first, so lines() includes it.
    m_grid->finishEdit();
    // Starts from the loaded copy so its id, year, class and number are kept; only date,
    // description and lines come from the screen.
    JournalEntry entry = m_entry;
    entry.fecha = m_fecha1->date();
    entry.descrip = m_edit2->text();
    entry.lines = m_grid->lines();
    const bool stored = StoreRunner(m_company, m_prompter)
                            .onError(u"El asiento no se guardará."_s)
                            .operation([&](db::Transaction &tr) -> std::optional<QString> {
                                // The entry's own year decides, not the one selected in the main window.
                                if (auto refusal = SaveRefusal(LoadFiscalYear(tr, m_entry.yearId), entry, false))
                                    return refusal;
                                // The message returned from ChangeEntry, if any, decides whether
                                // the operation counts as stored.
                                return ChangeEntry(tr, entry, true);
                            });
    if (!stored)
        return false;
    accept();
    return true;
}

bool TEdAsiCFrm::ChangeFromLedger(db::Company &company, Prompter &prompter, int userLevel, int entryId, QWidget *parent,
                                  AccountChooser chooser)
{
    // Permission is checked before the database is touched; a refusal shows a notice and opens
    // nothing.
    if (!Allowed(userLevel, Command::ChangeEntry)) {
        prompter.showNotice(UnauthorizedMessage());
        return false;
    }
    const bool may = StoreRunner(company, prompter).operation([&](db::Transaction &tr) -> std::optional<QString> {
        const JournalEntry entry = LoadEntry(tr, entryId);
        if (entry.clas != GenericEntry)
            return u"Desde aquí solo es posible modificar asientos genéricos."_s;
        // Only the closing-entry refusal blocks opening here; any other message from ChangeRefusal
        // is ignored at this point.
        if (auto refusal = ChangeRefusal(tr, entryId); refusal && *refusal == ClosingEntryMessage)
            return refusal;
        return std::nullopt;
    });
    if (!may)
        return false;
    TEdAsiCFrm form(company, prompter, entryId, parent);
    if (!form.load())
        return false;
    // A chooser passed in replaces the AccountSearchDialog one set by the constructor; an empty
    // one keeps it.
    if (chooser)
        form.setAccountChooser(std::move(chooser));
    // True only when BtnAceptarClick stored the change and called accept().
    return form.exec() == QDialog::Accepted;
}
