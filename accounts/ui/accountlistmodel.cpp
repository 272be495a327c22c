#include "accounts/ui/accountlistmodel.h"

#include "accounts/accountcodes.h"
#include "app/cents.h"
#include "app/ui/wincolor.h"

#include <QApplication>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

const QColor kLightBackground = ColorFromWin(16579320);

} // namespace

AccountListModel::AccountListModel(QObject *parent) : QAbstractTableModel(parent) {}
AccountListModel::~AccountListModel() = default;

void AccountListModel::open(db::Transaction &tr, const AccountListFilter &filter)
{
    beginResetModel();
    m_rows.clear();
    m_cursor = std::make_unique<AccountListCursor>(tr, filter);
    m_rows = m_cursor->fetch(kBatch);
    endResetModel();
}

void AccountListModel::close()
{
    beginResetModel();
    m_rows.clear();
    m_cursor.reset();
    endResetModel();
}

int AccountListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AccountListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool AccountListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_cursor && !m_cursor->atEnd();
}

void AccountListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const QList<AccountRow> more = m_cursor->fetch(kBatch);
    if (more.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows.append(more);
    endInsertRows();
}

void AccountListModel::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

int AccountListModel::rowOfCode(const QString &dotted)
{
    const QString wanted = DottedToCode(dotted);
    for (int i = 0;; ++i) {
        if (i == m_rows.size()) {
            if (!canFetchMore())
                return -1;
            fetchMore();
            if (i == m_rows.size())
                return -1;
        }
        const QString code = DottedToCode(m_rows.at(i).cod);
        if (code == wanted)
            return i;
        if (code > wanted)
            return -1;
    }
}

int AccountListModel::find(int from, Field field, const QString &pattern)
{
    for (int i = std::max(from, 0);; ++i) {
        if (i >= m_rows.size()) {
            if (!canFetchMore())
                return -1;
            fetchMore();
            if (i >= m_rows.size())
                return -1;
        }
        const AccountRow &r = m_rows.at(i);
        if (WildcardContains(field == Field::Code ? r.cod : r.cuenta, pattern))
            return i;
    }
}

void AccountListModel::setListFont(const QFont &font, const QColor &color)
{
    m_font = font;
    m_color = color;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

QVariant AccountListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AccountRow &r = m_rows.at(index.row());
    const int c = index.column();
    auto amount = [&]() -> qint64 {
        switch (c) {
        case ColInicial: return r.inicio;
        case ColDebito: return r.debe;
        case ColCredito: return r.haber;
        case ColSaldo: return r.saldo;
        default: return r.final;
        }
    };
    switch (role) {
    case Qt::DisplayRole:
        switch (c) {
        case ColToken: return r.token;
        case ColCod: return r.cod;
        case ColCuenta: return r.cuenta2;
        case ColInicial: case ColDebito: case ColCredito:
            return Cents(amount()).format(u",0.00;-0.00;  ");
        default:
            return Cents(amount()).format(u",0.00 D;,0.00 C;  ");
        }
    case Qt::TextAlignmentRole:
        if (c == ColToken)
            return int(Qt::AlignCenter);
        if (c >= ColInicial)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (c < ColInicial)
            return m_color.isValid() ? QVariant(m_color) : QVariant();
        if (c == ColCredito || ((c == ColInicial || c == ColSaldo || c == ColFinal) && amount() < 0))
            return QColor(Qt::red);
        return QColor(Qt::blue);
    case Qt::BackgroundRole:
        if (c == ColInicial || c == ColFinal)
            return kLightBackground;
        return {};
    case Qt::FontRole:
        return m_font;
    case Qt::DecorationRole:
        if (c != ColCuenta)
            return {};
        return QApplication::style()->standardIcon(r.imp == 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    default:
        return {};
    }
}

QVariant AccountListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char16_t *const titles[] = {u"ID", u"CODIGO", u"      CUENTA", u"INICIAL", u"DEBITO", u"CREDITO",
                                             u"SALDO", u"FINAL"};
    return QString::fromUtf16(titles[section]);
}
