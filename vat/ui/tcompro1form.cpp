#include "vat/ui/tcompro1form.h"

#include "accounts/accountcodes.h"
#include "accounts/ui/chooseaccount.h"
#include "base/activities.h"
#include "base/appstate.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "widgets/choicekeys.h"
#include "widgets/dateedit.h"
#include "widgets/monthedit.h"
#include "base/storerunner.h"
#include "widgets/widgethelpers.h"
#include "vat/conceptlist.h"
#include "accounts/operationtypes.h"
#include "accounts/ui/toperfrm.h"
#include "vat/ui/vouchertypebox.h"
#include "vat/ui/voucherwindowparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TCompro1Form::TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, QWidget *parent)
    : TCompro1Form(state, prompter, sales, yearId, entryId, false, parent)
{
}

TCompro1Form::TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, DuplicateOf source,
                           QWidget *parent)
    : TCompro1Form(state, prompter, sales, yearId, source.entryId, true, parent)
{
}

TCompro1Form::TCompro1Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, bool duplicate,
                           QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_entryId(duplicate ? 0 : entryId)
{
    setObjectName(u"TCompro1Form"_s);
    setWindowTitle(u"COMPROBANTES 1"_s);
    m_picker = [this](int kind, const QString &start) {
        return kind == 0 ? ChooseAccount(m_state, m_prompter, this, start)
                         : ChooseParty(m_state, m_prompter, this, kind, start);
    };
    StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        m_year = LoadFiscalYear(tr, yearId);
        if (entryId != 0) {
            m_v = LoadVoucher(tr, entryId);
            m_labels.learn(tr, VoucherAccounts(m_v));
        }
        m_types.LoadTypes(tr, entryId != 0 ? m_v.sales : sales);
        if (m_v.id == 0)
            m_v.conceptList = ConceptList::parse(LoadCompanyConcepts(tr, sales).list);
    });
    if (m_v.id != 0 && duplicate) {
        // Stored as a new voucher of the browser's year, with lines of its own.
        m_v.id = 0;
        m_v.num = 0;
        m_v.yearId = yearId;
        m_v.storedLineIds.clear();
    } else if (m_v.id == 0) {
        m_v.sales = sales;
        m_v.special = true;
        m_v.yearId = yearId;
        m_v.date = QDate::currentDate();
        m_v.month = MonthIndexOfDate(m_v.date);
        m_v.due = m_v.date;
        m_v.total.side = sales ? u'D' : u'C';
    }
    for (int i = 0; i < Rows && i < m_v.specialRows.size(); ++i)
        m_rows[i] = m_v.specialRows[i];

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    auto label = [&](const QString &text, int r, int c) { grid->addWidget(new QLabel(text, this), r, c); };
    label(u"Fecha "_s, 0, 0);
    m_EdFecha = new DateEdit(this);
    m_EdFecha->setObjectName(u"EdFecha"_s);
    SetupDatePicker(m_EdFecha, m_state.DateLanguage);
    grid->addWidget(m_EdFecha, 0, 1);
    label(u"Mes"_s, 0, 2);
    m_EdMes = new MonthEdit(QDate::currentDate(), this);
    m_EdMes->setObjectName(u"EdMes"_s);
    m_EdMes->setToolTip(u"Mes al que corresponde el comprobante"_s);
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

    m_cbTipoCom = new QComboBox(this);
    m_cbTipoCom->setObjectName(u"cbTipoCom"_s);
    FillTypeList(m_cbTipoCom, m_types, true);
    grid->addWidget(m_cbTipoCom, 1, 0, 1, 3);
    m_ltip = new QLabel(this);
    m_ltip->setObjectName(u"ltip"_s);
    grid->addWidget(m_ltip, 1, 3);
    label(u"Suc."_s, 1, 4);
    m_Edsuc = VoucherField(u"Edsuc"_s, this, 4);
    grid->addWidget(m_Edsuc, 1, 5);
    m_EdFact = VoucherField(u"EdFact"_s, this, 8);
    m_EdFact2 = VoucherField(u"EdFact2"_s, this, 8);
    grid->addWidget(m_EdFact, 1, 6);
    grid->addWidget(m_EdFact2, 1, 7);

    label(sales ? u"Cliente <F2>"_s : u"Proveedor <F2>"_s, 2, 0);
    m_EdProv = VoucherField(u"EdProv"_s, this);
    m_EdProv->setReadOnly(true);
    grid->addWidget(m_EdProv, 2, 1, 1, 3);
    label(u"Resp.IVA"_s, 2, 4);
    m_EdRiva = VoucherField(u"EdRiva"_s, this);
    m_EdRiva->setMaxLength(2);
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
    auto *due = new QHBoxLayout;
    m_EdFechav = new DateEdit(this);
    m_EdFechav->setObjectName(u"EdFechav"_s);
    SetupDatePicker(m_EdFechav, m_state.DateLanguage);
    m_EdFechav->setMinimumDate(DayZero());
    m_EdFechav->setSpecialValueText(u" "_s);
    due->addWidget(m_EdFechav, 1);
    auto *btnzero = FlatButton(u"btnzero"_s, this);
    btnzero->setText(u"0"_s);
    btnzero->setToolTip(u"Hacer Fecha = 0 "_s);
    due->addWidget(btnzero);
    grid->addLayout(due, 4, 1);
    label(u"Referencia"_s, 4, 2);
    m_EdRef = VoucherField(u"EdRef"_s, this);
    grid->addWidget(m_EdRef, 4, 3);
    label(u"Descripción del asiento"_s, 4, 4);
    auto *description = new QHBoxLayout;
    m_EdDesignAsi = VoucherField(u"EdDesignAsi"_s, this);
    description->addWidget(m_EdDesignAsi, 1);
    auto *btnRefresh = FlatButton(u"btnRefresh"_s, this);
    btnRefresh->setText(u"↻"_s);
    btnRefresh->setToolTip(u"Proponer la descripción"_s);
    description->addWidget(btnRefresh);
    grid->addLayout(description, 4, 5, 1, 3);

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
    QStringList choices = {u"Conceptos ---->"_s, u"Exento"_s, u"Neto Grav"_s, u"IVA 21%"_s, u"IVA 10.5%"_s,
                           u"IVA 27%"_s, u"IVA 5%"_s, u"IVA 2.5%"_s, u"Imp.Int."_s, u"Ret.IVA"_s, u"Per.IVA"_s,
                           u"Ret.I.B."_s, u"Per.I.B."_s, u"Per.Muni"_s};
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
        body->addWidget(m_cb[i], i + 2, 0);
        body->addWidget(m_dc[i], i + 2, 1);
        body->addWidget(m_lCta[i], i + 2, 2);
        body->addWidget(m_EdImp[i], i + 2, 3);
        body->addWidget(m_EdDet[i], i + 2, 4);
        body->addWidget(m_chRestaRow[i], i + 2, 5);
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
            readForm();
            showForm();
        });
        // Chosen in the open list: on to its amount.
        connect(m_cb[i], &QComboBox::activated, this, [this, i] { m_EdImp[i]->setFocus(Qt::TabFocusReason); });
    }
    auto *extra = new QHBoxLayout;
    layout->addLayout(extra);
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
    for (QWidget *w : {static_cast<QWidget *>(m_pdatos), static_cast<QWidget *>(m_lregimen),
                       static_cast<QWidget *>(m_Edregimen), static_cast<QWidget *>(m_ljur),
                       static_cast<QWidget *>(m_cbjur), static_cast<QWidget *>(m_lcer),
                       static_cast<QWidget *>(m_EdSucCer), static_cast<QWidget *>(m_EdNumCer)})
        extra->addWidget(w);
    extra->addStretch(1);

    // The side and account columns keep their room while no row has a concept.
    body->setColumnMinimumWidth(1, 24);
    body->setColumnMinimumWidth(2, 210);
    connect(m_chResta, &QCheckBox::toggled, this, [this](bool on) {
        m_chResta0->setChecked(on);
        for (QCheckBox *c : m_chRestaRow)
            c->setChecked(on);
    });
    connect(m_cbClase, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showing)
            setClass(index == 1);
    });
    connect(m_cbTipoCom, &QComboBox::currentIndexChanged, this,
            [this] { m_ltip->setText(m_types.ShortCode(SelectedVoucherType(m_cbTipoCom))); });
    connect(m_cbTipoCom, &QComboBox::activated, this, &TCompro1Form::typeChosen);
    connect(btnzero, &QPushButton::clicked, this, [this] { m_EdFechav->setDate(DayZero()); });
    connect(btnRefresh, &QPushButton::clicked, this, &TCompro1Form::proposeDescription);
    connect(m_LTipOper, &QPushButton::clicked, this, [this] {
        const OperationType chosen = ChooseOperationType(m_state, m_prompter, this, m_v.sales ? u'V' : u'C');
        m_v.operationType = chosen.id;
        m_shownOperationType = chosen.id;
        m_LTipOper->setText(chosen.descrip);
    });

    const OkCancelRow buttons = MakeOkCancelRow(this);
    layout->addLayout(buttons.row);
    if (m_entryId != 0) {
        buttons.ok->setText(u"Guardar"_s);
        buttons.cancel->setText(u"Cerrar"_s);
    }
    connect(buttons.ok, &QPushButton::clicked, this, &TCompro1Form::BtAceptarClick);
    showForm();
    FollowDate(m_EdFecha, m_EdMes, m_EdFechav);
    for (QComboBox *box : findChildren<QComboBox *>())
        ChooseByKeys(box);
    ShowFocus(this);
    m_EdFecha->setFocus();
    m_shownAtStart = FormFingerprint(this);
}

