/*
 * Runs a modal dialog that imports vouchers from a text file. The file's rows appear raw in a
 * preview table, and a grid of boxes maps each voucher field to a column, with a start and length
 * inside it for some fields. The selected row is parsed again whenever a box changes. Verificar
 * parses every row into correct and erroneous lists, and Importar writes the correct ones in one
 * transaction under a cancellable progress dialog, then lists what was rejected. Settings and
 * concept accounts load on the first show. The Venta/Compra switch picks which defaults load and
 * reaches parsing through context().
 */
#include "interchange/ui/tdlgimportxtform.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "accounts/ui/chooseaccount.h"
#include "accounts/ui/toperfrm.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "base/workfolder.h"
#include "db/transaction.h"
#include "interchange/importlots.h"
#include "money/cents.h"
#include "vat/voucher.h"
#include "widgets/screenplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A text file larger than this is no list of vouchers someone saved from a spreadsheet.
constexpr qint64 MaxImportFileSize = 200 * 1024 * 1024;

// A width of 0 or less leaves the edit's maximum width as Qt sets it.
QLineEdit *namedEdit(const QString &name, int width = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

// Builds the read-only, row-selecting table used for the correct, erroneous and rejected lists.
// Column 0 is a narrow blank column and cells start at column 1. The table has 15 headers, or 16
// with ERRORES, and fillRecords relies on that count to drop the error cell from lists without it.
QTableWidget *recordList(const QString &name, bool withErrors)
{
    auto *t = new QTableWidget;
    t->setObjectName(name);
    QStringList heads = {u""_s,        u"Nº"_s,       u"FECHA"_s,   u"LETRA"_s, u"SUCUR"_s,
                         u"NUMERO"_s,  u"CUIT/DNI"_s, u"CLIENTE"_s, u"NETO"_s,  u"IVA"_s,
                         u"IMP-INT"_s, u"EXENTO"_s,   u"TOTAL"_s,   u"ALIC"_s,  u"R-IVA"_s};
    if (withErrors)
        heads << u"ERRORES"_s;
    t->setColumnCount(int(heads.size()));
    t->setHorizontalHeaderLabels(heads);
    t->setColumnWidth(0, 12);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    return t;
}

// Indexed by field number, so the order must match the Field* indices and the values array built
// in ShowSelectedRow.
const char *const FieldNames[ImportFieldCount] = {"FECHA",    "LETRA",     "SUCURSAL",   "NUMERO 1", "NUMERO 2",
                                                  "CUIT/DNI", "RESP.IVA",  "ALICUOTA",   "CLIENTE",  "NETO",
                                                  "IVA",      "IMP.INTER", "PERCEPCION", "EXENTO",   "TOTAL"};
// Object names of the column boxes, one per field in the same order.
const char *const ColumnBoxNames[ImportFieldCount] = {"EdColFecha", "EdColLetra", "EdColSuc",  "EdColNum", "edColNum2",
                                                      "EdColCuit",  "EdColRes",   "EdColAlic", "EdColCli", "EdColNeto",
                                                      "EdColIva",   "EdColInt",   "edColPerc", "EdColExe", "EdColTot"};
// Suffix joined to the start, length, value, obtained and marker widget names, e.g. "EdIni" +
// "Letra" gives EdIniLetra.
const char *const BoxSuffix[ImportFieldCount] = {"Fecha", "Letra", "Suc", "Num", "Num2", "Cuit", "Res", "Alic",
                                                 "Cli",   "Neto",  "Iva", "Int", "Perc", "Exe",  "Tot"};

// Every amount in the grid and in the lists goes through this one pattern, so they read alike.
QString amountText(Cents amount)
{
    return amount.format(u",0.00");
}

// Reads a box as a positive number capped at 99. Empty, non-numeric, zero or negative text gives
// 0. For example, " 7 " gives 7, "150" gives 99 and "-3" gives 0.
int boxNumber(const QLineEdit *e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok && n > 0 ? qMin(n, 99) : 0;
}

} // namespace

