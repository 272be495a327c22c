/*
 * Edits one journal entry through an entry template. The accountant picks a template, and its
 * fixed number of slots become rows, each with a checkbox, a debit or credit side, an account, an
 * amount and a detail. The form below the template button shows only while that button carries a
 * template description. load() must run after construction to fill the form for adding or changing
 * and to take the fingerprint that reject() compares against. Slot codes live in m_codes beside
 * the widgets, slots() reads everything back into TemplateSlot values, and both the running totals
 * and BtAceptarClick work from that list.
 */
#include "entries/ui/tedasi2form.h"

#include "accounts/accountlookups.h"
#include "accounts/ui/chooseaccount.h"
#include "base/amountreading.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "db/transaction.h"
#include "entries/ui/entrygrid.h"
#include "entries/ui/ttipasiform.h"
#include "widgets/amountedit.h"
#include "widgets/dateedit.h"
#include "widgets/leaveguard.h"
#include "widgets/screenplace.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Placeholder caption for a slot that has none; slots() turns it back into an empty caption, so it
// is never stored.
const QString EmptyCaption = u". . . . . . . . . . . . . . . . . ."_s;

Cents amountOf(const QLineEdit *field)
{
    // Text that cannot be read as an amount counts as a default-constructed Cents.
    return ReadAmount(field->text(), AmountReading::Typed).value_or(Cents());
}

} // namespace

