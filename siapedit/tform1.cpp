/*
 * Main window of an editor for a pair of voucher and rate text files, with one layout for sales
 * and another for purchases. BtnOpenClick and openFile load an InfoFilePair into m_pair, show only
 * the matching mode tab, and list the voucher lines. selectVoucher then sets m_current and
 * m_rateLines, and fillFields splits the stored lines into the per-field edits. Focus events on
 * those edits pass through eventFilter to FieldEnter and FieldExit, which switch each field
 * between its stored text and its editing text. BtnUpdateClick, BtnDelClick and BtnEliminarClick
 * change m_pair and then refresh the list, raising m_selecting so the list's own signals do not
 * reselect. An enabled Save button marks that a pair is open, and the open and exit prompts check
 * it.
 */
#include "tform1.h"

#include "base/prompter.h"
#include "taxformats/vatrate.h"
#include "taxformats/vouchertype.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Positions of the two mode tabs in m_pages and of the matching slots in m_page; the sales page is
// added first, so the same number serves both.
constexpr int kSales = 0;
constexpr int kPurchases = 1;

// Any mode other than Sales is treated as purchases.
int modeIndex(InfoFilePair::Mode mode)
{
    return mode == InfoFilePair::Mode::Sales ? kSales : kPurchases;
}

// Currency and exchange rate are the same fields in both voucher layouts, and only shown.
bool isFixedField(const RecordField &f)
{
    return f.number == 17 || f.number == 18;
}

// Renders the rate record indices of a voucher, for example first=4: count 2 gives "4 y 5", count
// 3 gives "4 a 6", and no records gives "-".
QString rateLinesText(const InfoFilePair::RateLines &lines)
{
    switch (lines.count) {
    case 0: return u"-"_s;
    case 1: return QString::number(lines.first);
    case 2: return u"%1 y %2"_s.arg(lines.first).arg(lines.first + 1);
    default: return u"%1 a %2"_s.arg(lines.first).arg(lines.first + lines.count - 1);
    }
}

// The label is created without a parent; whichever layout it is added to takes it over.
QLabel *label(const QString &text, const QString &name = {})
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

// A field the user reads but does not type into looks like one.
void setShownOnly(QLineEdit *edit)
{
    // Being read-only also makes FieldEnter and FieldExit skip the edit, so its text is never
    // converted.
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

QPushButton *button(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

} // namespace

// The build helpers create m_types, m_status, m_typePanel and the buttons, so they must run before
// the setup at the end of the constructor. Both mode tabs stay hidden until a file is opened.
TForm1::TForm1(Prompter &prompter, QWidget *parent) : QMainWindow(parent), m_prompter(prompter)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"EDITOR DE COMPRAS Y VENTAS PARA EL SIAP"_s);

    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    column->addWidget(buildTopPanel());

    m_model = new QStringListModel(this);
    m_list = new QListView;
    m_list->setObjectName(u"ListBox1"_s);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setMinimumHeight(120);
    column->addWidget(m_list, 1);

    m_pages = new QTabWidget;
    m_pages->setObjectName(u"PageControl1"_s);
    // buildModePage fills m_page[kSales] and m_page[kPurchases], and the order of these addTab
    // calls makes tab index and slot index agree.
    m_pages->addTab(buildModePage(m_page[kSales], RecordLayout::salesVoucher(), RecordLayout::salesRate(), u"V"_s),
                    u"VENTAS"_s);
    m_pages->addTab(
        buildModePage(m_page[kPurchases], RecordLayout::purchaseVoucher(), RecordLayout::purchaseRate(), u"C"_s),
        u"COMPRAS"_s);
    m_pages->widget(kSales)->setObjectName(u"TabVentas"_s);
    m_pages->widget(kPurchases)->setObjectName(u"TabCompras"_s);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_pages, 1);
    bottom->addWidget(buildStatusPanel(), 0, Qt::AlignTop);
    column->addLayout(bottom);
    setCentralWidget(central);

    // A click on the current voucher shows it again, dropping edits not applied.
    connect(m_list, &QListView::clicked, this, &TForm1::ListBox1Click);
    // currentChanged also covers keyboard moves. m_selecting is set while the code moves the
    // current index itself, so selectVoucher is not entered again from inside.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_selecting)
            ListBox1Click();
    });

    // The type panel, status panel and path labels stay hidden until a file is opened or the
    // checkbox is ticked.
    m_types->addItems(VoucherType::items());
    m_types->setCurrentIndex(0);
    m_status->hide();
    m_typePanel->hide();
    m_paths->hide();
    m_btnSave->setEnabled(false);
    m_btnExit->setEnabled(true);
    m_pages->setTabVisible(kSales, false);
    m_pages->setTabVisible(kPurchases, false);
    statusBar()->setObjectName(u"StatusBar"_s);
}

