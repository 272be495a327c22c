/*
 * Backs the account browser's table. open() reads only the account keys (code and name) through
 * the caller's transaction, and row() reads a whole page of kBatch rows the first time any of its
 * rows is asked for. The year's amounts are summed apart from the rows, either before
 * refreshAmounts() returns or on a worker thread with its own connection. Each result is kept per
 * year with the journal version it was read at, and refreshAmounts() reuses it until that version
 * changes. The worker reaches deliverAmounts() only through a queued call on the model's thread,
 * so the waiting methods join the thread and then flush posted meta-calls.
 */
#include "accounts/ui/accountlistmodel.h"

#include "accounts/accountcodes.h"
#include "base/storedform.h"
#include "base/storerunner.h"
#include "base/wincolor.h"
#include "db/transaction.h"
#include "money/cents.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// Background of the INICIAL and FINAL columns in data().
const QColor kLightBackground = ColorFromWin(16579320);

} // namespace

AccountListModel::AccountListModel(QObject *parent) : QAbstractTableModel(parent)
{
}

AccountListModel::~AccountListModel()
{
    // The worker's lambda captures this, so the thread must end before the model does.
    joinWorker();
}

void AccountListModel::open(db::Transaction &tr, const AccountListFilter &filter)
{
    // Every path through open() ends the reset exactly once: the guard's call when a read throws,
    // the explicit call after dismiss() when all reads succeed.
    beginResetModel();
    m_pages.clear();
    m_tr = &tr;
    m_filter = filter;
    // With a year filter, a null m_amounts makes amountsPending() true until a delivery arrives.
    m_amounts.reset();
    // A list that fails to read is left empty, never half read.
    auto failed = qScopeGuard([this] {
        m_keys.clear();
        m_pages.clear();
        m_tr = nullptr;
        endResetModel();
    });
    m_keys = LoadAccountKeys(tr, filter);
    // The first page is read here, inside the guard, so a failing read empties the list instead of
    // surfacing later in data().
    if (!m_keys.isEmpty())
        loadPage(0);
    failed.dismiss();
    endResetModel();
    // Called after the reset ends, so the dataChanged of a delivery that completes before
    // returning refers to the new rows.
    refreshAmounts();
}

void AccountListModel::close()
{
    // Joined first, so no worker is still reading while the rows go away; a delivery queued before
    // close only records the year, because m_tr is null.
    joinWorker();
    beginResetModel();
    m_keys.clear();
    m_pages.clear();
    m_tr = nullptr;
    m_amounts.reset();
    endResetModel();
}

bool AccountListModel::amountsPending() const
{
    // Pending only when a year is filtered; with yearId zero or less the amount columns show the
    // defaults that applyAmounts() gives.
    return m_filter.yearId > 0 && !m_amounts;
}

void AccountListModel::refreshAmounts()
{
    // While a worker runs this does nothing: its result comes through deliverAmounts(), which
    // clears m_working.
    if (!m_tr || m_filter.yearId <= 0 || m_working)
        return;
    const int year = m_filter.yearId;
    const qint64 version = JournalVersion(*m_tr);
    const auto kept = m_years.constFind(year);
    // Same version: the kept sums are still current, and they are delivered only when the list
    // isn't already showing that same object, which avoids a needless dataChanged.
    if (kept != m_years.cend() && kept->version == version) {
        if (m_amounts != kept->amounts)
            deliverAmounts(year, version, kept->amounts, {});
        return;
    }
    if (!m_background) {
        // Without background parameters the sums are read on the list's own transaction before
        // this returns.
        deliverAmounts(year, version, std::make_shared<const YearAmounts>(YearAmounts::load(*m_tr, year)), {});
        return;
    }
    startAmounts(year, version);
}

