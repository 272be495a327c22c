/*
 * A dialog that lists a query's stored report definitions, describes the selected one, and lets
 * the user add, edit, delete or choose definitions. Every read and write of the store goes through
 * a StoreRunner with a transaction from the company. fill reloads the list and the button states,
 * and describe refreshes the three text panes whenever the current row changes. Choosing accepts
 * the dialog only when the store operation reports success, and done writes the list's selection
 * back to the query when the dialog ends any other way. OpenReportManager runs the dialog and
 * returns the query's current definition.
 */
#include "reports/ui/tmainform.h"

#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "reports/ui/tedibwhereform.h"
#include "widgets/widgethelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TMainForm::TMainForm(const db::Company &company, Prompter &prompter, TNBIBQuery &query, const QString &selectCaption,
                     const QString &closeCaption, QWidget *parent)
    : QDialog(parent), m_company(company), m_prompter(prompter), m_query(query)
{
    setObjectName(u"TMainForm"_s);
    setWindowTitle(u"Gestor de informes"_s);
    m_agregar = MakeButton(this, "BtAgregar", u"Agregar Informe"_s);
    m_modificar = MakeButton(this, "BtModificar", u"Modificar Informe"_s);
    m_borrar = MakeButton(this, "BtBorrar", u"Borrar Informe"_s);
    connect(m_agregar, &QPushButton::clicked, this, &TMainForm::BtAgregarClick);
    connect(m_modificar, &QPushButton::clicked, this, &TMainForm::BtModificarClick);
    connect(m_borrar, &QPushButton::clicked, this, &TMainForm::BtBorrarClick);
    auto *left = new QVBoxLayout;
    left->addWidget(m_agregar);
    left->addWidget(m_modificar);
    left->addWidget(m_borrar);
    left->addStretch();

    m_list = new QListWidget(this);
    m_list->setObjectName(u"ListBox1"_s);
    // With sorting on, the list shows names alphabetically rather than in the order the store
    // returns them, so rows are later found by exact text, not by index.
    m_list->setSortingEnabled(true);
    // describe ignores the row number it is given and reads the selection again through
    // selectedName.
    connect(m_list, &QListWidget::currentRowChanged, this, &TMainForm::describe);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TMainForm::BtSeleccionarClick);
    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(u"INFORMES"_s, this));
    middle->addWidget(m_list);

    m_columns = MakeMemo(this, "mColumns");
    m_filter = MakeMemo(this, "mFilter");
    m_order = MakeMemo(this, "mOrder");
    m_columnsLabel = new QLabel(u"Columnas del informe"_s, this);
    m_filterLabel = new QLabel(u"Se listarán los registros"_s, this);
    m_orderLabel = new QLabel(u"El informe se ordenará"_s, this);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"DESCRIPCION"_s, this));
    for (auto [label, text] :
         {std::pair{m_columnsLabel, m_columns}, {m_filterLabel, m_filter}, {m_orderLabel, m_order}}) {
        right->addWidget(label);
        right->addWidget(text);
    }

    auto *panes = new QHBoxLayout;
    panes->addLayout(left);
    panes->addLayout(middle, 1);
    panes->addLayout(right, 2);

    m_seleccionar = MakeButton(this, "BtSeleccionar", selectCaption);
    connect(m_seleccionar, &QPushButton::clicked, this, &TMainForm::BtSeleccionarClick);
    QPushButton *cerrar = MakeButton(this, "BtCerrar", closeCaption);
    // Hiding the button does not stop Escape from closing the dialog, since QDialog handles that
    // key through reject.
    cerrar->setVisible(!closeCaption.isEmpty());
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_seleccionar);
    bottom->addWidget(cerrar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addLayout(bottom);
    resize(820, 480);
    // Starts on the query's current definition. When that name is not in the list, fill falls back
    // to the first row.
    fill(m_query.CurrentDefinition);
}

QString TMainForm::selectedName() const
{
    if (m_list->count() == 0)
        return {};
    const QListWidgetItem *item = m_list->currentItem();
    // With items but no current one, the first item stands in, so edit, delete and choose always
    // act on some name.
    return item ? item->text() : m_list->item(0)->text();
}

