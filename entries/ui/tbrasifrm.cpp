/*
 * Implements the journal's entry browser. The filter row drives reload, which opens a fresh
 * connection and browse transaction, runs the filtered query into EntryListModel, selects a row
 * and shows that entry's lines below. The browse transaction m_tr stays open between reloads so
 * the model can page in more rows and searches can read on. closeConnection drops the model's
 * cursor, the lines, the transaction and the connection together, and the company's connection
 * holder calls it and reopenConnection around outside work. The add, change, duplicate, delete,
 * mark and renumber commands check the user level and the fiscal year, run their store work
 * through a StoreRunner, then reload keeping an entry selected.
 */
#include "entries/ui/tbrasifrm.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/storerunner.h"
#include "base/wincolor.h"
#include "db/company.h"
#include "db/statement.h"
#include "entries/journalentry.h"
#include "entries/templateentry.h"
#include "entries/ui/accountsearchdialog.h"
#include "entries/ui/entrybrowserlinks.h"
#include "entries/ui/entrylistmodel.h"
#include "entries/ui/tdlgreenumform.h"
#include "entries/ui/tedasi2form.h"
#include "entries/ui/tedasifrm.h"
#include "widgets/dateedit.h"
#include "widgets/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Side buttons never take focus, so a click leaves keyboard focus where it was; the object name
// lets buildListMenu find a button again with findChild.
QPushButton *button(const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// m_yearId is taken once from the current fiscal year, and every filter, editor and renumbering in
// this browser uses that year.
TBrAsiFrm::TBrAsiFrm(AppState &state, Prompter &prompter, int type, QWidget *parent)
    : QWidget(parent), m_state(state), m_prompter(prompter), m_yearId(state.CurrentFiscalYear.id)
{
    setObjectName(u"BrAsiFrm"_s);
    setWindowTitle(u"ASIENTOS"_s);
    m_model = new EntryListModel(this);
    // BtReenumerarClick asks for the first number through this callable; an empty optional means
    // the user cancelled.
    m_askFirstNumber = [this] { return TDlgReenumForm::ask(this); };
    // m_chooser may come back empty; openEditor installs it on an editor only when it is set.
    m_chooser = AccountSearchDialog::chooser(state.company, m_prompter, this);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    outer->addWidget(buildCommands());

    // Filter panel, title, lists.
    auto *main = new QVBoxLayout;
    m_company = new QLabel;
    m_company->setObjectName(u"LEmpresa"_s);
    main->addWidget(m_company);
    buildFilters(main, type);
    buildLists(main);
    m_status = new QLabel;
    m_status->setObjectName(u"LStatus"_s);
    main->addWidget(m_status);
    outer->addLayout(main, 1);

    // Must follow buildLists, which creates m_list, and the adding of the side panel to this
    // widget's layout, because the menu finds the search buttons among this widget's children by
    // object name.
    buildListMenu();

    // Type and month reload at once; the amount, text and date filters wait for the Ok button or
    // Enter.
    connect(m_cbTipo, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connect(m_cbMes, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    m_linesTimer = new QTimer(this);
    m_linesTimer->setSingleShot(true);
    // With a zero interval the timeout comes once pending events are handled, and each restart
    // cancels the previous pending one.
    m_linesTimer->setInterval(0);
    connect(m_linesTimer, &QTimer::timeout, this, &TBrAsiFrm::loadLines);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Coalesced: a held-down arrow reads the lines once the list stops moving.
        m_linesTimer->start();
    });
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    connect(m_timer, &QTimer::timeout, this, &TBrAsiFrm::Timer1Timer);
    // Every second, Timer1Timer refreshes the company name label and repairs a month box left with
    // no selection.
    m_timer->start(1000);

    // The holder lets the company close this browser's connection before outside work and reopen
    // it afterwards; the destructor removes it before anything else.
    m_holder = m_state.company.addConnectionHolder([this] { closeConnection(); }, [this] { reopenConnection(); });
}

// The side panel of commands.
QWidget *TBrAsiFrm::buildCommands()
{
    auto *side = new QVBoxLayout;
    auto *agregar = new QLabel(u"AGREGAR"_s);
    agregar->setObjectName(u"pAgregar"_s);
    side->addWidget(agregar);
    auto *btGenerico = button("BtGenerico", u"Genérico <F2>"_s, u"Agregar Asiento Genérico <F2>"_s);
    auto *btCompra = button("BtCompra", u"Compra   <F3>"_s);
    auto *btVenta = button("BtVenta", u"Venta      <F4>"_s);
    auto *btGenTipo = button("BtGenTipo", u"G&enér.c/As.Tipo"_s);
    auto *btDuplicar = button("BtDuplicar", u"D&uplicar"_s);
    auto *btModificar = button("BtModificar", u"Modificar <F5>"_s);
    auto *btBorrar = button("BtBorrar", u"Borrar      <F6>"_s);
    auto *btReenumerar = button("BtReenumerar", u"&Reenumerar"_s);
    auto *btInforme = button("BtInforme", u"Informe"_s);
    // The special vouchers' buttons stay hidden until the "AGREGAR" panel is double-clicked.
    m_btCompraEsp = button("BtCompraEsp", u"Compra Esp."_s, u"Agregar Asiento de Compra Especial"_s);
    m_btVentaEsp = button("BtVentaEsp", u"Venta Esp."_s, u"Agregar Asiento de Venta Especial"_s);
    m_btCompraEsp->hide();
    m_btVentaEsp->hide();
    // The filter catches the label's double-click; see eventFilter.
    agregar->installEventFilter(this);
    connect(m_btCompraEsp, &QPushButton::clicked, this, [this] { addVoucher(false, true); });
    connect(m_btVentaEsp, &QPushButton::clicked, this, [this] { addVoucher(true, true); });
    connect(btCompra, &QPushButton::clicked, this, [this] { addVoucher(false); });
    connect(btVenta, &QPushButton::clicked, this, [this] { addVoucher(true); });
    connect(btInforme, &QPushButton::clicked, this, &TBrAsiFrm::BtInformeClick);
    connect(btGenTipo, &QPushButton::clicked, this, &TBrAsiFrm::BtGenTipoClick);
    // The order here is the visual order: the hidden special buttons sit between Venta and the
    // template button, so they appear there once shown.
    for (QPushButton *b : {btGenerico, btCompra, btVenta, m_btCompraEsp, m_btVentaEsp, btGenTipo, btDuplicar,
                           btModificar, btBorrar, btReenumerar, btInforme})
        side->addWidget(b);
    auto *marks = new QHBoxLayout;
    const char16_t *const markHints[] = {u"Sin marca", u"Revisado", u"Para revisar", u"Para borrar"};
    // Four mark buttons, 0 to 3, each with the hint of the same index and each passing its own
    // index to BtMarcaClick.
    for (int m = 0; m < 4; ++m) {
        // The Latin-1 buffer lives only until the end of this statement, and button copies it into
        // the object name before then.
        auto *b = button(QStringLiteral("BtMarca%1").arg(m).toLatin1().constData(), QString::number(m),
                         QString::fromUtf16(markHints[m]));
        connect(b, &QPushButton::clicked, this, [this, m] { BtMarcaClick(m); });
        marks->addWidget(b);
    }
    side->addLayout(marks);
    auto *btPorFecha = button("BtPorFecha", u"Por Fecha   <F7>"_s);
    auto *btPorDescrip = button("BtPorDescrip", u"Por Descrip.<F8>"_s);
    auto *btPorNumero = button("BtPorNumero", u"Por Número <F9>"_s);
    auto *btSiguiente = button("BtSiguiente", u"Siguiente   <F10>"_s);
    for (QPushButton *b : {btPorFecha, btPorDescrip, btPorNumero, btSiguiente})
        side->addWidget(b);
    side->addStretch();
    auto *sidePanel = new QWidget;
    sidePanel->setObjectName(u"pSide"_s);
    sidePanel->setFixedWidth(150);
    sidePanel->setLayout(side);

    connect(btGenerico, &QPushButton::clicked, this, &TBrAsiFrm::BtGenericoClick);
    connect(btDuplicar, &QPushButton::clicked, this, &TBrAsiFrm::BtDuplicarClick);
    connect(btModificar, &QPushButton::clicked, this, &TBrAsiFrm::BtModificarClick);
    connect(btBorrar, &QPushButton::clicked, this, &TBrAsiFrm::BtBorrarClick);
    connect(btReenumerar, &QPushButton::clicked, this, &TBrAsiFrm::BtReenumerarClick);
    // Date, description and number searches share search(); only the column and the prompt differ.
    connect(btPorFecha, &QPushButton::clicked, this,
            [this] { search(EntryListModel::ColFecha, u"Introduzca la fecha a localizar"_s); });
    connect(btPorDescrip, &QPushButton::clicked, this,
            [this] { search(EntryListModel::ColDescrip, u"Introduzca la descripción a localizar"_s); });
    connect(btPorNumero, &QPushButton::clicked, this,
            [this] { search(EntryListModel::ColNum, u"Introduzca el Nº de asiento a localizar"_s); });
    connect(btSiguiente, &QPushButton::clicked, this, &TBrAsiFrm::searchNext);
    return sidePanel;
}

// The filter row and the title row above the list.
void TBrAsiFrm::buildFilters(QVBoxLayout *main, int type)
{
    auto *filters = new QHBoxLayout;
    m_cbTipo = new QComboBox;
    m_cbTipo->setObjectName(u"cbTipo"_s);
    m_cbTipo->addItems({u"Todos"_s, u"Genéricos"_s, u"Compras"_s, u"Ventas"_s, u"Erroneos"_s});
    m_cbTipo->setCurrentIndex(qBound(0, type, 4));
    m_cbMes = new QComboBox;
    m_cbMes->setObjectName(u"cbMes"_s);
    // Index 0 means all months and 1 to 12 are January to December, so filter() passes the index
    // on as the month.
    m_cbMes->addItems({u"Todos"_s, u"Enero"_s, u"Febrero"_s, u"Marzo"_s, u"Abril"_s, u"Mayo"_s, u"Junio"_s, u"Julio"_s,
                       u"Agosto"_s, u"Septiem"_s, u"Octubre"_s, u"Noviem"_s, u"Diciem"_s});
    m_edImp = new QLineEdit;
    m_edImp->setObjectName(u"EdImp"_s);
    // Only digits and dots can be typed, and an empty field also passes the validator.
    m_edImp->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), m_edImp));
    m_edTxt = new QLineEdit;
    m_edTxt->setObjectName(u"EdTxt"_s);
    m_chfech1 = new QCheckBox(u"Desde Fecha"_s);
    m_chfech1->setObjectName(u"chfech1"_s);
    m_chfech2 = new QCheckBox(u"Hasta Fecha"_s);
    m_chfech2->setObjectName(u"chfech2"_s);
    // The date fields start at the fiscal year's first and last dates.
    m_fech1 = new DateEdit(m_state.CurrentFiscalYear.fech1);
    m_fech1->setObjectName(u"Fech1"_s);
    m_fech2 = new DateEdit(m_state.CurrentFiscalYear.fech2);
    m_fech2->setObjectName(u"Fech2"_s);
    for (QDateEdit *d : {m_fech1, m_fech2}) {
        SetupDatePicker(d, m_state.DateLanguage);
        // The dates stay hidden until their box is ticked, and filter() reads a date only while
        // its box is checked.
        d->setVisible(false);
    }
    connect(m_chfech1, &QCheckBox::toggled, m_fech1, &QWidget::setVisible);
    connect(m_chfech2, &QCheckBox::toggled, m_fech2, &QWidget::setVisible);
    auto *btOk = button("BtOk", u"Ok"_s);
    connect(btOk, &QPushButton::clicked, this, &TBrAsiFrm::BtOkClick);
    filters->addWidget(new QLabel(u"Tipo"_s));
    filters->addWidget(m_cbTipo);
    filters->addWidget(new QLabel(u"Mes"_s));
    filters->addWidget(m_cbMes);
    filters->addWidget(new QLabel(u"Importe"_s));
    filters->addWidget(m_edImp);
    filters->addWidget(new QLabel(u"Texto"_s));
    filters->addWidget(m_edTxt, 1);
    // The casts give the initializer list one element type, QWidget pointer.
    for (QWidget *w :
         {static_cast<QWidget *>(m_chfech1), static_cast<QWidget *>(m_fech1), static_cast<QWidget *>(m_chfech2),
          static_cast<QWidget *>(m_fech2), static_cast<QWidget *>(btOk)})
        filters->addWidget(w);
    main->addLayout(filters);
    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel;
    m_title->setObjectName(u"LTitulo"_s);
    m_count = new QLabel;
    m_count->setObjectName(u"LCount"_s);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_count);
    main->addLayout(titleRow);
}

