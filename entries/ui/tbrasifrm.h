#pragma once

#include "base/permissions.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "entries/entrylist.h"
#include "entries/ui/entrybrowserlinks.h"
#include "entries/ui/entrygrid.h"
#include "entries/ui/tedasifrm.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

struct AppState;
class EntryListModel;
class Prompter;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QVBoxLayout;
class QTimer;
class StoreRunner;

// The entry browser: the current year's entries with the filter panel, the lines of the
// selected entry, and the commands that add, change, duplicate, delete, mark, search and
// renumber them. It keeps a browse connection of its own while open.
class TBrAsiFrm : public QWidget
{
    Q_OBJECT

public:
    // `type` is the index of cbTipo to start with (0 "Todos", 2 "Compras", 3 "Ventas").
    TBrAsiFrm(AppState &state, Prompter &prompter, int type, QWidget *parent = nullptr);
    ~TBrAsiFrm() override;

    // The first display: the silent renumbering, the filters from the settings, the list.
    void FormShow();
    void reload(int keepEntryId = 0);
    void closeConnection();
    void reopenConnection();

    // Replaceable questions, so tests answer them without a modal loop.
    using AskFirstNumber = std::function<std::optional<int>()>;
    void setAskFirstNumber(AskFirstNumber ask) { m_askFirstNumber = std::move(ask); }
    void setAccountChooser(AccountChooser chooser) { m_chooser = std::move(chooser); }
    // The picker the voucher windows use for parties and row accounts (tests script it).
    using VoucherPicker = EntryBrowserLinks::PartyPicker;
    void setVoucherPicker(VoucherPicker picker) { m_partyPicker = std::move(picker); }

    EntryListModel *entries() const { return m_model; }
    TEdAsiFrm *editor() const { return m_editor; }
    int currentEntryId() const;
    bool selectEntry(int entryId);

    // Commands
    void BtGenericoClick();
    // "Compra <F3>" and "Venta <F4>"; special: the hidden special purchase and sale buttons
    void addVoucher(bool sales, bool special = false);
    void duplicateVoucher(const EntryRow &r);
    void changeVoucher(const EntryRow &r);
    void BtGenTipoClick(); // "G&enér.c/As.Tipo"
    void BtDuplicarClick();
    void BtModificarClick();
    void BtBorrarClick();
    void BtReenumerarClick();
    void BtInformeClick(); // the journal report of the current entry
    void BtMarcaClick(int mark);
    void BtOkClick();
    void search(int column, const QString &prompt);
    void searchNext();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCommands();
    void buildFilters(QVBoxLayout *main, int type);
    void buildLists(QVBoxLayout *main);
    void buildListMenu();
    EntryFilter filter() const;
    void loadLines();
    void Timer1Timer();
    void openEditor(int mode, int entryId);
    void changeTemplateEntry(int entryId);
    std::optional<EntryRow> currentRow() const;
    bool authorized(Command command);
    bool yearClosedForAdding();
    StoreRunner runner() const;
    void selectRow(int row);

    AppState &m_state;
    Prompter &m_prompter;
    int m_yearId;
    int m_holder = 0;
    db::Connection m_conn;
    std::optional<db::Transaction> m_tr;
    EntryListModel *m_model;
    AskFirstNumber m_askFirstNumber;
    AccountChooser m_chooser;
    VoucherPicker m_partyPicker;
    EntryBrowserLinks::VoucherCall voucherCall(bool sales, bool special);
    // The date of the last voucher added on each side (purchases, sales) while the browser is
    // open: the next new voucher of that side starts there.
    QPushButton *m_btCompraEsp = nullptr;
    QPushButton *m_btVentaEsp = nullptr;
    QPointer<TEdAsiFrm> m_editor;
    int m_lastSearchColumn = -1;
    QString m_lastSearch;

    QComboBox *m_cbTipo;
    QComboBox *m_cbMes;
    QLineEdit *m_edImp;
    QLineEdit *m_edTxt;
    QCheckBox *m_chfech1;
    QCheckBox *m_chfech2;
    QDateEdit *m_fech1;
    QDateEdit *m_fech2;
    QLabel *m_title;
    QLabel *m_count;
    QLabel *m_status;
    QLabel *m_company;
    QTableView *m_list;
    QTableWidget *m_lines;
    QTimer *m_timer;
    QTimer *m_linesTimer;
};
