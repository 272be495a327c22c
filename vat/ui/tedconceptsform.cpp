/*
 * Edits the company's billing concepts for purchases or sales, one grid row per concept kind. Each
 * row has a side label that a click toggles between D and C, the account's dotted code, a "..."
 * button that chooses the account, and the account's name; the last three kinds also have an
 * editable name. FormShow loads the stored names and list into m_list on the first show, and
 * clicks change only m_list. BtnOkClick saves names and list in a transaction. Only when that
 * succeeds does it copy the stored strings into the matching purchase or sale fields of
 * companyData and accept.
 */
#include "vat/ui/tedconceptsform.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "accounts/ui/chooseaccount.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "widgets/widgethelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The rows' control names end in these, kind by kind.
const char16_t *const RowNames[ConceptKinds] = {
    u"Total", u"Exento", u"Neto",    u"Iva", u"ImpInt", u"RetIva", u"PerIva",
    u"RetIb", u"PerIb",  u"PerMuni", u"1",   u"2",      u"3",
};

QLabel *namedLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TEdConceptsForm::TEdConceptsForm(AppState &state, Prompter &prompter, bool sales, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_sales(sales)
{
    setObjectName(u"TEdConceptsForm"_s);
    setWindowTitle(sales ? u"VENTAS"_s : u"COMPRAS"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeHeading(u"CONCEPTOS DE FACTURACION "_s, this));

    auto *grid = new QGridLayout;
    for (int kind = 0; kind < ConceptKinds; ++kind) {
        const QString suffix = QString::fromUtf16(RowNames[kind]);
        // Kinds 0 to 9 have fixed captions. Kinds 10 to 12 get edits named Edit1 to Edit3 and
        // stored in m_names[0] to m_names[2]; kind 11, for example, is Edit2 in m_names[1].
        if (kind < 10) {
            grid->addWidget(new QLabel(ConceptCaption(kind), this), kind, 0);
        } else {
            auto *name = new QLineEdit(this);
            name->setObjectName(u"Edit"_s + QString::number(kind - 9));
            m_names[kind - 10] = name;
            grid->addWidget(name, kind, 0);
        }
        m_side[kind] = namedLabel(u"dc"_s + suffix, this);
        m_side[kind]->setFrameShape(QFrame::Panel);
        m_side[kind]->setFrameShadow(QFrame::Sunken);
        m_side[kind]->setAlignment(Qt::AlignCenter);
        m_side[kind]->setFixedWidth(24);
        m_side[kind]->setCursor(Qt::PointingHandCursor);
        // The side label works as a button: eventFilter turns a mouse press on it into sideClick.
        m_side[kind]->installEventFilter(this);
        grid->addWidget(m_side[kind], kind, 1);
        m_code[kind] = namedLabel(u"lCod"_s + suffix, this);
        m_code[kind]->setMinimumWidth(110);
        grid->addWidget(m_code[kind], kind, 2);
        m_button[kind] = new QPushButton(u"..."_s, this);
        m_button[kind]->setObjectName(u"btn"_s + suffix);
        m_button[kind]->setAutoDefault(false);
        m_button[kind]->setFixedWidth(30);
        connect(m_button[kind], &QPushButton::clicked, this, [this, kind] { accountClick(kind); });
        grid->addWidget(m_button[kind], kind, 3);
        // The name labels' object names differ in case between fixed kinds ("lCta") and named
        // kinds ("lcta").
        m_name[kind] = namedLabel((kind < 10 ? u"lCta"_s : u"lcta"_s) + suffix, this);
        m_name[kind]->setMinimumWidth(220);
        grid->addWidget(m_name[kind], kind, 4);
    }
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);

    const OkCancelRow buttons = MakeOkCancelRow(this, "BtnOk", "SpeedButton2");
    layout->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TEdConceptsForm::BtnOkClick);
}

void TEdConceptsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loads only once, so showing the dialog again does not overwrite edits not yet saved.
    // m_loaded is set before the read, so a failed read is not retried on a later show.
    if (!m_loaded)
        FormShow();
}

bool TEdConceptsForm::FormShow()
{
    m_loaded = true;
    // Read from the company, not from the copy the main window holds: another workstation or
    // an account recode may have changed the lists since.
    return StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        const CompanyConcepts stored = LoadCompanyConcepts(tr, m_sales);
        const QStringList names = ParseConceptNames(stored.names);
        // Relies on ParseConceptNames giving at least three names.
        for (int i = 0; i < 3; ++i)
            m_names[i]->setText(names[i]);
        m_list = ConceptList::parse(stored.list);
        for (int kind = 0; kind < ConceptKinds; ++kind) {
            const ConceptEntry &e = m_list.entries[kind];
            // An entry without an account shows no name and costs no lookup.
            showRow(kind, e.isEmpty() ? QString() : AccountName(tr, e.code));
        }
    });
}

void TEdConceptsForm::showRow(int kind, const QString &name)
{
    const ConceptEntry &e = m_list.entries[kind];
    // A null side shows a blank label; a side is set only by a click or by choosing an account.
    m_side[kind]->setText(e.side.isNull() ? QString() : QString(e.side));
    m_code[kind]->setText(e.isEmpty() ? QString() : CodeToDotted(e.code));
    m_name[kind]->setText(name);
}

bool TEdConceptsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int kind = 0; kind < ConceptKinds; ++kind) {
            if (watched == m_side[kind]) {
                sideClick(kind);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEdConceptsForm::sideClick(int kind)
{
    ConceptEntry &e = m_list.entries[kind];
    // D becomes C; C, null or any other value becomes D.
    e.side = e.side == u'D' ? u'C' : u'D';
    m_side[kind]->setText(QString(e.side));
}

void TEdConceptsForm::accountClick(int kind)
{
    const std::optional<Account> chosen = ChooseAccount(m_state, m_prompter, this, m_list.entries[kind].code);
    if (!chosen)
        return;
    ConceptEntry &e = m_list.entries[kind];
    e.code = chosen->code;
    // An existing D or C side is kept when the account changes; only a missing side gets the
    // default for the kind.
    if (e.side != u'D' && e.side != u'C')
        e.side = DefaultConceptSide(m_sales, kind);
    showRow(kind, chosen->name);
}

void TEdConceptsForm::BtnOkClick()
{
    QStringList names;
    for (QLineEdit *edit : m_names)
        names << edit->text();
    CompanyConcepts stored;
    const bool saved = StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        // SaveCompanyConcepts gives back the strings as stored, and these strings become the main
        // window's copy.
        stored = SaveCompanyConcepts(tr, m_sales, names, m_list);
    });
    // When saving fails the dialog stays open and companyData is left unchanged.
    if (!saved)
        return;
    (m_sales ? m_state.companyData.vConcepts : m_state.companyData.cConcepts) = stored.names;
    (m_sales ? m_state.companyData.vCodList : m_state.companyData.cCodList) = stored.list;
    accept();
}
