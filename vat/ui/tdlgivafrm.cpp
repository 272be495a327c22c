/*
 * Builds the export dialog with one tab per entry of TaxApplications(). Each tab has a month
 * field, a "Generar" button, optional proration controls and the panes its application's table
 * lists. generate() finds the tab by its TaxTab, clears its panes and runs the application's build
 * inside a StoreRunner. It then fills each pane from the built TaxPanes through the table's line
 * functions. Files are written into a month folder under the results folder only after a read that
 * succeeded and found data. Tab::panes holds the widgets in the order of app.panes, and generate
 * relies on that order to pair each widget with its table entry.
 */
#include "vat/ui/tdlgivafrm.h"

#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "vat/taxfiles.h"
#include "widgets/screenplace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Put before each application's own title in the heading line of its tab.
const QString kTitle = u"Generar archivos texto para exportar al aplicativo "_s;

// Buttons are not auto-default, so focusing one does not make Enter press it; Enter is handled
// only by keyPressEvent and the month fields' event filter.
QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Starts at today and shows only month and year; generate keeps the day but turns the date into a
// month index and a folder.
QDateEdit *monthEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(u"MM/yyyy"_s);
    return edit;
}

// A read-only pane under its caption; `header` heads a detail pane in a fixed-pitch font.
QPlainTextEdit *pane(const QString &caption, const QString &name, QWidget *parent, QGridLayout *grid, int row,
                     int column, const QString &header = {}, int columnSpan = 1)
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(box);
    auto *edit = new QPlainTextEdit(box);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Five panes share a small screen's height: each keeps room for two records and scrolls.
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    // Two text lines, plus the horizontal scroll bar, the frame on both sides and 4 pixels of
    // slack.
    edit->setMinimumHeight(QFontMetrics(edit->font()).lineSpacing() * 2
                           + edit->horizontalScrollBar()->sizeHint().height() + 2 * edit->frameWidth() + 4);
    if (!header.isEmpty()) {
        // The header is as wide as the records: it scrolls with them instead of widening the dialog.
        auto *head = new QLabel(header, box);
        head->setFont(edit->font());
        // An ignored horizontal policy keeps a long header from setting the pane's minimum width.
        head->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The width of one fixed-pitch character, at least 1 so the division below never divides
        // by zero. The scroll bar's pixel offset divided by it gives how many leading characters
        // to drop: an offset of 35 with 7-pixel characters shows the header from its sixth
        // character.
        const int charWidth = std::max(1, QFontMetrics(edit->font()).horizontalAdvance(u'0'));
        QObject::connect(edit->horizontalScrollBar(), &QScrollBar::valueChanged, head,
                         [head, header, charWidth](int value) { head->setText(header.mid(value / charWidth)); });
        layout->addWidget(head);
    }
    layout->addWidget(edit);
    grid->addWidget(box, row, column, 1, columnSpan);
    return edit;
}

// A text pane's or counters' lines.
void showLines(QWidget *pane, const QStringList &lines)
{
    // Counters panes are labels and every other pane is a plain text edit; anything that is not a
    // QPlainTextEdit is treated as a QLabel without a check.
    if (auto *edit = qobject_cast<QPlainTextEdit *>(pane))
        edit->setPlainText(lines.join(u'\n'));
    else
        static_cast<QLabel *>(pane)->setText(lines.join(u'\n'));
}

} // namespace

TDlgIVAFrm::TDlgIVAFrm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"TDlgIVAFrm"_s);
    setWindowTitle(u"EXPORTAR"_s);
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(u"PageControl1"_s);
    for (const TaxApplication &application : TaxApplications())
        m_tabs.push_back({&application, nullptr, nullptr, nullptr, {}});
    // All tabs are added before any is built, so the vector no longer grows while buildTab fills
    // them in place.
    for (Tab &tab : m_tabs)
        tabs->addTab(buildTab(tab), tab.application->caption);
    layout->addWidget(tabs, 1);
    auto *bottom = new QHBoxLayout;
    m_LMensaje = new QLabel(this);
    m_LMensaje->setObjectName(u"LMensaje"_s);
    m_LMensaje->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // An ignored horizontal policy lets a long caret line be cut off instead of widening the
    // dialog.
    m_LMensaje->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(m_LMensaje, 1);
    QPushButton *exit = button(u"Salir"_s, u"BtSalir"_s, this);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(exit);
    layout->addLayout(bottom);
    resize(1240, 680);
    KeepOnScreen(this);
}

QWidget *TDlgIVAFrm::buildTab(Tab &tab)
{
    const TaxApplication &app = *tab.application;
    auto *page = new QWidget;
    page->setObjectName(app.tabName);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(kTitle + app.title, page));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(app.monthCaption, page));
    tab.month = monthEdit(app.monthName, page);
    // The filter is installed only where the table asks for it, and eventFilter checks the same
    // flag again.
    if (app.enterGenerates)
        tab.month->installEventFilter(this);
    top->addWidget(tab.month);
    QPushButton *generate = button(u"Generar"_s, app.generateName, page);
    // The lambda keeps the table entry, not the Tab, and generate looks the Tab up again by the
    // entry's TaxTab.
    connect(generate, &QPushButton::clicked, this, [this, &app] { this->generate(app.tab); });
    top->addWidget(generate);
    // Without this flag, prorate and proration stay null, and generate tests prorate before
    // reading either of them.
    if (app.asksProration) {
        tab.prorate = new QCheckBox(u"Prorratear Cred.Fisc.Computable"_s, page);
        tab.prorate->setObjectName(u"ChProrratear"_s);
        top->addWidget(tab.prorate);
        tab.proration = new QComboBox(page);
        tab.proration->setObjectName(u"CbProrrateo"_s);
        tab.proration->addItems({u"Global"_s, u"Por Comprobante"_s});
        tab.proration->setVisible(false);
        // The choice between "Global" and "Por Comprobante" is visible only while the box is
        // checked.
        connect(tab.prorate, &QCheckBox::toggled, tab.proration, &QWidget::setVisible);
        top->addWidget(tab.proration);
    }
    top->addStretch(1);
    layout->addLayout(top);
    auto *grid = new QGridLayout;
    buildPanes(tab, page, grid);
    for (int column = 0; column < app.columnStretches.size(); ++column)
        grid->setColumnStretch(column, app.columnStretches[column]);
    layout->addLayout(grid, 1);
    return page;
}

