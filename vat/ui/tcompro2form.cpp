/*
 * Runs the dialog that adds, changes or duplicates a purchase or sale voucher, with its header,
 * three type-dependent panels, a scrolling body of rows and a totals panel. Data goes from the
 * widgets into m_v through readForm. Recalculate then clears the sections that are off, optionally
 * calculates backward from the total, builds the voucher lines and writes them back into m_v, and
 * showForm puts m_v back on screen with the debit, credit and balance. Each edit calls
 * markChanged, which restarts an 800 ms single-shot timer, so recalculation runs after typing
 * pauses; the m_showing flag keeps showForm's own widget updates from restarting it. The voucher
 * type chosen in m_cbTipoCom decides, through layoutForType, which panels and rows are visible.
 */
#include "vat/ui/tcompro2form.h"

#include "accounts/accountcodes.h"
#include "accounts/operationtypes.h"
#include "accounts/ui/toperfrm.h"
#include "base/activities.h"
#include "base/appstate.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/dberror.h"
#include "vat/ui/vouchertypebox.h"
#include "vat/ui/voucherwindowparts.h"
#include "vat/voucherrules.h"
#include "widgets/dateedit.h"
#include "widgets/monthedit.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The VAT rate choices of each tax group's combo. A group keeps its rate as an index into this
// list (ratePosition), so the order of these texts is part of that value.
const QStringList RateTexts = {u"21%"_s, u"10.5%"_s, u"27%"_s, u"5%"_s, u"2.5%"_s, u"0%"_s};
// The type-letter choices of the origin voucher panel. showVoucher selects the voucher's letter by
// its text and falls back to the first entry when the letter is not in this list.
const QStringList OriginTypes = {u"FA"_s, u"FB"_s, u"FC"_s, u"FM"_s, u"FE"_s, u"RA"_s, u"RB"_s,
                                 u"RC"_s, u"DA"_s, u"DB"_s, u"DC"_s, u"CA"_s, u"CB"_s, u"CC"_s};

// Two-decimal text of a Cents value, used for row amounts, the totals figures and the lines
// listing.
QString amountText(Cents c)
{
    return c.format(u"0.00");
}

// The field's trimmed text as a whole number. toLongLong gives 0 for empty or non-numeric text, so
// a blank branch or number field reads as 0.
qint64 numberOf(const QLineEdit *e)
{
    return e->text().trimmed().toLongLong();
}

} // namespace

// Adding (entryId 0) or changing an entry. The browser's month goes on to the shared constructor
// with duplicate false.
TCompro2Form::TCompro2Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, int month,
                           QWidget *parent)
    : TCompro2Form(state, prompter, sales, yearId, entryId, month, false, parent)
{
}

// Duplicating passes month 0, so m_month stays unset and no month warning is armed here.
TCompro2Form::TCompro2Form(AppState &state, Prompter &prompter, bool sales, int yearId, DuplicateOf source,
                           QWidget *parent)
    : TCompro2Form(state, prompter, sales, yearId, source.entryId, 0, true, parent)
{
}

// When duplicating, the base class gets entryId 0 so the window adds a new entry, while load still
// reads the source entry. The type and jurisdiction combos are connected only after the first
// showVoucher, showForm and layoutForType, so filling them during construction does not run
// TypeChanged or refreshProposal.
TCompro2Form::TCompro2Form(AppState &state, Prompter &prompter, bool sales, int yearId, int entryId, int month,
                           bool duplicate, QWidget *parent)
    : VoucherWindow(state, prompter, duplicate ? 0 : entryId, parent)
{
    setObjectName(u"TCompro2Form"_s);
    // The recalculation timer. markChanged restarts it, so Recalculate runs 800 ms after the last
    // change, and never once per keystroke.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(800);
    connect(m_timer, &QTimer::timeout, this, &TCompro2Form::Recalculate);

    // The voucher types are loaded inside the same transaction as the voucher. buildBody fills the
    // concept combos from m_types.ConceptNames, so this has to come before the widgets are built.
    const bool loaded = load(yearId, entryId, duplicate, [&](db::Transaction &tr) { m_types.LoadTypes(tr, sales); });
    if (!loaded) {
        // Nothing was loaded: a new voucher, dated by NewVoucherDate from the year, the browser's
        // month and today.
        m_v = NewVoucher(sales, false, yearId, NewVoucherDate(m_year, month, QDate::currentDate()));
        // Only a sale is warned about a date outside the browser's month.
        if (sales && month >= 1 && month <= 12 && m_year.fech1.isValid())
            m_month = MonthIndexOfDate(m_v.date);
    }

    // Build order matters: connectFields uses widgets from the header, body and totals, and
    // showVoucher and showForm need every field in place.
    auto *layout = new QVBoxLayout(this);
    buildHeader(layout, sales);
    buildPanels(layout);
    buildBody(layout);
    layout->addLayout(makeOptionalData());
    buildTotals(layout);
    addButtons(layout);
    connectFields();
    showVoucher();
    setWindowTitle(m_entryId != 0 ? (sales ? u"Modificando Venta"_s : u"Modificando Compra"_s)
                                  : (sales ? u"Agregando Venta"_s : u"Agregando Compra"_s));
    showForm();
    layoutForType();
    // A loaded voucher is recalculated once, so its totals and row accounts come from its lines. A
    // new voucher is only shown.
    if (loaded)
        Recalculate();
    connect(m_cbTipoCom, &QComboBox::currentIndexChanged, this, &TCompro2Form::TypeChanged);
    connect(m_cbTipoCom, &QComboBox::activated, this, &TCompro2Form::typeChosen);
    connect(m_cbJuris, &QComboBox::currentIndexChanged, this, &TCompro2Form::refreshProposal);
    finish();
}

