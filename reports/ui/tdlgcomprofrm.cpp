/*
 * A dialog for a query subject's saved report definitions. The list shows the definitions, the
 * right pane describes the selected one's columns, filter and order, and the output buttons build
 * a report form from that definition. Each database call goes through a StoreRunner on a company
 * operation. The filter and order check boxes are written to the subject's query on each click and
 * on each refill. They are also copied into a working copy of the subject for a run. The title
 * texts are loaded from the subject's report.ini section at construction and saved back in done(),
 * however the dialog closes.
 */
#include "reports/ui/tdlgcomprofrm.h"

#include "base/appstate.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/storerunner.h"
#include "reports/reportsettings.h"
#include "reports/ui/reportoptionsdialog.h"
#include "reports/ui/runreport.h"
#include "reports/ui/tfrmpapel2.h"
#include "reports/ui/tmainform.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Creates a line edit with its object name and initial text.
QLineEdit *edit(QWidget *parent, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

TDlgComproFrm::TDlgComproFrm(AppState &state, ReportSettings &settings, Prompter &prompter, QuerySubject subject,
                             QWidget *parent)
    : QDialog(parent), m_state(state), m_settings(settings), m_prompter(prompter), m_subject(std::move(subject))
{
    setObjectName(u"TDlgComproFrm"_s);
    setWindowTitle(m_subject.caption);
    setModal(true);

    m_lb1 = new QListWidget(this);
    m_lb1->setObjectName(u"lb1"_s);
    // With sorting on, the list shows the names alphabetically, not in the order
    // ListReportDefinitions returns them.
    m_lb1->setSortingEnabled(true);
    connect(m_lb1, &QListWidget::itemClicked, this, &TDlgComproFrm::lb1Click);
    // Both the click and the current-row change refresh the pane, so moving through the list with
    // the keyboard updates the descriptions too.
    connect(m_lb1, &QListWidget::currentRowChanged, this, &TDlgComproFrm::refreshDescriptions);
    auto *listBox = new QVBoxLayout;
    listBox->addWidget(new QLabel(u"INFORME"_s, this));
    listBox->addWidget(m_lb1);

    m_mColumns = MakeMemo(this, "mColumns");
    m_mFilterDescrip = MakeMemo(this, "mFilterDescrip");
    m_mOrderDescrip = MakeMemo(this, "mOrderDescrip");
    m_LFilter = new QLabel(this);
    m_LFilter->setObjectName(u"LFilter"_s);
    m_lOrder = new QLabel(this);
    m_lOrder->setObjectName(u"lOrder"_s);
    m_chkFiltro = new QCheckBox(u"Activar  filtro  ==>"_s, this);
    m_chkFiltro->setObjectName(u"chkFiltro"_s);
    // Both toggles start checked, and refill() writes their state into the query each time it
    // runs.
    m_chkFiltro->setChecked(true);
    m_chkOrden = new QCheckBox(u"Activar orden ==>"_s, this);
    m_chkOrden->setObjectName(u"chkOrden"_s);
    m_chkOrden->setChecked(true);
    connect(m_chkFiltro, &QCheckBox::clicked, this, &TDlgComproFrm::chkFiltroClick);
    connect(m_chkOrden, &QCheckBox::clicked, this, &TDlgComproFrm::chkOrdenClick);
    auto *description = new QGridLayout;
    description->addWidget(new QLabel(u"DESCRIPCION"_s, this), 0, 1);
    description->addWidget(new QLabel(u"Columnas del informe"_s, this), 1, 1);
    description->addWidget(m_mColumns, 2, 1);
    description->addWidget(m_chkFiltro, 3, 0);
    description->addWidget(m_LFilter, 3, 1);
    description->addWidget(m_mFilterDescrip, 4, 1);
    description->addWidget(m_chkOrden, 5, 0);
    description->addWidget(m_lOrder, 5, 1);
    description->addWidget(m_mOrderDescrip, 6, 1);

    QPushButton *gestor = MakeButton(this, "btEdEmpre", u"Gestor de informes"_s);
    connect(gestor, &QPushButton::clicked, this, &TDlgComproFrm::btEdEmpreClick);
    listBox->addWidget(gestor);

    QString title, subtitle, legend;
    m_settings.LoadReportTexts(m_subject.key, title, subtitle, legend);
    m_EdTitulo = edit(this, "EdTitulo", title);
    m_EdSubtitulo = edit(this, "EdSubtitulo", subtitle);
    m_EdPie = edit(this, "EdPie", legend);
    auto *texts = new QFormLayout;
    texts->addRow(u"Título"_s, m_EdTitulo);
    texts->addRow(u"Subtítulo"_s, m_EdSubtitulo);
    texts->addRow(u"Leyenda pie"_s, m_EdPie);

    auto *buttons = new QHBoxLayout;
    QPushButton *configurar = MakeButton(this, "BtConfigurar", u"Configurar impresion"_s);
    connect(configurar, &QPushButton::clicked, this, &TDlgComproFrm::BtConfigurarClick);
    buttons->addWidget(configurar);
    AddOutputButtons(this, buttons, [this](ReportOutput output) { run(output); });
    QPushButton *cerrar = MakeButton(this, "BtCerrar", u"Cerrar"_s);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cerrar);

    auto *panes = new QHBoxLayout;
    panes->addLayout(listBox, 1);
    panes->addLayout(description, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addLayout(texts);
    layout->addLayout(buttons);
    resize(860, 560);

    // The list keeps the focus, so the arrow keys choose a report whatever was clicked last.
    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(u"Timer1"_s);
    // Every 500 ms the focus is taken back to the list unless it is already there or in one of the
    // three text fields.
    m_Timer1->setInterval(500);
    connect(m_Timer1, &QTimer::timeout, this, &TDlgComproFrm::Timer1Timer);
    m_Timer1->start();
}

void TDlgComproFrm::Timer1Timer()
{
    QWidget *focused = focusWidget();
    // For example, after a click on "Activar orden" the focus returns to the list within half a
    // second, so the arrow keys move through the reports again.
    if (focused == m_lb1 || focused == m_EdTitulo || focused == m_EdSubtitulo || focused == m_EdPie)
        return;
    m_lb1->setFocus();
}

QString TDlgComproFrm::selectedName() const
{
    if (m_lb1->count() == 0)
        return {};
    const QListWidgetItem *item = m_lb1->currentItem();
    // With no current item the first row is used, so the name is empty only when the list has no
    // definitions.
    return item ? item->text() : m_lb1->item(0)->text();
}

void TDlgComproFrm::refill(const QString &select)
{
    QStringList names;
    TNBIBQuery &q = m_subject.query;
    StoreRunner(m_state.company, m_prompter).run([&] {
        auto tr = m_state.company.operation();
        names = q.ListReportDefinitions(tr);
        q.SetFilterActive(tr, m_chkFiltro->isChecked());
        q.SetOrderActive(tr, m_chkOrden->isChecked());
    });
    // Signals are blocked while the list is cleared and refilled, so currentRowChanged does not
    // refresh the descriptions for each row in between. Callers refresh afterwards.
    const QSignalBlocker block(m_lb1);
    m_lb1->clear();
    m_lb1->addItems(names);
    const QList<QListWidgetItem *> found = m_lb1->findItems(select, Qt::MatchExactly);
    // Keeps the requested name selected when it still exists; otherwise the first row is selected,
    // or -1 when the list is empty.
    m_lb1->setCurrentRow(found.isEmpty() ? (m_lb1->count() ? 0 : -1) : m_lb1->row(found.first()));
}

void TDlgComproFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show. The name is taken before the refill, so a reshown dialog keeps its
    // earlier choice and a first show falls back to the first row.
    refill(selectedName());
    refreshDescriptions();
}