TEdAsi2Form::TEdAsi2Form(AppState &state, Prompter &prompter, Mode mode, int yearId, int entryId, int templateId,
                         QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_mode(mode)
{
    setObjectName(u"EdAsi2Form"_s);
    setWindowTitle(mode == Mode::Add ? u"Agregar Asiento"_s : u"Modificar Asiento"_s);
    m_entry.yearId = yearId;
    // In Add mode the id is 0 until storing gives one.
    m_entry.id = mode == Mode::Change ? entryId : 0;
    m_entry.idtip = templateId;
    // Both lists are sized to TemplateSlotCount up front, so every slot index used below is valid
    // even before load().
    m_entry.slots = QList<TemplateSlot>(TemplateSlotCount);
    m_codes = QList<QString>(TemplateSlotCount);
    // Opens the template list; cancelling, or a current row with id 0, yields nothing.
    m_chooseTemplate = [this]() -> std::optional<EntryTemplate> {
        TTipAsiForm list(m_state, m_prompter, true, this);
        if (list.exec() != QDialog::Accepted || list.current().id == 0)
            return std::nullopt;
        return list.current();
    };
    // The account picker for a slot, opened at the slot's current code.
    m_pick = [this](const QString &start) { return ChooseAccount(m_state, m_prompter, this, start, 1); };

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Seleccione un Asiento Tipo"_s));
    m_btnTipAsi = new QPushButton;
    m_btnTipAsi->setObjectName(u"BtnTipAsi"_s);
    m_btnTipAsi->setAutoDefault(false);
    m_btnTipAsi->setMinimumWidth(300);
    connect(m_btnTipAsi, &QPushButton::clicked, this, &TEdAsi2Form::BtnTipAsiClick);
    top->addWidget(m_btnTipAsi, 1);
    layout->addLayout(top);

    m_data = new QWidget;
    m_data->setObjectName(u"pDatos"_s);
    auto *data = new QVBoxLayout(m_data);
    data->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(u"Descripción del Asiento"_s));
    m_edit1 = new QLineEdit;
    m_edit1->setObjectName(u"Edit1"_s);
    m_edit1->setMaxLength(60);
    head->addWidget(m_edit1, 1);
    head->addWidget(new QLabel(u"Nº Asiento"_s));
    m_lnas = new QLabel;
    m_lnas->setObjectName(u"LNas"_s);
    m_lnas->setMinimumWidth(50);
    head->addWidget(m_lnas);
    head->addWidget(new QLabel(u"Fecha "_s));
    m_edFecha = new DateEdit;
    m_edFecha->setObjectName(u"EdFecha"_s);
    SetupDatePicker(m_edFecha, state.DateLanguage);
    // The filter lets Enter on the date jump to the first checked amount.
    m_edFecha->installEventFilter(this);
    head->addWidget(m_edFecha);
    data->addLayout(head);

    auto *grid = new QGridLayout;
    const char16_t *const headings[] = {u"Conceptos", u"De/Cr", u"Cuentas", u"Importes", u"Detalles"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromUtf16(headings[c])), 0, c);
    for (int i = 0; i < TemplateSlotCount; ++i) {
        const QString n = QString::number(i + 1);
        SlotControls s;
        s.check = new QCheckBox(EmptyCaption);
        s.check->setObjectName(u"CheckBox"_s + n);
        s.side = new QPushButton(u"D"_s);
        s.side->setObjectName(u"BtDH"_s + n);
        s.side->setFixedWidth(30);
        s.account = new QPushButton;
        s.account->setObjectName(u"BtCta"_s + n);
        s.account->setStyleSheet(u"text-align: left"_s);
        s.amount = new AmountEdit;
        s.amount->setText(u"0.00"_s);
        s.amount->setObjectName(u"EdImp"_s + n);
        s.amount->setAlignment(Qt::AlignRight);
        s.amount->installEventFilter(this);
        s.detail = new QLineEdit;
        s.detail->setObjectName(u"EdDet"_s + n);
        s.detail->setMaxLength(30);
        // Reached by Tab too: Space turns the side or opens the account picker.
        for (QPushButton *b : {s.side, s.account})
            b->setAutoDefault(false);
        grid->addWidget(s.check, i + 1, 0);
        grid->addWidget(s.side, i + 1, 1);
        grid->addWidget(s.account, i + 1, 2);
        grid->addWidget(s.amount, i + 1, 3);
        grid->addWidget(s.detail, i + 1, 4);
        // Unchecking a slot hides its controls and drops it from the totals at once.
        connect(s.check, &QCheckBox::toggled, this, [this, i] {
            showSlotControls(i);
            RecalcSlotTotals();
        });
        connect(s.side, &QPushButton::clicked, this, [this, i] {
            QPushButton *side = m_slots[i].side;
            // Flips the side between D and C, and the totals follow.
            side->setText(side->text() == u"D" ? u"C"_s : u"D"_s);
            RecalcSlotTotals();
        });
        connect(s.account, &QPushButton::clicked, this, [this, i] { chooseSlotAccount(i); });
        connect(s.amount, &QLineEdit::textChanged, this, &TEdAsi2Form::RecalcSlotTotals);
        // When editing ends, the amount is rewritten in its decimal form, so unreadable text
        // becomes the text of a default amount.
        connect(s.amount, &QLineEdit::editingFinished, this,
                [this, i] { m_slots[i].amount->setText(amountOf(m_slots[i].amount).toDecimalText()); });
        m_slots << s;
    }
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    // Fifteen slots are taller than a small screen: they scroll, the totals and buttons stay.
    auto *slotPanel = new QWidget;
    slotPanel->setLayout(grid);
    auto *slotScroll = new QScrollArea;
    slotScroll->setObjectName(u"sbSlots"_s);
    slotScroll->setWidget(slotPanel);
    slotScroll->setWidgetResizable(true);
    slotScroll->setFrameShape(QFrame::NoFrame);
    slotScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area is wide enough for the slot grid plus a vertical scroll bar, so the rows fit
    // with horizontal scrolling turned off.
    slotScroll->setMinimumWidth(slotPanel->minimumSizeHint().width()
                                + slotScroll->verticalScrollBar()->sizeHint().width());
    data->addWidget(slotScroll, 1);
    auto *totals = new QHBoxLayout;
    m_totalDebit = new QLabel;
    m_totalDebit->setObjectName(u"LTotDeb"_s);
    m_totalCredit = new QLabel;
    m_totalCredit->setObjectName(u"LTotCre"_s);
    m_balance = new QLabel;
    m_balance->setObjectName(u"LSaldo"_s);
    for (QLabel *l : {m_totalDebit, m_totalCredit, m_balance})
        totals->addWidget(l);
    data->addLayout(totals);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    data->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TEdAsi2Form::BtAceptarClick);
    layout->addWidget(m_data, 1);
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, [this] {
        if (m_data->isVisible()) // no template, nothing to store
            BtAceptarClick();
    });

    // Hides the controls of every unchecked slot before the first display.
    for (int i = 0; i < TemplateSlotCount; ++i)
        showSlotControls(i);
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    connect(m_timer, &QTimer::timeout, this, &TEdAsi2Form::RecalcSlotTotals);
    // Besides the per-edit signals, the totals and the panel's visibility are refreshed every
    // second.
    m_timer->start(1000);
    // The template button has no text yet, so the data panel starts hidden.
    showDataPanel();
    KeepOnScreen(this);
}