void TCompro1Form::startAt(const QDate &date)
{
    if (m_entryId != 0 || m_v.id != 0 || !date.isValid())
        return;
    m_EdFecha->setDate(date);
    m_EdMes->setDate(QDate(date.year(), date.month(), 1));
    m_EdFechav->setDate(date);
    readForm();
    m_shownAtStart = FormFingerprint(this);
}

void TCompro1Form::typeChosen()
{
    m_Edsuc->setFocus(Qt::TabFocusReason);
    m_Edsuc->selectAll();
}

void TCompro1Form::setClass(bool sales)
{
    if (sales == m_v.sales)
        return;
    readForm();
    m_v.sales = sales;
    m_v.total.side = sales ? u'D' : u'C';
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
        r.side = DefaultConceptSide(sales, qMax(0, SpecialChoiceKind(r.choice)));
    }
    showForm();
}

void TCompro1Form::showForm()
{
    const QScopedValueRollback showing(m_showing, true);
    m_cbClase->setCurrentIndex(m_v.sales ? 1 : 0);
    SelectVoucherType(m_cbTipoCom, m_v.type);
    m_ltip->setText(m_types.ShortCode(m_v.type));
    m_EdFecha->setDate(m_v.date);
    m_EdMes->setDate(m_v.month > 0 ? QDate(1900 + (m_v.month - 1) / 12, (m_v.month - 1) % 12 + 1, 1) : m_v.date);
    m_EdFechav->setDate(m_v.due.isValid() ? m_v.due : DayZero());
    m_Edsuc->setText(ZeroPadded(m_v.branch, 4));
    m_EdFact->setText(m_v.number ? ZeroPadded(m_v.number, 8) : QString());
    m_EdFact2->setText(m_v.lastNumber ? ZeroPadded(m_v.lastNumber, 8) : QString());
    m_EdProv->setText(m_v.partyName);
    m_EdRiva->setText(m_v.responsibility);
    m_cbActiv->setCurrentIndex(qMin(m_v.activities[0], m_cbActiv->count() - 1));
    m_EdRef->setText(m_v.ref);
    m_EdDesignAsi->setText(m_v.descrip);
    m_EdDesignAsi->setCursorPosition(0);
    m_LNas->setText(m_v.num ? QString::number(m_v.num) : QString());
    m_EdImp0->setText(m_v.total.amount.format(u"0.00"));
    m_EdDet0->setText(m_v.total.detail);
    m_chResta0->setChecked(m_v.total.subtract);
    m_EdPorIB->setText(Cents(m_v.porib).format(u"0.00"));
    // Read again only when it changed: rows are shown again at every change.
    if (m_v.operationType != m_shownOperationType) {
        m_LTipOper->setText(OperationTypeText(m_state, m_prompter, m_v.operationType));
        m_shownOperationType = m_v.operationType;
    }
    // The regime the voucher takes from its lines, the jurisdiction and certificate of its record.
    if (m_Edregimen->text().trimmed() != m_v.regime)
        m_Edregimen->setText(m_v.regime);
    SelectJurisdiction(m_cbjur, m_v.jurisdiction);
    m_EdSucCer->setText(ZeroPadded(m_v.certBranch, 4));
    m_EdNumCer->setText(m_v.certNumber ? ZeroPadded(m_v.certNumber, 8) : QString());
    bool vatRow = false, grossRow = false, grossWithholding = false;
    for (const SpecialRow &r : m_rows) {
        const int kind = SpecialChoiceKind(r.choice);
        vatRow = vatRow || kind == 5 || kind == 6;
        grossRow = grossRow || kind == 7 || kind == 8;
        grossWithholding = grossWithholding || kind == 7;
    }
    m_pdatos->setVisible(vatRow || grossRow);
    m_lregimen->setVisible(vatRow);
    m_Edregimen->setVisible(vatRow);
    m_ljur->setVisible(grossRow);
    m_cbjur->setVisible(grossRow);
    m_lcer->setVisible(grossWithholding);
    m_EdSucCer->setVisible(grossWithholding);
    m_EdNumCer->setVisible(grossWithholding);

    QStringList accounts;
    for (const SpecialRow &r : m_rows)
        accounts << r.account;
    m_labels.learn(m_state, m_prompter, accounts);
    for (int i = 0; i < Rows; ++i) {
        const SpecialRow &r = m_rows[i];
        const bool has = r.choice != 0 || !r.amount.isZero();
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
    m_v.type = SelectedVoucherType(m_cbTipoCom);
    m_v.typeLetter = u"F"_s + TypeLetter(m_types.ShortCode(m_v.type)).mid(1, 1);
    m_v.date = m_EdFecha->date();
    m_v.month = MonthIndexOfDate(m_EdMes->date());
    m_v.due = m_EdFechav->date() == DayZero() ? QDate() : m_EdFechav->date();
    m_v.branch = m_Edsuc->text().toInt();
    m_v.number = m_EdFact->text().toLongLong();
    m_v.lastNumber = m_EdFact2->text().toLongLong();
    m_v.responsibility = m_EdRiva->text().trimmed();
    m_v.activities[0] = qMax(0, m_cbActiv->currentIndex());
    m_v.ref = m_EdRef->text();
    m_v.descrip = m_EdDesignAsi->text();
    m_v.total.amount = TypedAmount(m_EdImp0);
    m_v.total.detail = m_EdDet0->text();
    m_v.total.subtract = m_chResta0->isChecked();
    if (m_v.total.account.isEmpty())
        m_v.total.account = m_v.party;
    m_v.porib = int(TypedAmount(m_EdPorIB).value());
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
            r.side = DefaultConceptSide(m_v.sales, qMax(0, SpecialChoiceKind(choice)));
        }
        r.amount = TypedAmount(m_EdImp[i]);
        r.detail = m_EdDet[i]->text();
        r.subtract = m_chRestaRow[i]->isChecked();
        if (r.choice == 0 && r.amount.isZero())
            continue;
        m_v.specialRows << r;
        kept << i;
    }
    TypeVoucherRegime(m_v, m_Edregimen->text().trimmed());
    for (int j = 0; j < kept.size(); ++j)
        m_rows[kept[j]].regime = m_v.specialRows[j].regime;
}