// Five grid rows: date, month, class and entry number; type and the number panel; party, VAT
// responsibility and gross-income rate; operation type and due date; reference and description.
void TCompro2Form::buildHeader(QVBoxLayout *layout, bool sales)
{
    auto *header = new QGridLayout;
    layout->addLayout(header);
    int row = 0;
    auto label = [&](const QString &text, int r, int c) { header->addWidget(new QLabel(text, this), r, c); };

    label(u"Fecha "_s, row, 0);
    makeDateFields();
    header->addWidget(m_EdFecha, row, 1);
    label(u"Mes"_s, row, 2);
    header->addWidget(m_EdMes, row, 3);
    m_lClase = new QLabel(sales ? u"VENTA"_s : u"COMPRA"_s, this);
    m_lClase->setObjectName(u"lClase"_s);
    label(u"Clase"_s, row, 4);
    header->addWidget(m_lClase, row, 5);
    m_LNas = new QLabel(this);
    m_LNas->setObjectName(u"LNas"_s);
    label(u"Asiento Nº"_s, row, 6);
    header->addWidget(m_LNas, row, 7);

    ++row;
    label(u"Tipo-Letra"_s, row, 0);
    makeTypeFields(false);
    header->addWidget(m_cbTipoCom, row, 1, 1, 3);
    header->addWidget(m_ltip, row, 4);
    // Branch and numbers sit in one widget so that layoutForType can hide them together for types
    // without their own number.
    m_pnumero = new QWidget(this);
    m_pnumero->setObjectName(u"pnumero"_s);
    auto *numbers = new QHBoxLayout(m_pnumero);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->addWidget(new QLabel(u"Suc."_s, m_pnumero));
    makeNumberFields(m_pnumero);
    numbers->addWidget(m_Edsuc);
    numbers->addWidget(new QLabel(u"Núm. de comprobante"_s, m_pnumero));
    numbers->addWidget(m_EdFact);
    numbers->addWidget(m_EdFact2);
    header->addWidget(m_pnumero, row, 5, 1, 3);

    ++row;
    label(sales ? u"Cliente <F2>"_s : u"Proveedor <F2>"_s, row, 0);
    makePartyFields();
    // Lets eventFilter open the party picker when this field is clicked.
    m_EdProv->installEventFilter(this);
    header->addWidget(m_EdProv, row, 1, 1, 3);
    label(u"Resp.IVA"_s, row, 4);
    header->addWidget(m_EdRiva, row, 5);
    label(u"I.Brutos"_s, row, 6);
    m_EdPorIB = AmountField(u"EdPorIB"_s, this);
    header->addWidget(m_EdPorIB, row, 7);

    ++row;
    label(u"Tipo de operación:"_s, row, 0);
    m_LTipOper = FlatButton(u"LTipOper"_s, this);
    header->addWidget(m_LTipOper, row, 1, 1, 3);
    label(u"Fecha Vencim."_s, row, 4);
    QPushButton *btnzero = makeDueFields();
    header->addWidget(m_EdFechav, row, 5);
    header->addWidget(btnzero, row, 6);

    ++row;
    QPushButton *btnRefresh = makeDescriptionFields();
    label(u"Referencia"_s, row, 0);
    header->addWidget(m_EdRef, row, 1, 1, 3);
    label(u"Descripción del asiento"_s, row, 4);
    header->addWidget(m_EdDesignAsi, row, 5, 1, 2);
    header->addWidget(btnRefresh, row, 7);
}

// Three group boxes (certificate, origin voucher, jurisdiction). layoutForType shows each one only
// for the voucher types that use it.
void TCompro2Form::buildPanels(QVBoxLayout *layout)
{
    auto *panels = new QHBoxLayout;
    layout->addLayout(panels);
    m_pcert = new QGroupBox(u"Nro. Certificado"_s, this);
    m_pcert->setObjectName(u"pcert"_s);
    auto *cert = new QHBoxLayout(m_pcert);
    m_EdSucCert = VoucherField(u"EdSucCert"_s, m_pcert, 4);
    m_EdNumCert = VoucherField(u"EdNumCert"_s, m_pcert, 8);
    m_EdRegim = VoucherField(u"EdRegim"_s, m_pcert, 3);
    cert->addWidget(m_EdSucCert);
    cert->addWidget(m_EdNumCert);
    auto *lregim = new QLabel(u"Régimen"_s, m_pcert);
    cert->addWidget(lregim);
    cert->addWidget(m_EdRegim);
    // The regime label is stored on its field as a property, so layoutForType can hide the caption
    // together with the field.
    m_EdRegim->setProperty("caption", QVariant::fromValue<QObject *>(lregim));
    panels->addWidget(m_pcert);
    m_porigen = new QGroupBox(u"Comprobante origen"_s, this);
    m_porigen->setObjectName(u"porigen"_s);
    auto *origin = new QHBoxLayout(m_porigen);
    origin->addWidget(new QLabel(u"Tip-Let"_s, m_porigen));
    m_cbtipo = new QComboBox(m_porigen);
    m_cbtipo->setObjectName(u"cbtipo"_s);
    m_cbtipo->addItems(OriginTypes);
    m_EdSucOrigen = VoucherField(u"EdSucOrigen"_s, m_porigen, 4);
    m_EdNumOrigen = VoucherField(u"EdNumOrigen"_s, m_porigen, 8);
    origin->addWidget(m_cbtipo);
    origin->addWidget(m_EdSucOrigen);
    origin->addWidget(m_EdNumOrigen);
    panels->addWidget(m_porigen);
    m_pjur = new QGroupBox(u"Jurisdicción"_s, this);
    m_pjur->setObjectName(u"pjur"_s);
    auto *jur = new QHBoxLayout(m_pjur);
    m_cbJuris = new QComboBox(m_pjur);
    m_cbJuris->setObjectName(u"cbJuris"_s);
    FillJurisdictionBox(m_cbJuris);
    jur->addWidget(m_cbJuris);
    panels->addWidget(m_pjur);
}

