/*
 * Builds the special-voucher window: a header with date, class, type, numbering, party, activity
 * and due date, a total row, and a fixed set of concept rows, each with side, account, amount,
 * detail and a subtract box. The data lives in m_v and its row copy m_rows. readForm pulls the
 * widgets into them, and showForm pushes them back while m_showing is set, which the combo
 * handlers check so that showing never feeds back into reading. Most edits follow the order read,
 * change, show. Switching class reloads the side's types and concept list and clears what depends
 * on the party; Aceptar stores only after every refusal check is accepted.
 */
#include "vat/ui/tcompro1form.h"

#include "accounts/accountcodes.h"
#include "base/activities.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "vat/conceptlist.h"
#include "vat/ui/vouchertypebox.h"
#include "vat/ui/voucherwindowparts.h"
#include "vat/voucherrules.h"
#include "widgets/dateedit.h"
#include "widgets/monthedit.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// An existing voucher opens under its own entry id.
TCompro1Form::TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, QWidget *parent)
    : TCompro1Form(state, prompter, sales, yearId, entryId, false, parent)
{
}

TCompro1Form::TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, DuplicateOf source,
                           QWidget *parent)
    : TCompro1Form(state, prompter, sales, yearId, source.entryId, true, parent)
{
}

// For a duplicate the base gets id 0, so storing creates a new entry, while entryId still selects
// the source whose data is loaded.
TCompro1Form::TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, bool duplicate,
                           QWidget *parent)
    : VoucherWindow(state, prompter, duplicate ? 0 : entryId, parent)
{
    setObjectName(u"TCompro1Form"_s);
    setWindowTitle(u"COMPROBANTES 1"_s);
    QString conceptList;
    const bool loaded = load(yearId, entryId, duplicate, [&](db::Transaction &tr) {
        // For an existing entry the side is taken from m_v.sales rather than from the `sales`
        // argument.
        m_types.LoadTypes(tr, entryId != 0 ? m_v.sales : sales);
        // Only a voucher without an id reads the company's concept list here.
        if (m_v.id == 0)
            conceptList = LoadCompanyConcepts(tr, sales).list;
    });
    if (!loaded) {
        // When nothing loads, a new voucher dated today is made on the requested side and takes
        // the concept list read above.
        m_v = NewVoucher(sales, true, yearId, QDate::currentDate());
        m_v.conceptList = ConceptList::parse(conceptList);
    }
    // Stored special rows fill the window's rows in order; any beyond Rows are not shown.
    for (int i = 0; i < Rows && i < m_v.specialRows.size(); ++i)
        m_rows[i] = m_v.specialRows[i];

    auto *layout = new QVBoxLayout(this);
    buildHeader(layout, sales);
    buildRows(layout);
    layout->addLayout(makeOptionalData());
    // RESTA sets the subtract box of the total and of every row at once.
    connect(m_chResta, &QCheckBox::toggled, this, [this](bool on) {
        m_chResta0->setChecked(on);
        for (QCheckBox *c : m_chRestaRow)
            c->setChecked(on);
    });
    connect(m_cbClase, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index changes made by showForm itself are ignored; only the accountant's choice switches
        // the class.
        if (!m_showing)
            setClass(index == 1);
    });
    // The short-code label follows the selected type number.
    connect(m_cbTipoCom, &QComboBox::currentIndexChanged, this,
            [this] { m_ltip->setText(m_types.ShortCode(SelectedVoucherType(m_cbTipoCom))); });
    connect(m_cbTipoCom, &QComboBox::activated, this, &TCompro1Form::typeChosen);
    addButtons(layout);
    showForm();
    finish();
}