void AccountListModel::startAmounts(int year, qint64 version)
{
    // m_working is false here, so a previous worker has finished or is about to, and joining it is
    // required: assigning to a joinable std::thread calls std::terminate.
    joinWorker();
    m_working = true;
    // A connection and transaction of its own, begun after the version was read: lines committed
    // later bump the version, so they cannot be missed unnoticed.
    m_worker = std::thread([this, params = *m_background, year, version] {
        // Stays null when any step throws; deliverAmounts() reads null as failure and shows the
        // captured error text.
        std::shared_ptr<const YearAmounts> amounts;
        const QString error = StoreRunner::errorOf([&] {
                                  const db::Connection connection = db::Connection::open(params);
                                  db::Transaction tr = connection.begin(db::TransactionKind::Browse);
                                  amounts = std::make_shared<const YearAmounts>(YearAmounts::load(tr, year));
                                  tr.commit();
                              }).value_or(QString());
        // Queued to the model's thread, so every change to the model's state happens there and
        // never on the worker.
        QMetaObject::invokeMethod(
            this, [this, year, version, amounts, error] { deliverAmounts(year, version, amounts, error); },
            Qt::QueuedConnection);
    });
}

void AccountListModel::deliverAmounts(int year, qint64 version, std::shared_ptr<const YearAmounts> amounts,
                                      const QString &error)
{
    // Cleared first, so a failed computation doesn't block later refreshes.
    m_working = false;
    if (!amounts) {
        Q_EMIT amountsFailed(error);
        return;
    }
    KeptYear &kept = m_years[year];
    // A kept entry counts as newer only when it has sums; for example, kept version 7 and an
    // arrival read at version 5 is dropped, while equal versions overwrite.
    if (kept.amounts && kept.version > version)
        return; // an older computation finished late
    kept = {version, amounts};
    // The sums are kept even when the list closed or shows another year, so a later open of that
    // year can reuse them.
    if (!m_tr || year != m_filter.yearId)
        return;
    m_amounts = std::move(amounts);
    // Only pages already read are patched; pages read later get their amounts in loadPage().
    for (QList<AccountRow> &page : m_pages)
        for (AccountRow &r : page)
            applyAmounts(r);
    // Only the five amount columns change, over every row.
    if (!m_keys.isEmpty())
        Q_EMIT dataChanged(index(0, ColInicial), index(int(m_keys.size()) - 1, ColFinal));
    Q_EMIT amountsArrived();
}

std::optional<AccountAmounts> AccountListModel::keptAmounts(int year, const AccountRow &r) const
{
    if (!m_amounts || year != m_filter.yearId)
        return std::nullopt;
    // The posting flag comes from imp being non-zero.
    return m_amounts->of(DottedToCode(r.cod), r.imp != 0);
}

void AccountListModel::waitForAmounts()
{
    joinWorker();
    // Runs the worker's queued delivery now, so the amounts are in place when this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void AccountListModel::forgetAmounts()
{
    joinWorker();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // The current year's m_amounts stays on screen; the next refreshAmounts() finds nothing kept
    // and sums again.
    m_years.clear();
}

void AccountListModel::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void AccountListModel::loadPage(int page) const
{
    // With kBatch 200 and 450 keys, page 2 starts at row 400 and holds 50 rows.
    const int first = page * kBatch;
    const int count = std::min(kBatch, int(m_keys.size()) - first);
    AccountListFilter bare = m_filter;
    bare.yearId = 0; // the amounts come from the year's sums
    AccountListCursor cursor(*m_tr, bare, m_keys.at(first).code);
    const QList<AccountRow> fetched = cursor.fetch(count);
    // Keyed on the codes read at opening: an account another user added or removed since then
    // shifts no row; a vanished one keeps its code and name.
    QList<AccountRow> rows;
    rows.reserve(count);
    qsizetype j = 0;
    for (int i = first; i < first + count; ++i) {
        const AccountKey &key = m_keys.at(i);
        const QString dotted = CodeToDotted(key.code);
        // The merge relies on fetched rows being in code order: for keys 1100 and 1200 and fetched
        // rows 1100, 1150 and 1200, the row 1150 (added since opening) is skipped.
        while (j < fetched.size() && DottedToCode(fetched.at(j).cod) < key.code)
            ++j;
        AccountRow r;
        if (j < fetched.size() && fetched.at(j).cod == dotted) {
            r = fetched.at(j++);
        } else {
            r.cod = dotted;
            r.cuenta = r.cuenta2 = r.fullpath = key.name;
        }
        applyAmounts(r);
        rows.append(std::move(r));
    }
    // m_pages is mutable so that the const row() can fill it.
    m_pages.insert(page, std::move(rows));
}

void AccountListModel::applyAmounts(AccountRow &r) const
{
    const AccountAmounts a = m_amounts ? m_amounts->of(DottedToCode(r.cod), r.imp != 0) : AccountAmounts{};
    r.inicio = a.inicio;
    r.debe = a.debe;
    r.haber = a.haber;
    // With inicio 100, debe 50 and haber 80, saldo is -30 and final is 70.
    r.saldo = a.debe - a.haber;
    r.final = a.inicio + r.saldo;
}

int AccountListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

int AccountListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const AccountRow &AccountListModel::row(int i) const
{
    // Out-of-range indexes give the shared empty row instead of reading anything.
    if (i < 0 || i >= m_keys.size())
        return m_empty;
    // Row 450 is on page 2, at offset 50.
    const int page = i / kBatch;
    auto it = m_pages.constFind(page);
    if (it == m_pages.cend()) {
        loadPage(page);
        it = m_pages.constFind(page);
    }
    return it->at(i % kBatch);
}

int AccountListModel::rowOfCode(const QString &dotted) const
{
    // A linear scan of the keys read at opening; no database read.
    const QString wanted = DottedToCode(dotted);
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i).code == wanted)
            return i;
    return -1;
}