void TDlgComproFrm::refreshDescriptions()
{
    const QString name = selectedName();
    QString columns, filter, order;
    // With no selection the three texts stay empty and the panes are cleared. The filter is
    // trimmed, so a filter of whitespace only counts as undefined.
    if (!name.isEmpty())
        StoreRunner(m_state.company, m_prompter).run([&] {
            auto tr = m_state.company.operation();
            columns = m_subject.query.DescribeColumns(tr, name);
            filter = m_subject.query.DescribeFilter(tr, name).trimmed();
            order = m_subject.query.DescribeOrder(tr, name);
        });
    m_mColumns->setPlainText(columns);
    if (m_chkFiltro->isChecked()) {
        m_LFilter->setText(u"Se listarán los registros"_s);
        m_mFilterDescrip->setPlainText(filter.isEmpty() ? u"No definido, se listarán todos los registros"_s : filter);
    } else {
        m_LFilter->setText(u"Se listarán todos los registros"_s);
        m_mFilterDescrip->clear();
    }
    if (m_chkOrden->isChecked()) {
        m_lOrder->setText(u"El informe se ordenará"_s);
        m_mOrderDescrip->setPlainText(order);
    } else {
        m_lOrder->setText(u"El listado no se ordenará"_s);
        m_mOrderDescrip->clear();
    }
}