bool TEdAsi2Form::load()
{
    StoreRunner runner(m_state.company, m_prompter);
    const bool read = runner.operation([&](db::Transaction &tr) -> std::optional<QString> {
        if (m_mode == Mode::Change) {
            const std::optional<TemplateEntry> stored = LoadTemplateEntry(tr, m_entry.id);
            // If the entry is not found, or has more slots than the form holds, load() refuses and
            // returns false.
            if (!stored)
                return u"El asiento no existe o tiene más de %1 pases."_s.arg(TemplateSlotCount);
            m_entry = *stored;
            // Codes are copied before showSlots, and each is then looked up for its button text.
            for (int i = 0; i < TemplateSlotCount; ++i)
                m_codes[i] = m_entry.slots[i].code;
            const EntryTemplate t = LoadTemplate(tr, m_entry.idtip);
            // A deleted template leaves the selector empty until another is chosen.
            m_btnTipAsi->setText(t.descrip);
            showSlots(m_entry.slots);
            for (int i = 0; i < TemplateSlotCount; ++i)
                setSlotAccount(i, m_codes[i]);
            m_edit1->setText(m_entry.descrip);
            m_lnas->setText(QString::number(m_entry.num));
            m_edFecha->setDate(m_entry.fecha);
        } else {
            // In Add mode the date starts at today clamped into the year: a day after fech2 gives
            // fech2, and a day before fech1 gives fech1.
            const FiscalYear year = LoadFiscalYear(tr, m_entry.yearId);
            const QDate today = QDate::currentDate();
            m_edFecha->setDate(today < year.fech1 ? year.fech1 : today > year.fech2 ? year.fech2 : today);
            // A template passed by the caller is applied as if it had been chosen; if it no longer
            // exists, idtip is reset to 0 and the panel stays hidden.
            if (m_entry.idtip > 0) {
                const EntryTemplate t = LoadTemplate(tr, m_entry.idtip);
                if (t.id > 0) {
                    m_btnTipAsi->setText(t.descrip);
                    m_entry.slots = TemplateSlots(t);
                    for (int i = 0; i < TemplateSlotCount; ++i)
                        m_codes[i] = m_entry.slots[i].code;
                    showSlots(m_entry.slots);
                    for (int i = 0; i < TemplateSlotCount; ++i)
                        setSlotAccount(i, m_codes[i]);
                    m_edit1->setText(t.descrip);
                } else {
                    m_entry.idtip = 0;
                }
            }
        }
        showDataPanel();
        RecalcSlotTotals();
        // isVisibleTo checks the panel's visibility within the dialog, so the test works before
        // the dialog itself is shown.
        if (m_data->isVisibleTo(this))
            m_edFecha->setFocus(); // as after choosing the template
        return std::nullopt;
    });
    // What was read is what shows; a template chosen afterwards is the accountant's doing.
    m_shownAtStart = FormFingerprint(this);
    return read;
}

void TEdAsi2Form::reject()
{
    // QDialog routes Escape through reject; the dialog closes only when MayLeaveEntry, given the
    // fingerprint taken in load(), allows it.
    if (MayLeaveEntry(m_prompter, m_shownAtStart, this))
        QDialog::reject();
}

void TEdAsi2Form::showDataPanel()
{
    // The data panel shows exactly when the button carries a template description.
    m_data->setVisible(!m_btnTipAsi->text().isEmpty());
}

void TEdAsi2Form::showSlots(const QList<TemplateSlot> &slots)
{
    // Stops at the shorter of the form and the list, so a short list leaves the remaining slots as
    // they were.
    for (int i = 0; i < TemplateSlotCount && i < slots.size(); ++i) {
        const TemplateSlot &slot = slots[i];
        SlotControls &s = m_slots[i];
        // toggled is blocked so that setting each check does not recompute the totals;
        // showSlotControls is called directly instead.
        const QSignalBlocker block(s.check);
        s.check->setText(slot.caption.isEmpty() ? EmptyCaption : slot.caption);
        s.check->setChecked(slot.checked);
        // Any side other than "C" shows as D.
        s.side->setText(slot.side == u"C" ? u"C"_s : u"D"_s);
        s.amount->setText(slot.amount.toDecimalText());
        s.detail->setText(slot.detail);
        showSlotControls(i);
    }
}

void TEdAsi2Form::showSlotControls(int index)
{
    const SlotControls &s = m_slots[index];
    for (QWidget *w : std::initializer_list<QWidget *>{s.side, s.account, s.amount, s.detail})
        w->setVisible(s.check->isChecked());
}

void TEdAsi2Form::setSlotAccount(int index, const QString &code)
{
    // The trimmed code is kept even if the name lookup fails; an empty code leaves the button
    // blank.
    m_codes[index] = code.trimmed();
    QString text;
    if (!m_codes[index].isEmpty())
        StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            text = CodeWithName(tr, m_codes[index]);
        });
    m_slots[index].account->setText(text);
}