void TCompro2Form::buildBody(QVBoxLayout *layout)
{
    // One grid line per voucher row.
    auto *bodyWidget = new QWidget(this);
    // Seven columns: caption, side, account, amount, detail, RESTA box, and an extra cell such as
    // a combo. addRow skips null cells.
    auto *body = new QGridLayout(bodyWidget);
    body->setContentsMargins(0, 0, 0, 0);
    body->setVerticalSpacing(2);
    m_body = ScrollingBody(this, bodyWidget);
    layout->addWidget(m_body, 1);
    int line = 0;
    auto addRow = [&](QWidget *caption, const Row &r, QWidget *extra = nullptr) {
        QWidget *const cells[] = {caption, r.side, r.account, r.amount, r.detail, r.resta, extra};
        for (int c = 0; c < 7; ++c)
            if (cells[c])
                body->addWidget(cells[c], line, c);
        ++line;
    };
    m_chresta0 = new QCheckBox(u"RESTA"_s, this);
    m_chresta0->setObjectName(u"chresta0"_s);
    // The master RESTA box sits alone on its line in the RESTA column. connectFields makes it set
    // or clear every row's own box.
    body->addWidget(m_chresta0, line++, 5);
    m_total = makeRow(this, u"Total"_s, &m_v.total);
    addRow(new QLabel(u"      TOTAL"_s, this), m_total);
    m_chexento = new QCheckBox(m_v.exemptCaption, this);
    m_chexento->setObjectName(u"chexento"_s);
    m_exempt = makeRow(this, u"Exento"_s, &m_v.exempt);
    m_cbActiv0 = new QComboBox(this);
    m_cbActiv0->setObjectName(u"cbActiv0"_s);
    addRow(m_chexento, m_exempt, m_cbActiv0);
    // One line per concept row. Its combo lists the concept names of the loaded types, and a
    // percentage field goes in the extra column.
    for (int k = 0; k < ConceptRows; ++k) {
        const QString n = QString::number(k + 1);
        m_cbConcept[k] = new QComboBox(this);
        m_cbConcept[k]->setObjectName(u"cb1Grav"_s + n);
        m_cbConcept[k]->addItems(m_types.ConceptNames);
        m_concept[k] = makeRow(this, u"1Concept"_s + n, &m_v.concepts[k]);
        m_alic[k] = AmountField(u"EdAlic1Concept"_s + n, this);
        addRow(m_cbConcept[k], m_concept[k], m_alic[k]);
        connect(m_cbConcept[k], &QComboBox::currentIndexChanged, this, &TCompro2Form::markChanged);
        // Chosen in the open list: on to its amount.
        connect(m_cbConcept[k], &QComboBox::activated, this, [this, k] {
            markChanged();
            m_concept[k].amount->setFocus();
        });
        connect(m_alic[k], &QLineEdit::editingFinished, this, &TCompro2Form::markChanged);
    }
    // One activity list is shared by the exempt row's combo and by each tax group's combo.
    const QStringList activities = ActivityLines(m_state.companyData.Actividades);
    m_cbActiv0->addItems(activities);
    // Each tax group has a checkable header across all seven columns, then a net line and a VAT
    // line. layoutForType hides both lines while the header is unchecked.
    for (int g = 0; g < TaxGroups; ++g) {
        const QString n = QString::number(g + 1);
        m_group[g] = new QGroupBox(u"GRAVADO "_s + n, this);
        m_group[g]->setObjectName(u"chGrav"_s + n);
        m_group[g]->setCheckable(true);
        m_group[g]->setFlat(true);
        body->addWidget(m_group[g], line++, 0, 1, 7);
        m_net[g] = makeRow(this, u"Neto"_s + n, &m_v.groups[g].net);
        m_cbActiv[g] = new QComboBox(this);
        m_cbActiv[g]->setObjectName(u"cbActiv"_s + n);
        m_cbActiv[g]->addItems(activities);
        m_netCaption[g] = new QLabel(u" NETO "_s + n + u"     Activ:"_s, this);
        addRow(m_netCaption[g], m_net[g], m_cbActiv[g]);
        m_vat[g] = makeRow(this, u"Iva"_s + n, &m_v.groups[g].vat);
        m_cbiva[g] = new QComboBox(this);
        m_cbiva[g]->setObjectName(u"cbiva"_s + n);
        m_cbiva[g]->addItems(RateTexts);
        m_calc[g] = new QCheckBox(u"Calc"_s, this);
        m_calc[g]->setObjectName(u"chCalc"_s + n);
        auto *rate = new QWidget(this);
        auto *rateLayout = new QHBoxLayout(rate);
        rateLayout->setContentsMargins(0, 0, 0, 0);
        rateLayout->addWidget(m_cbiva[g]);
        rateLayout->addWidget(m_calc[g]);
        m_vatCaption[g] = new QLabel(u" IVA "_s + n, this);
        addRow(m_vatCaption[g], m_vat[g], rate);
        connect(m_group[g], &QGroupBox::toggled, this, &TCompro2Form::markChanged);
        connect(m_cbiva[g], &QComboBox::currentIndexChanged, this, &TCompro2Form::markChanged);
        connect(m_calc[g], &QCheckBox::toggled, this, &TCompro2Form::markChanged);
    }
    body->setRowStretch(line, 1); // the room left stays below the rows
}