void TDlgIVAFrm::buildPanes(Tab &tab, QWidget *page, QGridLayout *grid)
{
    for (const TaxPane &p : tab.application->panes) {
        // A counters pane is a plain label placed with its row and column span; it gets no caption
        // box and no caret tracking.
        if (p.kind == TaxPane::Counters) {
            auto *counters = new QLabel(page);
            counters->setObjectName(p.objectName);
            // The counters stand beside the records and their detail, so the panes keep their height,
            // with the room of their longest line.
            grid->addWidget(counters, p.row, p.column, p.rowSpan, p.columnSpan, Qt::AlignTop);
            // Measured from a sample of the widest expected counter line, so values up to that
            // size fit without wrapping.
            counters->setMinimumWidth(counters->fontMetrics().horizontalAdvance(u"IVA Débito Fisc: 999999999999,99"_s));
            tab.panes.push_back(counters);
            continue;
        }
        QPlainTextEdit *edit = pane(p.caption, p.objectName, page, grid, p.row, p.column, p.header, p.columnSpan);
        // In these panes, moving the caret copies the line under it into the message label.
        if (p.showsCaretLine)
            connect(edit, &QPlainTextEdit::cursorPositionChanged, this, [this, edit] { showCaretLine(edit); });
        tab.panes.push_back(edit);
    }
}

void TDlgIVAFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, the text panes of applications marked clearedOnShow are
    // emptied; counters labels keep their text.
    for (const Tab &tab : m_tabs)
        if (tab.application->clearedOnShow)
            for (QWidget *p : tab.panes)
                if (auto *edit = qobject_cast<QPlainTextEdit *>(p))
                    edit->clear();
}

void TDlgIVAFrm::keyPressEvent(QKeyEvent *event)
{
    // Enter never closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

bool TDlgIVAFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the month field of a tab that asks it generates, as "Generar" does.
    if (event->type() == QEvent::KeyPress) {
        // Returning true below keeps the key from reaching the date edit once it has started a
        // generation.
        const int key = static_cast<QKeyEvent *>(event)->key();
        for (const Tab &tab : m_tabs) {
            if (watched == tab.month && tab.application->enterGenerates
                && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                generate(tab.application->tab);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDlgIVAFrm::showCaretLine(QPlainTextEdit *pane)
{
    // The line is cut to 120 characters.
    m_LMensaje->setText(pane->textCursor().block().text().left(120));
}

QString TDlgIVAFrm::resultsFolder() const
{
    return ResultsFolder(m_state.settings.config.CompanyFile, m_state.DataDir, m_state.settings.config.SaveRemote);
}

void TDlgIVAFrm::GeneratePurchasesSalesFiles()
{
    generate(TaxTab::PurchasesSales);
}

void TDlgIVAFrm::GenerateGrossIncomeFiles()
{
    generate(TaxTab::GrossIncome);
}

void TDlgIVAFrm::GenerateVatWithholdingFiles()
{
    generate(TaxTab::VatWithholdings);
}

void TDlgIVAFrm::generate(TaxTab which)
{
    // `which` must name a tab in m_tabs, because the result of find_if is dereferenced without a
    // check.
    const Tab &tab = *std::find_if(m_tabs.cbegin(), m_tabs.cend(),
                                   [which](const Tab &t) { return t.application->tab == which; });
    const TaxApplication &app = *tab.application;
    // The panes and the message are emptied first, so nothing from an earlier month stays visible
    // during the run.
    for (QWidget *p : tab.panes)
        showLines(p, {});
    m_LMensaje->clear();
    TaxMonthInput input;
    input.company = m_state.company.params();
    input.month = MonthIndexOfDate(tab.month->date());
    input.companyCuit = m_state.companyData.cuit;
    // True only when the tab has proration controls, the box is checked and "Global" (index 0) is
    // chosen. An unchecked box or "Por Comprobante" gives false.
    input.creditProratedGlobally = tab.prorate && tab.prorate->isChecked() && tab.proration->currentIndex() == 0;
    TaxPanes panes;
    // `read` is false when the build stopped on a database error.
    const bool read = StoreRunner(m_state.company, m_prompter).run([&] { app.build(input, panes); });
    // After a database error the panes still show what was built before it; nothing is written.
    for (size_t i = 0; i < tab.panes.size(); ++i)
        showLines(tab.panes[i], app.panes[qsizetype(i)].lines(panes));
    if (!read)
        return;
    // When the month has no data, a notice is shown and no folder or file is written.
    if (!app.hasData(panes)) {
        m_prompter.showNotice(NoDataMessage);
        return;
    }
    // The folder depends on the results folder, the application's tab and the month's date.
    const QList<TaxFile> files = TaxFilesOf(app, TaxFilesFolder(resultsFolder(), app.tab, tab.month->date()), panes);
    // WriteTaxFiles gives an error message when writing fails; then the error is shown and the
    // written-files notice is skipped.
    if (auto error = WriteTaxFiles(files)) {
        m_prompter.showError(*error);
        return;
    }
    m_prompter.showNotice(WrittenNotice(app, files));
}
