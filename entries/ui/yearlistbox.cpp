/*
 * A combo box over a five-column model whose drop-down is a tree view showing four columns as a
 * table. The fifth column holds the closed box's text and is hidden in the drop-down. setYears
 * rebuilds every row with signals blocked and stores each year's id under Qt::UserRole in the
 * first column, where selectedYearId reads it back. showPopup sizes the visible columns and then
 * enlarges the shown drop-down to fit its header and full width, kept inside the screen.
 */
#include "entries/ui/yearlistbox.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// The closed box shows a column of its own, hidden in the drop-down.
constexpr int ItemColumn = 4;

} // namespace

YearListBox::YearListBox(QWidget *parent) : QComboBox(parent), m_model(new QStandardItemModel(0, 5, this))
{
    m_model->setHorizontalHeaderLabels({u"Nº"_s, u"Ejercicio"_s, u"Inicio"_s, u"Fin"_s, QString()});
    setModel(m_model);
    // The closed box shows the model's fifth column.
    setModelColumn(ItemColumn);
    m_table = new QTreeView(this);
    m_table->setObjectName(u"YearTable"_s);
    m_table->setRootIsDecorated(false);
    m_table->setItemsExpandable(false);
    m_table->setAllColumnsShowFocus(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->header()->setStretchLastSection(false);
    setView(m_table);
    m_table->setColumnHidden(ItemColumn, true);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QString YearListBox::itemText(const FiscalYear &year)
{
    // The whole text is cut at 60 characters, prefix included: id 7 with "Ejercicio anual" gives
    // "[7]  Ejercicio anual".
    return (u"["_s + QString::number(year.id) + u"]  "_s + year.descrip).left(60);
}

void YearListBox::setYears(const QList<FiscalYear> &years)
{
    // Blocking signals keeps the removal, the appends and the selection change from reaching
    // currentIndexChanged listeners.
    const QSignalBlocker block(this);
    m_model->removeRows(0, m_model->rowCount());
    for (const FiscalYear &year : years) {
        QList<QStandardItem *> row;
        auto *number = new QStandardItem(QString::number(year.id));
        number->setData(year.id, Qt::UserRole);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row << number << new QStandardItem(year.descrip) << new QStandardItem(year.fech1.toString(u"dd/MM/yyyy"_s))
            << new QStandardItem(year.fech2.toString(u"dd/MM/yyyy"_s)) << new QStandardItem(itemText(year));
        for (QStandardItem *cell : row)
            cell->setEditable(false);
        m_model->appendRow(row);
    }
    // An empty list gets -1, so nothing is selected and selectedYearId gives 0.
    setCurrentIndex(years.isEmpty() ? -1 : 0);
}

void YearListBox::showPopup()
{
    for (int column = 0; column < ItemColumn; ++column)
        m_table->resizeColumnToContents(column);
    QComboBox::showPopup();
    // The box sizes its drop-down for the rows alone: make room for the header and every column.
    QWidget *popup = m_table->window();
    // With 15 years and 10 visible items, 10 rows are measured and the scroll bar's width is
    // added, since 15 > 10.
    const int rows = qMin(count(), maxVisibleItems());
    // Every row is taken to be as tall as the first.
    const int rowsHeight = rows > 0 ? rows * m_table->sizeHintForRow(0) : 0;
    const int wantedTable = m_table->header()->sizeHint().height() + rowsHeight + 2 * m_table->frameWidth();
    const int wantedWidth = m_table->header()->length() + 2 * m_table->frameWidth()
        + (count() > rows ? m_table->verticalScrollBar()->sizeHint().width() : 0);
    QRect geometry = popup->geometry();
    // The size only grows: qMax(0, …) never lets the drop-down shrink below what the box gave it.
    geometry.setHeight(geometry.height() + qMax(0, wantedTable - m_table->height()));
    geometry.setWidth(geometry.width() + qMax(0, wantedWidth - m_table->width()));
    if (const QScreen *screen = popup->screen()) {
        const QRect area = screen->availableGeometry();
        // Moving keeps the size, so the drop-down slides up or left to stay in the available
        // screen area.
        if (geometry.bottom() > area.bottom())
            geometry.moveBottom(area.bottom());
        if (geometry.right() > area.right())
            geometry.moveRight(area.right());
    }
    popup->setGeometry(geometry);
}

int YearListBox::selectedYearId() const
{
    const int row = currentIndex();
    return row >= 0 ? m_model->item(row, 0)->data(Qt::UserRole).toInt() : 0;
}
