/*
 * Builds the accounts window, which is both a browser with amounts and an entry detail pane and a
 * modal picker with Ok/Cancel, around a table backed by AccountListModel. FormShow sets the
 * filters from the options and settings, then calls LoadAccountList. Each load opens a fresh
 * connection and browse transaction (m_db1, m_tr1), reopens the model with filter() and restores
 * the selection. RefreshAccountDetails then reads the selected account through that same
 * transaction. Row changes, scrolling and arriving amounts only call markStale, and the one-second
 * timer does the detail refresh. Closing runs finishBrowse once, which releases the connection
 * and, in browse mode, stores the settings.
 */
#include "accounts/ui/tbrctasfrm.h"

#include "accounts/accountcodes.h"
#include "accounts/accountdetails.h"
#include "accounts/accountlookups.h"
#include "accounts/chartrules.h"
#include "accounts/ui/accountdetailpane.h"
#include "accounts/ui/accountlistmodel.h"
#include "accounts/ui/chooseaccount.h"
#include "accounts/ui/tdlgnewplanform.h"
#include "base/appstate.h"
#include "base/companydata.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "base/wincolor.h"
#include "db/statement.h"
#include "money/cents.h"
#include "widgets/widgethelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Bold heading for each group in the button column. It is parented to the panel, so it is freed
// with the panel.
QLabel *groupTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Whole seconds since midnight, truncated. For example, 13:00:05.900 gives 46805 and midnight
// gives 0.
int secondsOfDay()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

} // namespace