// The entries and, below, the current entry's lines.
void TBrAsiFrm::buildLists(QVBoxLayout *main)
{
    m_list = new QTableView;
    m_list->setObjectName(u"DBGrid1"_s);
    // The model has to be set before the constructor connects to selectionModel(), since the view
    // creates that selection model along with the model.
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->setVisible(false);
    m_list->verticalHeader()->setDefaultSectionSize(20);
    m_list->horizontalHeader()->setStretchLastSection(false);
    const tSysConfig &sys = m_state.settings.sys;
    // A configured size below 7 is raised to 7 and then 2 points are added: a size of 5 gives 9, a
    // size of 10 gives 12.
    QFont font(sys.FontAsientos, std::max(sys.FontSizeAsientos, 7) + 2);
    m_list->setFont(font);
    QPalette palette = m_list->palette();
    // The list text colour comes from the stored colour value through ColorFromWin.
    palette.setColor(QPalette::Text, ColorFromWin(sys.FontColorAsientos));
    m_list->setPalette(palette);
    main->addWidget(m_list, 3);

    // The lines grid is a plain QTableWidget that loadLines refills from scratch for each selected
    // entry.
    m_lines = new QTableWidget(0, 5);
    m_lines->setObjectName(u"DBGrid2"_s);
    m_lines->setHorizontalHeaderLabels({u"CODIGO"_s, u"CUENTA"_s, u"DETALLE"_s, u"DEBITO"_s, u"CREDITO"_s});
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->verticalHeader()->setVisible(false);
    m_lines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lines->verticalHeader()->setDefaultSectionSize(20);
    m_lines->setWordWrap(false);
    main->addWidget(m_lines, 1);
}