// The layout follows the numbered steps on screen: (1) file, (2) consumer account, (3) side and
// operation type, then the pages, with (4) import on the Correctos page.
TDlgImporTxtForm::TDlgImporTxtForm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"DlgImporTxtForm"_s);
    setWindowTitle(u"Importar Comprobantes"_s);
    setModal(true);
    auto *top = new QVBoxLayout(this);

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(u"(1)"_s), 0, 0);
    g->addWidget(new QLabel(u"Seleccione el archivo texto a importar:"_s), 0, 1);
    // Read-only: only LoadFile puts a path here, and btnOpenClick reads it back when the chooser
    // is cancelled.
    m_edOrigen = namedEdit(u"edOrigen"_s);
    m_edOrigen->setReadOnly(true);
    g->addWidget(m_edOrigen, 0, 2);
    auto *btnOpen = new QPushButton(u"..."_s);
    btnOpen->setObjectName(u"btnOpen"_s);
    g->addWidget(btnOpen, 0, 3);
    g->addWidget(new QLabel(u"(2)"_s), 1, 0);
    g->addWidget(new QLabel(u"Seleccione la cuenta Consumidor Final:"_s), 1, 1);
    // Read-only: only btnCliClick fills it, together with m_consumer.
    m_edCli = namedEdit(u"edCli"_s);
    m_edCli->setReadOnly(true);
    g->addWidget(m_edCli, 1, 2);
    auto *btnCli = new QPushButton(u"..."_s);
    btnCli->setObjectName(u"btnCli"_s);
    g->addWidget(btnCli, 1, 3);
    top->addLayout(g);

    // Preview of the raw file: column 0 blank, column 1 the 1-based row number, then one column
    // per file column.
    m_lv1 = new QTableWidget;
    m_lv1->setObjectName(u"lv1"_s);
    QStringList heads = {u""_s, u"Nº"_s};
    for (int i = 1; i <= ImportColumns; ++i)
        heads << u"Colum-"_s + QString::number(i);
    m_lv1->setColumnCount(int(heads.size()));
    m_lv1->setHorizontalHeaderLabels(heads);
    m_lv1->setColumnWidth(0, 12);
    m_lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because the configuration grid shows the parse of currentRow only.
    m_lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lv1->verticalHeader()->hide();
    // The file's preview shows several records whatever the room the pages below take.
    m_lv1->setMinimumHeight(m_lv1->horizontalHeader()->sizeHint().height()
                            + 6 * m_lv1->verticalHeader()->defaultSectionSize() + 2 * m_lv1->frameWidth());
    top->addWidget(m_lv1, 1);

    auto *op = new QHBoxLayout;
    op->addWidget(new QLabel(u"(3)"_s));
    m_rbVenta = new QRadioButton(u"Venta"_s);
    m_rbVenta->setObjectName(u"rbVenta"_s);
    // Venta starts checked, so purchases() is false until Compra is picked.
    m_rbVenta->setChecked(true);
    m_rbCompra = new QRadioButton(u"Compra"_s);
    m_rbCompra->setObjectName(u"rbCompra"_s);
    op->addWidget(m_rbVenta);
    op->addWidget(m_rbCompra);
    op->addWidget(new QLabel(u"Seleccione tipo operación por omisión:"_s));
    m_edOper = namedEdit(u"edOper"_s);
    m_edOper->setReadOnly(true);
    op->addWidget(m_edOper);
    auto *btnOper = new QPushButton(u"..."_s);
    btnOper->setObjectName(u"btnOper"_s);
    op->addWidget(btnOper);
    auto *btnVerificar = new QPushButton(u"Verificar"_s);
    btnVerificar->setObjectName(u"btnVerificar"_s);
    op->addWidget(btnVerificar);
    m_lverifyres = new QLabel;
    m_lverifyres->setObjectName(u"lverifyres"_s);
    op->addWidget(m_lverifyres, 1);
    top->addLayout(op);

    m_pages = new QTabWidget;
    m_pages->setObjectName(u"PageControl1"_s);
    // Tab order matters: btnVerificarClick switches to index 1, the Correctos page.
    m_pages->addTab(buildConfigurationPage(), u"Configuración"_s);
    m_pages->addTab(buildCorrectPage(), u"Correctos"_s);
    m_lvErr = recordList(u"lvErr"_s, true);
    m_pages->addTab(m_lvErr, u"Erroneos"_s);
    top->addWidget(m_pages, 2);

    connect(btnOpen, &QPushButton::clicked, this, &TDlgImporTxtForm::btnOpenClick);
    connect(btnCli, &QPushButton::clicked, this, &TDlgImporTxtForm::btnCliClick);
    connect(btnOper, &QPushButton::clicked, this, &TDlgImporTxtForm::btnOperClick);
    connect(btnVerificar, &QPushButton::clicked, this, &TDlgImporTxtForm::btnVerificarClick);
    // The two buttons are auto-exclusive, so every switch toggles rbVenta once, either on or off.
    // Connecting only this one reloads the defaults exactly once per switch.
    connect(m_rbVenta, &QRadioButton::toggled, this, [this](bool) { OperationSwitched(); });
    // Choosing another preview row shows its parse in the configuration grid.
    connect(m_lv1, &QTableWidget::itemSelectionChanged, this, &TDlgImporTxtForm::ShowSelectedRow);
    resize(1000, 700);
    KeepOnScreen(this);
}