// m_pickPosting is copied from the options before the check box can rewrite m_options.posting. It
// keeps the picker's requirement even after the box is unticked.
TBrCtasFrm::TBrCtasFrm(AppState &state, Prompter &prompter, const Options &options, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_options(options), m_pickPosting(options.posting)
{
    setObjectName(u"TBrCtasFrm"_s);
    setWindowTitle(u"CUENTAS"_s);
    // Only browse windows delete themselves on close. A selection-mode picker outlives close and
    // exec(), so its owner must delete it.
    setAttribute(Qt::WA_DeleteOnClose, options.mode == Mode::Browse);
    m_model = new AccountListModel(this);
    m_model->setBackgroundConnection(m_state.company.params());
    // Amounts computed on the background connection only mark the details stale. The next timer
    // tick redraws them, not this signal.
    connect(m_model, &AccountListModel::amountsArrived, this, &TBrCtasFrm::markStale);
    connect(m_model, &AccountListModel::amountsFailed, this, &TBrCtasFrm::reportError);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    m_pBotones = buildButtonColumn();
    outer->addWidget(m_pBotones);

    auto *main = new QVBoxLayout;
    outer->addLayout(main, 1);
    auto *header = new QHBoxLayout;
    m_pTop = new QLabel(u"TODAS LAS CUENTAS"_s, this);
    m_pTop->setObjectName(u"pTop"_s);
    QFont titleFont = m_pTop->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    m_pTop->setFont(titleFont);
    m_LEmpresa = new QLabel(this);
    m_LEmpresa->setObjectName(u"LEmpresa"_s);
    m_LCount = new QLabel(this);
    m_LCount->setObjectName(u"LCount"_s);
    header->addWidget(m_pTop);
    header->addStretch(1);
    header->addWidget(m_LEmpresa);
    header->addSpacing(20);
    header->addWidget(m_LCount);
    main->addLayout(header);
    main->addWidget(buildFilters());

    m_LPath = new QLabel(this);
    m_LPath->setObjectName(u"LPath"_s);
    main->addWidget(m_LPath);

    m_DBGrid1 = new QTableView(this);
    m_DBGrid1->setObjectName(u"DBGrid1"_s);
    m_DBGrid1->setModel(m_model);
    m_DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_DBGrid1->verticalHeader()->hide();
    m_DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    // The viewport filter catches resizes for fitColumns. The grid filter below catches key
    // presses.
    m_DBGrid1->viewport()->installEventFilter(this);
    m_DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_DBGrid1->installEventFilter(this);
    main->addWidget(m_DBGrid1, 3);
    connect(m_DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TBrCtasFrm::markStale);
    // The path label follows the row at once. The detail queries wait for the timer, so holding an
    // arrow key does not query every row it passes.
    connect(m_DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (const AccountRow *row = currentRow())
            m_LPath->setText(row->fullpath);
        markStale();
    });
    // A double click chooses the row only in the picker; in browse mode it does nothing.
    connect(m_DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (m_options.mode == Mode::Selection)
            BtOkClick();
    });
    connect(m_DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(u"Buscar por código"_s, this, &TBrCtasFrm::BtPorCodigoClick);
        menu.addAction(u"Buscar por nombre"_s, this, &TBrCtasFrm::BtPorNombreClick);
        menu.addAction(u"Buscar siguiente"_s, this, &TBrCtasFrm::BtSiguienteClick);
        menu.addSeparator();
        menu.addAction(u"Agregar cuenta genérica"_s, this, &TBrCtasFrm::BtAgregarClick);
        menu.addAction(u"Agregar Cuenta de Proveedor"_s, this, &TBrCtasFrm::BtProveedorClick);
        menu.addAction(u"Agregar Cuenta de Cliente"_s, this, &TBrCtasFrm::BtClienteClick);
        menu.addAction(u"Modificar cuenta"_s, this, &TBrCtasFrm::BtModificarClick);
        menu.addAction(u"Borrar cuenta"_s, this, &TBrCtasFrm::BtBorrarClick);
        menu.exec(m_DBGrid1->viewport()->mapToGlobal(pos));
    });

    m_details = new AccountDetailPane(this);
    connect(m_details, &AccountDetailPane::changeEntryClicked, this, &TBrCtasFrm::BtModAsiClick);
    connect(m_details, &AccountDetailPane::deleteEntryClicked, this, &TBrCtasFrm::BtBorAsiClick);
    // Tab changes before FormShow are ignored, because there is no list or transaction yet.
    connect(m_details, &QTabWidget::currentChanged, this, [this] {
        if (m_shown)
            RefreshAccountDetails();
    });
    main->addWidget(m_details, 2);

    m_pOk = new QFrame(this);
    m_pOk->setObjectName(u"pOk"_s);
    auto *okLayout = new QHBoxLayout(m_pOk);
    m_BtOk = new QPushButton(u"Ok"_s, m_pOk);
    m_BtOk->setObjectName(u"BtOk"_s);
    m_BtCancel = new QPushButton(u"Cancel"_s, m_pOk);
    m_BtCancel->setObjectName(u"BtCancel"_s);
    // Neither button is an auto-default, so Enter is not taken by the dialog's default-button
    // handling. keyPressEvent decides what Enter does.
    for (QPushButton *b : {m_BtOk, m_BtCancel})
        b->setAutoDefault(false);
    okLayout->addStretch(1);
    okLayout->addWidget(m_BtOk);
    okLayout->addWidget(m_BtCancel);
    main->addWidget(m_pOk);
    connect(m_BtOk, &QPushButton::clicked, this, &TBrCtasFrm::BtOkClick);
    connect(m_BtCancel, &QPushButton::clicked, this, &TBrCtasFrm::BtCancelClick);

    m_timer = new QTimer(this);
    // Started in FormShow and stopped in finishBrowse.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TBrCtasFrm::Timer1Timer);

    if (m_options.mode == Mode::Browse) {
        m_pOk->hide(); // the opener hides the Ok/Cancel panel in browse mode
        // In browse mode the company can call the first callback to drop this window's connection
        // and the second to reload the list. The destructor unregisters it when m_holder is
        // non-zero.
        m_holder = m_state.company.addConnectionHolder(
            [this] {
                closeConnection();
                m_model->forgetAmounts(); // a restored copy may carry the same journal version
            },
            [this] { LoadAccountList(); });
    } else {
        // The picker has no detail pane; RefreshAccountDetails also returns early outside browse
        // mode. Its height is two thirds of the available screen, for example 1040 gives 693.
        m_details->hide();
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        resize(650 + 160, screen.height() * 2 / 3);
    }
}