// The pop-up menu of the entries list; its searches click the side panel's buttons.
void TBrAsiFrm::buildListMenu()
{
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Every item is enabled and has a run function; the check below skips an item only if its run
    // is empty.
    const struct
    {
        const char16_t *caption;
        std::function<void()> run;
        bool enabled;
    } items[] = {
        {u"Buscar por fecha <May-F1>", [this] { findChild<QPushButton *>(u"BtPorFecha"_s)->click(); }, true},
        {u"Buscar por numero <May-F2>", [this] { findChild<QPushButton *>(u"BtPorNumero"_s)->click(); }, true},
        {u"Buscar por descripción <May-F3>", [this] { findChild<QPushButton *>(u"BtPorDescrip"_s)->click(); }, true},
        {u"Buscar siguiente <May-F4>", [this] { searchNext(); }, true},
        {u"Agregar Asiento Genérico <May-F5>", [this] { BtGenericoClick(); }, true},
        {u"Agregar As.Genérico usando AsientoTipo <May-F6>", [this] { BtGenTipoClick(); }, true},
        {u"Agregar Factura (compra) <May-F7>", [this] { addVoucher(false); }, true},
        {u"Agregar Factura (venta) <May-F7>", [this] { addVoucher(true); }, true},
        {u"Modificar <F4>", [this] { BtModificarClick(); }, true},
        {u"Borrar <F5>", [this] { BtBorrarClick(); }, true},
        {u"Duplicar <F6>", [this] { BtDuplicarClick(); }, true},
        {u"Reenumerar <F7>", [this] { BtReenumerarClick(); }, true},
    };
    for (const auto &i : items) {
        // The actions belong to m_list, and ActionsContextMenu shows them as its pop-up menu.
        auto *a = new QAction(QString::fromUtf16(i.caption), m_list);
        a->setEnabled(i.enabled);
        if (i.run)
            connect(a, &QAction::triggered, this, i.run);
        m_list->addAction(a);
    }
}