void TDlgComproFrm::lb1Click()
{
    refreshDescriptions();
}

void TDlgComproFrm::chkFiltroClick()
{
    StoreRunner(m_state.company, m_prompter).run([&] {
        auto tr = m_state.company.operation();
        // The new state is written to the query through the database before the pane is redrawn.
        m_subject.query.SetFilterActive(tr, m_chkFiltro->isChecked());
    });
    refreshDescriptions();
}

void TDlgComproFrm::chkOrdenClick()
{
    StoreRunner(m_state.company, m_prompter).run([&] {
        auto tr = m_state.company.operation();
        m_subject.query.SetOrderActive(tr, m_chkOrden->isChecked());
    });
    refreshDescriptions();
}

void TDlgComproFrm::btEdEmpreClick()
{
    // If the user's level does not allow Command::ReportManager, the notice is shown and the
    // manager is not opened.
    if (!Allowed(m_state.CurrentUserLevel, Command::ReportManager)) {
        m_prompter.showNotice(UnauthorizedMessage());
        return;
    }
    TNBIBQuery &q = m_subject.query;
    if (!selectedName().isEmpty())
        q.CurrentDefinition = selectedName();
    OpenReportManager(m_state.company, m_prompter, q, u"Aceptar"_s, {}, this);
    refill(q.CurrentDefinition);
    refreshDescriptions();
}

bool TDlgComproFrm::run(ReportOutput output)
{
    const QString name = selectedName();
    if (name.isEmpty())
        return false;
    // Works on copies of the configuration and the subject, so the texts and toggles used for this
    // run do not change m_settings or m_subject.
    tReportConf conf = m_settings.conf;
    // Without a title of its own the report is titled by its definition.
    conf.Titulo = m_EdTitulo->text().isEmpty() ? name : m_EdTitulo->text();
    conf.subtitulo = m_EdSubtitulo->text();
    // An empty footer gets a fixed default text, while an empty title takes the definition's name.
    conf.Textpie = m_EdPie->text().isEmpty() ? u"NUBO - "_s : m_EdPie->text();
    QuerySubject subject = m_subject;
    subject.query.FilterActive = m_chkFiltro->isChecked();
    subject.query.OrderActive = m_chkOrden->isChecked();
    // The form is owned here and destroyed when run() returns.
    std::unique_ptr<QueryReportForm> form = MakeQueryReportForm(subject, conf, m_state.companyData, name);
    // m_subject.key names the file that the export dialogs propose.
    return RunReport(*form, output, m_subject.key, m_state.company, m_prompter, this);
}

void TDlgComproFrm::BtConfigurarClick()
{
    TFrmPapel2 papel(m_settings, m_state.settings, SettingsPath(), m_prompter, this);
    papel.exec();
}

void TDlgComproFrm::done(int result)
{
    // The texts are saved on every close, whether by "Cerrar", by the window's close or after any
    // number of outputs.
    m_settings.SaveReportTexts(m_subject.key, m_EdTitulo->text(), m_EdSubtitulo->text(), m_EdPie->text());
    QDialog::done(result);
}