// The holder is removed first so its callbacks cannot reach a half-destroyed window. The model is
// closed before the transaction it reads through is released.
TBrCtasFrm::~TBrCtasFrm()
{
    if (m_holder)
        m_state.company.removeConnectionHolder(m_holder);
    m_model->close();
    m_tr1.reset();
}

QWidget *TBrCtasFrm::buildButtonColumn()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"pBotones"_s);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Buttons never take keyboard focus, so a click leaves focus in the grid, where the event
    // filter handles the function keys.
    auto button = [&](const char *name, const QString &caption, void (TBrCtasFrm::*handler)()) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, handler);
        layout->addWidget(b);
        return b;
    };
    layout->addWidget(groupTitle(u"AGREGAR"_s, panel));
    button("BtAgregar", u"C.Genérica <F2>"_s, &TBrCtasFrm::BtAgregarClick);
    button("BtProveedor", u"Proveedor  <F3>"_s, &TBrCtasFrm::BtProveedorClick);
    button("BtCliente", u"Cliente        <F4>"_s, &TBrCtasFrm::BtClienteClick);
    layout->addWidget(groupTitle(u"EDITAR"_s, panel));
    button("BtModificar", u"Modificar    <F5>"_s, &TBrCtasFrm::BtModificarClick);
    button("BtBorrar", u"Borrar         <F6>"_s, &TBrCtasFrm::BtBorrarClick);
    layout->addWidget(groupTitle(u"BUSCAR"_s, panel));
    button("BtPorCodigo", u"Por Código  <F7>"_s, &TBrCtasFrm::BtPorCodigoClick);
    button("BtPorNombre", u"Por Nombre <F8>"_s, &TBrCtasFrm::BtPorNombreClick);
    button("BtSiguiente", u"Siguiente    <F10>"_s, &TBrCtasFrm::BtSiguienteClick);
    layout->addWidget(groupTitle(u"VARIOS"_s, panel));
    button("BtProcesos", u"&Procesos útiles"_s, &TBrCtasFrm::BtProcesosClick);
    button("BtPlanBasico", u"Generar plan básico"_s, &TBrCtasFrm::BtPlanBasicoClick);
    layout->addStretch(1);
    // The button column is 140 pixels wide in browse mode and 160 in the picker.
    panel->setFixedWidth(m_options.mode == Mode::Browse ? 140 : 160);
    return panel;
}

