/*
 * Builds the options dialog of the VAT purchase or sales book. The constructor loads the voucher
 * types in a store operation, then builds several parts: the month group with its "every month"
 * switch, a pair of radio buttons choosing all vouchers or a filtered group, the filter grid where
 * each check box enables its own field, a letter-size choice, and an apply button with a label for
 * column totals. query() turns the widgets into a VatBookQuery. showColumns() runs that query to
 * fill the totals label and grows the dialog to fit. checksPass() guards both the apply button and
 * output. storeOptions() remembers the month, and closing() saves the texts.
 */
#include "reports/ui/tdlgivaform.h"

#include "base/amountreading.h"
#include "base/appstate.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "reports/reportsettings.h"
#include "vat/conceptlist.h"
#include "widgets/amountedit.h"
#include "widgets/monthedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Creates a child widget of type W under parent and gives it the object name, read as Latin-1.
template<class W> W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TDlgIvaForm::TDlgIvaForm(const ReportDialogContext &context, bool sales, QWidget *parent)
    : ReportOptionsDialog(context, sales ? u"Libro IVA Ventas"_s : u"Libro IVA Compras"_s, parent), m_sales(sales)
{
    setObjectName(u"TDlgIvaForm"_s);
    setWindowTitle(sales ? u"Informe: Libro IVA Ventas"_s : u"Informe: Libro IVA Compras"_s);
    // The types must be loaded before the type combo is filled from TypeListTexts further down.
    StoreRunner(m_context.state.company, m_context.prompter).operation([this](db::Transaction &tr) {
        m_types.LoadTypes(tr, m_sales);
    });

    auto *month = new QGroupBox(u"Mes del informe"_s, this);
    m_pMes = named<QWidget>(month, "pMes");
    m_EdMes = addVatMonthField(m_pMes);
    auto *monthRow = new QVBoxLayout(m_pMes);
    monthRow->setContentsMargins(0, 0, 0, 0);
    monthRow->addWidget(m_EdMes);
    auto *note = new QLabel(
        u"Se Incluirán todos los comprobantes asignados al mes ingresado sin tener en cuenta sus fechas"_s, m_pMes);
    note->setWordWrap(true);
    monthRow->addWidget(note);
    m_chTodos = new QCheckBox(u"Todos los meses"_s, month);
    m_chTodos->setObjectName(u"chTodos"_s);
    auto *monthLayout = new QVBoxLayout(month);
    monthLayout->addWidget(m_pMes);
    monthLayout->addWidget(m_chTodos);
    connect(m_chTodos, &QCheckBox::toggled, this, [this](bool on) { m_pMes->setVisible(!on); });
    body()->addWidget(month);

    m_rbTodos = new QRadioButton(u"Listar todos los comprobantes del mes"_s, this);
    m_rbTodos->setObjectName(u"rbTodos"_s);
    m_rbGrupo = new QRadioButton(u"Listar solo un grupo de comprobantes"_s, this);
    m_rbGrupo->setObjectName(u"rbGrupo"_s);
    // The dialog starts on "all vouchers"; the rbGrupoClick() call below then hides the group
    // panel.
    m_rbTodos->setChecked(true);
    body()->addWidget(m_rbTodos);
    body()->addWidget(m_rbGrupo);

    m_pGrupo = named<QWidget>(this, "pGrupo");
    auto *grid = new QGridLayout(m_pGrupo);
    m_chTipo = new QCheckBox(u"Para el siguiente  tipo de Comprobante"_s, m_pGrupo);
    m_chTipo->setObjectName(u"chTipo"_s);
    m_cbTipoCom = named<QComboBox>(m_pGrupo, "cbTipoCom");
    m_cbTipoCom->addItems(m_types.TypeListTexts(false));
    m_chCuit = new QCheckBox(u"Para el siguiente CUIT"_s, m_pGrupo);
    m_chCuit->setObjectName(u"chCuit"_s);
    m_EdCuit = named<QLineEdit>(m_pGrupo, "EdCuit");
    m_chImp = new QCheckBox(u"No menor a este importe"_s, m_pGrupo);
    m_chImp->setObjectName(u"chImp"_s);
    m_EdImp = named<AmountEdit>(m_pGrupo, "EdImp");
    auto *refLabel = new QLabel(u"El campo Referencia"_s, m_pGrupo);
    m_chref = new QCheckBox(u"Contiene "_s, m_pGrupo);
    m_chref->setObjectName(u"chref"_s);
    m_EdRef0 = named<QLineEdit>(m_pGrupo, "EdRef0");
    m_chNoRef = new QCheckBox(u"No Contiene "_s, m_pGrupo);
    m_chNoRef->setObjectName(u"chNoRef"_s);
    m_EdRef1 = named<QLineEdit>(m_pGrupo, "EdRef1");
    m_chIv = new QCheckBox(u"Incluir Retenciones IVA"_s, m_pGrupo);
    m_chIv->setObjectName(u"chIv"_s);
    m_chIB = new QCheckBox(u"Incluir Retenciones I.B."_s, m_pGrupo);
    m_chIB->setObjectName(u"chIB"_s);
    // Both withholding boxes start checked, and rbGrupoClick() checks them again whenever the
    // group choice is left.
    m_chIv->setChecked(true);
    m_chIB->setChecked(true);
    grid->addWidget(m_chTipo, 0, 0);
    grid->addWidget(m_cbTipoCom, 0, 1);
    grid->addWidget(m_chCuit, 1, 0);
    grid->addWidget(m_EdCuit, 1, 1);
    grid->addWidget(m_chImp, 2, 0);
    grid->addWidget(m_EdImp, 2, 1);
    grid->addWidget(refLabel, 3, 0, 1, 2);
    grid->addWidget(m_chref, 4, 0);
    grid->addWidget(m_EdRef0, 4, 1);
    grid->addWidget(m_chNoRef, 5, 0);
    grid->addWidget(m_EdRef1, 5, 1);
    grid->addWidget(m_chIv, 6, 0);
    grid->addWidget(m_chIB, 6, 1);
    body()->addWidget(m_pGrupo);
    // Each filter check box is paired with the field it enables.
    const std::pair<QCheckBox *, QWidget *> filters[] = {
        {m_chTipo, m_cbTipoCom}, {m_chCuit, m_EdCuit}, {m_chImp, m_EdImp}, {m_chref, m_EdRef0}, {m_chNoRef, m_EdRef1}};
    for (const auto &[box, field] : filters) {
        // This runs once before connecting, so every field starts disabled because every box
        // starts unchecked.
        filterToggled(box, field);
        connect(box, &QCheckBox::toggled, this, [this, box, field] { filterToggled(box, field); });
    }
    // Only m_rbTodos is connected: with two exclusive radio buttons its toggle fires on every
    // switch, and the handler reads m_rbGrupo itself.
    connect(m_rbTodos, &QRadioButton::toggled, this, &TDlgIvaForm::rbGrupoClick);
    connect(m_EdCuit, &QLineEdit::textChanged, this, &TDlgIvaForm::EdCuitChange);
    rbGrupoClick();

    auto *options = new QFormLayout;
    m_cbFontSize = named<QComboBox>(this, "cbFontSize");
    // The item index is the font step returned by fontStep(): "Normal" is 0 and "+3" is 3.
    m_cbFontSize->addItems({u"Normal"_s, u"+1"_s, u"+2"_s, u"+3"_s});
    options->addRow(u"Tamaño de letra"_s, m_cbFontSize);
    body()->addLayout(options);

    auto *apply = new QPushButton(u"Aplicar"_s, this);
    apply->setObjectName(u"BtnApply"_s);
    // Not auto-default, so pressing Enter in a field does not run the apply button.
    apply->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, &TDlgIvaForm::BtnApplyClick);
    body()->addWidget(apply);
    m_lCols = named<QLabel>(this, "lCols");
    // A monospaced font keeps the columns of the totals preview aligned.
    m_lCols->setFont(QFont(u"DejaVu Sans Mono"_s, 8));
    m_lCols->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body()->addWidget(m_lCols);
}