void TCompro2Form::buildTotals(QVBoxLayout *layout)
{
    m_pTotales = new QGroupBox(u"Totales..."_s, this);
    m_pTotales->setObjectName(u"pTotales"_s);
    m_pTotales->installEventFilter(this);
    auto *totalsLayout = new QHBoxLayout(m_pTotales);
    // Each caption is paired with the member that receives its figure label, so one loop creates
    // all three.
    const std::pair<const char16_t *, QLabel **> figures[] = {
        {u"Débito:", &m_LDebito}, {u"Crédito:", &m_LCredito}, {u"Saldo:", &m_LSaldo}};
    for (const auto &[caption, figure] : figures) {
        *figure = new QLabel(m_pTotales);
        totalsLayout->addWidget(new QLabel(QString::fromUtf16(caption), m_pTotales));
        totalsLayout->addWidget(*figure);
    }
    m_LDebito->setObjectName(u"LDebito"_s);
    m_LCredito->setObjectName(u"LCredito"_s);
    m_LSaldo->setObjectName(u"LSaldo"_s);
    auto *verCuentas = new QPushButton(u"VerCuentas"_s, m_pTotales);
    verCuentas->setObjectName(u"BtnVerCuentas"_s);
    verCuentas->setAutoDefault(false);
    auto *calcular = new QPushButton(u"Calcular"_s, m_pTotales);
    calcular->setObjectName(u"BtnCalcular"_s);
    calcular->setAutoDefault(false);
    m_chAutoCalc = new QCheckBox(u"Calculo automático"_s, m_pTotales);
    m_chAutoCalc->setObjectName(u"chAutoCalc"_s);
    // Automatic calculation starts on: Recalculate then derives the other rows backward from the
    // total.
    m_chAutoCalc->setChecked(true);
    totalsLayout->addWidget(verCuentas);
    totalsLayout->addWidget(calcular);
    totalsLayout->addWidget(m_chAutoCalc);
    // A check of the concept list in use, shown after a double click on the panel.
    m_BtnVerCodlist = new QPushButton(u"Ver Codlist"_s, m_pTotales);
    m_BtnVerCodlist->setObjectName(u"BtnVerCodlist"_s);
    m_BtnVerCodlist->setAutoDefault(false);
    m_BtnVerCodlist->hide();
    totalsLayout->addWidget(m_BtnVerCodlist);
    layout->addWidget(m_pTotales);
    connect(verCuentas, &QPushButton::clicked, this, &TCompro2Form::VerCuentasClick);
    connect(m_BtnVerCodlist, &QPushButton::clicked, this, &TCompro2Form::VerCodlistClick);
    connect(calcular, &QPushButton::clicked, this, &TCompro2Form::Recalculate);
}

void TCompro2Form::connectFields()
{
    connect(m_chAutoCalc, &QCheckBox::toggled, this, &TCompro2Form::markChanged);
    connect(m_chexento, &QCheckBox::toggled, this, &TCompro2Form::markChanged);
    // Sets every row's box, including hidden concept and group rows, and then marks one change for
    // all of them.
    connect(m_chresta0, &QCheckBox::toggled, this, [this](bool on) {
        QList<const Row *> rows = {&m_total, &m_exempt};
        for (const Row &r : m_concept)
            rows << &r;
        for (int g = 0; g < TaxGroups; ++g)
            rows << &m_net[g] << &m_vat[g];
        for (const Row *r : rows)
            r->resta->setChecked(on);
        markChanged();
    });
    // These fields feed the proposed description. refreshProposal replaces the description only if
    // it is empty or still the window's own proposal.
    for (QLineEdit *e : {m_Edsuc, m_EdFact, m_EdSucCert, m_EdNumCert})
        connect(e, &QLineEdit::editingFinished, this, &TCompro2Form::refreshProposal);
    // Left without a party, the party is asked for; Enter does it in keyPressEvent.
    connect(m_EdFact2, &QLineEdit::editingFinished, this, [this] {
        // The hasFocus test skips the case where editing finishes while focus stays in the field,
        // as Enter does, because keyPressEvent handles that case.
        if (m_v.party.isEmpty() && !m_EdFact2->hasFocus())
            ChoosePartyClick();
    });
}

// A gross-income withholding shows its branch and number in the origin panel, and every other type
// uses the header's number fields. A number of 0 shows as empty, while the branch is always
// zero-padded to four digits.
void TCompro2Form::showVoucher()
{
    showHeader();
    const bool fromOrigin = m_v.type == TTipCompro::GrossIncomeWithholding;
    (fromOrigin ? m_EdSucOrigen : m_Edsuc)->setText(ZeroPadded(m_v.branch, 4));
    (fromOrigin ? m_EdNumOrigen : m_EdFact)->setText(m_v.number ? ZeroPadded(m_v.number, 8) : QString());
    m_cbtipo->setCurrentIndex(qMax(0, m_cbtipo->findText(m_v.typeLetter)));
    m_EdFact2->setText(m_v.lastNumber ? ZeroPadded(m_v.lastNumber, 8) : QString());
    m_EdSucCert->setText(ZeroPadded(m_v.certBranch, 4));
    m_EdNumCert->setText(m_v.certNumber ? ZeroPadded(m_v.certNumber, 8) : QString());
    m_EdRegim->setText(m_v.regime);
    SelectJurisdiction(m_cbJuris, m_v.jurisdiction);
    // Ordinary types also keep regime, jurisdiction and certificate in the optional-data fields,
    // filled from the same voucher values.
    if (IsOrdinaryType(m_v.type)) {
        m_Edregimen->setText(m_v.regime);
        SelectJurisdiction(m_cbjur, m_v.jurisdiction);
        m_EdSucCer->setText(ZeroPadded(m_v.certBranch, 4));
        m_EdNumCer->setText(m_v.certNumber ? ZeroPadded(m_v.certNumber, 8) : QString());
    }
}