QWidget *TDlgImporTxtForm::buildConfigurationPage()
{
    // The page stacks a scroll area over the save button.
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    // The field rows are taller than a small screen leaves them: they scroll, the button stays.
    auto *fields = new QWidget;
    auto *v = new QVBoxLayout(fields);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"sbConfiguracion"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(scroll, 1);
    auto *g = new QGridLayout;
    const QStringList heads = {u"CONCEPTO"_s, u"COLUMNA"_s, u"INICIO"_s, u"POSICIONES"_s, u"VALORES OBTENIDOS"_s};
    for (int c = 0; c < heads.size(); ++c)
        g->addWidget(new QLabel(heads[c]), 0, c);
    // Field f sits on grid row f + 1, below the header row.
    for (int f = 0; f < ImportFieldCount; ++f) {
        const int row = f + 1;
        const QString suffix = QString::fromLatin1(BoxSuffix[f]);
        g->addWidget(new QLabel(QString::fromLatin1(FieldNames[f])), row, 0);
        m_col[f] = namedEdit(QString::fromLatin1(ColumnBoxNames[f]), 40);
        g->addWidget(m_col[f], row, 1);
        // Only the fields from FieldLetra to FieldCuit get start and length boxes. Every other
        // field keeps null there, which applyConfiguration and configurationOfBoxes test before
        // use.
        if (f >= FieldLetra && f <= FieldCuit) {
            m_start[f] = namedEdit(u"EdIni"_s + suffix, 40);
            m_length[f] = namedEdit(u"EdPos"_s + suffix, 40);
            g->addWidget(m_start[f], row, 2);
            g->addWidget(m_length[f], row, 3);
            // The fixed values are kept and written back, not edited here.
            m_value[f] = namedEdit(u"EdFijo"_s + suffix);
            m_value[f]->setVisible(false);
            // Editing a start or length box reparses the selected row straight away.
            connect(m_start[f], &QLineEdit::textChanged, this, &TDlgImporTxtForm::ShowSelectedRow);
            connect(m_length[f], &QLineEdit::textChanged, this, &TDlgImporTxtForm::ShowSelectedRow);
        } else if (f == FieldResIva || f == FieldAlicuota) {
            g->addWidget(new QLabel(u"Valor por omisión :"_s), row, 2);
            m_value[f] = namedEdit(f == FieldResIva ? u"EdResOmis"_s : u"EdAlicOmis"_s, 60);
            g->addWidget(m_value[f], row, 3);
            connect(m_value[f], &QLineEdit::textChanged, this, &TDlgImporTxtForm::ShowSelectedRow);
        }
        // Columns 4 and 5 show the value parsed from the selected row and its error marker. The
        // marker column has no header.
        m_obtained[f] = new QLabel;
        m_obtained[f]->setObjectName(u"lVal"_s + suffix);
        g->addWidget(m_obtained[f], row, 4);
        m_marker[f] = new QLabel;
        m_marker[f]->setObjectName(u"lErr"_s + suffix);
        m_marker[f]->setStyleSheet(u"color: red"_s);
        g->addWidget(m_marker[f], row, 5);
        connect(m_col[f], &QLineEdit::textChanged, this, &TDlgImporTxtForm::ShowSelectedRow);
    }
    v->addLayout(g);
    m_chPuntoDecimal = new QCheckBox(u"Importes con punto decimal (1,234.56)"_s);
    m_chPuntoDecimal->setObjectName(u"chPuntoDecimal"_s);
    connect(m_chPuntoDecimal, &QCheckBox::toggled, this, &TDlgImporTxtForm::ShowSelectedRow);
    v->addWidget(m_chPuntoDecimal);
    auto *errors = new QHBoxLayout;
    errors->addWidget(new QLabel(u"Errores:"_s));
    m_errors = new QLabel;
    m_errors->setObjectName(u"lErrores"_s);
    errors->addWidget(m_errors, 1);
    v->addLayout(errors);

    auto *panel = new QGroupBox(u"SELECCIONE CUENTAS PARA ESTOS CONCEPTOS"_s);
    auto *pl = new QHBoxLayout(panel);
    // kind indexes both m_conceptButton and m_defaults.accounts. Only kinds 0 to 4 are created, so
    // entries 5 and 6 of the seven-slot array stay null, and showConceptButtons checks for that.
    const struct
    {
        int kind;
        const char *name;
        const char16_t *caption;
    } buttons[] = {
        {2, "btnNeto", u"Neto Gravado"}, {3, "btnIva", u"IVA"},   {4, "btnInt", u"Impuesto Interno"},
        {1, "btnExe", u"Exento"},        {0, "btnTot", u"TOTAL"},
    };
    for (const auto &b : buttons) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(QString::fromUtf16(b.caption)));
        auto *button = new QPushButton;
        button->setObjectName(QString::fromLatin1(b.name));
        m_conceptButton[b.kind] = button;
        box->addWidget(button);
        pl->addLayout(box);
        // Captured by value, since b does not outlive the loop.
        const int kind = b.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { ConceptClick(kind); });
    }
    v->addWidget(panel);
    // The grid is filled before it goes into the resizable scroll area.
    scroll->setWidget(fields);
    auto *save = new QPushButton(u"Guardar Configuración"_s);
    save->setObjectName(u"btnGuardar"_s);
    connect(save, &QPushButton::clicked, this, &TDlgImporTxtForm::btnGuardarClick);
    // Added outside the scroll area, so the button stays visible however the fields scroll.
    pageLayout->addWidget(save, 0, Qt::AlignRight);
    return page;
}

