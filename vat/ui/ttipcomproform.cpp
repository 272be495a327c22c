/*
 * Edits the additional voucher types of one side, sales or purchases, in two tabs: normal types
 * and types of simple imputation, each shown as parallel list columns above edit fields. Both tabs
 * work on one TTipCompro, read once when the dialog is first shown, and rows() picks which of its
 * two lists a tab changes. Agregar and Reemplazar go through editRows, which lets
 * AddAdditionalType or ReplaceAdditionalType change the list in memory, refills the columns and
 * selects the affected row. Nothing is written until OK, which saves every type of the side in one
 * operation and closes only if that worked.
 */
#include "vat/ui/ttipcomproform.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "widgets/widgethelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace {

// Codes and descriptions are typed in upper case whatever the keyboard gives.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Rewrites whatever is typed to upper case and always accepts it; the length limit comes from
    // the edit's setMaxLength.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

QLineEdit *upperCaseEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

} // namespace

TTipComproForm::TTipComproForm(AppState &state, Prompter &prompter, bool sales, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_sales(sales)
{
    setObjectName(u"TTipComproForm"_s);
    setWindowTitle(sales ? u"Tipos de Comprobantes de Ventas"_s : u"Tipos de Comprobantes de Compras"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeHeading(u"TIPOS DE COMPROBANTES ADICIONALES"_s, this));

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(u"PageControl1"_s);
    // The flag has to be set before buildTab, which reads it to pick the description width, to add
    // the concept box and to wire the buttons.
    m_normal.simple = false;
    tabs->addTab(buildTab(m_normal, u"NORMALES"_s, {u"lbNro"_s, u"lbtipo"_s, u"lbtxt"_s},
                          {u"NRO"_s, u"TIPO"_s, u"DESCRIPCION"_s}, {u"EdNro"_s, u"Edtipo"_s, u"Edtxt"_s},
                          {u"BtnAdd"_s, u"BtnReplace"_s}),
                 u"Normales"_s);
    m_simple.simple = true;
    // The simple tab has five columns; the fourth, with an empty caption, shows each row's concept
    // index and the fifth its concept name.
    tabs->addTab(buildTab(m_simple, u"IMPUTACION SIMPLE (Tipo Retención)"_s,
                          {u"lbNro1"_s, u"lbtipo1"_s, u"lbtxt1"_s, u"lbnConcept"_s, u"lbtxtConcept"_s},
                          {u"NRO"_s, u"TIPO"_s, u"DESCRIPCION"_s, u""_s, u"CONCEPTO IMPUTADO"_s},
                          {u"EdNro1"_s, u"EdTipo1"_s, u"Edtxt1"_s}, {u"BtnAdd1"_s, u"SpeedButton4"_s}),
                 u"De Imputación Simple"_s);
    layout->addWidget(tabs);

    const OkCancelRow buttons = MakeOkCancelRow(this, "BtnOk", "BtnCancel");
    layout->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TTipComproForm::BtnOkClick);
    resize(640, 420);
}

QWidget *TTipComproForm::buildTab(Tab &tab, const QString &title, const QStringList &listNames,
                                  const QStringList &captions, const QStringList &editNames,
                                  const QStringList &buttonNames)
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *caption = new QLabel(title, page);
    caption->setAlignment(Qt::AlignCenter);
    v->addWidget(caption);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    for (int i = 0; i < listNames.size(); ++i) {
        grid->addWidget(new QLabel(captions[i], page), 0, i);
        auto *list = new QListWidget(page);
        list->setObjectName(listNames[i]);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        tab.lists << list;
        grid->addWidget(list, 1, i);
        // The lambda holds the Tab by reference, which is safe to keep because m_normal and
        // m_simple live as long as the dialog. A row of -1, given when a list is cleared, is
        // ignored; a click in any column selects that row in every column.
        connect(list, &QListWidget::currentRowChanged, this, [this, &tab](int row) {
            if (row >= 0)
                selectRow(tab, row);
        });
    }
    // Number, code and concept index are narrow; the descriptions take the room.
    const int widths[] = {40, 60, 0, 24, 0};
    for (int i = 0; i < tab.lists.size(); ++i)
        if (widths[i] > 0)
            tab.lists[i]->setFixedWidth(widths[i]);
    v->addLayout(grid, 1);

    auto *edits = new QHBoxLayout;
    tab.nro = new QLineEdit(page);
    tab.nro->setObjectName(editNames[0]);
    // The number is only shown for the selected row; editRows never reads it.
    tab.nro->setReadOnly(true);
    tab.nro->setFixedWidth(40);
    tab.tipo = upperCaseEdit(editNames[1], 5, page);
    tab.tipo->setFixedWidth(60);
    tab.txt = upperCaseEdit(editNames[2],
                            tab.simple ? TTipCompro::SimpleDescriptionWidth : TTipCompro::NormalDescriptionWidth, page);
    edits->addWidget(tab.nro);
    edits->addWidget(tab.tipo);
    edits->addWidget(tab.txt, 1);
    if (tab.simple) {
        tab.concepts = new QComboBox(page);
        tab.concepts->setObjectName(u"cbConcepts"_s);
        edits->addWidget(tab.concepts);
    }
    v->addLayout(edits);

    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(u"Agregar"_s, page);
    add->setObjectName(buttonNames[0]);
    auto *replace = new QPushButton(u"Reemplazar"_s, page);
    replace->setObjectName(buttonNames[1]);
    for (QPushButton *b : {add, replace})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(replace);
    v->addLayout(buttons);
    if (tab.simple) {
        connect(add, &QPushButton::clicked, this, &TTipComproForm::BtnAdd1Click);
        connect(replace, &QPushButton::clicked, this, &TTipComproForm::SpeedButton4Click);
    } else {
        connect(add, &QPushButton::clicked, this, &TTipComproForm::BtnAddClick);
        connect(replace, &QPushButton::clicked, this, &TTipComproForm::BtnReplaceClick);
    }
    return page;
}