TBrAsiFrm::~TBrAsiFrm()
{
    // Removing the holder first means the company cannot call closeConnection or reopenConnection
    // on a browser being destroyed.
    m_state.company.removeConnectionHolder(m_holder);
    // Gone with the browser: no question can keep it.
    delete m_editor.data();
    // Ends the cursor, the transaction and the connection while the model and the lines grid still
    // exist.
    closeConnection();
}

void TBrAsiFrm::FormShow()
{
    const tSysConfig &sys = m_state.settings.sys;
    int renumbered = 0;
    // Renumbering on opening runs in its own store operation before reload opens the browse
    // transaction, so the list shows the new numbers.
    const bool stored = runner().operation([&](db::Transaction &tr) {
        renumbered = RenumberOnOpening(tr, m_state.CurrentFiscalYear, sys.Reenumeraras, sys.DesdeNumero);
    });
    // The status line shows a count only when the operation succeeded and renumbered at least one
    // entry; otherwise it is cleared.
    m_status->setText(stored && renumbered > 0 ? RenumberedOnOpeningMessage(renumbered) : QString());
    {
        // Blocked so that restoring the saved month does not start a reload of its own before the
        // explicit reload below.
        const QSignalBlocker block(m_cbMes);
        m_cbMes->setCurrentIndex(qBound(0, sys.cbMesIdx, 12));
    }
    reload();
    m_list->setFocus();
    // The reminder appears each time the browser is shown while the company has fewer than 6
    // activities.
    if (m_state.companyData.Actividades.size() < 6)
        m_prompter.showNotice(u"Ud. aún no no ha introducido las ACTIVIDADES correspondientes a esta empresa.\r\n"
                              "Para hacerlo debe utilizar el botón [Modificar] al pie del área DATOS DE LA EMPRESA."_s);
}

