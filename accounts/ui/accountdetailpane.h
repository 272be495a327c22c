#pragma once

#include "accounts/accountdetails.h"
#include "accounts/accountlist.h"
#include "base/companydata.h"

#include <QTabWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
namespace db {
class Transaction;
}

// The account browser's lower pane: the selected account's ledger ("Asientos") with the entry
// buttons, its balances per year ("Saldos") and, for providers and customers, its data.
class AccountDetailPane : public QTabWidget
{
    Q_OBJECT

public:
    explicit AccountDetailPane(QWidget *parent = nullptr);

    // Reads and shows everything of one account through the browser's transaction.
    void showAccount(db::Transaction &tr, const AccountRow &row, int selector, const FiscalYear &year,
                     const KeptAmounts &kept);
    // The data tab is a tab only for providers and customers.
    void showDataTab(bool party);
    void clear();

    struct LedgerEntry
    {
        qint64 id = 0;
        int number = 0;
        QString description;
    };
    // The entry of the selected ledger line, when there is one.
    std::optional<LedgerEntry> currentLedgerEntry() const;

Q_SIGNALS:
    void changeEntryClicked();
    void deleteEntryClicked();

private:
    void loadLedger(db::Transaction &tr, const AccountRow &row, int selector, const FiscalYear &year);
    void loadBalances(db::Transaction &tr, const AccountRow &row, int selector, const KeptAmounts &kept);
    void showAccountData(db::Transaction &tr, const AccountRow &row);

    QWidget *m_TabAsientos;
    QWidget *m_TabSaldos;
    QWidget *m_TabDatos;
    QTableWidget *m_GridMayor;
    QTableWidget *m_GridSaldos;
    QLabel *m_LDeb;
    QLabel *m_LHab;
    QLabel *m_LSal;
    QLabel *m_LSal0;
    QLabel *m_LSal1;
    QLabel *m_LSal2;
    QPushButton *m_BtModAsi;
    QPushButton *m_BtBorAsi;
    QWidget *m_pPartyData;
};