QWidget *TForm1::buildTopPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(u"ToolBar1"_s);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_btnOpen = button(u"Abrir"_s, u"BtnOpen"_s);
    m_btnSave = button(u"Guardar"_s, u"btnSave"_s);
    m_btnExit = button(u"Salir"_s, u"btnExit"_s);
    connect(m_btnOpen, &QPushButton::clicked, this, &TForm1::BtnOpenClick);
    connect(m_btnSave, &QPushButton::clicked, this, &TForm1::btnSaveClick);
    connect(m_btnExit, &QPushButton::clicked, this, &TForm1::btnExitClick);
    row->addWidget(m_btnOpen);
    row->addWidget(m_btnSave);
    row->addWidget(m_btnExit);
    row->addSpacing(16);

    m_paths = new QWidget;
    m_paths->setObjectName(u"pArchivos"_s);
    auto *paths = new QGridLayout(m_paths);
    paths->setContentsMargins(0, 0, 0, 0);
    paths->addWidget(label(u"Archivos\nabiertos"_s, u"lArchivos"_s), 0, 0, 2, 1);
    m_voucherPath = label({}, u"lArchivo1"_s);
    m_ratePath = label({}, u"lArchivo2"_s);
    paths->addWidget(m_voucherPath, 0, 1);
    paths->addWidget(m_ratePath, 1, 1);
    paths->setHorizontalSpacing(12);
    row->addWidget(m_paths);
    row->addStretch(1);
    return panel;
}

QLineEdit *TForm1::fieldEdit(const RecordField &field, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The width is capped at 30 characters plus 2. A field of width 8 gets the width of ten '0'
    // glyphs plus 12 pixels.
    const int chars = qMin(field.width, 30) + 2;
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 12);
    // The validators only limit which characters can be typed; the real check happens in FieldExit
    // through field.accepted. The patterns are static, so all edits share them.
    static const QRegularExpression digits(u"[0-9]*"_s);
    static const QRegularExpression amount(u"[0-9.,]*"_s);
    static const QRegularExpression date(u"[0-9/ ]*"_s);
    switch (field.kind) {
    case FieldKind::Number: edit->setValidator(new QRegularExpressionValidator(digits, edit)); break;
    case FieldKind::Amount: edit->setValidator(new QRegularExpressionValidator(amount, edit)); break;
    case FieldKind::Date: edit->setValidator(new QRegularExpressionValidator(date, edit)); break;
    case FieldKind::Text: break;
    }
    // FieldEnter and FieldExit look the RecordField up here, so every edit that gets the event
    // filter must also be registered in this map.
    m_fieldOf.insert(edit, &field);
    edit->installEventFilter(this);
    // Typing enables Apply only while a voucher is selected.
    connect(edit, &QLineEdit::textEdited, this, [this] { m_btnUpdate->setEnabled(m_current >= 0); });
    return edit;
}

