/*
 * Builds the frame shared by the report option dialogs. It loads the three text fields from the
 * current report's settings, provides a body layout that subclasses fill with account range,
 * period and VAT month groups, and adds the row of output buttons. An output button goes through
 * close(), which checks the period dates, asks the subclass's outputAllowed(), records the output,
 * lets storeOptions() save and then accepts. Every way out, accepted or rejected, reaches done(),
 * which drops the application-wide key filter and calls closing(). The VAT month is read from and
 * written back to the per-company memory, keyed by the company's database name.
 */
#include "reports/ui/reportoptionsdialog.h"

#include "base/appstate.h"
#include "base/companydata.h"
#include "base/companymemory.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/storerunner.h"
#include "entries/fiscalyear.h"
#include "reports/reportsettings.h"
#include "reports/ui/accountrangebox.h"
#include "reports/ui/reportperiodbox.h"
#include "reports/ui/tfrmpapel2.h"
#include "vat/vatbook.h"
#include "widgets/monthedit.h"
#include "widgets/screenplace.h"
#include "widgets/widgethelpers.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReportOptionsDialog::ReportOptionsDialog(const ReportDialogContext &context, const QString &defaultTitle,
                                         QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setModal(true);
    m_EdTitulo = new QLineEdit(this);
    m_EdTitulo->setObjectName(u"EdTitulo"_s);
    m_EdSubtitulo = new QLineEdit(this);
    m_EdSubtitulo->setObjectName(u"EdSubtitulo"_s);
    m_EdLeyenda = new QLineEdit(this);
    m_EdLeyenda->setObjectName(u"EdLeyenda"_s);
    QString title, subtitle, legend;
    // The texts come from the report.key section. An empty stored title falls back to the caller's
    // defaultTitle, while an empty subtitle or legend stays empty.
    m_context.report.LoadReportTexts(m_context.report.key, title, subtitle, legend);
    m_EdTitulo->setText(title.isEmpty() ? defaultTitle : title);
    m_EdSubtitulo->setText(subtitle);
    m_EdLeyenda->setText(legend);
    // Kept in m_texts so that hideLegend() can later hide the legend row.
    m_texts = new QFormLayout;
    auto *texts = m_texts;
    texts->addRow(u"Título"_s, m_EdTitulo);
    texts->addRow(u"Subtítulo"_s, m_EdSubtitulo);
    texts->addRow(u"Leyenda al pie"_s, m_EdLeyenda);

    auto *buttons = new QHBoxLayout;
    // Output buttons go to close() rather than accept(), so the period check and the subclass
    // hooks run before the dialog ends.
    AddOutputButtons(this, buttons, [this](ReportOutput output) { close(output); });
    QPushButton *cancelar = MakeButton(this, "BtCancelar", u"Cancelar"_s);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancelar);
    QPushButton *configurar = MakeButton(this, "BtConfigurar", u"Configurar impresion"_s);
    configurar->setToolTip(u"Guardar <F12>"_s);
    connect(configurar, &QPushButton::clicked, this, &ReportOptionsDialog::BtConfigurarClick);
    // F12 is a shortcut on the whole dialog and runs the same slot as the button, whichever
    // control has focus.
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, &ReportOptionsDialog::BtConfigurarClick);
    buttons->addWidget(configurar);

    m_body = new QVBoxLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addLayout(m_body);
    layout->addLayout(buttons);
    // The filter is installed on the application so that arrow keys pressed in any child widget
    // reach eventFilter. done() removes it, and every closing path passes through done().
    qApp->installEventFilter(this);
    KeepOnScreen(this);
}

AccountRangeBox *ReportOptionsDialog::addAccountRange(const QString &fullRangeCaption)
{
    auto *box = new AccountRangeBox(m_context.state, m_context.prompter, fullRangeCaption, this);
    // The range starts from the desdecuenta/hastacuenta pair held in the company data.
    box->setRange({m_context.state.companyData.desdecuenta, m_context.state.companyData.hastacuenta});
    m_body->addWidget(box);
    return box;
}

ReportPeriodBox *ReportOptionsDialog::addPeriod()
{
    // The box calls back into postingSpan() on each click of its check box, so the span is read at
    // that moment rather than when the box is built.
    auto *box = new ReportPeriodBox([this] { return postingSpan(); }, this);
    m_body->addWidget(box);
    // Remembered so that close() validates this box's dates before an output is accepted.
    m_period = box;
    return box;
}

