/*
 * Edits one report definition of a query, loaded by its old name or started empty, and saves it on
 * acceptance. It has a name field and three tabs of grids for columns, filter conditions and
 * order. Each row is built from combo boxes placed in cells, and a field combo's first item is
 * always a placeholder. The constructor fills the grids from the stored definition and adds one
 * blank column row. Choosing a field in the last column row adds another, so a blank row stays at
 * the end. definition() reads the grids back, drops incomplete rows and normalises the
 * connectives. BtAceptarClick() checks the values, saves through the query under the old name and
 * accepts only when the save succeeded.
 */
#include "reports/ui/tedibwhereform.h"

#include "base/helpers.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "widgets/widgethelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Grid column indices in display order; the last member of each enum is the column count.
enum ColumnCell { CCampo, CTitulo, CAncho, CTotaliza, CFormato, CAlineacion, CColumns };
enum ConditionCell { KConector, KCampo, KComparacion, KValor1, KValor2, KColumns };
enum OrderCell { OCampo, ODireccion, OColumns };

// Offers the masks for a field's type: floats get decimal masks, "m/year" gets month masks, and
// other dates get day masks. Each list ends with an empty entry, and other classes get only that
// entry.
QStringList masksOf(const QString &type)
{
    switch (ClassOfType(type)) {
    case FieldClass::Numeric:
        if (type == u"float")
            return {u"0;(0); "_s, u"00;(00); "_s, u"000;(000); "_s, u"0.0;(0.0); "_s, u"0.00;(0.00); "_s, QString()};
        return {u"0;(0); "_s, u"00;(00); "_s, u"000;(000); "_s, QString()};
    case FieldClass::Date:
        if (type == u"m/year")
            return {u"mm/yy"_s, u"mmm/yy"_s, u"mm/yyyy"_s, u"mmm/yyyy"_s, QString()};
        return {u"dd/mm/yy"_s, u"mm/dd/yy"_s, u"dd/mm/yyyy"_s, u"mm/dd/yyyy"_s, QString()};
    default: return {QString()};
    }
}

// A date value is typed as a date ("m/year": month/year) and stored as its day number.
QString storedDate(const QString &type, const QString &typed)
{
    // Empty input is stored empty.
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    // A "m/year" value gets "01/" in front, so it is parsed as the first day of that month.
    // Unparsable input is stored empty, and definition() then drops the line as incomplete.
    const auto date = TypedDate(type == u"m/year" ? u"01/"_s + t : t);
    return date ? QString::number(DayZero().daysTo(*date)) : QString();
}

QString shownDate(const QString &type, const QString &stored)
{
    bool ok = false;
    // A stored value that is not a number shows as empty.
    const qint64 days = stored.toLongLong(&ok);
    if (!ok)
        return {};
    // Inverse of storedDate(): the stored day count is added to DayZero(), then formatted as
    // MM/yyyy or dd/MM/yyyy.
    return DayZero().addDays(days).toString(type == u"m/year" ? u"MM/yyyy"_s : u"dd/MM/yyyy"_s);
}

QComboBox *combo(const QStringList &items, int current)
{
    // The combo has no parent; setCellWidget() takes it over. A current index of -1 leaves nothing
    // selected.
    auto *c = new QComboBox;
    c->addItems(items);
    c->setCurrentIndex(current);
    return c;
}

QString cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell with no item reads as empty.
    return item ? item->text() : QString();
}

} // namespace