QWidget *TDlgImporTxtForm::buildCorrectPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    m_lvOk = recordList(u"lvOk"_s, false);
    v->addWidget(m_lvOk, 2);
    v->addWidget(new QLabel(u"IMPORTANDO..."_s));
    // Hidden until an import rejects at least one record.
    m_pRech = new QLabel(u"   Rechazados"_s);
    m_pRech->setObjectName(u"pRech"_s);
    m_pRech->setVisible(false);
    v->addWidget(m_pRech);
    m_lvRech = recordList(u"lvRech"_s, true);
    v->addWidget(m_lvRech, 1);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(u"(4)"_s));
    h->addWidget(new QLabel(u"I.Brutos (%)"_s));
    // Read by ImportPercentage only when Importar is pressed.
    m_EdIB = namedEdit(u"EdIB"_s, 80);
    h->addWidget(m_EdIB);
    m_chkInverso = new QCheckBox(u"Orden Inverso"_s);
    m_chkInverso->setObjectName(u"chkInverso"_s);
    h->addWidget(m_chkInverso);
    auto *importar = new QPushButton(u"Importar"_s);
    importar->setObjectName(u"btnImportar"_s);
    connect(importar, &QPushButton::clicked, this, &TDlgImporTxtForm::btnImportarClick);
    h->addWidget(importar);
    m_lresult = new QLabel;
    m_lresult->setObjectName(u"lresult"_s);
    h->addWidget(m_lresult, 1);
    v->addLayout(h);
    return page;
}

// FormShow runs only on the first show. If it fails, the reject is queued so the dialog is not
// closed from inside its own show event.
void TDlgImporTxtForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded && !FormShow())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool TDlgImporTxtForm::FormShow()
{
    // Set before loading, so later shows do not reload, and from now on done() saves the boxes.
    m_loaded = true;
    m_operationType = 0;
    StoreRunner runner(m_state.company, m_prompter);
    // run returns false when the store work fails, and the dialog then closes.
    const bool loaded = runner.run([this] {
        db::Transaction tr = m_state.company.operation();
        const ImportSettings settings = LoadImportSettings(tr, WorkFolder());
        m_state.LastImportLot = settings.lastLot;
        // An invalid stored configuration is ignored, leaving the boxes empty.
        applyConfiguration(ColumnConfiguration::parse(settings.configuration));
        // Loads the defaults for the side checked now, Venta on a first show.
        m_defaults = LoadImportDefaults(tr, purchases());
        showConceptButtons();
        // The consumer account is never carried over and must be chosen on every load.
        m_consumer.clear();
        m_edCli->clear();
    });
    if (!loaded)
        return false;
    // The import needs nothing from the log: a folder that refuses it is told, not fatal.
    if (auto error = StartImportLog(WorkFolder()))
        m_prompter.showError(u"No se pudo crear "_s + ImportLogFileName + u": "_s + *error);
    return true;
}