// Enables the field while its box is checked. On unchecking, a line edit is cleared and a combo
// goes back to its first item. This matters because query() reads the CUIT and reference texts
// without looking at their boxes.
void TDlgIvaForm::filterToggled(QCheckBox *box, QWidget *field)
{
    const bool on = box->isChecked();
    field->setEnabled(on);
    if (on)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->clear();
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setCurrentIndex(0);
}

// Leaving the group choice unchecks all five filter boxes, and each toggle clears its field
// through filterToggled(). It also sets both withholding boxes back on, so a later group choice
// starts from the defaults.
void TDlgIvaForm::rbGrupoClick()
{
    const bool group = m_rbGrupo->isChecked();
    m_pGrupo->setVisible(group);
    if (group)
        return;
    for (QCheckBox *box : {m_chTipo, m_chCuit, m_chImp, m_chref, m_chNoRef})
        box->setChecked(false);
    m_chIv->setChecked(true);
    m_chIB->setChecked(true);
}

// The totals are refreshed only once the text passes the CUIT check digit, so partial input does
// not start a store operation.
void TDlgIvaForm::EdCuitChange()
{
    if (CuitCheckDigitOk(m_EdCuit->text()))
        showColumns();
}

VatBookQuery TDlgIvaForm::query() const
{
    VatBookQuery q;
    q.yearId = m_context.state.CurrentFiscalYear.id;
    q.sales = m_sales;
    // Month 0 stands for every month; otherwise the month edit's date is turned into an index by
    // MonthIndexOfDate.
    q.month = m_chTodos->isChecked() ? 0 : MonthIndexOfDate(m_EdMes->date());
    // For "all vouchers" the filter keeps its default values.
    if (!m_rbGrupo->isChecked())
        return q;
    VatBookFilter &f = q.filter;
    // With the type box unchecked the type is 0. Otherwise the combo index is mapped to a voucher
    // code through the loaded types.
    f.type = m_chTipo->isChecked() ? m_types.CodeAtListIndex(m_cbTipoCom->currentIndex()) : 0;
    f.cuit = m_EdCuit->text().trimmed();
    // An unreadable amount becomes zero cents, and a negative one is clamped to zero; for example
    // "-50" gives a minimum of 0.
    f.minimum = ReadAmount(m_EdImp->text(), AmountReading::Typed).value_or(Cents());
    if (f.minimum.isNegative())
        f.minimum = Cents();
    f.refContains = m_EdRef0->text();
    f.refNotContains = m_EdRef1->text();
    f.vatWithholdings = m_chIv->isChecked();
    f.grossIncomeWithholdings = m_chIB->isChecked();
    return q;
}