EntryFilter TBrAsiFrm::filter() const
{
    EntryFilter f;
    f.yearId = m_yearId;
    f.type = m_cbTipo->currentIndex();
    // currentIndex is -1 while the box has no selection, and that becomes 0, all months.
    f.month = std::max(0, m_cbMes->currentIndex());
    f.amount = m_edImp->text();
    f.text = m_edTxt->text();
    // An unchecked box leaves from or to unset, so that bound is not applied.
    if (m_chfech1->isChecked())
        f.from = m_fech1->date();
    if (m_chfech2->isChecked())
        f.to = m_fech2->date();
    return f;
}

void TBrAsiFrm::closeConnection()
{
    // The model's cursor runs on m_tr, so the model closes first, then the transaction, then the
    // connection.
    m_model->close();
    m_lines->setRowCount(0);
    // A browse transaction holds no changes: rolled back as it ends, it loses nothing.
    m_tr.reset();
    m_conn.close();
}

void TBrAsiFrm::reopenConnection()
{
    // Passing the selected id lets reload put the selection back on the same entry when it is
    // still listed.
    reload(currentEntryId());
}

void TBrAsiFrm::reload(int keepEntryId)
{
    // The old row is taken before the reset, as a fallback position when the kept entry is no
    // longer listed.
    const int keepRow = m_list->currentIndex().row();
    const EntryFilter f = filter();
    m_title->setText(EntryListTitle(f));
    // The wait cursor covers the query and the first page, and it is restored after run returns,
    // whether or not the read succeeded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = runner().run([&] {
        // Any earlier cursor, transaction and connection are dropped before the new connection
        // opens, so the browser holds one browse transaction at a time.
        closeConnection();
        m_conn = m_state.company.connect();
        m_tr = m_conn.begin(db::TransactionKind::Browse);
        int idrefun = 0, idcierre = 0;
        {
            // The year's idrefun and idcierre are read on the new transaction and handed to the
            // model with the query.
            const FiscalYear year = LoadFiscalYear(*m_tr, m_yearId);
            idrefun = year.idrefun;
            idcierre = year.idcierre;
        }
        m_model->open(*m_tr, BuildEntryListQuery(f), idrefun, idcierre);
        // A model reset forgets the header's sizes.
        const int widths[] = {30, 80, 60, 0, 30, 95, 120};
        for (int c = 0; c < EntryListModel::ColumnCount; ++c)
            if (widths[c])
                m_list->setColumnWidth(c, widths[c]);
        m_list->horizontalHeader()->setSectionResizeMode(EntryListModel::ColDescrip, QHeaderView::Stretch);
        // Selection order: the kept entry's row, reading on as far as needed; if that entry is
        // gone, the old row clamped to the last row; otherwise the first row. With entry 57
        // deleted, old row 12 and 10 rows, row 9 is chosen. A keepEntryId of 0 goes straight to
        // row 0.
        int row = keepEntryId > 0 ? m_model->rowOfEntry(keepEntryId) : -1;
        if (row < 0 && keepEntryId > 0)
            row = std::min(keepRow, m_model->rowCount() - 1);
        if (row < 0 && m_model->rowCount() > 0)
            row = 0;
        if (row >= 0)
            m_list->setCurrentIndex(m_model->index(row, EntryListModel::ColDescrip));
        // Called directly rather than through the timer, so the lines show within the same wait.
        loadLines();
    });
    QApplication::restoreOverrideCursor();
    if (!read)
        return;
    // The count reads the whole list: after the first rows are on screen, and only when
    // the list was not read to its end already.
    m_count->clear();
    if (m_model->atEnd()) {
        m_count->setText(QString::number(m_model->rowCount()) + u" asientos  "_s);
        return;
    }
    // Deferred so the first page paints before the count query runs. The check on m_tr skips the
    // count if the connection closed in the meantime, and the filter is captured by value so the
    // count matches the list it belongs to.
    QTimer::singleShot(0, this, [this, f] {
        if (m_tr)
            runner().run([&] { m_count->setText(QString::number(CountEntryList(*m_tr, f)) + u" asientos  "_s); });
    });
}