void TEdAsi2Form::chooseSlotAccount(int index)
{
    // Cancelling the picker leaves the slot's code unchanged.
    if (const std::optional<Account> chosen = m_pick(m_codes[index]))
        setSlotAccount(index, chosen->code);
}

void TEdAsi2Form::applyTemplate(const EntryTemplate &entryTemplate)
{
    m_entry.idtip = entryTemplate.id;
    m_btnTipAsi->setText(entryTemplate.descrip);
    // The window grows to at least 690 by 450 and never shrinks here.
    resize(std::max(width(), 690), std::max(height(), 450));
    QList<TemplateSlot> current = slots();
    // Adding takes the template's slots whole, codes included; changing keeps the typed slots and
    // codes and takes only the template's captions.
    if (m_mode == Mode::Add) {
        current = TemplateSlots(entryTemplate);
        for (int i = 0; i < TemplateSlotCount; ++i)
            m_codes[i] = current[i].code;
    } else {
        SetSlotCaptions(current, entryTemplate);
    }
    showSlots(current);
    for (int i = 0; i < TemplateSlotCount; ++i)
        setSlotAccount(i, m_codes[i]);
    m_edit1->setText(entryTemplate.descrip);
    showDataPanel();
    RecalcSlotTotals();
    m_edFecha->setFocus();
}

void TEdAsi2Form::BtnTipAsiClick()
{
    // The chosen template is read again by id, and one that is no longer found (id 0) is not
    // applied.
    if (const std::optional<EntryTemplate> chosen = m_chooseTemplate()) {
        EntryTemplate full;
        StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            full = LoadTemplate(tr, chosen->id);
        });
        if (full.id > 0)
            applyTemplate(full);
    }
}

QList<TemplateSlot> TEdAsi2Form::slots() const
{
    QList<TemplateSlot> list;
    for (int i = 0; i < TemplateSlotCount; ++i) {
        const SlotControls &s = m_slots[i];
        TemplateSlot slot;
        slot.checked = s.check->isChecked();
        slot.caption = s.check->text() == EmptyCaption ? QString() : s.check->text();
        // The side is read from the button text, D or C.
        slot.side = s.side->text();
        slot.code = m_codes[i];
        slot.amount = amountOf(s.amount);
        slot.detail = s.detail->text();
        list << slot;
    }
    return list;
}

void TEdAsi2Form::RecalcSlotTotals()
{
    // The :: selects the free function of the same name rather than this member, which would call
    // itself.
    const SlotTotals totals = ::RecalcSlotTotals(slots());
    m_totalDebit->setText(u"Total Débitos: "_s + totals.debit.toDecimalText());
    m_totalCredit->setText(u"Total Créditos: "_s + totals.credit.toDecimalText());
    m_balance->setText(SlotBalanceText(totals));
    showDataPanel();
}

bool TEdAsi2Form::BtAceptarClick()
{
    // The work is done on a copy, so a refused store leaves m_entry as it was; only the id and
    // number from the stored copy are taken back.
    TemplateEntry entry = m_entry;
    entry.descrip = m_edit1->text();
    entry.fecha = m_edFecha->date();
    entry.slots = slots();
    if (!StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            return StoreTemplateEntry(tr, entry);
        }))
        return false; // shown; the window keeps what was typed
    m_entry.id = entry.id;
    m_entry.num = entry.num;
    accept();
    return true;
}

// Enter walks the amounts the slots show, past the unchecked ones; after the last, to "Aceptar".
void TEdAsi2Form::focusAmountAfter(int index)
{
    // For example, Enter on slot 2's amount, with slots 3 and 4 unchecked and slot 5 checked,
    // focuses slot 5's amount; Enter on the date passes -1 and the search starts at slot 0.
    for (int i = index + 1; i < TemplateSlotCount; ++i)
        if (m_slots[i].check->isChecked()) {
            m_slots[i].amount->setFocus(Qt::TabFocusReason);
            return;
        }
    // If no child has that name, focus stays where it is.
    if (auto *ok = findChild<QPushButton *>(u"BtAceptar"_s))
        ok->setFocus(Qt::TabFocusReason);
}

bool TEdAsi2Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_edFecha) {
                focusAmountAfter(-1);
                // Returning true consumes the key, so Enter moves the focus instead of pressing
                // the dialog's default button.
                return true;
            }
            for (int i = 0; i < TemplateSlotCount; ++i)
                if (watched == m_slots[i].amount) {
                    focusAmountAfter(i);
                    return true;
                }
        }
    }
    // Every other event, and keys other than Enter, go on to QDialog unchanged.
    return QDialog::eventFilter(watched, event);
}