void TMainForm::fill(const QString &select)
{
    QStringList names;
    // names is filled only inside the run. When the run does not get that far, the list comes out
    // empty and the buttons below are disabled.
    StoreRunner(m_company, m_prompter).run([&] {
        auto tr = m_company.operation();
        names = m_query.ListReportDefinitions(tr);
    });
    m_list->clear();
    m_list->addItems(names);
    const QList<QListWidgetItem *> found = m_list->findItems(select, Qt::MatchExactly);
    // Example: selecting "Ventas" finds that item's row after sorting. An unknown name picks row
    // 0, and an empty list gets -1, meaning no current row.
    m_list->setCurrentRow(found.isEmpty() ? (m_list->count() ? 0 : -1) : m_list->row(found.first()));
    const bool any = m_list->count() > 0;
    // Adding depends on the query having fields, not on the list, so it can be enabled while the
    // list is empty.
    m_agregar->setEnabled(!m_query.fields().isEmpty());
    m_modificar->setEnabled(any);
    m_borrar->setEnabled(any);
    m_seleccionar->setEnabled(any);
    // Called explicitly because setCurrentRow emits no signal when the row number stays the same.
    describe();
}

void TMainForm::describe()
{
    const QString name = selectedName();
    QString columns, filter, order;
    // An empty list causes no store access, and the panes are then cleared.
    if (!name.isEmpty())
        StoreRunner(m_company, m_prompter).run([&] {
            auto tr = m_company.operation();
            columns = m_query.DescribeColumns(tr, name);
            filter = m_query.DescribeFilter(tr, name);
            order = m_query.DescribeOrder(tr, name);
        });
    m_columns->setPlainText(columns.trimmed());
    m_filter->setPlainText(filter.trimmed());
    m_order->setPlainText(order.trimmed());
    // Each caption shows only when its description has text, so a definition with no filter or
    // order shows just its columns.
    m_columnsLabel->setVisible(!columns.isEmpty());
    m_filterLabel->setVisible(!filter.isEmpty());
    m_orderLabel->setVisible(!order.isEmpty());
}

void TMainForm::editor(const QString &oldName)
{
    TEdIBWhereForm form(m_company, m_prompter, m_query, oldName, this);
    // Only a saved form refreshes the list, selecting the name it was saved under. A cancelled
    // edit leaves the list as it was.
    if (form.exec() == QDialog::Accepted)
        fill(form.savedName());
}

void TMainForm::BtAgregarClick()
{
    editor({});
}

void TMainForm::BtModificarClick()
{
    if (!selectedName().isEmpty())
        editor(selectedName());
}

void TMainForm::BtBorrarClick()
{
    const QString name = selectedName();
    // Nothing is deleted without a yes from the prompter.
    if (name.isEmpty() || !m_prompter.confirmYesNo(u"¿Borra el informe "_s + name + u"?"_s))
        return;
    StoreRunner(m_company, m_prompter).operation([&](db::Transaction &tr) { m_query.deleteDefinition(tr, name); });
    // The deleted name is gone, so an empty selection makes fill fall back to the first remaining
    // row.
    fill({});
}

void TMainForm::BtSeleccionarClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // chooseDefinition runs in a store transaction, and its success is what decides whether the
    // dialog closes as accepted.
    const bool stored = StoreRunner(m_company, m_prompter).operation([&](db::Transaction &tr) {
        m_query.chooseDefinition(tr, name);
    });
    if (stored)
        accept();
}

// Every way of closing passes through here, including the close button and Escape through reject.
void TMainForm::done(int result)
{
    // Closed by other means: the selected name is current without being remembered.
    if (result != QDialog::Accepted)
        m_query.CurrentDefinition = selectedName();
    QDialog::done(result);
}

QString OpenReportManager(const db::Company &company, Prompter &prompter, TNBIBQuery &query,
                          const QString &selectCaption, const QString &closeCaption, QWidget *parent)
{
    TMainForm form(company, prompter, query, selectCaption, closeCaption, parent);
    // The result code is ignored. The caller reads only the query's current definition, which done
    // sets to the selection whenever the dialog is not accepted.
    form.exec();
    return query.CurrentDefinition;
}