void TBrAsiFrm::loadLines()
{
    m_lines->setRowCount(0);
    const std::optional<EntryRow> r = currentRow();
    // Nothing to show when no loaded row is selected or no browse transaction is open.
    if (!r || !m_tr)
        return;
    runner().run([&] {
        for (const EntryLineView &line : LoadEntryLines(*m_tr, r->id)) {
            const int row = m_lines->rowCount();
            m_lines->insertRow(row);
            // A line shows as debit only when debe exceeds haber; otherwise it shows as credit
            // with the haber amount, so a line with both amounts 0 goes to the credit column.
            const bool debit = line.debe > line.haber;
            const Cents amount(debit ? line.debe : line.haber);
            const QString texts[] = {line.cod2, line.cuent, line.detalle,
                                     debit ? amount.format(u",0.00;-0.00;,0.00") : QString(),
                                     debit ? QString() : amount.format(u",0.00;-0.00;,0.00")};
            for (int c = 0; c < 5; ++c) {
                auto *item = new QTableWidgetItem(texts[c]);
                // Only the two amount columns, 3 and 4, are right-aligned.
                if (c >= 3)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_lines->setItem(row, c, item);
            }
        }
    });
}

std::optional<EntryRow> TBrAsiFrm::currentRow() const
{
    const int row = m_list->currentIndex().row();
    // Rejects both no selection (row -1) and a row beyond those loaded so far.
    if (row < 0 || row >= m_model->loadedRows())
        return std::nullopt;
    return m_model->row(row);
}

int TBrAsiFrm::currentEntryId() const
{
    const std::optional<EntryRow> r = currentRow();
    // 0 stands for no selected entry, and callers test it as false.
    return r ? r->id : 0;
}

bool TBrAsiFrm::selectEntry(int entryId)
{
    // A -1 from rowOfEntry leaves the selection and the lines unchanged and returns false.
    const int row = m_model->rowOfEntry(entryId);
    if (row < 0)
        return false;
    m_list->setCurrentIndex(m_model->index(row, EntryListModel::ColDescrip));
    loadLines();
    return true;
}

bool TBrAsiFrm::authorized(Command command)
{
    // The notice is shown here, so callers only return on false.
    if (Allowed(m_state.CurrentUserLevel, command))
        return true;
    m_prompter.showNotice(UnauthorizedMessage());
    return false;
}

StoreRunner TBrAsiFrm::runner() const
{
    // A new runner on each call, bound to the company and to this browser's prompter.
    return StoreRunner(m_state.company, m_prompter);
}

bool TBrAsiFrm::yearClosedForAdding()
{
    // The operation returns a refusal text for a closed year, which makes operation return false
    // and this method return true; a failed read also makes it return true.
    return !runner().operation([this](db::Transaction &tr) -> std::optional<QString> {
        if (LoadFiscalYear(tr, m_yearId).isClosed())
            return u"Ejercicio cerrado, no se pueden agregar ni modificar asientos."_s;
        return std::nullopt;
    });
}

void TBrAsiFrm::openEditor(int mode, int entryId)
{
    // While an editor is open, any further request to open one is ignored.
    if (m_editor)
        return;
    auto *editor = new TEdAsiFrm(m_state.company, m_prompter, m_yearId, TEdAsiFrm::Mode(mode), entryId, this);
    if (m_chooser)
        editor->setAccountChooser(m_chooser);
    // Each save reloads the list and selects the saved entry.
    connect(editor, &TEdAsiFrm::entrySaved, this, [this](int id) { reload(id); });
    // The company may be unreadable (a failed open): the error is shown, no editor opens.
    if (!editor->load()) {
        delete editor;
        return;
    }
    // m_editor is set only after a successful load, so a failed load leaves no editor recorded.
    m_editor = editor;
    editor->show();
    editor->raise();
    editor->activateWindow();
}

EntryBrowserLinks::VoucherCall TBrAsiFrm::voucherCall(bool sales, bool special)
{
    // Purchases and sales share one call shape; sales and special pick the kind, and m_yearId
    // fixes the year.
    return {m_state, m_prompter, this, m_partyPicker, sales, special, m_yearId};
}

void TBrAsiFrm::addVoucher(bool sales, bool special)
{
    if (m_editor || !authorized(Command::AddEntry) || yearClosedForAdding())
        return;
    // The month box's index, 0 for all, is passed on, and the callback reloads on the id it
    // receives.
    EntryBrowserWindows().addVouchers(voucherCall(sales, special), std::max(0, m_cbMes->currentIndex()),
                                      [this](int id) { reload(id); });
}

void TBrAsiFrm::changeVoucher(const EntryRow &r)
{
    // A voucher of a closed year stays as it is, as any entry.
    if (!runner().operation([&](db::Transaction &tr) { return ChangeRefusal(tr, r.id); }))
        return;
    // Sale or purchase comes from the row's class and special from a negative idtip; the list
    // reloads only when the voucher window reports a change.
    if (EntryBrowserWindows().changeVoucher(voucherCall(r.clas == SaleEntry, r.idtip < 0), r.id))
        reload(r.id);
}