void TCompro1Form::chooseRowAccount(int row)
{
    readForm();
    const auto chosen = m_picker(0, m_rows[row].account);
    if (!chosen)
        return;
    m_rows[row].account = CodeToDotted(chosen->code);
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
    const auto chosen = m_picker(m_v.sales ? 2 : 1, m_v.party);
    if (!chosen)
        return;
    readForm();
    if (!TakeParty(m_state, m_prompter, m_v, chosen->code))
        return;
    showForm();
    if (m_EdDesignAsi->text().trimmed().isEmpty())
        proposeDescription();
    m_EdImp0->setFocus();
}

void TCompro1Form::BtAceptarClick()
{
    readForm();
    StoreRunner runner(m_state.company, m_prompter);
    if (!runner.accepted(VoucherDateRefusal(m_year, m_v.date)))
        return;
    const bool anyConcept = std::any_of(m_v.specialRows.cbegin(), m_v.specialRows.cend(),
                                        [](const SpecialRow &r) { return r.choice != 0; });
    if (!anyConcept
        && !m_prompter.confirmYesNo(u"No se han seleccionado conceptos. Esto solo sería correcto al tratarse de una "
                                    "factura anulada o algún otro caso especial. Igualmente Confirma Guardar?"_s))
        return;
    if (m_v.type < 200 && m_v.number <= 0) {
        m_prompter.showNotice(u"Debe ingresar el numero de Comprobante"_s);
        return;
    }
    const QString activity = DigitsOnly(m_cbActiv->currentText());
    if (activity.size() != 6) {
        m_prompter.showNotice(u"La Actividad "_s + activity + u" no es correcta"_s);
        return;
    }
    const BuiltLines built = BuildVoucherLines(m_v);
    if (built.debit != built.credit) {
        m_prompter.showNotice(u"El asiento no cuadra. deb="_s + built.debit.format(u"0.00") + u"  cred="_s
                              + built.credit.format(u"0.00"));
        return;
    }
    if (!runner.accepted(RegimeRefusal(built)) || !runner.accepted(built.recordRefusal))
        return;
    if (StoreVoucher(m_state, m_prompter, m_v, m_entryId != 0))
        accept();
}

void TCompro1Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        ChoosePartyClick();
        return;
    case Qt::Key_F12:
        BtAceptarClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
    case Qt::Key_Escape:
        if (MayLeaveVoucher(m_prompter, m_shownAtStart, this))
            reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