ReportPeriod ReportOptionsDialog::postingSpan() const
{
    // Asked from a check box: a database error is shown, and the dates stay as they are.
    ReportPeriod span;
    StoreRunner(m_context.state.company, m_context.prompter).operation([&](db::Transaction &tr) {
        // anyActive becomes true as soon as one listed fiscal year is checked. It is passed to
        // EntryDateRange together with the current fiscal year.
        bool anyActive = false;
        for (const FiscalYearItem &item : LoadFiscalYearList(tr))
            anyActive = anyActive || item.checked;
        const auto [from, to] = EntryDateRange(tr, anyActive, m_context.state.CurrentFiscalYear);
        span = {from, to};
    });
    return span;
}

void ReportOptionsDialog::saveTexts()
{
    m_context.report.SaveReportTexts(m_context.report.key, m_EdTitulo->text(), m_EdSubtitulo->text(),
                                     m_EdLeyenda->text());
}

void ReportOptionsDialog::hideLegend()
{
    m_texts->setRowVisible(m_EdLeyenda, false);
}

MonthEdit *ReportOptionsDialog::addVatMonthField(QWidget *parent)
{
    // The remembered month is looked up by the company's database name. VatReportMonth chooses the
    // start month from the current fiscal year, today's date and that remembered value.
    const QDate remembered = ReadCompanyMemory(m_context.state.company.params().database).vatMonth;
    auto *edit = new MonthEdit(VatReportMonth(m_context.state.CurrentFiscalYear, QDate::currentDate(), remembered),
                               parent);
    edit->setObjectName(u"EdMes"_s);
    return edit;
}

void ReportOptionsDialog::rememberVatMonth(const QDate &month)
{
    const QString company = m_context.state.company.params().database;
    CompanyMemory memory = ReadCompanyMemory(company);
    memory.vatMonth = month;
    // A month not remembered costs the user one retyping: no reason to stop the report.
    WriteCompanyMemory(company, memory, nullptr);
}

void ReportOptionsDialog::BtConfigurarClick()
{
    // Opens the print configuration for the current report's settings against the program settings
    // file. It is modal, so this returns only after it closes.
    TFrmPapel2 papel(m_context.report, m_context.state.settings, SettingsPath(), m_context.prompter, this);
    papel.exec();
}

void ReportOptionsDialog::close(ReportOutput output)
{
    // Only dialogs that added a period box check dates. If PeriodRefusal returns a text, it is
    // shown and the dialog stays open with nothing recorded.
    if (m_period) {
        const ReportPeriod period = m_period->period();
        if (const std::optional<QString> refusal = PeriodRefusal(period.start, period.end)) {
            m_context.prompter.showNotice(*refusal);
            return;
        }
    }
    if (!outputAllowed())
        return;
    // Set before storeOptions() and accept(), so output() reports it afterwards. After "Cancelar"
    // it stays empty.
    m_output = output;
    storeOptions();
    accept();
}

void ReportOptionsDialog::done(int result)
{
    // Accept and reject both pass here, so the application filter installed in the constructor is
    // removed on every close, before the subclass's closing() runs.
    qApp->removeEventFilter(this);
    closing();
    QDialog::done(result);
}

bool ReportOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses aimed at this dialog's own descendants are handled; other windows keep
    // their normal arrow keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched))) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Down moves forward and Up moves back. Returning true swallows the key, so the
            // focused control, such as a date field, does not also act on it.
            focusNextPrevChild(key == Qt::Key_Down);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportOptionsDialog::showEvent(QShowEvent *event)
{
    // The dialog's own groups are built after the buttons: Tab would reach them last.
    if (!m_tabOrdered) {
        // Done only on the first show, after subclass constructors have added their groups to the
        // body.
        SetTabOrderByLayout(this);
        m_tabOrdered = true;
        // The title takes the first focus: selected, typing replaces the proposed one.
        m_EdTitulo->selectAll();
    }
    QDialog::showEvent(event);
}

void AddOutputButtons(QWidget *parent, QBoxLayout *row, const std::function<void(ReportOutput)> &chosen)
{
    // The order of this table is the order in which the buttons appear in the row.
    const struct
    {
        const char *name;
        const char16_t *text;
        ReportOutput output;
    } outputs[] = {
        {"BtVistaPrevia", u"Vista previa", ReportOutput::Preview},
        {"BtImprimir", u"Imprimir", ReportOutput::Print},
        {"BtExcel", u"Excel", ReportOutput::Excel},
        {"BtPDF", u"PDF", ReportOutput::Pdf},
    };
    for (const auto &o : outputs) {
        QPushButton *b = MakeButton(parent, o.name, QString::fromUtf16(o.text));
        // Copied into the lambda together with chosen, so the caller's function object need not
        // outlive this call.
        const ReportOutput output = o.output;
        QObject::connect(b, &QPushButton::clicked, parent, [chosen, output] { chosen(output); });
        row->addWidget(b);
    }
}