void TBrAsiFrm::duplicateVoucher(const EntryRow &r)
{
    if (m_editor || yearClosedForAdding())
        return;
    // An id of 0 means nothing was duplicated, so the list stays as it is.
    const int id = EntryBrowserWindows().duplicateVoucher(voucherCall(r.clas == SaleEntry, r.idtip < 0), r.id);
    if (id != 0)
        reload(id);
}

bool TBrAsiFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double-click on the AGREGAR label shows the two special buttons, and the event is
    // consumed; nothing in this class hides them again.
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == u"pAgregar") {
        m_btCompraEsp->show();
        m_btVentaEsp->show();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TBrAsiFrm::BtGenericoClick()
{
    if (m_editor || !authorized(Command::AddEntry) || yearClosedForAdding())
        return;
    openEditor(int(TEdAsiFrm::Mode::Add), 0);
}

void TBrAsiFrm::BtGenTipoClick()
{
    if (m_editor || !authorized(Command::AddEntry) || yearClosedForAdding())
        return;
    // The template of the selected entry is proposed.
    const std::optional<EntryRow> r = currentRow();
    // Only a positive idtip is proposed as the template; otherwise 0 is passed.
    const int templateId = r && r->idtip > 0 ? r->idtip : 0;
    TEdAsi2Form editor(m_state, m_prompter, TEdAsi2Form::Mode::Add, m_yearId, 0, templateId, this);
    if (!editor.load())
        return;
    // The dialog is modal and its result is ignored; the list reloads either way, on the new entry
    // if one was saved, otherwise on the current one.
    editor.exec();
    reload(editor.entryId() > 0 ? editor.entryId() : currentEntryId());
}

void TBrAsiFrm::changeTemplateEntry(int entryId)
{
    TEdAsi2Form editor(m_state, m_prompter, TEdAsi2Form::Mode::Change, m_yearId, entryId, 0, this);
    if (!editor.load())
        return;
    editor.exec();
    // The list reloads on the entry whether or not the dialog was accepted.
    reload(entryId);
}

void TBrAsiFrm::BtDuplicarClick()
{
    const std::optional<EntryRow> r = currentRow();
    if (!r || !authorized(Command::AddEntry))
        return;
    // Purchases and sales go to the voucher windows, and every other class is duplicated in the
    // generic editor.
    if (r->clas == PurchaseEntry || r->clas == SaleEntry) {
        duplicateVoucher(*r);
        return;
    }
    openEditor(int(TEdAsiFrm::Mode::Duplicate), r->id);
}

void TBrAsiFrm::BtModificarClick()
{
    const std::optional<EntryRow> r = currentRow();
    if (!r || !authorized(Command::ChangeEntry))
        return;
    if (r->clas == PurchaseEntry || r->clas == SaleEntry) {
        changeVoucher(*r);
        return;
    }
    // Entries of any other class cannot be changed from here, and the command does nothing.
    if (r->clas != OpeningEntry && r->clas != GenericEntry)
        return;
    const bool may = runner().operation([&](db::Transaction &tr) -> std::optional<QString> {
        // Only the closing-entry refusal stops the change at this step; other refusals from
        // ChangeRefusal are ignored here.
        if (auto refusal = ChangeRefusal(tr, r->id); refusal && *refusal == ClosingEntryMessage)
            return refusal;
        return std::nullopt;
    });
    if (!may)
        return;
    // An entry typed on a template changes there, unless it has more lines than the slots hold.
    bool onTemplate = false;
    if (!runner().operation([&](db::Transaction &tr) { onTemplate = OpensInTemplateEditor(tr, r->id); }))
        return;
    if (onTemplate) {
        // The template editor is modal, and it is not opened while a non-modal editor is still
        // open.
        if (!m_editor)
            changeTemplateEntry(r->id);
        return;
    }
    openEditor(int(TEdAsiFrm::Mode::Change), r->id);
}

void TBrAsiFrm::BtBorrarClick()
{
    const std::optional<EntryRow> r = currentRow();
    if (!r)
        return;
    const int row = m_list->currentIndex().row();
    // DeleteEntryAsked receives the user level, the number and the description, and returns false
    // when nothing was deleted.
    if (!DeleteEntryAsked(m_state.company, m_prompter, m_state.CurrentUserLevel, r->id, r->num, r->descrip))
        return;
    reload();
    // The selection goes back to the same position, clamped to the new last row: after deleting
    // the last of 10 rows, row 8 is selected.
    if (m_model->rowCount() > 0) {
        m_list->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), EntryListModel::ColDescrip));
        loadLines();
    }
}

