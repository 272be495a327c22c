/*
 * Builds and runs the parts both voucher dialogs share. A derived window's constructor calls the
 * make helpers in the order it wants the tab key to follow, then addButtons and finish; load reads
 * the fiscal year and the voucher in one store operation. showHeader copies m_v into the fields
 * and readHeader copies the fields back, while linesToStore and store check and write the voucher
 * when the derived BtAceptarClick runs. The fingerprint taken at the start is compared when Esc is
 * pressed, to warn about unsaved changes.
 */
#include "vat/ui/voucherwindow.h"

#include "accounts/operationtypes.h"
#include "accounts/ui/chooseaccount.h"
#include "accounts/ui/toperfrm.h"
#include "base/appstate.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "vat/ui/vouchertypebox.h"
#include "vat/voucherrules.h"
#include "widgets/choicekeys.h"
#include "widgets/dateedit.h"
#include "widgets/leaveguard.h"
#include "widgets/monthedit.h"
#include "widgets/widgethelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VoucherWindow::VoucherWindow(AppState &state, Prompter &prompter, int entryId, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_entryId(entryId)
{
    // The default picker: kind 0 opens the account browser, any other kind the party chooser of
    // that kind; setPicker can replace it.
    m_picker = [this](int kind, const QString &start) -> std::optional<Account> {
        if (kind == 0)
            return ChooseAccount(m_state, m_prompter, this, start);
        return ChooseParty(m_state, m_prompter, this, kind, start);
    };
}

bool VoucherWindow::load(int yearId, int entryId, bool duplicate, const std::function<void(db::Transaction &)> &more)
{
    // Whether a voucher was read is judged afterwards by m_v.id, not by what the operation gives.
    StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        m_year = LoadFiscalYear(tr, yearId);
        if (entryId != 0) {
            m_v = LoadVoucher(tr, entryId);
            m_labels.learn(tr, VoucherAccounts(m_v));
        }
        // The window's own reads run in the same transaction, after the voucher and its account
        // names.
        more(tr);
    });
    const bool loaded = m_v.id != 0;
    // Only a voucher that was read is made a duplicate; MakeDuplicate turns it into a new voucher
    // of yearId.
    if (loaded && duplicate)
        MakeDuplicate(m_v, yearId);
    return loaded;
}

void VoucherWindow::makeDateFields()
{
    m_EdFecha = new DateEdit(this);
    m_EdFecha->setObjectName(u"EdFecha"_s);
    SetupDatePicker(m_EdFecha, m_state.DateLanguage);
    // The month starts at today's date until showHeader or startAt sets it.
    m_EdMes = new MonthEdit(QDate::currentDate(), this);
    m_EdMes->setObjectName(u"EdMes"_s);
    m_EdMes->setToolTip(u"Mes al que corresponde el comprobante"_s);
}

void VoucherWindow::makeTypeFields(bool builtInOnly)
{
    m_cbTipoCom = new QComboBox(this);
    m_cbTipoCom->setObjectName(u"cbTipoCom"_s);
    // The list is built once from m_types, so the types have to be loaded before this is called.
    FillTypeList(m_cbTipoCom, m_types, builtInOnly);
    m_ltip = new QLabel(this);
    m_ltip->setObjectName(u"ltip"_s);
}

void VoucherWindow::makeNumberFields(QWidget *parent)
{
    m_Edsuc = VoucherField(u"Edsuc"_s, parent, 4);
    m_EdFact = VoucherField(u"EdFact"_s, parent, 8);
    m_EdFact2 = VoucherField(u"EdFact2"_s, parent, 8);
}

void VoucherWindow::makePartyFields()
{
    m_EdProv = VoucherField(u"EdProv"_s, this);
    m_EdProv->setReadOnly(true);
    m_EdRiva = VoucherField(u"EdRiva"_s, this);
    m_EdRiva->setMaxLength(2);
}