void TCompro2Form::showEvent(QShowEvent *event)
{
    // Sized once: a voucher that shows more rows scrolls instead of growing past the screen.
    if (!m_sized) {
        m_sized = true;
        FitToScreen(this, m_body);
    }
    QDialog::showEvent(event);
}

void TCompro2Form::typeChosen()
{
    // On to the regime, the origin's type-letter or the point of sale, whose text is typed over.
    const int type = SelectedVoucherType(m_cbTipoCom);
    // A gross-income withholding goes on to the origin's type-letter combo, which has no text to
    // select.
    if (type == TTipCompro::GrossIncomeWithholding) {
        m_cbtipo->setFocus(Qt::TabFocusReason);
        return;
    }
    QLineEdit *next = type == TTipCompro::VatWithholding ? m_EdRegim : m_Edsuc;
    next->setFocus(Qt::TabFocusReason);
    next->selectAll();
}

// Finds the column (side, account, amount or detail) that holds the field, across all rows in
// screen order: total, exempt, concepts, then each group's net and VAT. Hidden rows are included,
// and keyPressEvent skips them. A field in no column gives an empty list.
QList<QWidget *> TCompro2Form::rowsColumn(QWidget *field) const
{
    QList<const Row *> rows = {&m_total, &m_exempt};
    for (const Row &r : m_concept)
        rows << &r;
    for (int g = 0; g < TaxGroups; ++g)
        rows << &m_net[g] << &m_vat[g];
    for (int c = 0; c < 4; ++c) {
        QList<QWidget *> column;
        for (const Row *r : rows) {
            QWidget *cell[] = {r->side, r->account, r->amount, r->detail};
            column << cell[c];
        }
        if (column.contains(field))
            return column;
    }
    return {};
}

// Builds one row's widgets, bound to target, a row inside m_v. The side button writes target
// directly: 'C' becomes 'D', and any other side becomes 'C'.
TCompro2Form::Row TCompro2Form::makeRow(QWidget *parent, const QString &suffix, VoucherRow *target)
{
    Row r;
    r.side = FlatButton(u"dc"_s + suffix, parent);
    r.account = FlatButton(u"lCta"_s + suffix, parent);
    r.account->setMinimumWidth(210);
    r.amount = AmountField(u"EdImp"_s + suffix, parent);
    r.detail = VoucherField(u"EdDet"_s + suffix, parent);
    r.resta = new QCheckBox(parent);
    r.resta->setObjectName(u"chResta"_s + suffix);
    connect(r.side, &QPushButton::clicked, this, [this, target, side = r.side] {
        target->side = target->side == u'C' ? u'D' : u'C';
        side->setText(QString(target->side));
        markChanged();
    });
    connect(r.account, &QPushButton::clicked, this, [this, target] { chooseRowAccount(target); });
    connect(r.amount, &QLineEdit::editingFinished, this, &TCompro2Form::markChanged);
    return r;
}

// Picker kind 0 chooses a row's account, starting from the current one. A cancelled choice leaves
// the row as it was. The chosen code is stored dotted, and showForm relabels the rows.
void TCompro2Form::chooseRowAccount(VoucherRow *target)
{
    const auto chosen = m_picker(0, target->account);
    if (!chosen)
        return;
    target->account = CodeToDotted(chosen->code);
    markChanged();
    showForm();
}

// Ignored while showForm runs. Its setters fire the same change signals, and without this each
// Recalculate would restart the timer and recalculate again.
void TCompro2Form::markChanged()
{
    if (!m_showing)
        m_timer->start();
}

// Reads only what is typed on the row. The side and account live in m_v and change only through
// the row's buttons and Recalculate.
void TCompro2Form::readRow(const Row &r, VoucherRow &v) const
{
    v.amount = TypedAmount(r.amount);
    v.detail = r.detail->text();
    v.subtract = r.resta->isChecked();
}