TEdIBWhereForm::TEdIBWhereForm(const db::Company &company, Prompter &prompter, const TNBIBQuery &query,
                               const QString &oldName, QWidget *parent)
    : QDialog(parent), m_company(company), m_prompter(prompter), m_query(query), m_oldName(oldName)
{
    setObjectName(u"TEdIBWhereForm"_s);
    setWindowTitle(oldName.isEmpty() ? u"Agregar Informe"_s : u"Modificar Informe"_s);
    m_EdNombre = new QLineEdit(oldName, this);
    m_EdNombre->setObjectName(u"EdNombre"_s);
    m_EdNombre->setMaxLength(80);
    auto *head = new QFormLayout;
    head->addRow(u"Nombre"_s, m_EdNombre);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_s);

    // Columns
    auto *columnsPage = new QWidget;
    m_columns = new QTableWidget(0, CColumns, columnsPage);
    m_columns->setObjectName(u"GridColumnas"_s);
    m_columns->setHorizontalHeaderLabels(
        {u"Campos"_s, u"Título de columna"_s, u"Ancho (%)"_s, u"Totaliza"_s, u"Formato"_s, u"Alineación"_s});
    m_columns->horizontalHeader()->setSectionResizeMode(CTitulo, QHeaderView::Stretch);
    auto *columnButtons = new QVBoxLayout;
    QPushButton *add = MakeButton(columnsPage, "BtAgregarColumna", u"Agregar"_s);
    QPushButton *del = MakeButton(columnsPage, "BtBorrarColumna", u"Borrar"_s);
    QPushButton *up = MakeButton(columnsPage, "BtSubir", u"Subir"_s);
    QPushButton *down = MakeButton(columnsPage, "BtBajar", u"Bajar"_s);
    connect(add, &QPushButton::clicked, this, [this] { addColumnRow(); });
    connect(del, &QPushButton::clicked, this, [this] {
        // Deletion happens only when a row is current.
        if (m_columns->currentRow() >= 0)
            m_columns->removeRow(m_columns->currentRow());
    });
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(1); });
    for (QPushButton *b : {add, del, up, down})
        columnButtons->addWidget(b);
    columnButtons->addStretch();
    auto *columnsLayout = new QHBoxLayout(columnsPage);
    columnsLayout->addWidget(m_columns);
    columnsLayout->addLayout(columnButtons);
    m_tabs->addTab(columnsPage, u"Columnas del informe"_s);

    // Filter
    auto *filterPage = new QWidget;
    m_conditions = new QTableWidget(0, KColumns, filterPage);
    m_conditions->setObjectName(u"GridFiltro"_s);
    m_conditions->setHorizontalHeaderLabels({u"Conector"_s, u"Campo"_s, u"Comparación"_s, u"Valor"_s, u"Valor 2"_s});
    m_conditions->horizontalHeader()->setSectionResizeMode(KValor1, QHeaderView::Stretch);
    QPushButton *addCondition = MakeButton(filterPage, "BtAgregarCondicion",
                                           u"<....haga clic aquí para agregar una condición....>"_s);
    QPushButton *delCondition = MakeButton(filterPage, "BtBorrarCondicion", u"Borrar"_s);
    connect(addCondition, &QPushButton::clicked, this, [this] { addConditionRow(); });
    connect(delCondition, &QPushButton::clicked, this, [this] {
        if (m_conditions->currentRow() >= 0)
            m_conditions->removeRow(m_conditions->currentRow());
        // After a deletion the connectives are offered again, so that a line which became first
        // regains "donde" and "donde (".
        offerConnectives();
    });
    auto *filterLayout = new QVBoxLayout(filterPage);
    filterLayout->addWidget(new QLabel(u"Se listarán los registros"_s));
    filterLayout->addWidget(m_conditions);
    auto *filterButtons = new QHBoxLayout;
    filterButtons->addWidget(addCondition);
    filterButtons->addWidget(delCondition);
    filterLayout->addLayout(filterButtons);
    m_tabs->addTab(filterPage, u"Registros a listar"_s);

    // Order
    auto *orderPage = new QWidget;
    m_order = new QTableWidget(0, OColumns, orderPage);
    m_order->setObjectName(u"GridOrden"_s);
    m_order->setHorizontalHeaderLabels({u"por"_s, u"con dirección"_s});
    m_order->horizontalHeader()->setSectionResizeMode(OCampo, QHeaderView::Stretch);
    QPushButton *addOrder = MakeButton(orderPage, "BtAgregarOrden",
                                       u"<....haga clic aquí para agregar una definición de orden....>"_s);
    QPushButton *delOrder = MakeButton(orderPage, "BtBorrarOrden", u"Borrar"_s);
    connect(addOrder, &QPushButton::clicked, this, [this] { addOrderRow(); });
    connect(delOrder, &QPushButton::clicked, this, [this] {
        if (m_order->currentRow() >= 0)
            m_order->removeRow(m_order->currentRow());
    });
    auto *orderLayout = new QVBoxLayout(orderPage);
    orderLayout->addWidget(new QLabel(u"El informe se ordenará"_s));
    orderLayout->addWidget(m_order);
    auto *orderButtons = new QHBoxLayout;
    orderButtons->addWidget(addOrder);
    orderButtons->addWidget(delOrder);
    orderLayout->addLayout(orderButtons);
    m_tabs->addTab(orderPage, u"Orden del informe"_s);

    QPushButton *aceptar = MakeButton(this, "BtAceptar", u"Aceptar"_s);
    QPushButton *cancelar = MakeButton(this, "BtCancelar", u"Cancelar"_s);
    connect(aceptar, &QPushButton::clicked, this, &TEdIBWhereForm::BtAceptarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(aceptar);
    buttons->addWidget(cancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    m_columns->setColumnWidth(CCampo, 190);
    m_columns->setColumnWidth(CFormato, 130);
    m_conditions->setColumnWidth(KCampo, 190);
    m_conditions->setColumnWidth(KComparacion, 170);
    resize(980, 440);

    ReportDefinition def;
    if (!oldName.isEmpty())
        StoreRunner(m_company, m_prompter).run([&] {
            auto tr = m_company.operation();
            def = m_query.readDefinition(tr, oldName);
        });
    for (const ColumnDefinition &c : def.columns)
        addColumnRow(c);
    // A trailing blank row always exists, so a new column is added by picking a field in it.
    addColumnRow();
    for (const ConditionCode &c : def.conditions)
        addConditionRow(c);
    for (const OrderCode &o : def.order)
        addOrderRow(o);
}

// Index 0 is the placeholder and gives null; any other index gives the field whose number is the
// item's data.
const QueryField *TEdIBWhereForm::rowField(const QTableWidget *grid, int row, int column) const
{
    const auto *c = qobject_cast<QComboBox *>(grid->cellWidget(row, column));
    if (!c || c->currentIndex() <= 0)
        return nullptr;
    return m_query.field(c->currentData().toInt());
}

void TEdIBWhereForm::addColumnRow(const ColumnDefinition &column)
{
    const int row = m_columns->rowCount();
    m_columns->insertRow(row);
    auto *fields = new QComboBox;
    fields->addItem(u"seleccione campo"_s, -1);
    for (const QueryField &f : m_query.fields())
        fields->addItem(f.name, f.number);
    bool ok = false;
    const int number = column.field.toInt(&ok);
    // The stored field is text holding its number. A non-number or an unknown number selects the
    // placeholder, because findData gives -1 and that is raised to 0.
    fields->setCurrentIndex(ok ? std::max(0, fields->findData(number)) : 0);
    m_columns->setCellWidget(row, CCampo, fields);
    m_columns->setItem(row, CTitulo, new QTableWidgetItem(column.title));
    m_columns->setItem(row, CAncho, new QTableWidgetItem(column.width));
    auto *total = new QTableWidgetItem;
    // The total cell is checkable but not editable as text.
    total->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    total->setCheckState(column.totalises() ? Qt::Checked : Qt::Unchecked);
    m_columns->setItem(row, CTotaliza, total);
    const QueryField *f = ok ? m_query.field(number) : nullptr;
    // The mask combo is editable, so any mask can be typed. The stored mask is set as its text
    // even when it is not among the offered items.
    auto *mask = combo(masksOf(f ? f->type : QString()), -1);
    mask->setEditable(true);
    mask->setEditText(column.mask);
    m_columns->setCellWidget(row, CFormato, mask);
    // Stored alignment "1" is right and "2" is centre; anything else, including empty, is left.
    const int align = column.alignment == u"1" ? 1 : column.alignment == u"2" ? 2 : 0;
    m_columns->setCellWidget(row, CAlineacion, combo({u"Izquierda"_s, u"Derecha"_s, u"Centro"_s}, align));
    // The row is looked up by the combo's pointer on each change, because moving or deleting rows
    // shifts the row numbers.
    connect(fields, &QComboBox::currentIndexChanged, this, [this, fields] {
        for (int r = 0; r < m_columns->rowCount(); ++r)
            if (m_columns->cellWidget(r, CCampo) == fields)
                fieldChosen(r);
    });
}

// Fills the row with the field's defaults, replacing what was typed: title, width, totals checked
// for numbers, the type's masks with a standard one, and right alignment for numbers. When the row
// was the last one, a new blank row is appended.
void TEdIBWhereForm::fieldChosen(int row)
{
    const QueryField *f = rowField(m_columns, row, CCampo);
    if (!f)
        return;
    m_columns->item(row, CTitulo)->setText(f->title);
    m_columns->item(row, CAncho)->setText(QString::number(f->width));
    const FieldClass cls = ClassOfType(f->type);
    m_columns->item(row, CTotaliza)->setCheckState(cls == FieldClass::Numeric ? Qt::Checked : Qt::Unchecked);
    auto *mask = qobject_cast<QComboBox *>(m_columns->cellWidget(row, CFormato));
    mask->clear();
    mask->addItems(masksOf(f->type));
    QString standard;
    // The standard mask is "0.00;(0.00); " for floats and "0" for other numbers. Type "date" gets
    // "dd/mm/yyyy" and other dates get "mmm/yy". Other classes get an empty mask.
    if (cls == FieldClass::Numeric)
        standard = f->type == u"float" ? u"0.00;(0.00); "_s : u"0"_s;
    else if (cls == FieldClass::Date)
        standard = f->type == u"date" ? u"dd/mm/yyyy"_s : u"mmm/yy"_s;
    mask->setEditText(standard);
    qobject_cast<QComboBox *>(m_columns->cellWidget(row, CAlineacion))
        ->setCurrentIndex(cls == FieldClass::Numeric ? 1 : 0);
    if (row == m_columns->rowCount() - 1)
        addColumnRow();
}

void TEdIBWhereForm::moveColumn(int delta)
{
    const int row = m_columns->currentRow();
    const int to = row + delta;
    // Nothing happens without a current row or when the move would leave the grid, for example
    // moving up from row 0.
    if (row < 0 || to < 0 || to >= m_columns->rowCount())
        return;
    // Rebuild the rows in the new order, incomplete rows included.
    QList<ColumnDefinition> rows;
    // Every row is read back, blank rows included, so the trailing blank row survives the rebuild.
    for (int r = 0; r < m_columns->rowCount(); ++r) {
        ColumnDefinition c;
        const QueryField *f = rowField(m_columns, r, CCampo);
        c.field = f ? QString::number(f->number) : QString();
        c.fieldName = f ? f->name : QString();
        c.title = cell(m_columns, r, CTitulo);
        c.width = cell(m_columns, r, CAncho);
        c.totalise = m_columns->item(r, CTotaliza)->checkState() == Qt::Checked ? u"1"_s : u"0"_s;
        c.mask = qobject_cast<QComboBox *>(m_columns->cellWidget(r, CFormato))->currentText();
        c.alignment = QString::number(qobject_cast<QComboBox *>(m_columns->cellWidget(r, CAlineacion))->currentIndex());
        rows << c;
    }
    rows.swapItemsAt(row, to);
    // Clearing the row count deletes the old cell widgets. addColumnRow() then builds new ones and
    // connects them again.
    m_columns->setRowCount(0);
    for (const ColumnDefinition &c : rows)
        addColumnRow(c);
    // The moved row stays current, so pressing "Subir" again keeps moving it.
    m_columns->setCurrentCell(to, CTitulo);
}

void TEdIBWhereForm::addConditionRow(const ConditionCode &condition)
{
    const int row = m_conditions->rowCount();
    m_conditions->insertRow(row);
    // Item 6 is ")", which is stored as a closing flag and not as a connective index.
    const int connective = condition.closes ? 6 : condition.connective;
    m_conditions->setCellWidget(
        row, KConector, combo({u"donde"_s, u"donde ("_s, u"y"_s, u"o"_s, u"y ("_s, u"o ("_s, u")"_s}, connective));
    auto *fields = new QComboBox;
    fields->addItem(u"seleccione campo"_s, -1);
    // Only fields whose type has a class other than None can be filtered on.
    for (const QueryField &f : m_query.fields())
        if (ClassOfType(f.type) != FieldClass::None)
            fields->addItem(f.name, f.number);
    fields->setCurrentIndex(std::max(0, fields->findData(condition.field)));
    m_conditions->setCellWidget(row, KCampo, fields);
    const QueryField *f = m_query.field(condition.field);
    auto *comparisons = new QComboBox;
    m_conditions->setCellWidget(row, KComparacion, comparisons);
    const bool date = f && ClassOfType(f->type) == FieldClass::Date;
    // Date values are shown as typed dates; other values are shown as stored.
    m_conditions->setItem(row, KValor1,
                          new QTableWidgetItem(date ? shownDate(f->type, condition.value1) : condition.value1));
    m_conditions->setItem(row, KValor2,
                          new QTableWidgetItem(date ? shownDate(f->type, condition.value2) : condition.value2));
    // The comparison list must be filled before its index is set. Stored comparison k is item k +
    // 1, because item 0 is the placeholder.
    conditionFieldChosen(row);
    comparisons->setCurrentIndex(condition.comparison + 1);
    offerConnectives();
    connect(fields, &QComboBox::currentIndexChanged, this, [this, fields] {
        for (int r = 0; r < m_conditions->rowCount(); ++r)
            if (m_conditions->cellWidget(r, KCampo) == fields)
                conditionFieldChosen(r);
    });
}

// On lines after the first, items 0 and 1 are disabled and hidden from the list, and a line left
// on "donde" becomes "y" while "donde (" becomes "y (". The first line gets both back.
void TEdIBWhereForm::offerConnectives()
{
    // "donde" and "donde (" open the filter: only its first line offers them, the others join
    // with "y" and "o".
    for (int r = 0; r < m_conditions->rowCount(); ++r) {
        auto *box = qobject_cast<QComboBox *>(m_conditions->cellWidget(r, KConector));
        // This relies on the combo keeping its default item model and list view.
        auto *items = qobject_cast<QStandardItemModel *>(box->model());
        auto *list = qobject_cast<QListView *>(box->view());
        for (int i : {0, 1}) {
            items->item(i)->setEnabled(r == 0);
            if (list)
                list->setRowHidden(i, r != 0);
        }
        if (r > 0 && box->currentIndex() < 2)
            box->setCurrentIndex(box->currentIndex() == 0 ? 2 : 4);
    }
}

// Changing the field resets the comparison list to its placeholder, so a comparison index never
// carries over to a field of another class.
void TEdIBWhereForm::conditionFieldChosen(int row)
{
    const QueryField *f = rowField(m_conditions, row, KCampo);
    auto *comparisons = qobject_cast<QComboBox *>(m_conditions->cellWidget(row, KComparacion));
    comparisons->clear();
    comparisons->addItem(u"seleccione comparación"_s);
    if (f)
        comparisons->addItems(ComparisonTexts(ClassOfType(f->type)));
}

void TEdIBWhereForm::addOrderRow(const OrderCode &order)
{
    const int row = m_order->rowCount();
    m_order->insertRow(row);
    auto *fields = new QComboBox;
    fields->addItem(u"[......]"_s, -1);
    for (const QueryField &f : m_query.fields())
        fields->addItem(f.name, f.number);
    fields->setCurrentIndex(std::max(0, fields->findData(order.field)));
    m_order->setCellWidget(row, OCampo, fields);
    m_order->setCellWidget(row, ODireccion, combo({u"ascendente"_s, u"descendente"_s}, order.descending ? 1 : 0));
}

ReportDefinition TEdIBWhereForm::definition() const
{
    ReportDefinition d;
    d.name = m_EdNombre->text().trimmed();
    for (int r = 0; r < m_columns->rowCount(); ++r) {
        const QueryField *f = rowField(m_columns, r, CCampo);
        if (!f)
            continue;
        ColumnDefinition c;
        c.field = QString::number(f->number);
        c.fieldName = f->name;
        c.title = cell(m_columns, r, CTitulo);
        c.width = cell(m_columns, r, CAncho).trimmed();
        c.totalise = m_columns->item(r, CTotaliza)->checkState() == Qt::Checked ? u"1"_s : u"0"_s;
        c.mask = qobject_cast<QComboBox *>(m_columns->cellWidget(r, CFormato))->currentText();
        c.alignment = QString::number(qobject_cast<QComboBox *>(m_columns->cellWidget(r, CAlineacion))->currentIndex());
        // counts() decides whether a column with a field is kept.
        if (c.counts())
            d.columns << c;
    }
    for (int r = 0; r < m_conditions->rowCount(); ++r) {
        ConditionCode c;
        c.connective = qobject_cast<QComboBox *>(m_conditions->cellWidget(r, KConector))->currentIndex();
        // A ")" line is kept with connective 0 and no field or values.
        if (c.connective == 6) {
            c.closes = true;
            c.connective = 0;
            d.conditions << c;
            continue;
        }
        // The first line takes no "and"/"or".
        if (d.conditions.isEmpty())
            c.connective = c.connective == 2 || c.connective == 3 ? 0 : c.connective >= 4 ? 1 : c.connective;
        else if (c.connective < 2)
            c.connective = c.connective == 0 ? 2 : 4; // "donde" in the middle reads as "y", "donde (" as "y ("
        // The opening rule looks at the kept lines, not the grid rows. If the grid's first line is
        // dropped as incomplete, the next kept line becomes "donde" or "donde (": "y"/"o" map to 0
        // and "y ("/"o (" to 1.
        const QueryField *f = rowField(m_conditions, r, KCampo);
        // The placeholder gives -1, and that line is skipped.
        c.comparison = qobject_cast<QComboBox *>(m_conditions->cellWidget(r, KComparacion))->currentIndex() - 1;
        if (!f || c.comparison < 0)
            continue;
        c.field = f->number;
        const FieldClass cls = ClassOfType(f->type);
        c.value1 = cell(m_conditions, r, KValor1);
        c.value2 = cell(m_conditions, r, KValor2);
        if (cls == FieldClass::Date) {
            c.value1 = storedDate(f->type, c.value1);
            c.value2 = storedDate(f->type, c.value2);
        }
        // A comparison that takes one value stores an empty second value.
        if (!TakesTwoValues(cls, c.comparison))
            c.value2.clear();
        // Only complete lines are kept.
        if (c.value1.isEmpty() || (TakesTwoValues(cls, c.comparison) && c.value2.isEmpty()))
            continue;
        d.conditions << c;
    }
    for (int r = 0; r < m_order->rowCount(); ++r) {
        const QueryField *f = rowField(m_order, r, OCampo);
        // Order rows left on the placeholder are skipped.
        if (f)
            d.order << OrderCode{f->number,
                                 qobject_cast<QComboBox *>(m_order->cellWidget(r, ODireccion))->currentIndex() == 1};
    }
    return d;
}

void TEdIBWhereForm::BtAceptarClick()
{
    // "|" and "@" separate the parts of a stored condition: a value cannot hold them.
    for (int r = 0; r < m_conditions->rowCount(); ++r)
        for (const int c : {int(KValor1), int(KValor2)})
            if (cell(m_conditions, r, c).contains(u'|') || cell(m_conditions, r, c).contains(u'@')) {
                // Shows the filter tab, where the offending value is.
                m_tabs->setCurrentIndex(1);
                m_prompter.showNotice(u"Un valor no puede contener los caracteres | ni @"_s);
                return;
            }
    const ReportDefinition d = definition();
    const bool stored = StoreRunner(m_company, m_prompter).operation([&](db::Transaction &tr) {
        // Saves under the old name, which is empty for a new definition. On failure the dialog
        // stays open and the saved name stays unset.
        return m_query.saveDefinition(tr, m_oldName, d);
    });
    if (!stored)
        return;
    m_savedName = d.name;
    accept();
}
