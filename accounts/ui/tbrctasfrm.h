#pragma once

#include "accounts/accountlist.h"
#include "base/permissions.h"
#include "db/connection.h"

#include <QDialog>
#include <functional>
#include <optional>

struct AppState;
class Prompter;
class AccountListModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;
class QWidget;
class QFrame;
class AccountDetailPane;
class StoreRunner;

// The account browser "CUENTAS": the chart, the providers or the customers with the ledger and
// the balances of the selected account. In browse mode it lives in the main window; in
// selection mode it is the modal account picker.
class TBrCtasFrm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Browse, Selection };

    struct Options
    {
        Mode mode = Mode::Browse;
        int selector = 0;  // fiscal-year selector of the ledger and balances
        int posting = -1;  // 1 posting, 0 summary, -1 all
        int kind = -1;     // -1 all, 0 general, 1 providers, 2 customers
        QString search;    // selection mode: the text of the search box
        QString startCode; // selection mode: dotted code of the account to show first
    };

    TBrCtasFrm(AppState &state, Prompter &prompter, const Options &options, QWidget *parent = nullptr);
    ~TBrCtasFrm() override;

    // The steps of showing the window: filters from the options, the list, the fonts.
    void FormShow();
    void LoadAccountList(const QString &startCode = {});
    void RefreshAccountDetails();

    // The selected row, when there is one.
    const AccountRow *currentRow() const;
    AccountListModel *model() const { return m_model; }

    // Called once when a browse-mode window has closed (the main window's open mark).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // F11: shows or hides the main window's fiscal-year panel.
    void setToggleYearPanel(std::function<void()> toggle) { m_toggleYearPanel = std::move(toggle); }

    // Commands
    void BtAgregarClick();   // add a general account
    void BtProveedorClick(); // add a provider
    void BtClienteClick();   // add a customer
    void BtModificarClick();
    void BtBorrarClick();
    // The ledger view's entry: change it in the entry editor, or delete it.
    void BtModAsiClick();
    void BtBorAsiClick();
    void fitColumns();
    void BtPorCodigoClick();
    void BtPorNombreClick();
    void BtSiguienteClick();
    void BtProcesosClick();
    void BtPlanBasicoClick();
    void RangoAjusteClick(); // Ctrl+R
    void BtOkClick();
    void BtCancelClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildButtonColumn();
    QWidget *buildFilters();
    void openConnection();
    void closeConnection();
    void afterChange(); // commits, reopens and returns to the remembered row
    void search(int from, bool byCode, const QString &text);
    void markStale();
    void Timer1Timer();
    StoreRunner runner() const;
    void addParty(int clase);
    void applyListFont();
    bool authorized(Command command);
    void reportError(const QString &message);
    void selectRow(int row);
    AccountListFilter filter() const;
    void finishBrowse();

    AppState &m_state;
    Prompter &m_prompter;
    Options m_options;
    int m_pickPosting; // the picker's own filter: unticking the box does not lift it
    bool m_shown = false;
    bool m_closed = false;
    bool m_oneEditor = false;
    bool m_stale = false;
    int m_staleTime = 0;
    bool m_keyHeld = false;
    int m_holder = 0;
    QString m_lastSearch;
    bool m_lastSearchByCode = false;
    std::function<void()> m_onClosed;
    std::function<void()> m_toggleYearPanel;

    db::Connection m_db1;
    std::optional<db::Transaction> m_tr1;

    AccountListModel *m_model;
    QTimer *m_timer;
    QLabel *m_pTop;
    QLabel *m_LEmpresa;
    QLabel *m_LCount;
    QLabel *m_LPath;
    QComboBox *m_cbTipo;
    QComboBox *m_cbSeccion;
    QLineEdit *m_EdUbicar;
    QPushButton *m_BtUbicar;
    QCheckBox *m_chImputables;
    QCheckBox *m_chImportes;
    QTableView *m_DBGrid1;
    QWidget *m_pBotones;
    AccountDetailPane *m_details;
    QFrame *m_pOk;
    QPushButton *m_BtOk;
    QPushButton *m_BtCancel;
};