// Copies every field into m_v. Callers run it before anything that reads m_v, so typed but unread
// edits are not lost when showForm writes m_v back.
void TCompro2Form::readForm()
{
    readHeader();
    m_v.simpleConcept = m_types.SimpleConcept(m_v.type);
    // A withholding of gross income keeps its origin voucher's number where others keep their own.
    const bool origin = m_v.type == TTipCompro::GrossIncomeWithholding;
    m_v.branch = int(numberOf(origin ? m_EdSucOrigen : m_Edsuc));
    m_v.number = numberOf(origin ? m_EdNumOrigen : m_EdFact);
    m_v.lastNumber = origin ? 0 : numberOf(m_EdFact2);
    // Below 200 the certificate, regime and jurisdiction are the optional data of the concepts.
    const bool certificate = IsCertificateType(m_v.type);
    m_v.certBranch = int(numberOf(certificate ? m_EdSucCert : m_EdSucCer));
    m_v.certNumber = numberOf(certificate ? m_EdNumCert : m_EdNumCer);
    if (IsOrdinaryType(m_v.type))
        m_v.jurisdiction = SelectedJurisdiction(m_cbjur);
    else if (m_v.type == TTipCompro::GrossIncomeWithholding)
        m_v.jurisdiction = SelectedJurisdiction(m_cbJuris);
    if (m_v.type == TTipCompro::VatWithholding)
        m_v.regime = m_EdRegim->text().trimmed();
    if (IsOrdinaryType(m_v.type))
        m_v.typeLetter = TypeLetter(m_types.ShortCode(m_v.type));
    readRow(m_total, m_v.total);
    m_v.exemptOn = m_chexento->isChecked();
    readRow(m_exempt, m_v.exempt);
    // The exempt row's activity is kept at index 3, and each tax group's at its own index g.
    m_v.activities[3] = qMax(0, m_cbActiv0->currentIndex());
    // Concept rows are read in order, and once a row has concept index 0 every later row is forced
    // to 0. Combos at 2, 0, 5 are read as 2, 0, 0.
    bool open = true;
    for (int k = 0; k < ConceptRows; ++k) {
        ConceptRow &c = m_v.concepts[k];
        readRow(m_concept[k], c);
        const int before = c.conceptIndex;
        c.conceptIndex = open ? qMax(0, m_cbConcept[k]->currentIndex()) : 0;
        // A row keeps its regime while its concept stays.
        if (c.conceptIndex != before)
            c.regime.clear();
        open = open && c.conceptIndex != 0;
        const Cents pct = TypedAmount(m_alic[k]);
        // The percentage is kept as the raw value of the typed amount, in the same form showForm
        // formats back with two decimals. A negative value becomes 0, and one above
        // MaxConceptPercent becomes that limit.
        c.percent = int(qBound<qint64>(0, pct.value(), qint64(MaxConceptPercent)));
    }
    if (IsOrdinaryType(m_v.type))
        TypeVoucherRegime(m_v, m_Edregimen->text().trimmed());
    for (int g = 0; g < TaxGroups; ++g) {
        TaxGroup &t = m_v.groups[g];
        t.on = m_group[g]->isChecked();
        readRow(m_net[g], t.net);
        readRow(m_vat[g], t.vat);
        t.ratePosition = qMax(0, m_cbiva[g]->currentIndex());
        t.calc = m_calc[g]->isChecked();
        m_v.activities[g] = qMax(0, m_cbActiv[g]->currentIndex());
    }
}

// The account label comes from m_labels, so showForm calls learn with the voucher's accounts
// before any row is shown.
void TCompro2Form::showRow(const Row &r, const VoucherRow &v)
{
    r.side->setText(QString(v.side));
    m_labels.show(r.account, v.account, v.amount);
    r.amount->setText(amountText(v.amount));
    r.detail->setText(v.detail);
    r.resta->setChecked(v.subtract);
}

// m_showing stays set for the whole update, so the change signals these setters fire do not
// restart the timer.
void TCompro2Form::showForm()
{
    m_showing = true;
    m_labels.learn(m_state, m_prompter, VoucherAccounts(m_v));
    showRow(m_total, m_v.total);
    m_chexento->setChecked(m_v.exemptOn);
    showRow(m_exempt, m_v.exempt);
    // The stored activity is clamped to the list. An empty list gives index -1, which clears the
    // selection.
    m_cbActiv0->setCurrentIndex(qMin(m_v.activities[3], m_cbActiv0->count() - 1));
    bool open = true;
    // Concept rows appear only for ordinary types, and only up to and including the first row with
    // concept 0, so one empty row is offered after the filled ones. With concepts 2, 4, 0, 0, rows
    // 1 to 3 show and row 4 is hidden.
    for (int k = 0; k < ConceptRows; ++k) {
        const ConceptRow &c = m_v.concepts[k];
        showRow(m_concept[k], c);
        m_cbConcept[k]->setCurrentIndex(c.conceptIndex);
        m_alic[k]->setText(c.percent ? Cents(c.percent).format(u"0.00") : QString());
        for (QWidget *w : {static_cast<QWidget *>(m_cbConcept[k]), static_cast<QWidget *>(m_concept[k].side),
                           static_cast<QWidget *>(m_concept[k].account), static_cast<QWidget *>(m_concept[k].amount),
                           static_cast<QWidget *>(m_concept[k].detail), static_cast<QWidget *>(m_concept[k].resta),
                           static_cast<QWidget *>(m_alic[k])})
            w->setVisible(open && IsOrdinaryType(m_v.type));
        open = open && c.conceptIndex != 0;
    }
    for (int g = 0; g < TaxGroups; ++g) {
        const TaxGroup &t = m_v.groups[g];
        m_group[g]->setChecked(t.on);
        showRow(m_net[g], t.net);
        showRow(m_vat[g], t.vat);
        m_cbiva[g]->setCurrentIndex(t.ratePosition);
        m_calc[g]->setChecked(t.calc);
        m_cbActiv[g]->setCurrentIndex(qMin(m_v.activities[g], m_cbActiv[g]->count() - 1));
    }
    // The regime the lines read back gave the voucher.
    if (IsOrdinaryType(m_v.type) && m_Edregimen->text().trimmed() != m_v.regime)
        m_Edregimen->setText(m_v.regime);
    showOptionalData();

    // The totals are those of the lines as they would be built now. A balance other than zero is
    // shown in bold red.
    const BuiltLines built = BuildVoucherLines(m_v);
    m_LDebito->setText(amountText(built.debit));
    m_LCredito->setText(amountText(built.credit));
    m_LSaldo->setText(amountText(built.debit - built.credit));
    m_LSaldo->setStyleSheet(built.debit == built.credit ? QString() : u"color: red; font-weight: bold"_s);
    m_showing = false;
}