QPushButton *VoucherWindow::makeDueFields()
{
    m_EdFechav = new DateEdit(this);
    m_EdFechav->setObjectName(u"EdFechav"_s);
    SetupDatePicker(m_EdFechav, m_state.DateLanguage);
    // DayZero is both the lowest date and the one shown blank through the special value text, so
    // the "0" button clears the due date and readHeader stores it as no date.
    m_EdFechav->setMinimumDate(DayZero());
    m_EdFechav->setSpecialValueText(u" "_s);
    auto *btnzero = FlatButton(u"btnzero"_s, this);
    btnzero->setText(u"0"_s);
    btnzero->setToolTip(u"Hacer Fecha = 0 "_s);
    connect(btnzero, &QPushButton::clicked, this, [this] { m_EdFechav->setDate(DayZero()); });
    return btnzero;
}

QPushButton *VoucherWindow::makeDescriptionFields()
{
    m_EdRef = VoucherField(u"EdRef"_s, this);
    m_EdDesignAsi = VoucherField(u"EdDesignAsi"_s, this);
    auto *btnRefresh = FlatButton(u"btnRefresh"_s, this);
    btnRefresh->setText(u"↻"_s);
    connect(btnRefresh, &QPushButton::clicked, this, &VoucherWindow::proposeDescription);
    return btnRefresh;
}

QHBoxLayout *VoucherWindow::makeOptionalData()
{
    m_pdatos = new QLabel(u"DATOS ADICIONALES OPCIONALES ==>"_s, this);
    m_lregimen = new QLabel(u"Régimen Retenc/Percep (3 digitos)"_s, this);
    m_Edregimen = VoucherField(u"Edregimen"_s, this, 3);
    m_ljur = new QLabel(u"Jurisdicción"_s, this);
    m_cbjur = new QComboBox(this);
    m_cbjur->setObjectName(u"cbjur"_s);
    FillJurisdictionBox(m_cbjur);
    m_lcer = new QLabel(u"Nro. Certificado"_s, this);
    m_EdSucCer = VoucherField(u"EdSucCer"_s, this, 4);
    m_EdNumCer = VoucherField(u"EdNumCer"_s, this, 8);
    auto *extra = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_pdatos, m_lregimen, m_Edregimen, m_ljur, m_cbjur, m_lcer,
                                                       m_EdSucCer, m_EdNumCer})
        extra->addWidget(w);
    extra->addStretch(1);
    return extra;
}

void VoucherWindow::addButtons(QVBoxLayout *layout)
{
    const OkCancelRow buttons = MakeOkCancelRow(this);
    layout->addLayout(buttons.row);
    // An existing entry gets save and close captions instead of the default ones.
    if (m_entryId != 0) {
        buttons.ok->setText(u"Guardar"_s);
        buttons.cancel->setText(u"Cerrar"_s);
    }
    connect(buttons.ok, &QPushButton::clicked, this, &VoucherWindow::BtAceptarClick);
    // m_LTipOper has to exist before this is called, since it is connected here.
    connect(m_LTipOper, &QPushButton::clicked, this, &VoucherWindow::chooseOperationType);
}

void VoucherWindow::finish()
{
    FollowDate(m_EdFecha, m_EdMes, m_EdFechav);
    for (QComboBox *box : findChildren<QComboBox *>())
        ChooseByKeys(box);
    ShowFocus(this);
    m_EdFecha->setFocus();
    // The fingerprint is taken after every field is filled, so on Esc only the accountant's own
    // changes count.
    m_shownAtStart = FormFingerprint(this);
}

void VoucherWindow::startAt(const QDate &date)
{
    // Ignored when editing an entry, when m_v already has an id, or for an invalid date.
    if (m_entryId != 0 || m_v.id != 0 || !date.isValid())
        return;
    m_v.date = m_v.due = date;
    m_v.month = MonthIndexOfDate(date);
    m_EdFecha->setDate(date);
    // The month field always holds the first day of its month.
    m_EdMes->setDate(QDate(date.year(), date.month(), 1));
    m_EdFechav->setDate(date);
    // Taken again so the start date set here does not count as a change on Esc.
    m_shownAtStart = FormFingerprint(this);
}