QWidget *TBrCtasFrm::buildFilters()
{
    auto *panel = new QWidget(this);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout;
    rows->addLayout(layout);
    m_cbTipo = new QComboBox(panel);
    m_cbTipo->setObjectName(u"cbTipo"_s);
    // The index is kind + 1: 0 for all (-1), 1 general (0), 2 providers (1), 3 customers (2).
    // filter() subtracts 1 again.
    m_cbTipo->addItems({u"Todas"_s, u"Genéricas"_s, u"Proveedores"_s, u"Clientes"_s});
    m_cbSeccion = new QComboBox(panel);
    m_cbSeccion->setObjectName(u"cbSeccion"_s);
    m_cbSeccion->addItem(u"Todas"_s);
    // Index 0 is every section; indexes 1 to 9 are the sections of those numbers.
    for (int i = 1; i <= 9; ++i)
        m_cbSeccion->addItem(QString::number(i) + u". . ."_s);
    m_EdUbicar = new QLineEdit(panel);
    m_EdUbicar->setObjectName(u"EdUbicar"_s);
    // The box is wide enough for about 14 'M' characters.
    m_EdUbicar->setMinimumWidth(m_EdUbicar->fontMetrics().horizontalAdvance(u'M') * 14);
    m_BtUbicar = new QPushButton(u"Ok"_s, panel);
    m_BtUbicar->setObjectName(u"BtUbicar"_s);
    m_BtUbicar->setAutoDefault(false);
    m_chImputables = new QCheckBox(u"Ver solo cuentas imputables"_s, panel);
    m_chImputables->setObjectName(u"chImputables"_s);
    m_chImportes = new QCheckBox(u"Ver Importes"_s, panel);
    m_chImportes->setObjectName(u"chImportes"_s);
    layout->addWidget(new QLabel(u"Tipo:"_s, panel));
    layout->addWidget(m_cbTipo);
    layout->addWidget(new QLabel(u"Sección:"_s, panel));
    layout->addWidget(m_cbSeccion);
    layout->addWidget(new QLabel(u"Ubicar texto:"_s, panel));
    layout->addWidget(m_EdUbicar, 1);
    layout->addWidget(m_BtUbicar);
    // The narrower picker gives the check boxes a line of their own, so the search box keeps room.
    QHBoxLayout *checks = layout;
    if (m_options.mode != Mode::Browse) {
        checks = new QHBoxLayout;
        rows->addLayout(checks);
    }
    checks->addWidget(m_chImputables);
    checks->addWidget(m_chImportes);
    if (checks != layout)
        checks->addStretch(1);

    // Every filter change rebuilds the whole list on a new connection, keeping the selected code
    // where it still appears.
    auto reload = [this] { LoadAccountList(); };
    connect(m_cbTipo, &QComboBox::activated, this, reload);
    connect(m_cbSeccion, &QComboBox::activated, this, reload);
    connect(m_BtUbicar, &QPushButton::clicked, this, reload);
    connect(m_EdUbicar, &QLineEdit::returnPressed, this, reload);
    // The box switches only between 1 (posting accounts only) and -1 (all), never 0. m_pickPosting
    // is left as it was.
    connect(m_chImputables, &QCheckBox::clicked, this, [this](bool on) {
        m_options.posting = on ? 1 : -1;
        LoadAccountList();
    });
    connect(m_chImportes, &QCheckBox::clicked, this, reload);
    return panel;
}

// Must run after construction: LoadAccountList and the tab handler do nothing until m_shown is
// set.
void TBrCtasFrm::FormShow()
{
    const bool browse = m_options.mode == Mode::Browse;
    // The saved browse section is clamped to 0–9 so a bad settings value cannot select a missing
    // entry. The picker starts on all sections.
    m_cbSeccion->setCurrentIndex(browse ? std::clamp(m_state.settings.sys.cbSecIdx, 0, 9) : 0);
    if (browse) {
        m_chImportes->setChecked(true);
        m_chImportes->hide();
    } else {
        // The picker hides every amount column except ColFinal.
        for (int c : {AccountListModel::ColInicial, AccountListModel::ColDebito, AccountListModel::ColCredito,
                      AccountListModel::ColSaldo})
            m_DBGrid1->setColumnHidden(c, true);
        m_chImportes->setChecked(false);
    }
    // Providers force section 2 and customers section 1. LoadAccountList applies the same mapping
    // again from the type box.
    m_cbTipo->setCurrentIndex(std::clamp(m_options.kind + 1, 0, 3));
    if (m_options.kind == 1)
        m_cbSeccion->setCurrentIndex(2);
    else if (m_options.kind == 2)
        m_cbSeccion->setCurrentIndex(1);
    m_chImputables->setChecked(m_options.posting == 1);
    m_shown = true;
    LoadAccountList(m_options.startCode);
    // An empty chart, with no search text, offers the default chart. The list is reloaded only
    // when the offer was taken.
    if (m_model->rowCount() == 0 && m_options.search.isEmpty()) {
        bool offered = false;
        runner().run([&] { offered = OfferDefaultChart(m_state.company, false, this); });
        if (offered)
            LoadAccountList(m_options.startCode);
    }
    applyListFont();
    m_timer->start();
    // An immediate tick fills in the company name and details without waiting a second.
    Timer1Timer();
}