QWidget *TForm1::buildModePage(ModePage &page, const RecordLayout &voucher, const RecordLayout &rate,
                               const QString &prefix)
{
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    const auto &fields = voucher.fields();
    // The fields are split into two blocks of columns, and rows is half the count rounded up. With
    // 19 fields, rows is 10: fields 0 to 9 go to columns 0 to 2, fields 10 to 18 go to columns 4
    // to 6, and column 3 is a spacer.
    const int rows = int(fields.size() + 1) / 2;
    for (int block = 0; block < 2; ++block) {
        grid->addWidget(label(u"Nº"_s), 0, block * 4);
        grid->addWidget(label(u"Denominacion"_s), 0, block * 4 + 1);
        grid->addWidget(label(u"Campo"_s), 0, block * 4 + 2);
    }
    grid->setColumnMinimumWidth(3, 16);
    for (int i = 0; i < fields.size(); ++i) {
        const RecordField &f = fields[i];
        const int row = 1 + i % rows;
        const int col = (i / rows) * 4;
        QLineEdit *edit = fieldEdit(f, u"Ed%1%2"_s.arg(prefix).arg(f.number));
        if (isFixedField(f))
            setShownOnly(edit);
        grid->addWidget(label(QString::number(f.number)), row, col);
        grid->addWidget(label(f.name), row, col + 1);
        grid->addWidget(edit, row, col + 2);
        page.fields.append(edit);
    }
    // These presets only show before a file is opened. Once one is, fillFields overwrites or
    // clears every field.
    page.fields[16]->setText(u"PES"_s);
    page.fields[17]->setText(u"0001000000"_s);
    page.fields[18]->setText(u"1"_s);
    column->addLayout(grid);

    page.group = new QGroupBox(u"ALICUOTAS"_s);
    page.group->setObjectName(u"gbAlicuotas"_s + prefix);
    auto *groupLayout = new QVBoxLayout(page.group);
    page.rateTabs = new QTabWidget;
    page.rateTabs->setObjectName(u"pcAlicuotas"_s + prefix);
    // Each mode has two rate tabs. selectVoucher hides the group when there are no rate records
    // and hides the second tab when there is only one, so at most two rate records can be edited.
    for (int n = 1; n <= 2; ++n)
        page.rateTabs->addTab(buildRatePage(page.rates[n - 1], rate, prefix, n), u"Alicuota%1"_s.arg(n));
    groupLayout->addWidget(page.rateTabs);
    column->addWidget(page.group, 0, Qt::AlignLeft);
    column->addStretch();
    return tab;
}