void TCompro1Form::buildHeader(QVBoxLayout *layout, bool sales)
{
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    auto label = [&](const QString &text, int r, int c) { grid->addWidget(new QLabel(text, this), r, c); };
    label(u"Fecha "_s, 0, 0);
    makeDateFields();
    grid->addWidget(m_EdFecha, 0, 1);
    label(u"Mes"_s, 0, 2);
    grid->addWidget(m_EdMes, 0, 3);
    label(u"Clase"_s, 0, 4);
    m_cbClase = new QComboBox(this);
    m_cbClase->setObjectName(u"cbClase"_s);
    m_cbClase->addItems({u"COMPRA"_s, u"VENTA"_s});
    grid->addWidget(m_cbClase, 0, 5);
    label(u"Asiento Nº"_s, 0, 6);
    m_LNas = new QLabel(this);
    m_LNas->setObjectName(u"LNas"_s);
    grid->addWidget(m_LNas, 0, 7);

    makeTypeFields(true);
    grid->addWidget(m_cbTipoCom, 1, 0, 1, 3);
    grid->addWidget(m_ltip, 1, 3);
    label(u"Suc."_s, 1, 4);
    makeNumberFields(this);
    grid->addWidget(m_Edsuc, 1, 5);
    grid->addWidget(m_EdFact, 1, 6);
    grid->addWidget(m_EdFact2, 1, 7);

    label(sales ? u"Cliente <F2>"_s : u"Proveedor <F2>"_s, 2, 0);
    makePartyFields();
    grid->addWidget(m_EdProv, 2, 1, 1, 3);
    label(u"Resp.IVA"_s, 2, 4);
    grid->addWidget(m_EdRiva, 2, 5);
    label(u"Actividad"_s, 2, 6);
    m_cbActiv = new QComboBox(this);
    m_cbActiv->setObjectName(u"cbActiv"_s);
    m_cbActiv->addItems(ActivityLines(m_state.companyData.Actividades));
    grid->addWidget(m_cbActiv, 2, 7);

    label(u"Tipo de operación:"_s, 3, 0);
    m_LTipOper = FlatButton(u"LTipOper"_s, this);
    grid->addWidget(m_LTipOper, 3, 1, 1, 3);
    label(u"I.Brutos"_s, 3, 4);
    m_EdPorIB = AmountField(u"EdPorIB"_s, this);
    grid->addWidget(m_EdPorIB, 3, 5);

    label(u"Fecha Vencim."_s, 4, 0);
    QPushButton *btnzero = makeDueFields();
    auto *due = new QHBoxLayout;
    due->addWidget(m_EdFechav, 1);
    due->addWidget(btnzero);
    grid->addLayout(due, 4, 1);
    QPushButton *btnRefresh = makeDescriptionFields();
    btnRefresh->setToolTip(u"Proponer la descripción"_s);
    label(u"Referencia"_s, 4, 2);
    grid->addWidget(m_EdRef, 4, 3);
    label(u"Descripción del asiento"_s, 4, 4);
    auto *description = new QHBoxLayout;
    description->addWidget(m_EdDesignAsi, 1);
    description->addWidget(btnRefresh);
    grid->addLayout(description, 4, 5, 1, 3);
}

void TCompro1Form::buildRows(QVBoxLayout *layout)
{
    auto *body = new QGridLayout;
    layout->addLayout(body);
    m_chResta = new QCheckBox(u"RESTA"_s, this);
    m_chResta->setObjectName(u"chResta"_s);
    body->addWidget(m_chResta, 0, 5);
    body->addWidget(new QLabel(u"      TOTAL"_s, this), 1, 0);
    m_EdImp0 = AmountField(u"EdImp0"_s, this);
    m_EdDet0 = VoucherField(u"EdDet0"_s, this);
    m_chResta0 = new QCheckBox(this);
    m_chResta0->setObjectName(u"chResta0"_s);
    body->addWidget(m_EdImp0, 1, 3);
    body->addWidget(m_EdDet0, 1, 4);
    body->addWidget(m_chResta0, 1, 5);
    // A row stores its position in this list as its choice: 0 means no concept, and the last two
    // items are concept names 7 and 8.
    QStringList choices = {u"Conceptos ---->"_s, u"Exento"_s,   u"Neto Grav"_s, u"IVA 21%"_s,  u"IVA 10.5%"_s,
                           u"IVA 27%"_s,         u"IVA 5%"_s,   u"IVA 2.5%"_s,  u"Imp.Int."_s, u"Ret.IVA"_s,
                           u"Per.IVA"_s,         u"Ret.I.B."_s, u"Per.I.B."_s,  u"Per.Muni"_s};
    choices << m_types.ConceptNames.value(7) << m_types.ConceptNames.value(8);
    for (int i = 0; i < Rows; ++i) {
        const QString n = QString::number(i + 1);
        m_cb[i] = new QComboBox(this);
        m_cb[i]->setObjectName(u"cb"_s + n);
        m_cb[i]->addItems(choices);
        m_dc[i] = FlatButton(u"dc"_s + n, this);
        m_lCta[i] = FlatButton(u"lCta"_s + n, this);
        m_lCta[i]->setMinimumWidth(210);
        m_EdImp[i] = AmountField(u"EdImp"_s + n, this);
        m_EdDet[i] = VoucherField(u"EdDet"_s + n, this);
        m_chRestaRow[i] = new QCheckBox(this);
        m_chRestaRow[i]->setObjectName(u"chResta"_s + n);
        QWidget *const cells[] = {m_cb[i], m_dc[i], m_lCta[i], m_EdImp[i], m_EdDet[i], m_chRestaRow[i]};
        for (int c = 0; c < 6; ++c)
            body->addWidget(cells[c], i + 2, c);
        // The form is read first so typed values survive the redraw after the side flips between C
        // and D.
        connect(m_dc[i], &QPushButton::clicked, this, [this, i] {
            readForm();
            m_rows[i].side = m_rows[i].side == u'C' ? u'D' : u'C';
            showForm();
        });
        connect(m_lCta[i], &QPushButton::clicked, this, [this, i] { chooseRowAccount(i); });
        // A new concept takes its account from the concept list until one is chosen.
        connect(m_cb[i], &QComboBox::currentIndexChanged, this, [this] {
            if (m_showing)
                return;
            // Reading with the new choice clears the row's account and regime and resets its side,
            // and showing then reveals or hides the side and account buttons.
            readForm();
            showForm();
        });
        // Chosen in the open list: on to its amount.
        connect(m_cb[i], &QComboBox::activated, this, [this, i] { m_EdImp[i]->setFocus(Qt::TabFocusReason); });
    }
    // The side and account columns keep their room while no row has a concept.
    body->setColumnMinimumWidth(1, 24);
    body->setColumnMinimumWidth(2, 210);
}