// The types are read on the first showing only, so hiding and showing the dialog again keeps
// unsaved edits.
void TTipComproForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        FormShow();
}

bool TTipComproForm::FormShow()
{
    // The flag is set before reading, so a read that fails is not tried again at the next showing.
    m_loaded = true;
    // On failure nothing on screen changes, and the concept box and lists stay empty.
    if (!StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            m_types.LoadTypes(tr, m_sales);
        }))
        return false;
    m_simple.concepts->clear();
    // The combo's items follow ConceptNames in order, so a combo index equals a row's
    // conceptIndex, as selectRow and editRows assume.
    m_simple.concepts->addItems(m_types.ConceptNames);
    m_simple.concepts->setCurrentIndex(0);
    fillLists(m_normal);
    fillLists(m_simple);
    return true;
}

// The tab is const but the list returned can be changed: it belongs to m_types, not to the tab.
QList<AdditionalType> &TTipComproForm::rows(const Tab &tab)
{
    return tab.simple ? m_types.SimpleTypes : m_types.NormalTypes;
}

void TTipComproForm::fillLists(Tab &tab)
{
    for (QListWidget *list : std::as_const(tab.lists)) {
        // Signals are blocked so clearing a list does not emit currentRowChanged and run selectRow
        // against rows that are being replaced.
        const QSignalBlocker quiet(list);
        list->clear();
    }
    for (const AdditionalType &t : rows(tab)) {
        tab.lists[0]->addItem(QString::number(t.number));
        tab.lists[1]->addItem(t.code);
        tab.lists[2]->addItem(t.description);
        if (tab.simple) {
            tab.lists[3]->addItem(QString::number(t.conceptIndex));
            // value() gives an empty name when the index is outside ConceptNames.
            tab.lists[4]->addItem(m_types.ConceptNames.value(t.conceptIndex));
        }
    }
}

void TTipComproForm::selectRow(Tab &tab, int row)
{
    const QList<AdditionalType> &r = rows(tab);
    // Also catches -1, the target left when an add or replace gives no row.
    if (row < 0 || row >= r.size())
        return;
    for (QListWidget *list : std::as_const(tab.lists)) {
        // Blocked so selecting the row in one column does not call selectRow again through the
        // others.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(row);
    }
    tab.nro->setText(QString::number(r[row].number));
    tab.tipo->setText(r[row].code);
    tab.txt->setText(r[row].description);
    if (tab.concepts)
        tab.concepts->setCurrentIndex(r[row].conceptIndex);
}

void TTipComproForm::editRows(Tab &tab, bool replace)
{
    AdditionalType input;
    input.code = tab.tipo->text();
    input.description = tab.txt->text();
    // Normal types carry concept index 0.
    input.conceptIndex = tab.concepts ? tab.concepts->currentIndex() : 0;
    // Column 0 stands for all columns, since selectRow keeps them on the same row; -1 when nothing
    // is selected.
    const int selected = tab.lists[0]->currentRow();
    int target = -1;
    // Either function gives a message when it refuses the change, and otherwise puts the row to
    // select in target.
    const std::optional<QString> refusal = replace
        ? ReplaceAdditionalType(rows(tab), tab.simple, selected, input, &target)
        : AddAdditionalType(rows(tab), tab.simple, input, &target);
    if (refusal) {
        // A refused change leaves the list and the lists on screen as they were.
        ShowNotice(m_prompter, *refusal);
        return;
    }
    // The lists are refilled from the changed rows and then the new or replaced row is selected,
    // which also copies it into the edit fields.
    fillLists(tab);
    selectRow(tab, target);
}

void TTipComproForm::BtnAddClick()
{
    editRows(m_normal, false);
}

void TTipComproForm::BtnReplaceClick()
{
    editRows(m_normal, true);
}

void TTipComproForm::BtnAdd1Click()
{
    editRows(m_simple, false);
}

void TTipComproForm::SpeedButton4Click()
{
    editRows(m_simple, true);
}

void TTipComproForm::BtnOkClick()
{
    // All types of the side are written in one operation; when it fails the dialog stays open with
    // the edits kept.
    const bool stored = StoreRunner(m_state.company, m_prompter).operation([this](db::Transaction &tr) {
        m_types.SaveTypes(tr, m_sales);
    });
    if (stored)
        accept();
}