int AccountListModel::find(int from, Field field, const QString &pattern) const
{
    const WildcardMatcher matcher(StoredForm(pattern));
    // A negative start is treated as 0; only the keys read at opening are searched.
    for (int i = std::max(from, 0); i < m_keys.size(); ++i) {
        const AccountKey &key = m_keys.at(i);
        if (matcher.matches(field == Field::Code ? CodeToDotted(key.code) : StoredForm(key.name)))
            return i;
    }
    return -1;
}

void AccountListModel::setListFont(const QFont &font, const QColor &color)
{
    m_font = font;
    m_color = color;
    if (!m_keys.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_keys.size()) - 1, ColumnCount - 1));
}

QVariant AccountListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_keys.size())
        return {};
    const int c = index.column();
    // While the sums are pending, the amount columns show a gray ellipsis aligned right; any other
    // role falls through to the row's own data.
    if (c >= ColInicial && amountsPending()) {
        if (role == Qt::DisplayRole)
            return u"…"_s;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole)
            return QColor(Qt::gray);
    }
    const AccountRow *found = nullptr;
    // The list's connection may be gone: the browser reports it when it reopens.
    if (StoreRunner::errorOf([&] { found = &row(index.row()); }))
        return {};
    const AccountRow &r = *found;
    auto amount = [&]() -> Cents {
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
        case ColInicial:
        case ColDebito:
        // INICIAL, DEBITO and CREDITO use one pattern; SALDO and FINAL, the default case, use one
        // with D and C markers.
        case ColCredito: return amount().format(u",0.00;-0.00;  ");
        default: return amount().format(u",0.00 D;,0.00 C;  ");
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
        // CREDITO is always red; INICIAL, SALDO and FINAL are red only when negative; every other
        // amount is blue.
        if (c == ColCredito || ((c == ColInicial || c == ColSaldo || c == ColFinal) && amount().isNegative()))
            return QColor(Qt::red);
        return QColor(Qt::blue);
    case Qt::BackgroundRole:
        if (c == ColInicial || c == ColFinal)
            return kLightBackground;
        return {};
    case Qt::FontRole: return m_font;
    case Qt::DecorationRole:
        if (c != ColCuenta)
            return {};
        // Summary accounts (imp zero) get a folder icon, posting accounts a file icon.
        return QApplication::style()->standardIcon(r.imp == 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    default: return {};
    }
}

QVariant AccountListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles follow the Column enum's order.
    static const char16_t *const titles[] = {u"ID",     u"CODIGO",  u"      CUENTA", u"INICIAL",
                                             u"DEBITO", u"CREDITO", u"SALDO",        u"FINAL"};
    return QString::fromUtf16(titles[section]);
}