void TCompro1Form::typeChosen()
{
    m_Edsuc->setFocus(Qt::TabFocusReason);
    m_Edsuc->selectAll();
}

void TCompro1Form::setClass(bool sales)
{
    // Choosing the class the voucher already has reloads nothing.
    if (sales == m_v.sales)
        return;
    readForm();
    m_v.sales = sales;
    // The total's side follows the new class.
    m_v.total.side = VoucherTotalSide(sales, false);
    StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        m_types.LoadTypes(tr, sales);
        m_v.conceptList = ConceptList::parse(LoadCompanyConcepts(tr, sales).list);
    });
    FillTypeList(m_cbTipoCom, m_types, true);
    // The party belongs to the other side, and the rows' accounts to its concept list.
    m_v.party.clear();
    m_v.partyName.clear();
    m_v.total.account.clear();
    m_v.operationType = 0;
    for (SpecialRow &r : m_rows) {
        r.account.clear();
        // A negative kind from SpecialChoiceKind is taken as 0 for the default side.
        r.side = DefaultConceptSide(sales, qMax(0, SpecialChoiceKind(r.choice)));
    }
    showForm();
}

void TCompro1Form::showForm()
{
    // The rollback restores the previous m_showing value on every exit from this method.
    const QScopedValueRollback showing(m_showing, true);
    m_cbClase->setCurrentIndex(m_v.sales ? 1 : 0);
    showHeader();
    m_Edsuc->setText(ZeroPadded(m_v.branch, 4));
    m_EdFact->setText(m_v.number ? ZeroPadded(m_v.number, 8) : QString());
    m_EdFact2->setText(m_v.lastNumber ? ZeroPadded(m_v.lastNumber, 8) : QString());
    // The stored activity index is clamped to the last item when the company lists fewer
    // activities.
    m_cbActiv->setCurrentIndex(qMin(m_v.activities[0], m_cbActiv->count() - 1));
    m_EdImp0->setText(m_v.total.amount.format(u"0.00"));
    m_EdDet0->setText(m_v.total.detail);
    m_chResta0->setChecked(m_v.total.subtract);
    // The regime the voucher takes from its lines, the jurisdiction and certificate of its record.
    if (m_Edregimen->text().trimmed() != m_v.regime)
        m_Edregimen->setText(m_v.regime);
    SelectJurisdiction(m_cbjur, m_v.jurisdiction);
    m_EdSucCer->setText(ZeroPadded(m_v.certBranch, 4));
    m_EdNumCer->setText(m_v.certNumber ? ZeroPadded(m_v.certNumber, 8) : QString());
    showOptionalData();

    QStringList accounts;
    for (const SpecialRow &r : m_rows)
        accounts << r.account;
    // Labels for all row accounts are learned in one call before any row is drawn.
    m_labels.learn(m_state, m_prompter, accounts);
    for (int i = 0; i < Rows; ++i) {
        const SpecialRow &r = m_rows[i];
        // A row with neither a concept nor an amount shows a blank amount instead of "0.00".
        const bool has = r.choice != 0 || !r.amount.isZero();
        // qBound keeps a stored choice within the combo's items.
        m_cb[i]->setCurrentIndex(qBound(0, r.choice, m_cb[i]->count() - 1));
        m_dc[i]->setText(QString(r.side));
        m_labels.show(m_lCta[i], r.account, r.amount);
        // Side and account belong to a concept.
        m_dc[i]->setVisible(r.choice != 0);
        m_lCta[i]->setVisible(r.choice != 0);
        m_EdImp[i]->setText(has ? r.amount.format(u"0.00") : QString());
        m_EdDet[i]->setText(r.detail);
        m_chRestaRow[i]->setChecked(r.subtract);
    }
}