AccountListFilter TBrCtasFrm::filter() const
{
    AccountListFilter f;
    // In the picker, amounts are read only when "Ver Importes" is ticked. Otherwise yearId 0 is
    // passed.
    const bool amounts = m_options.mode == Mode::Browse || m_chImportes->isChecked();
    f.yearId = amounts ? m_state.CurrentFiscalYear.id : 0;
    f.posting = m_options.posting;
    f.kind = m_cbTipo->currentIndex() - 1;
    f.section = m_cbSeccion->currentIndex();
    f.search = m_options.search;
    f.locate = m_EdUbicar->text().trimmed();
    return f;
}

// Closing first means every load starts from a new connection and a new browse transaction.
void TBrCtasFrm::openConnection()
{
    closeConnection();
    m_db1 = m_state.company.connect();
    m_tr1.emplace(m_db1.begin(db::TransactionKind::Browse));
}

// Readers are released before the transaction, and the transaction before its connection.
void TBrCtasFrm::closeConnection()
{
    m_model->close();
    m_details->clear();
    // A browse transaction holds no changes: rolled back as it ends, it loses nothing.
    m_tr1.reset();
    m_db1.close();
}

void TBrCtasFrm::LoadAccountList(const QString &startCode)
{
    if (!m_shown || m_closed)
        return;
    QString remembered;
    // The selected code is saved so a reload with new filters returns to the same account when it
    // is still listed.
    if (const AccountRow *row = currentRow(); row && !(m_model->rowCount() == 0 && !startCode.isEmpty()))
        remembered = row->cod;

    static const char16_t *const titles[] = {u"TODAS LAS CUENTAS", u"CUENTAS GENERICAS", u"CUENTAS DE PROVEEDORES",
                                             u"CUENTAS DE CLIENTES"};
    const int tipo = m_cbTipo->currentIndex();
    // The type index is clamped so a value outside 0–3 cannot index past the table.
    m_pTop->setText(QString::fromUtf16(titles[std::clamp(tipo, 0, 3)]));
    if (tipo == 2)
        m_cbSeccion->setCurrentIndex(2);
    else if (tipo == 3)
        m_cbSeccion->setCurrentIndex(1);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On failure the run returns false and the selection and details are left untouched.
    const bool opened = runner().run([this] {
        openConnection();
        m_model->open(*m_tr1, filter());
        m_LCount->setText(QString::number(m_model->rowCount()) + u" cuentas"_s);
    });
    QApplication::restoreOverrideCursor();
    if (!opened)
        return;
    // Later choices win: row 0 first, then startCode, then the remembered row. After a filter
    // change the remembered account beats the start code.
    if (m_model->rowCount() > 0)
        selectRow(0);
    if (!startCode.isEmpty() && m_model->rowCount() > 0) {
        // startCode is converted with CodeToDotted, while the remembered code is already in the
        // model's form.
        const int row = m_model->rowOfCode(CodeToDotted(startCode));
        if (row >= 0)
            selectRow(row);
    }
    if (!remembered.isEmpty()) {
        const int row = m_model->rowOfCode(remembered);
        if (row >= 0)
            selectRow(row);
    }
    RefreshAccountDetails();
    m_DBGrid1->setFocus();
}

void TBrCtasFrm::selectRow(int row)
{
    const QModelIndex index = m_model->index(row, AccountListModel::ColCod);
    m_DBGrid1->setCurrentIndex(index);
    m_DBGrid1->scrollTo(index);
}

const AccountRow *TBrCtasFrm::currentRow() const
{
    const QModelIndex index = m_DBGrid1->currentIndex();
    // The row check guards an index left over from a list that was reopened shorter.
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return nullptr;
    return &m_model->row(index.row());
}

void TBrCtasFrm::markStale()
{
    // Only the flag is acted on. The next Timer1Timer tick runs one detail refresh however many
    // changes came in between.
    m_stale = true;
    m_staleTime = secondsOfDay();
}