void TDlgImporTxtForm::applyConfiguration(const ColumnConfiguration &conf)
{
    // Nothing is touched when the configuration is invalid, so the boxes keep their text.
    if (!conf.valid)
        return;
    for (int f = 0; f < ImportFieldCount; ++f) {
        const TConfData &d = conf.fields[f];
        // Every number is written as stored, so a column of 0 shows as "0".
        m_col[f]->setText(QString::number(d.column));
        if (m_start[f]) {
            m_start[f]->setText(QString::number(d.start));
            m_length[f]->setText(QString::number(d.length));
        }
        if (m_value[f])
            m_value[f]->setText(d.value);
    }
    m_chPuntoDecimal->setChecked(conf.decimalPoint);
}

ColumnConfiguration TDlgImporTxtForm::configurationOfBoxes() const
{
    // The inverse of applyConfiguration. Fields without start, length or value boxes keep what a
    // fresh ColumnConfiguration holds.
    ColumnConfiguration c;
    for (int f = 0; f < ImportFieldCount; ++f) {
        c.fields[f].column = boxNumber(m_col[f]);
        if (m_start[f]) {
            c.fields[f].start = boxNumber(m_start[f]);
            c.fields[f].length = boxNumber(m_length[f]);
        }
        if (m_value[f])
            c.fields[f].value = m_value[f]->text().trimmed();
    }
    c.decimalPoint = m_chPuntoDecimal->isChecked();
    return c;
}

bool TDlgImporTxtForm::purchases() const
{
    return m_rbCompra->isChecked();
}

ImportContext TDlgImporTxtForm::context() const
{
    // The side plus the current fiscal year's fech1 and fech2, passed to both row parsing and
    // verification.
    return {purchases(), m_state.CurrentFiscalYear.fech1, m_state.CurrentFiscalYear.fech2};
}

void TDlgImporTxtForm::loadDefaults()
{
    // Reads the concept accounts for the side checked now. The button texts are refreshed
    // afterwards either way.
    StoreRunner(m_state.company, m_prompter).run([this] {
        db::Transaction tr = m_state.company.operation();
        m_defaults = LoadImportDefaults(tr, purchases());
    });
    showConceptButtons();
}

void TDlgImporTxtForm::showConceptButtons()
{
    // One transaction serves every account-name lookup.
    StoreRunner(m_state.company, m_prompter).run([this] {
        db::Transaction tr = m_state.company.operation();
        for (int k = 0; k < int(m_conceptButton.size()); ++k)
            if (m_conceptButton[k])
                m_conceptButton[k]->setText(m_defaults.accounts[k].isEmpty() ? QString()
                                                                             : CodeToDotted(m_defaults.accounts[k])
                                                    + u' ' + AccountName(tr, m_defaults.accounts[k]));
    });
}

void TDlgImporTxtForm::OperationSwitched()
{
    // Each side has its own concept accounts and party numbering: a switch starts them afresh.
    loadDefaults();
    // The side is part of context(), so the preview parse may change.
    ShowSelectedRow();
}

bool TDlgImporTxtForm::LoadFile(const QString &path)
{
    // The path is shown even when rejected, so a cancelled chooser in btnOpenClick retries it.
    m_edOrigen->setText(path);
    // A path of 3 characters or fewer after trimming is refused before any file access.
    if (path.trimmed().size() <= 3) {
        m_prompter.showNotice(u"Debe seleccionar un archivo de comprobantes"_s);
        return false;
    }
    QFile f(path);
    // Size is checked before opening. A missing file reports size 0, passes this test, and then
    // fails to open with the system's error text.
    if (QFileInfo(path).size() > MaxImportFileSize) {
        m_prompter.showNotice(u"El archivo es demasiado grande para ser una lista de comprobantes."_s);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        m_prompter.showError(f.errorString());
        return false;
    }
    // The whole file is split into rows at once and replaces the previous rows.
    m_rows = ImportRowsOfText(f.readAll());
    // Repaints are off while the table is refilled, and turned back on below.
    m_lv1->setUpdatesEnabled(false);
    m_lv1->clearContents();
    m_lv1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        // Column 1 gets the same 1-based number that ShowSelectedRow passes to the parser.
        m_lv1->setItem(r, 1, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 0; c < m_rows[r].size(); ++c)
            m_lv1->setItem(r, c + 2, new QTableWidgetItem(m_rows[r][c]));
    }
    m_lv1->setUpdatesEnabled(true);
    return true;
}