void TCompro1Form::readForm()
{
    m_v.special = true;
    readHeader();
    // The type letter comes from the short code of the voucher's type number.
    m_v.typeLetter = SpecialTypeLetter(m_types.ShortCode(m_v.type));
    m_v.branch = m_Edsuc->text().toInt();
    m_v.number = m_EdFact->text().toLongLong();
    m_v.lastNumber = m_EdFact2->text().toLongLong();
    m_v.activities[0] = qMax(0, m_cbActiv->currentIndex());
    m_v.total.amount = TypedAmount(m_EdImp0);
    m_v.total.detail = m_EdDet0->text();
    m_v.total.subtract = m_chResta0->isChecked();
    // A total without its own account takes the party's account.
    if (m_v.total.account.isEmpty())
        m_v.total.account = m_v.party;
    m_v.jurisdiction = SelectedJurisdiction(m_cbjur);
    m_v.certBranch = m_EdSucCer->text().toInt();
    m_v.certNumber = m_EdNumCer->text().toLongLong();
    m_v.specialRows.clear();
    QList<int> kept; // the row of each voucher row
    for (int i = 0; i < Rows; ++i) {
        SpecialRow &r = m_rows[i];
        const int choice = m_cb[i]->currentIndex();
        // A row keeps its account, side and regime while its concept stays.
        if (choice != r.choice) {
            r.choice = choice;
            r.account.clear();
            r.regime.clear();
            // The default side depends on the class and the kind of the new concept, as in
            // setClass.
            r.side = DefaultConceptSide(m_v.sales, qMax(0, SpecialChoiceKind(choice)));
        }
        r.amount = TypedAmount(m_EdImp[i]);
        r.detail = m_EdDet[i]->text();
        r.subtract = m_chRestaRow[i]->isChecked();
        // Rows with no concept and a zero amount are skipped, so m_v.specialRows holds only used
        // rows and `kept` maps each one back to its window row.
        if (r.choice == 0 && r.amount.isZero())
            continue;
        m_v.specialRows << r;
        kept << i;
    }
    // The regimes TypeVoucherRegime sets on m_v.specialRows are copied back through `kept`, so the
    // next readForm starts from them.
    TypeVoucherRegime(m_v, m_Edregimen->text().trimmed());
    for (int j = 0; j < kept.size(); ++j)
        m_rows[kept[j]].regime = m_v.specialRows[j].regime;
}

void TCompro1Form::chooseRowAccount(int row)
{
    // Typed values are read before the picker opens so they are not lost.
    readForm();
    const auto chosen = m_picker(0, m_rows[row].account);
    if (!chosen)
        return;
    m_rows[row].account = CodeToDotted(chosen->code);
    // Read again after the account changes so m_v.specialRows holds the new account before the
    // redraw.
    readForm();
    showForm();
}

void TCompro1Form::proposeDescription()
{
    readForm();
    m_v.descrip = ProposedVoucherDescription(m_types.ShortCode(m_v.type), m_v);
    m_EdDesignAsi->setText(m_v.descrip);
    m_EdDesignAsi->setCursorPosition(0);
}

void TCompro1Form::ChoosePartyClick()
{
    // Kind 2 asks for a client, 1 for a supplier; the rows' accounts use kind 0.
    const auto chosen = m_picker(m_v.sales ? 2 : 1, m_v.party);
    if (!chosen)
        return;
    readForm();
    // When TakeParty refuses, the window is left as it was, without a redraw.
    if (!TakeParty(m_state, m_prompter, m_v, chosen->code))
        return;
    showForm();
    // A description is proposed only when the field is blank.
    if (m_EdDesignAsi->text().trimmed().isEmpty())
        proposeDescription();
    m_EdImp0->setFocus();
}

void TCompro1Form::BtAceptarClick()
{
    readForm();
    StoreRunner runner(m_state.company, m_prompter);
    const std::optional<BuiltLines> built = linesToStore(runner);
    // Checks run in order and stop at the first one not accepted; nothing is stored when the lines
    // could not be built.
    if (!built || !runner.accepted(VoucherNumberRefusal(m_v))
        || !runner.accepted(ActivityRefusal(m_cbActiv->currentText())) || !runner.accepted(BalanceRefusal(*built))
        || !runner.accepted(RegimeRefusal(*built)) || !runner.accepted(built->recordRefusal))
        return;
    store();
}

void TCompro1Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the type list moves to the point of sale, on a concept list to its amount,
        // anywhere else to the next field; other keys go to the base window.
        if (focusWidget() == m_cbTipoCom) {
            typeChosen();
            return;
        }
        for (int i = 0; i < Rows; ++i)
            if (focusWidget() == m_cb[i]) {
                m_EdImp[i]->setFocus(Qt::TabFocusReason);
                return;
            }
        focusNextChild();
        return;
    default: VoucherWindow::keyPressEvent(event);
    }
}