QWidget *TForm1::buildRatePage(RateControls &rate, const RecordLayout &layout, const QString &prefix, int number)
{
    // The rate's own fields are the last three of the rate layout.
    const int netField = int(layout.fields().size()) - 2;
    auto *page = new QWidget;
    page->setObjectName(u"TabAlicuota%1%2"_s.arg(number).arg(prefix));
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(2);
    const QString suffix = prefix + QString::number(number);
    rate.net = fieldEdit(layout.field(netField), u"EdNeto"_s + suffix);
    rate.rate = new QComboBox;
    rate.rate->setObjectName(u"cbAlicuota"_s + suffix);
    for (const VatRate &r : VatRate::all())
        rate.rate->addItem(r.name);
    // The combo and the read-only code edit start on the same default code, so they agree before
    // any voucher is loaded.
    rate.rate->setCurrentIndex(VatRate::indexOfCode(VatRate::kDefaultCode));
    rate.code = fieldEdit(layout.field(netField + 1), u"EdAlicuota"_s + suffix);
    setShownOnly(rate.code);
    rate.code->setText(VatRate::kDefaultCode.toString());
    rate.tax = fieldEdit(layout.field(netField + 2), u"EdImpuesto"_s + suffix);
    // rate refers to an element of the m_page member, so the reference lives as long as the form.
    // activated fires only on a user's choice and not on setCurrentIndex in fillFields, so loading
    // a voucher does not enable Apply.
    connect(rate.rate, &QComboBox::activated, this, [this, &rate](int item) { RateChange(rate, item); });

    grid->addWidget(label(u"4  Importe Neto Gravado"_s), 0, 0);
    grid->addWidget(rate.net, 0, 1, 1, 2);
    grid->addWidget(label(u"5   Alicuota de Iva"_s), 1, 0);
    grid->addWidget(rate.rate, 1, 1);
    grid->addWidget(rate.code, 1, 2);
    grid->addWidget(label(u"6  Impuesto Liquidado"_s), 2, 0);
    grid->addWidget(rate.tax, 2, 1, 1, 2);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget *TForm1::buildStatusPanel()
{
    m_status = new QWidget;
    m_status->setObjectName(u"pStatus"_s);
    m_status->setFixedWidth(260);
    auto *column = new QVBoxLayout(m_status);
    column->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    m_line = label({}, u"lLinea"_s);
    m_recordTitle = label(u"Registro Ventas"_s, u"lRegistroTitulo"_s);
    m_record = label({}, u"lRegistro"_s);
    m_rateRecords = label({}, u"lAlicuotas"_s);
    grid->addWidget(label(u"Linea Nº"_s), 0, 0);
    grid->addWidget(m_line, 0, 1);
    grid->addWidget(m_recordTitle, 1, 0);
    grid->addWidget(m_record, 1, 1);
    grid->addWidget(label(u"Registros Alicuotas"_s), 2, 0);
    grid->addWidget(m_rateRecords, 2, 1);
    column->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    m_btnUpdate = button(u"Aplicar"_s, u"BtnUpdate"_s);
    m_btnDel = button(u"Eliminar"_s, u"BtnDel"_s);
    connect(m_btnUpdate, &QPushButton::clicked, this, &TForm1::BtnUpdateClick);
    connect(m_btnDel, &QPushButton::clicked, this, &TForm1::BtnDelClick);
    buttons->addWidget(m_btnUpdate);
    buttons->addWidget(m_btnDel);
    column->addLayout(buttons);

    m_chEliminar = new QCheckBox(u"Eliminar un tipo de comprobante"_s);
    m_chEliminar->setObjectName(u"chEliminar"_s);
    connect(m_chEliminar, &QCheckBox::toggled, this, &TForm1::chEliminarClick);
    column->addWidget(m_chEliminar);

    m_typePanel = new QWidget;
    m_typePanel->setObjectName(u"pEliminar"_s);
    auto *typeColumn = new QVBoxLayout(m_typePanel);
    auto *prompt = label(u"Seleccione el tipo de comprobante que desea eliminar"_s);
    prompt->setWordWrap(true);
    typeColumn->addWidget(prompt);
    m_types = new QComboBox;
    m_types->setObjectName(u"cbTipoComprobante"_s);
    m_types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_types->setMinimumContentsLength(20);
    typeColumn->addWidget(m_types);
    m_btnEliminar = button(u"Eliminar"_s, u"BtnEliminar"_s);
    connect(m_btnEliminar, &QPushButton::clicked, this, &TForm1::BtnEliminarClick);
    typeColumn->addWidget(m_btnEliminar, 0, Qt::AlignLeft);
    column->addWidget(m_typePanel);
    column->addStretch();
    return m_status;
}

// Only edits built by fieldEdit install this filter, which is why the cast to QLineEdit holds.
// Every event is still passed on to the base class.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Switching to another window is neither entering nor leaving a field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto *edit = static_cast<QLineEdit *>(watched);
            event->type() == QEvent::FocusIn ? FieldEnter(edit) : FieldExit(edit);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Replaces the stored text with its editing form. m_entered keeps both texts so that FieldExit can
// tell whether the user changed anything.
void TForm1::FieldEnter(QLineEdit *edit)
{
    if (edit->isReadOnly())
        return;
    const QString stored = edit->text();
    edit->setText(m_fieldOf.value(edit)->entering(stored));
    m_entered = {edit, stored, edit->text()};
}

void TForm1::FieldExit(QLineEdit *edit)
{
    // Nothing happens when leaving a field whose entry was not recorded, for example after
    // fillFields cleared m_entered.
    if (edit->isReadOnly() || m_entered.edit != edit)
        return;
    // m_entered is cleared first, so a second exit from the same edit returns early.
    const Entered entered = std::exchange(m_entered, {});
    // A field the user did not edit keeps what it held, whatever that was.
    if (edit->text() == entered.shown) {
        edit->setText(entered.stored);
        return;
    }
    const RecordField &field = *m_fieldOf.value(edit);
    const QString typed = edit->text();
    // accepted yields the text to store, or nothing if the input is refused. When it is refused,
    // the old stored value comes back and the user is told which format to type.
    if (const std::optional<QString> kept = field.accepted(typed)) {
        edit->setText(*kept);
        return;
    }
    edit->setText(entered.stored);
    m_prompter.showNotice(
        field.kind == FieldKind::Date
            ? u"\"%1\" no es una fecha válida para %2. Escriba la fecha como 05/02/2024 o 05022024."_s.arg(typed,
                                                                                                           field.name)
            : u"\"%1\" no es un importe válido para %2. Escriba el importe como 12,30, 12.30 o 1.234,56."_s.arg(
                typed, field.name));
}

void TForm1::RateChange(const RateControls &rate, int item)
{
    // item is a valid index into VatRate::all because the combo was filled from that list in the
    // same order.
    rate.code->setText(VatRate::all().at(item).code);
    m_btnUpdate->setEnabled(m_current >= 0);
}

// This is only meaningful while a pair is open, since it goes by m_pair.mode().
TForm1::ModePage &TForm1::openPage()
{
    return m_page[modeIndex(m_pair.mode())];
}

void TForm1::BtnOpenClick()
{
    // An enabled Save means a pair is open and may hold unsaved edits, so the user is asked first.
    if (m_btnSave->isEnabled()
        && !m_prompter.confirmYesNo(u"Quiere abrir otro archivo sin guardar el que está abierto?"_s))
        return;
    const QString chosen = m_prompter.openFileName(u"Abrir"_s, {}, u"*.txt *.TXT"_s);
    if (!chosen.isEmpty())
        openFile(chosen);
}

bool TForm1::openFile(const QString &chosen)
{
    // pairOf derives the voucher and rate paths from the chosen file; when it returns nothing, the
    // choice is refused.
    const auto paths = InfoFilePair::pairOf(chosen);
    if (!paths) {
        m_prompter.showNotice(u"El archivo seleccionado no es válido"_s);
        return false;
    }
    InfoFilePair pair;
    QString error;
    // The file is opened into a local pair, so a failure leaves the pair that is already open
    // untouched.
    if (!pair.open(*paths, &error)) {
        m_prompter.showNotice(error);
        return false;
    }
    // A width problem only blocks the open if the user answers no.
    if (const auto problem = pair.widthProblem();
        problem && !m_prompter.confirmYesNo(InfoFilePair::widthProblemText(*problem)))
        return false;
    m_pair = std::move(pair);
    const int mode = modeIndex(m_pair.mode());
    m_recordTitle->setText(mode == kSales ? u"Registro Ventas"_s : u"Registro Compras"_s);
    m_pages->setTabVisible(mode, true);
    // Since the indices are 0 and 1, 1 - mode is the other tab.
    m_pages->setTabVisible(1 - mode, false);
    m_pages->setCurrentIndex(mode);
    m_voucherPath->setText(QDir::toNativeSeparators(paths->vouchers));
    m_ratePath->setText(QDir::toNativeSeparators(paths->rates));
    m_model->setStringList(m_pair.vouchers());
    m_btnSave->setEnabled(true);
    statusBar()->clearMessage();
    m_status->show();
    m_paths->show();
    // For a file with no vouchers, selectVoucher clamps row 0 to -1 and clears the fields.
    selectVoucher(0);
    m_list->setFocus();
    return true;
}

void TForm1::btnSaveClick()
{
    QString error;
    if (!m_pair.save(&error)) {
        // The pair stays open so that nothing typed is lost.
        m_prompter.showNotice(error);
        return;
    }
    // The window empties: the status line tells which files were written.
    const QString saved = u"Archivos guardados: "_s + m_voucherPath->text() + u" y "_s + m_ratePath->text();
    closePair();
    statusBar()->showMessage(saved);
}

void TForm1::closePair()
{
    m_btnSave->setEnabled(false);
    m_pair = InfoFilePair();
    m_current = -1;
    m_rateLines = {};
    m_model->setStringList({});
    m_pages->setTabVisible(kSales, false);
    m_pages->setTabVisible(kPurchases, false);
    m_status->hide();
    m_paths->hide();
}

void TForm1::btnExitClick()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open with the pair still loaded.
    if (m_btnSave->isEnabled() && !m_prompter.confirmYesNo(u"Quiere salir sin guardar?"_s)) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::ListBox1Click()
{
    // currentIndex has row -1 when nothing is current, and selectVoucher clamps that value.
    selectVoucher(m_list->currentIndex().row());
}

void TForm1::selectVoucher(int row)
{
    // The row is clamped into range, and an empty list gives -1, meaning no voucher. After
    // deleting the last of 5 rows, row 4 with count 4 becomes 3.
    const int count = int(m_pair.vouchers().size());
    if (row < 0)
        row = 0;
    if (row >= count)
        row = count - 1;
    m_current = row;
    {
        // The guard puts m_selecting back when the block ends, so only this setCurrentIndex is
        // ignored by the currentChanged handler.
        const QScopedValueRollback guard(m_selecting, true);
        m_list->setCurrentIndex(m_model->index(row));
    }
    m_rateLines = m_pair.ratesOf(row);
    // The line number is 1-based and padded to four digits, so row 6 shows "0007". The record
    // number is the 0-based row.
    m_line->setText(row < 0 ? u"-"_s : u"%1"_s.arg(row + 1, 4, 10, QLatin1Char('0')));
    m_record->setText(row < 0 ? u"-"_s : QString::number(row));
    m_rateRecords->setText(rateLinesText(m_rateLines));
    ModePage &page = openPage();
    page.group->setVisible(m_rateLines.count >= 1);
    page.rateTabs->setTabVisible(1, m_rateLines.count >= 2);
    fillFields();
    m_btnUpdate->setEnabled(row >= 0);
    m_btnDel->setEnabled(row >= 0);
}

void TForm1::fillFields()
{
    // Clearing m_entered keeps a later FieldExit from restoring old text over the values written
    // here.
    m_entered = {}; // the fields show stored values again
    ModePage &page = openPage();
    if (m_current < 0) {
        for (QLineEdit *edit : page.fields)
            edit->clear();
        return;
    }
    // Each edit takes the value at its position, so read must return at least as many values as
    // the page has edits.
    const QStringList values = m_pair.voucherLayout().read(m_pair.vouchers().at(m_current));
    for (int i = 0; i < page.fields.size(); ++i)
        page.fields[i]->setText(values[i]);
    for (int r = 0; r < qMin(m_rateLines.count, 2); ++r) {
        const QStringList rate = m_pair.rateLayout().read(m_pair.rates().at(m_rateLines.first + r));
        const RateControls &controls = page.rates[r];
        // own is the index of the net amount, so the net, code and tax are the last three values
        // of the rate record.
        const qsizetype own = rate.size() - 3;
        controls.net->setText(rate[own]);
        controls.code->setText(rate[own + 1]);
        controls.tax->setText(rate[own + 2]);
        controls.rate->setCurrentIndex(VatRate::indexOfCode(rate[own + 1]));
    }
}

void TForm1::BtnUpdateClick()
{
    if (m_current < 0)
        return;
    // The field still being typed in counts as left.
    if (m_entered.edit)
        FieldExit(m_entered.edit);
    const ModePage &page = openPage();
    QStringList voucher;
    for (const QLineEdit *edit : page.fields)
        voucher.append(edit->text());
    QList<QStringList> rates;
    // One rate list is built for each visible rate tab, never more than two.
    for (int r = 0; r < qMin(m_rateLines.count, 2); ++r)
        rates.append({page.rates[r].net->text(), page.rates[r].code->text(), page.rates[r].tax->text()});

    // apply returns a refusal when a generated record's length does not match the expected length;
    // the list is then left as it was. The record text is added only when the voucher line is the
    // one refused.
    if (const auto refusal = m_pair.apply(m_current, voucher, rates)) {
        QString text = u"longitud registro correcta=%1. longitud del registro generado=%2"_s.arg(refusal->expected)
                           .arg(refusal->actual);
        if (refusal->voucher)
            text += u"\r\n"_s + refusal->record;
        m_prompter.showNotice(text);
        return;
    }
    // The list row is refreshed from the pair's stored line, and the fields are reread so they
    // show the values as stored.
    m_model->setData(m_model->index(m_current), m_pair.vouchers().at(m_current));
    fillFields();
    m_btnUpdate->setEnabled(false);
}

void TForm1::BtnDelClick()
{
    if (m_current < 0 || !m_prompter.confirmYesNo(u"Quiere eliminar el registro actual?"_s))
        return;
    const int row = m_current;
    // The voucher is removed from the pair and then from the model. Raising m_selecting stops the
    // row removal from selecting through currentChanged. selectVoucher(row) then picks the voucher
    // that moved up into that row, or the new last one.
    m_pair.removeVoucher(row);
    {
        const QScopedValueRollback guard(m_selecting, true);
        m_model->removeRows(row, 1);
    }
    selectVoucher(row);
}

void TForm1::chEliminarClick()
{
    m_typePanel->setVisible(m_chEliminar->isChecked());
}

void TForm1::BtnEliminarClick()
{
    // removeType yields the counts of removed records, or nothing; when it yields nothing, nothing
    // changes and no notice is shown.
    const auto removed = m_pair.removeType(m_types->currentText());
    if (!removed)
        return;
    {
        const QScopedValueRollback guard(m_selecting, true);
        // The whole list is reset from the pair. selectVoucher(m_current) then clamps the row if
        // the list got shorter, so the selected row may now hold a different voucher.
        m_model->setStringList(m_pair.vouchers());
    }
    m_prompter.showNotice(
        u"Se eliminaron %1 registros de comprobantes y %2 registros de alicuotas."_s.arg(removed->vouchers)
            .arg(removed->rates));
    selectVoucher(m_current);
}