void TBrCtasFrm::Timer1Timer()
{
    m_LEmpresa->setText(m_state.companyData.nombre);
    // Runs on every tick, so amounts follow entries changed in other windows.
    runner().run([this] { m_model->refreshAmounts(); }); // entries changed elsewhere: the amounts follow
    if (m_stale) {
        m_stale = false;
        RefreshAccountDetails();
    }
}

void TBrCtasFrm::RefreshAccountDetails()
{
    const AccountRow *row = currentRow();
    m_LPath->setText(row ? row->fullpath : QString());
    // Details load only in browse mode, with an open transaction, and not while a key is held.
    // While arrows auto-repeat, each row is skipped and the release refreshes once.
    if (m_options.mode != Mode::Browse || m_keyHeld || !m_tr1)
        return;
    // The data tab is offered only for accounts whose clase is non-zero.
    m_details->showDataTab(row && row->clase != 0);
    if (!row) {
        m_details->clear();
        return;
    }
    // Copied by value; the lambdas below use this copy rather than a pointer into the model's
    // rows.
    const AccountRow current = *row;
    // A summary account (imp 0) waits while the year's amounts are pending. Leaving m_stale set
    // retries it on the next tick.
    if (current.imp == 0 && m_model->amountsPending()) {
        // A summary account's balances wait for the year's sums rather than add its subtree up again.
        m_stale = true;
        return;
    }
    runner().run([&] {
        m_details->showAccount(*m_tr1, current, m_options.selector, m_state.CurrentFiscalYear,
                               [&](int year) { return m_model->keptAmounts(year, current); });
    });
}

void TBrCtasFrm::BtOkClick()
{
    const AccountRow *row = currentRow();
    if (!row)
        return;
    // A picker opened for posting accounts refuses a summary account, even if the box was unticked
    // to show all of them.
    if (m_pickPosting == 1 && row->imp == 0) {
        ShowNotice(m_prompter, u"La cuenta "_s + row->cuenta + u" no es imputable."_s);
        return;
    }
    accept();
}

void TBrCtasFrm::BtCancelClick()
{
    reject();
}

void TBrCtasFrm::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_F2: BtAgregarClick(); return;
    case Qt::Key_F3: BtProveedorClick(); return;
    case Qt::Key_F4: BtClienteClick(); return;
    case Qt::Key_F5: BtModificarClick(); return;
    case Qt::Key_F6: BtBorrarClick(); return;
    case Qt::Key_F7: BtPorCodigoClick(); return;
    case Qt::Key_F8: BtPorNombreClick(); return;
    case Qt::Key_F10: BtSiguienteClick(); return;
    case Qt::Key_F11:
        if (m_toggleYearPanel)
            m_toggleYearPanel();
        return;
    // Only Ctrl+R is taken. A plain R falls through to the dialog.
    case Qt::Key_R:
        if (ctrl) {
            RangoAjusteClick();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_options.mode == Mode::Selection) {
            BtOkClick();
            return;
        }
        break;
    case Qt::Key_Escape:
        // Escape is swallowed, so the dialog's reject-on-Escape never closes the browser.
        if (m_options.mode == Mode::Browse)
            return; // the browser closes with the main window or another browser, not on Escape
        break;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