void TCompro2Form::Recalculate()
{
    // Stopped first, so a timeout still pending after a direct call such as Calcular or Aceptar
    // does not run a second pass.
    m_timer->stop();
    readForm();
    ClearSectionsOff(m_v);
    if (m_chAutoCalc->isChecked())
        CalculateBackward(m_v, m_v.total.amount);
    // The lines as they will be stored go back into the rows, so a row without an account shows
    // the one the concept list in use gives it; a row's own account stays.
    ApplyVoucherLines(m_v, BuildVoucherLines(m_v).text(), true);
    showForm();
    layoutForType();
    warnAboutMonth();
}

// Skipped when no month was armed, after the accountant turned warnings off, or while the date or
// month field has focus, so typing there is not interrupted.
void TCompro2Form::warnAboutMonth()
{
    if (m_month == 0 || m_monthWarningOff || m_EdFecha->hasFocus() || m_EdMes->hasFocus())
        return;
    // No warning only when both the date's month index and the typed month equal the browser's
    // month.
    if (MonthIndexOfDate(m_v.date) == m_month && m_v.month == m_month)
        return;
    // Yes sends focus to the date field. No turns the warning off for the rest of this window.
    if (m_prompter.confirmYesNo(u"La fecha o el mes ingresados no corresponden al mes corriente.\r\nSeleccione una "
                                "opción: \r\n\r\n[Si] para corregir la fecha.\r\n[No] Para no ver más esta "
                                "advertencia."_s))
        m_EdFecha->setFocus();
    else
        m_monthWarningOff = true;
}

// Reads the type from the combo rather than m_v.type, so the layout follows a new choice before
// readForm has run.
void TCompro2Form::layoutForType()
{
    const int type = SelectedVoucherType(m_cbTipoCom);
    const bool ordinary = IsOrdinaryType(type);
    for (int g = 0; g < TaxGroups; ++g) {
        m_group[g]->setVisible(ordinary);
        for (const Row *r : {&m_net[g], &m_vat[g]})
            for (QWidget *w : {static_cast<QWidget *>(r->side), static_cast<QWidget *>(r->account),
                               static_cast<QWidget *>(r->amount), static_cast<QWidget *>(r->detail),
                               static_cast<QWidget *>(r->resta)})
                w->setVisible(ordinary && m_group[g]->isChecked());
        m_cbActiv[g]->setVisible(ordinary && m_group[g]->isChecked());
        m_netCaption[g]->setVisible(ordinary && m_group[g]->isChecked());
        m_vatCaption[g]->setVisible(ordinary && m_group[g]->isChecked());
        m_cbiva[g]->setVisible(ordinary && m_group[g]->isChecked());
        m_calc[g]->setVisible(ordinary && m_group[g]->isChecked());
    }
    m_pnumero->setVisible(HasOwnNumber(type));
    m_pcert->setVisible(IsCertificateType(type));
    m_EdRegim->setVisible(type == TTipCompro::VatWithholding);
    // Only a VAT withholding has a regime: its caption goes with the field.
    if (auto *caption = qobject_cast<QWidget *>(m_EdRegim->property("caption").value<QObject *>()))
        caption->setVisible(type == TTipCompro::VatWithholding);
    m_porigen->setVisible(type == TTipCompro::GrossIncomeWithholding);
    m_pjur->setVisible(type == TTipCompro::GrossIncomeWithholding);
    // The exempt row's caption follows the type. For a type with a simple concept it takes up to
    // 20 characters of the combo text after its first four.
    if (type == TTipCompro::VatWithholding)
        m_chexento->setText(u"RETENCION IVA"_s);
    else if (type == TTipCompro::GrossIncomeWithholding)
        m_chexento->setText(u"RETENCION I.B."_s);
    else if (m_types.SimpleConcept(type) != 0)
        m_chexento->setText(m_cbTipoCom->currentText().mid(4, 20));
    else
        m_chexento->setText(u"EXENTO"_s);
}

// A ticket type gets DayZero as its due date. The description is then proposed again in every
// case, through proposeDescription rather than refreshProposal, so a type change also replaces a
// typed description.
void TCompro2Form::TypeChanged()
{
    const int before = m_v.type;
    const int type = SelectedVoucherType(m_cbTipoCom);
    m_ltip->setText(m_types.ShortCode(type));
    if (IsTicketType(type))
        m_EdFechav->setDate(DayZero());
    readForm();
    if (m_v.type != before) {
        // An invoice turned into a credit note, or back: the rows' sides and "RESTA" with it.
        OrientVoucherRows(m_v);
        showForm();
        markChanged();
    }
    proposeDescription();
    layoutForType();
}

void TCompro2Form::proposeDescription()
{
    // The form is read first, so the proposal uses the current fields. The proposal is kept in
    // m_proposal so that refreshProposal can tell it apart from a typed text. The cursor goes back
    // to the start so the beginning of a long text shows.
    readForm();
    m_proposal = ProposedVoucherDescription(m_types.ShortCode(m_v.type), m_v);
    m_EdDesignAsi->setText(m_proposal);
    m_EdDesignAsi->setCursorPosition(0);
}

void TCompro2Form::refreshProposal()
{
    // A description the accountant typed is his; only the window's own proposal follows the fields.
    const QString now = m_EdDesignAsi->text();
    // An empty description also gets a new proposal.
    if (now.trimmed().isEmpty() || now == m_proposal)
        proposeDescription();
}