void TBrAsiFrm::BtInformeClick()
{
    // Nothing happens when no entry is selected.
    if (const int id = currentEntryId())
        EntryBrowserWindows().printEntry(m_state, m_prompter, this, id);
}

void TBrAsiFrm::BtReenumerarClick()
{
    if (!authorized(Command::RenumberEntries))
        return;
    const std::optional<int> first = m_askFirstNumber();
    if (!first)
        return;
    int count = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The browse transaction and connection are dropped before renumbering, and the final reload
    // reopens them whether or not renumbering succeeded.
    closeConnection();
    const bool renumbered = runner().operation(
        [&](db::Transaction &tr) { count = RenumberEntries(tr, m_yearId, *first, 1); });
    QApplication::restoreOverrideCursor();
    // The notice reports the first number and the count only after a successful operation.
    if (renumbered)
        m_prompter.showNotice(RenumberedMessage(*first, count));
    reload();
}

void TBrAsiFrm::BtMarcaClick(int mark)
{
    const int id = currentEntryId();
    if (id == 0)
        return;
    // The list reloads only after the mark is stored, keeping the same entry selected.
    if (runner().operation([&](db::Transaction &tr) { SetEntryMark(tr, id, mark); }))
        reload(id);
}

void TBrAsiFrm::BtOkClick()
{
    reload();
}

void TBrAsiFrm::search(int column, const QString &prompt)
{
    const std::optional<QString> value = m_prompter.askText(u"Buscar"_s, prompt);
    // A cancelled or blank answer leaves the last search term and column untouched.
    if (!value || value->trimmed().isEmpty())
        return;
    m_lastSearchColumn = column;
    m_lastSearch = value->trimmed();
    int row = -1;
    // The search starts at row 0 and runs inside run, because reading on queries the open cursor.
    if (runner().run([&] { row = m_model->find(column, m_lastSearch, 0); }))
        selectRow(row);
}

void TBrAsiFrm::searchNext()
{
    // Stays -1 until search has taken a first term.
    if (m_lastSearchColumn < 0)
        return;
    int row = -1;
    // The search starts one row below the current one; with no selection, row() is -1 and the
    // search starts at 0.
    if (runner().run([&] { row = m_model->find(m_lastSearchColumn, m_lastSearch, m_list->currentIndex().row() + 1); }))
        selectRow(row);
}

void TBrAsiFrm::selectRow(int row)
{
    // A search that finds nothing names the term and leaves the selection where it was.
    if (row < 0) {
        m_prompter.showNotice(NotFoundMessage(m_lastSearch));
        return;
    }
    m_list->setCurrentIndex(m_model->index(row, EntryListModel::ColDescrip));
    loadLines();
}

void TBrAsiFrm::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is removed so that keypad Enter and the function keys count as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        if (event->key() == Qt::Key_U) {
            BtDuplicarClick();
            return;
        }
        if (event->key() == Qt::Key_E) {
            BtModificarClick();
            return;
        }
    }
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F2: BtGenericoClick(); return;
        case Qt::Key_F3: addVoucher(false); return;
        case Qt::Key_F4: addVoucher(true); return;
        case Qt::Key_F5: BtModificarClick(); return;
        case Qt::Key_F6: BtBorrarClick(); return;
        case Qt::Key_F7: search(EntryListModel::ColFecha, u"Introduzca la fecha a localizar"_s); return;
        case Qt::Key_F8: search(EntryListModel::ColDescrip, u"Introduzca la descripción a localizar"_s); return;
        case Qt::Key_F9: search(EntryListModel::ColNum, u"Introduzca el Nº de asiento a localizar"_s); return;
        case Qt::Key_F10: searchNext(); return;
        case Qt::Key_Return:
        // Enter reruns the filter, like the Ok button.
        case Qt::Key_Enter: BtOkClick(); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(event); // F11 and the rest go to the main window
}

void TBrAsiFrm::Timer1Timer()
{
    m_company->setText(m_state.companyData.nombre);
    // A month box left with no selection is set to January, index 1, and that change reloads
    // through the index-changed connection.
    if (m_cbMes->currentIndex() < 0)
        m_cbMes->setCurrentIndex(1);
}

void TBrAsiFrm::closeEvent(QCloseEvent *event)
{
    // The month choice is saved into the settings and written out; a write error is shown, but the
    // window still closes.
    closeConnection();
    m_state.settings.sys.cbMesIdx = m_cbMes->currentIndex();
    QString error;
    if (!WriteSettings(SettingsPath(), m_state.settings, &error))
        m_prompter.showError(error);
    event->accept();
}
