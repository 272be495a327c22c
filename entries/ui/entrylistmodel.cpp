/*
 * A lazy table model over an entry query. open() runs the query and keeps the statement as a
 * cursor, and fetchMore reads PageSize rows at a time. The view calls fetchMore through
 * canFetchMore, and firstRow calls it directly while searching. The cursor is dropped once it runs
 * out or on close(), which ends canFetchMore. Rows are coloured by class and by the two entry ids
 * given to open(), and they carry a review-mark icon in the amount column.
 */
#include "entries/ui/entrylistmodel.h"

#include "base/storedform.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "money/cents.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// The six review-mark icons: small coloured squares.
QPixmap markIcon(int mark)
{
    // Indexed by mark minus one, so only marks 1 to 6 may be passed; data() checks that range
    // before calling.
    static const QColor colours[] = {Qt::darkGreen, QColor(0xFF, 0xA5, 0x00), Qt::red, Qt::blue, Qt::magenta,
                                     Qt::darkCyan};
    // A 10-pixel square, outlined in black and filled with the mark's colour.
    QPixmap p(10, 10);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setBrush(colours[mark - 1]);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 9, 9);
    return p;
}

} // namespace

EntryListModel::EntryListModel(QObject *parent) : QAbstractTableModel(parent)
{
}

EntryListModel::~EntryListModel() = default;

void EntryListModel::open(db::Transaction &tr, const EntryListQuery &query, int idrefun, int idcierre)
{
    // The reset brackets the dropping of the old rows and cursor, so views never see rows of the
    // old query under the new one.
    beginResetModel();
    m_rows.clear();
    m_cursor.reset();
    m_idrefun = idrefun;
    m_idcierre = idcierre;
    m_cursor = std::make_unique<db::Statement>(tr.prepare(query.sql));
    m_cursor->execute(query.params);
    endResetModel();
    // The first page is read straight away, after the reset, as ordinary row inserts.
    fetchMore({});
}

void EntryListModel::close()
{
    beginResetModel();
    m_rows.clear();
    m_cursor.reset();
    endResetModel();
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EntryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool EntryListModel::canFetchMore(const QModelIndex &parent) const
{
    // Stays true until the cursor runs out or is closed. It can be true with no rows left to read;
    // fetchMore then finds that and drops the cursor.
    return !parent.isValid() && m_cursor != nullptr;
}

void EntryListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_cursor)
        return;
    QList<EntryRow> page;
    // For example, 230 rows with a PageSize of 100 come in pages of 100, 100 and 30, and the last
    // page drops the cursor.
    while (page.size() < PageSize) {
        if (!m_cursor->next()) {
            m_cursor.reset(); // the end: nothing more to read
            break;
        }
        page << ReadEntryRow(*m_cursor);
    }
    // An empty page sends no insert signal, which would otherwise have an empty range.
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows += page;
    endInsertRows();
}

int EntryListModel::firstRow(int start, const std::function<bool(const EntryRow &)> &matches)
{
    // A negative start counts as 0. Past the loaded rows, further pages are fetched, so a search
    // may load the whole query. The result is -1 when no row matches.
    for (int i = std::max(0, start);; ++i) {
        if (i >= m_rows.size()) {
            fetchMore({});
            if (i >= m_rows.size())
                return -1;
        }
        if (matches(m_rows[i]))
            return i;
    }
}

int EntryListModel::rowOfEntry(int entryId)
{
    return firstRow(0, [entryId](const EntryRow &r) { return r.id == entryId; });
}

int EntryListModel::find(int column, const QString &needle, int start)
{
    // Both sides are compared in StoredForm, ignoring case, against the text the column shows.
    const QString stored = StoredForm(needle);
    return firstRow(
        start, [&](const EntryRow &r) { return StoredForm(text(r, column)).contains(stored, Qt::CaseInsensitive); });
}

QString EntryListModel::text(const EntryRow &r, int column) const
{
    switch (column) {
    case ColEj: return QString::number(r.idej);
    case ColFecha: return r.fecha.toString(u"dd/MM/yyyy"_s);
    case ColNum: return QString::number(r.num);
    case ColDescrip: return r.descrip;
    case ColNpas: return QString::number(r.npas);
    case ColClase: return r.clase;
    case ColImporte: return r.import.format(u",0.00;-0.00;,0.00");
    default: return {};
    }
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    // A row past the loaded ones shows nothing.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const EntryRow &r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return text(r, index.column());
    case Qt::TextAlignmentRole:
        if (index.column() == ColImporte || index.column() == ColNum || index.column() == ColNpas)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // The checks run in order: a negative class wins over the two special ids, and idrefun
        // wins over idcierre.
        if (r.clas < 0)
            return QColor(0xFF, 0xA3, 0xA3);
        if (r.id == m_idrefun)
            return QColor(0x99, 0xC6, 0xFF);
        if (r.id == m_idcierre)
            return QColor(0x87, 0xEB, 0x87);
        return {};
    case Qt::DecorationRole:
        // Only the amount column carries the icon, and only for marks 1 to 6.
        if (index.column() == ColImporte && r.marc >= 1 && r.marc <= 6)
            return markIcon(r.marc);
        return {};
    default: return {};
    }
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char16_t *const titles[] = {u"EJ", u"FECHA", u"NºAS", u"DESCRIPCION", u"AP", u"CLASE", u"IMPORTE"};
    // Sections outside the columns get an empty QVariant.
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}