bool TBrCtasFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The columns share the grid's own width, known only once the layout gave it one.
    if (watched == m_DBGrid1->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == m_DBGrid1) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // These keys go to keyPressEvent before the table can act on them. F2–F11 covers all
            // the function-key commands, and Enter chooses the row only in the picker.
            if ((key->key() >= Qt::Key_F2 && key->key() <= Qt::Key_F11)
                || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_options.mode == Mode::Selection)
                || (key->key() == Qt::Key_R && (key->modifiers() & Qt::ControlModifier))) {
                keyPressEvent(key);
                return true;
            }
            // Any other key press marks a key as held, which pauses detail refreshes.
            m_keyHeld = true;
        } else if (event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Auto-repeat releases are ignored. Only the real release clears the flag, and for Up
            // or Down it also queues one refresh for the row reached.
            if (!key->isAutoRepeat()) {
                m_keyHeld = false;
                if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
                    markStale();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TBrCtasFrm::applyListFont()
{
    const tSysConfig &sys = m_state.settings.sys;
    QFont font(sys.FontCuentas);
    // A size of 0 or less keeps the font's own size. The colour is converted from the stored
    // Windows colour value.
    if (sys.FontSizeCuentas > 0)
        font.setPointSize(sys.FontSizeCuentas);
    m_model->setListFont(font, ColorFromWin(sys.FontColorCuentas));
}

void TBrCtasFrm::fitColumns()
{
    const int width = m_DBGrid1->viewport()->width();
    // The unit is 8/93 of the viewport width. A 930-pixel viewport gives u = 80, so the token
    // column is 40 and each amount column is at least 80.
    const int u = width * 8 / 93;
    if (u <= 0)
        return;
    // Amounts are never cut: they get what a large balance needs, and the name the rest.
    const QFontMetrics metrics(m_DBGrid1->font());
    // Each width is raised to fit its widest sample text plus 8 pixels, whenever that is wider
    // than the unit share.
    const int money = std::max(u, metrics.horizontalAdvance(u"99.999.999,99 D"_s) + 8);
    const int code = std::max(u * 8 / 10, metrics.horizontalAdvance(u"9.99.99.999.9999"_s) + 8);
    m_DBGrid1->setColumnWidth(AccountListModel::ColToken, u / 2);
    m_DBGrid1->setColumnWidth(AccountListModel::ColCod, code);
    for (int c : {AccountListModel::ColInicial, AccountListModel::ColDebito, AccountListModel::ColCredito,
                  AccountListModel::ColSaldo, AccountListModel::ColFinal})
        m_DBGrid1->setColumnWidth(c, money);
    // The picker keeps "FINAL" beside the name: the name takes what the shown amounts leave, so
    // the grid never scrolls sideways and the code stays in view.
    int amounts = 0;
    for (int c : {AccountListModel::ColInicial, AccountListModel::ColDebito, AccountListModel::ColCredito,
                  AccountListModel::ColSaldo, AccountListModel::ColFinal})
        if (!m_DBGrid1->isColumnHidden(c))
            amounts += money;
    // The name column takes what the visible columns leave, but never less than 200. With width
    // 930, code 90 and five amounts of 110, that is 930-40-90-550-2 = 248.
    m_DBGrid1->setColumnWidth(AccountListModel::ColCuenta, std::max(200, width - u / 2 - code - amounts - 2));
    m_DBGrid1->horizontalScrollBar()->setValue(0);
}

// Runs only once, guarded by m_closed. The picker just stops the timer and releases its
// connection.
void TBrCtasFrm::finishBrowse()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer->stop();
    if (m_options.mode != Mode::Browse) {
        closeConnection();
        return;
    }
    // The stored browser mode is reset to 0. The in-memory copy changes only when that store
    // succeeded.
    if (m_state.companyData.nctasmode != 0
        && runner().operation([](db::Transaction &tr) { StoreAccountBrowserMode(tr, 0); }))
        m_state.companyData.nctasmode = 0;
    closeConnection();
    // Saves the browse section for FormShow to restore next time. A failure to write the settings
    // is reported but does not stop the close.
    m_state.settings.sys.cbSecIdx = m_cbSeccion->currentIndex();
    QString error;
    if (!WriteSettings(SettingsPath(), m_state.settings, &error))
        reportError(error);
    if (m_onClosed)
        m_onClosed();
}

void TBrCtasFrm::closeEvent(QCloseEvent *event)
{
    // Every close path, including the window's close button, goes through finishBrowse before the
    // dialog closes.
    finishBrowse();
    QDialog::closeEvent(event);
}