int TDlgIvaForm::fontStep() const
{
    // The index is -1 when no item is current, and that is clamped to step 0.
    return std::max(0, m_cbFontSize->currentIndex());
}

bool TDlgIvaForm::checksPass()
{
    const QString problems = VatBookProblems(m_context.state.CurrentFiscalYear, m_EdMes->date(), m_chTodos->isChecked(),
                                             m_EdCuit->text());
    // With no problems this returns true without asking. Otherwise the user decides through a
    // yes/no question built from the problem text.
    return problems.isEmpty() || ConfirmYesNo(m_context.prompter, VatBookProblemsQuestion(problems));
}

void TDlgIvaForm::showColumns()
{
    const VatBookQuery q = query();
    StoreRunner(m_context.state.company, m_context.prompter).operation([this, &q](db::Transaction &tr) {
        const QStringList names = ParseConceptNames(LoadCompanyConcepts(tr, m_sales).names);
        m_lCols->setText(VatColumnPreview(VatColumnTotals(tr, q, names), 7, 56));
    });
    // The totals make the dialog taller. Its new minimum ignores the wrapped month note, which
    // would be squeezed onto its field: grow by what the note needs at the dialog's width.
    if (QLayout *l = layout(); l && l->hasHeightForWidth()) {
        // The layout is activated first so that its height-for-width reflects the new text of the
        // totals label before it is measured.
        l->activate();
        const int needed = l->totalHeightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
}

void TDlgIvaForm::BtnApplyClick()
{
    if (checksPass())
        showColumns();
}

// Output runs the same problem check as the apply button.
bool TDlgIvaForm::outputAllowed()
{
    return checksPass();
}

void TDlgIvaForm::storeOptions()
{
    // The month is remembered only when a single month was chosen.
    if (!m_chTodos->isChecked())
        rememberVatMonth(m_EdMes->date());
}

void TDlgIvaForm::closing()
{
    // Only the texts are saved; none of the voucher filters persist.
    saveTexts();
}