void TCompro2Form::ChoosePartyClick()
{
    // Picker kind 2 for a sale's customer and kind 1 for a purchase's provider. A cancelled choice
    // changes nothing.
    const auto chosen = m_picker(m_v.sales ? 2 : 1, m_v.party);
    if (!chosen)
        return;
    // Read before the party is taken, because showForm below rewrites every field from m_v. If
    // TakeParty gives no party, the voucher is left as the form shows it.
    readForm();
    const std::optional<PartyChoice> party = TakeParty(m_state, m_prompter, m_v, chosen->code);
    if (!party)
        return;
    ApplyRememberedLines(m_v, *party);
    m_EdProv->setText(m_v.partyName);
    m_EdRiva->setText(m_v.responsibility);
    m_EdPorIB->setText(Cents(m_v.porib).format(u"0.00"));
    showOperationType();
    showForm();
    layoutForType();
    refreshProposal();
    // The party is set, so the total's amount comes next, selected to be typed over.
    m_total.amount->setFocus();
    m_total.amount->selectAll();
}

void TCompro2Form::BtAceptarClick()
{
    // Recalculated first, so the lines that are checked and stored are the ones the screen shows.
    Recalculate();
    StoreRunner runner(m_state.company, m_prompter);
    const std::optional<BuiltLines> built = linesToStore(runner);
    // Each check's refusal goes to the runner. Any refusal it does not accept ends here without
    // storing.
    if (!built || !runner.accepted(BalanceRefusal(*built)))
        return;
    // The type letter is set before the number check, because VoucherNumberRefusal reads it from
    // m_v.
    m_v.typeLetter = VoucherTypeLetter(m_v.type, m_types.ShortCode(m_v.type), m_cbtipo->currentText());
    if (!runner.accepted(VoucherNumberRefusal(m_v)) || !runner.accepted(RegimeRefusal(*built)))
        return;
    store();
}

// Lists the lines as built now: code, side, account, amount and detail in fixed-width columns,
// then the debit, credit and count. The side is blank for a code that LineCode::parse cannot read.
void TCompro2Form::VerCuentasClick()
{
    readForm();
    const BuiltLines built = BuildVoucherLines(m_v);
    QString text = u"CONCEPTO   DC  COD  IMP   DET \r\n"_s;
    for (const VoucherLine &l : built.lines) {
        const auto code = LineCode::parse(l.code);
        text += l.code.leftJustified(20) + (code ? QString(code->side) : QString()) + u' ' + l.account.leftJustified(23)
            + amountText(l.amount).leftJustified(12) + u' ' + l.detail + u"\r\n"_s;
    }
    text += u"Debe="_s + amountText(built.debit) + u"  Haber="_s + amountText(built.credit) + u"\r\nNumero de Pases: "_s
        + QString::number(built.count());
    m_prompter.showNotice(text);
}

void TCompro2Form::VerCodlistClick()
{
    readForm();
    QString text;
    // One line per concept kind. Kinds from 4 on take their caption from ConceptNames at kind - 3,
    // so kind 5 shows name 2; value() gives an empty caption when that is out of range. The kind
    // is padded to two digits, and an empty entry shows only its caption.
    for (int kind = 0; kind < ConceptKinds; ++kind) {
        const ConceptEntry &e = m_v.conceptList.entries[kind];
        const QString caption = kind >= 4 ? m_types.ConceptNames.value(kind - 3) : ConceptCaption(kind);
        text += QString::number(kind).rightJustified(2, u'0') + u' ' + caption.leftJustified(14)
            + (e.isEmpty() ? QString() : QString(e.side) + u' ' + CodeToDotted(e.code)) + u"\r\n"_s;
    }
    m_prompter.showNotice(text);
}

bool TCompro2Form::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the party field opens the picker, and the event is consumed so nothing else acts
    // on it.
    if (watched == m_EdProv && event->type() == QEvent::MouseButtonRelease) {
        ChoosePartyClick();
        return true;
    }
    // A double click on the totals panel reveals the hidden "Ver Codlist" button.
    if (watched == m_pTotales && event->type() == QEvent::MouseButtonDblClick) {
        m_BtnVerCodlist->show();
        return true;
    }
    return VoucherWindow::eventFilter(watched, event);
}

void TCompro2Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    // Enter first marks a change, then routes by the focused widget: the type combo moves on as
    // typeChosen does, a concept combo goes to its amount, the last-number field with no party
    // opens the picker, and anything else moves to the next field.
    case Qt::Key_Enter: {
        markChanged();
        QWidget *from = focusWidget();
        if (from == m_cbTipoCom) {
            typeChosen();
            return;
        }
        for (int k = 0; k < ConceptRows; ++k)
            if (from == m_cbConcept[k]) {
                m_concept[k].amount->setFocus(Qt::TabFocusReason);
                return;
            }
        if (from == m_EdFact2 && m_v.party.isEmpty()) {
            ChoosePartyClick();
            return;
        }
        focusNextChild();
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The same column of the row above or below, past the rows not shown.
        const QList<QWidget *> column = rowsColumn(focusWidget());
        const int at = int(column.indexOf(focusWidget()));
        if (at < 0)
            break;
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        for (int i = at + step; i >= 0 && i < column.size(); i += step)
            if (column[i]->isVisibleTo(this)) {
                column[i]->setFocus(Qt::TabFocusReason);
                return;
            }
        return;
    }
    default: VoucherWindow::keyPressEvent(event);
    }
}