void VoucherWindow::showHeader()
{
    SelectVoucherType(m_cbTipoCom, m_v.type);
    m_ltip->setText(m_types.ShortCode(m_v.type));
    m_EdFecha->setDate(m_v.date);
    // A month index of 14 gives year 1900 + 13 / 12 = 1901 and month 13 % 12 + 1 = 2; an index of
    // 0 or less shows the voucher's own date instead.
    m_EdMes->setDate(m_v.month > 0 ? QDate(1900 + (m_v.month - 1) / 12, (m_v.month - 1) % 12 + 1, 1) : m_v.date);
    // A voucher with no due date shows DayZero, which the field displays blank.
    m_EdFechav->setDate(m_v.due.isValid() ? m_v.due : DayZero());
    m_EdProv->setText(m_v.partyName);
    m_EdRiva->setText(m_v.responsibility);
    m_EdPorIB->setText(Cents(m_v.porib).format(u"0.00"));
    showOperationType();
    m_EdRef->setText(m_v.ref);
    m_EdDesignAsi->setText(m_v.descrip);
    m_EdDesignAsi->setCursorPosition(0);
    // An entry number of 0 is shown as an empty label.
    m_LNas->setText(m_v.num ? QString::number(m_v.num) : QString());
}

void VoucherWindow::readHeader()
{
    m_v.type = SelectedVoucherType(m_cbTipoCom);
    m_v.date = m_EdFecha->date();
    m_v.month = MonthIndexOfDate(m_EdMes->date());
    // The blank DayZero value is stored as an invalid date, that is no due date.
    m_v.due = m_EdFechav->date() == DayZero() ? QDate() : m_EdFechav->date();
    m_v.responsibility = m_EdRiva->text().trimmed();
    m_v.porib = int(TypedAmount(m_EdPorIB).value());
    m_v.ref = m_EdRef->text();
    m_v.descrip = m_EdDesignAsi->text();
}

void VoucherWindow::showOperationType()
{
    // Read again only when it changed: the header is shown again at every change.
    if (m_v.operationType == m_shownOperationType)
        return;
    m_LTipOper->setText(OperationTypeText(m_state, m_prompter, m_v.operationType));
    m_shownOperationType = m_v.operationType;
}

void VoucherWindow::chooseOperationType()
{
    const OperationType chosen = ChooseOperationType(m_state, m_prompter, this, m_v.sales ? u'V' : u'C');
    m_v.operationType = chosen.id;
    // Recording the id keeps showOperationType from reading the description again when the header
    // is next shown.
    m_shownOperationType = chosen.id;
    m_LTipOper->setText(chosen.descrip);
}

void VoucherWindow::showOptionalData()
{
    const OptionalVoucherData needs = NeededOptionalData(m_v);
    // The heading shows when the regime or the jurisdiction is needed; the certificate fields show
    // on their own.
    m_pdatos->setVisible(needs.regime || needs.jurisdiction);
    m_lregimen->setVisible(needs.regime);
    m_Edregimen->setVisible(needs.regime);
    m_ljur->setVisible(needs.jurisdiction);
    m_cbjur->setVisible(needs.jurisdiction);
    m_lcer->setVisible(needs.certificate);
    m_EdSucCer->setVisible(needs.certificate);
    m_EdNumCer->setVisible(needs.certificate);
}

std::optional<BuiltLines> VoucherWindow::linesToStore(const StoreRunner &runner)
{
    // A date the year refuses stops here; the runner reports the refusal.
    if (!runner.accepted(VoucherDateRefusal(m_year, m_v.date)))
        return std::nullopt;
    BuiltLines built = BuildVoucherLines(m_v);
    // When the lines look empty the accountant is asked, and a "no" stores nothing.
    if (const auto question = EmptyVoucherQuestion(m_v, built); question && !m_prompter.confirmYesNo(*question))
        return std::nullopt;
    return built;
}

void VoucherWindow::store()
{
    // A nonzero entry id makes this a change of that entry rather than a new voucher; the window
    // closes only when storing worked.
    if (StoreVoucher(m_state, m_prompter, m_v, m_entryId != 0))
        accept();
}

void VoucherWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2: ChoosePartyClick(); return;
    case Qt::Key_F12: BtAceptarClick(); return;
    case Qt::Key_Escape:
        // Handled here because QDialog would reject on Esc at once; the window closes only when
        // MayLeaveVoucher allows it after comparing with the start fingerprint.
        if (MayLeaveVoucher(m_prompter, m_shownAtStart, this))
            reject();
        return;
    // Every other key keeps the dialog's usual handling.
    default: QDialog::keyPressEvent(event);
    }
}