void TDlgImporTxtForm::btnOpenClick()
{
    QString path = m_prompter.openFileName(u"Abrir archivo de comprobantes"_s, m_state.DataDir,
                                           u"Archivo de comprobantes(*.txt)"_s);
    // A cancelled chooser returns an empty path, so the file already in the box is loaded again.
    // With an empty box, LoadFile shows its notice.
    if (path.isEmpty())
        path = m_edOrigen->text();
    LoadFile(path);
}

void TDlgImporTxtForm::btnCliClick()
{
    // Two steps: the chooser picks an account, starting from the current consumer, then the party
    // lookup reads its details inside a transaction.
    const std::optional<Account> chosen = ChooseParty(m_state, m_prompter, this, Account::Customer, m_consumer);
    if (!chosen)
        return;
    StoreRunner(m_state.company, m_prompter).run([&] {
        db::Transaction tr = m_state.company.operation();
        const std::optional<PartyChoice> party = ::ChooseParty(tr, true, chosen->code);
        // If the lookup finds no party, the previous consumer and its text stay.
        if (!party)
            return;
        m_consumer = party->code;
        m_edCli->setText(CodeToDotted(party->code) + u" ("_s + party->responsibility + u'-' + party->cuit + u") "_s
                         + party->name);
    });
}

void TDlgImporTxtForm::btnOperClick()
{
    // 'C' or 'V' limits the chooser to the side checked now.
    const OperationType t = ChooseOperationType(m_state, m_prompter, this, purchases() ? u'C' : u'V');
    m_operationType = t.id;
    m_edOper->setText(t.descrip);
}

void TDlgImporTxtForm::ConceptClick(int kind)
{
    // The chooser opens on the account already set for this concept.
    const std::optional<Account> chosen = ChooseAccount(m_state, m_prompter, this, m_defaults.accounts[kind], 1, -1);
    if (!chosen)
        return;
    // The code is stored trimmed. The button shows it as chosen.
    m_defaults.accounts[kind] = chosen->code.trimmed();
    m_conceptButton[kind]->setText(CodeToDotted(chosen->code) + u' ' + chosen->name);
}

void TDlgImporTxtForm::ShowSelectedRow()
{
    const int row = m_lv1->currentRow();
    // Nothing is shown when no row is selected or the row lies past m_rows.
    if (row < 0 || row >= m_rows.size())
        return;
    // Parses with the boxes as they are now, not the saved configuration. The row number is
    // 1-based.
    const TRecData r = ParseVoucherRow(configurationOfBoxes(), m_rows[row], row + 1, context());
    // Same order as FieldNames, so values[f] lands on field f's row.
    const QString values[ImportFieldCount] = {r.dateText,
                                              r.letter,
                                              r.branch,
                                              r.number1,
                                              r.number2,
                                              r.document,
                                              r.responsibility,
                                              r.rate,
                                              r.name,
                                              amountText(r.net),
                                              amountText(r.vat),
                                              amountText(r.internalTaxes),
                                              amountText(r.perception),
                                              amountText(r.exempt),
                                              amountText(r.total)};
    for (int f = 0; f < ImportFieldCount; ++f) {
        m_obtained[f]->setText(values[f]);
        m_marker[f]->setText(r.markers[f]);
    }
    m_errors->setText(r.errors);
}

// Cells start at column 1, leaving column 0 blank. When errors is given, its i-th text replaces
// the record's own errors, and a shorter list gives empty text.
void TDlgImporTxtForm::fillRecords(QTableWidget *list, const QList<TRecData> &records, const QStringList &errors)
{
    list->setUpdatesEnabled(false);
    list->clearContents();
    list->setRowCount(int(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        const TRecData &r = records[i];
        const QStringList cells = {QString::number(r.row),
                                   r.dateText,
                                   r.letter,
                                   r.branch,
                                   r.number1,
                                   r.document,
                                   r.name,
                                   amountText(r.net),
                                   amountText(r.vat),
                                   amountText(r.internalTaxes),
                                   amountText(r.exempt),
                                   amountText(r.total),
                                   r.rate,
                                   r.responsibility,
                                   errors.isEmpty() ? r.errors : errors.value(i)};
        // The bound drops cells that have no column. In a 15-column list such as lvOk, cells 0 to
        // 13 fill columns 1 to 14 and the error cell is left out.
        for (int c = 0; c < cells.size() && c + 1 < list->columnCount(); ++c)
            list->setItem(i, c + 1, new QTableWidgetItem(cells[c]));
    }
    list->setUpdatesEnabled(true);
}

void TDlgImporTxtForm::btnVerificarClick()
{
    // Parses every row with the current boxes. Importar later uses this result, not a fresh parse.
    m_verified = VerifyRows(configurationOfBoxes(), m_rows, context());
    m_verifiedOnce = true;
    fillRecords(m_lvOk, m_verified.correct);
    fillRecords(m_lvErr, m_verified.erroneous);
    m_lverifyres->setText(m_verified.summary());
    // Shows the Correctos page, index 1 by the order of addTab.
    m_pages->setCurrentIndex(1);
}

void TDlgImporTxtForm::btnImportarClick()
{
    // The consumer account is required only for sales.
    if (!purchases() && m_consumer.isEmpty()) {
        m_prompter.showNotice(NoConsumerAccountMessage);
        return;
    }
    // Importar works only after Verificar has run and found at least one correct voucher.
    if (!m_verifiedOnce || m_verified.correct.isEmpty()) {
        m_prompter.showNotice(u"No hay comprobantes verificados para importar."_s);
        return;
    }
    ImportRun run;
    run.purchases = purchases();
    run.yearId = m_state.CurrentFiscalYear.id;
    run.consumerAccount = m_consumer;
    run.operationType = m_operationType;
    run.porib = ImportPercentage(m_EdIB->text());
    run.reverse = m_chkInverso->isChecked();
    run.defaults = m_defaults;

    const int count = int(m_verified.correct.size());
    QProgressDialog progress(u"Importando comprobantes..."_s, u"Cancelar"_s, 0, count, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The bar is updated every 50 vouchers and on the last one. processEvents lets the Cancel
    // click register, and returning false asks ImportVouchers to stop.
    const ImportProgress step = [&progress](int done, int total) {
        if (done % 50 == 0 || done == total) {
            progress.setValue(done);
            QApplication::processEvents();
        }
        return !progress.wasCanceled();
    };
    // Read before the store work, so the same text that was verified is what gets saved.
    const ColumnConfiguration conf = configurationOfBoxes();
    // Cleared first, so a failure inside the store work leaves an empty result for lastResult().
    m_result = {};
    StoreRunner(m_state.company, m_prompter).run([&] {
        db::Transaction tr = m_state.company.operation();
        m_result = ImportVouchers(tr, m_verified.correct, run, step);
        if (m_result.cancelled || m_result.imported == 0)
            return; // rolled back: not a voucher, account or lot number is left behind
        // A failed settings save is reported, but the vouchers are still committed.
        if (auto error = SaveImportSettings(tr, conf.text(), WorkFolder()))
            m_prompter.showError(*error);
        tr.commit();
        // The application's last lot changes only after the commit.
        m_state.LastImportLot = m_result.lot;
    });
    progress.reset();
    if (m_result.cancelled) {
        m_lresult->setText(u"Importación cancelada: no se guardó ningún comprobante."_s);
        return;
    }
    QList<TRecData> rejected;
    QStringList errors;
    // Each rejected record is paired with its error text for fillRecords.
    for (const RejectedRecord &r : std::as_const(m_result.rejected)) {
        rejected << r.record;
        errors << r.error;
    }
    fillRecords(m_lvRech, rejected, errors);
    // Only the heading is hidden. The rejected list itself stays visible, empty when nothing was
    // rejected.
    m_pRech->setVisible(!rejected.isEmpty());
    m_lresult->setText(m_result.summary());
}

void TDlgImporTxtForm::saveConfiguration()
{
    const QString text = configurationOfBoxes().text();
    // Saving runs in its own transaction, apart from any import.
    StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        return SaveImportSettings(tr, text, WorkFolder());
    });
}

void TDlgImporTxtForm::btnGuardarClick()
{
    saveConfiguration();
}

void TDlgImporTxtForm::done(int result)
{
    // Skipped when the dialog was never shown and loaded, so empty boxes do not overwrite the
    // stored configuration.
    if (m_loaded)
        saveConfiguration();
    QDialog::done(result);
}
