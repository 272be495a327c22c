/*
 * Reads an entry package, checks it against a chosen target fiscal year and imports it. The
 * constructor fills the year list inside a store run and preselects the current year; LoadPackage
 * reads the file, shows its summary, sets the dates to the package's range and enables Verificar
 * and Importar. Both buttons call runPass, which builds a PackageSelection from the controls and
 * runs ImportPackage in a transaction. It commits only an import pass with no refusal, no
 * erroneous entry and at least one imported entry. The outcome fills the Correctos and Erroneos
 * tabs and the result label.
 */
#include "interchange/ui/timportpackform.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/transaction.h"
#include "entries/fiscalyear.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TImportPackForm::TImportPackForm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"ImportPackForm"_s);
    setWindowTitle(u"Importar Paquete de Asientos"_s);
    auto *v = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    auto *choose = new QPushButton(u"..."_s);
    choose->setObjectName(u"btnPaquete"_s);
    top->addRow(u"Seleccione el paquete a importar"_s, choose);
    m_years = new QComboBox;
    m_years->setObjectName(u"cbEjercicio"_s);
    // Not editable, so currentData() always holds a listed year's id.
    m_years->setEditable(false);
    top->addRow(u"Seleccione el ejercicio destino:"_s, m_years);
    v->addLayout(top);
    auto *group = new QGroupBox(u"Asientos a importar"_s);
    auto *gf = new QFormLayout(group);
    // The dates start at the current year's bounds; LoadPackage replaces them with the package's
    // dates.
    const DateRangeRows dates = AddDateRangeRows(gf, state.CurrentFiscalYear.fech1, state.CurrentFiscalYear.fech2,
                                                 "EdDesde", "EdHasta", state.DateLanguage);
    m_desde = dates.from;
    m_hasta = dates.to;
    // Not tied to the date boxes here: only its checked state is sent, as noDateLimit.
    m_sinLimite = new QCheckBox(u"Sin límite de Fecha "_s);
    m_sinLimite->setObjectName(u"chkSinLimite"_s);
    m_genericos = new QCheckBox(u"Asientos Genércos"_s);
    m_genericos->setObjectName(u"chkGenericos"_s);
    m_compras = new QCheckBox(u"Compras"_s);
    m_compras->setObjectName(u"chkCompras"_s);
    m_ventas = new QCheckBox(u"Ventas"_s);
    m_ventas->setObjectName(u"chkVentas"_s);
    gf->addRow(m_sinLimite);
    for (QCheckBox *c : {m_genericos, m_compras, m_ventas}) {
        // All three entry kinds are included by default.
        c->setChecked(true);
        gf->addRow(c);
    }
    v->addWidget(group);
    auto *tabs = new QTabWidget;
    m_datos = new QPlainTextEdit;
    m_datos->setObjectName(u"mDatos"_s);
    m_datos->setReadOnly(true);
    m_correctos = new QListWidget;
    m_correctos->setObjectName(u"lbCorrectos"_s);
    m_erroneos = new QListWidget;
    m_erroneos->setObjectName(u"lbErroneos"_s);
    tabs->addTab(m_datos, u"Datos del Paquete"_s);
    tabs->addTab(m_correctos, u"Correctos"_s);
    tabs->addTab(m_erroneos, u"Erroneos"_s);
    v->addWidget(tabs, 1);
    m_result = new QLabel;
    m_result->setObjectName(u"lresult"_s);
    v->addWidget(m_result);
    auto *buttons = new QHBoxLayout;
    m_verificar = new QPushButton(u"Verificar"_s);
    m_verificar->setObjectName(u"btnVerificar"_s);
    m_importar = new QPushButton(u"Importar"_s);
    m_importar->setObjectName(u"btnImportar"_s);
    auto *close = new QPushButton(u"Cerrar"_s);
    close->setObjectName(u"BtCerrar"_s);
    // Off until LoadPackage succeeds.
    m_verificar->setEnabled(false);
    m_importar->setEnabled(false);
    buttons->addStretch();
    for (QPushButton *b : {m_verificar, m_importar, close})
        buttons->addWidget(b);
    v->addLayout(buttons);
    connect(choose, &QPushButton::clicked, this, &TImportPackForm::btnPaqueteClick);
    connect(m_verificar, &QPushButton::clicked, this, &TImportPackForm::btnVerificarClick);
    connect(m_importar, &QPushButton::clicked, this, &TImportPackForm::btnImportarClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // When no item matches the current year, the combo box stays on the first year added.
    StoreRunner(m_state.company, m_prompter).run([this] {
        db::Transaction tr = m_state.company.operation();
        for (const FiscalYearItem &item : LoadFiscalYearList(tr)) {
            m_years->addItem(item.text, item.year.id);
            if (item.year.id == m_state.CurrentFiscalYear.id)
                m_years->setCurrentIndex(m_years->count() - 1);
        }
    });
}

void TImportPackForm::btnPaqueteClick()
{
    const QString path = m_prompter.openFileName(u"Importar Paquete de Asientos"_s, m_state.DataDir,
                                                 u"Paquete de asientos (PAQ) (*.PAQ)"_s);
    if (!path.isEmpty())
        LoadPackage(path);
}

bool TImportPackForm::LoadPackage(const QString &path)
{
    // Cleared before reading, so a refused file leaves nothing to verify or import, not even the
    // previous package.
    m_loaded = false;
    m_verificar->setEnabled(false);
    m_importar->setEnabled(false);
    const PackageRead read = ReadPackageFile(path);
    if (read.fault) {
        // The data pane keeps the fault text until another package is read.
        m_datos->setPlainText(*read.fault);
        m_prompter.showNotice(*read.fault);
        return false;
    }
    m_package = read.package;
    m_loaded = true;
    m_datos->setPlainText(PackageSummary(path, m_package));
    m_desde->setDate(m_package.date1);
    m_hasta->setDate(m_package.date2);
    m_verificar->setEnabled(true);
    m_importar->setEnabled(true);
    return true;
}

PackageSelection TImportPackForm::selection() const
{
    PackageSelection s;
    // With no years listed, currentData() is an invalid QVariant and the id is 0.
    s.targetYearId = m_years->currentData().toInt();
    s.from = m_desde->date();
    s.to = m_hasta->date();
    s.noDateLimit = m_sinLimite->isChecked();
    s.generic = m_genericos->isChecked();
    s.purchases = m_compras->isChecked();
    s.sales = m_ventas->isChecked();
    return s;
}

void TImportPackForm::runPass(bool importing)
{
    // With nothing loaded there is nothing to run; the buttons are disabled in that state anyway.
    if (!m_loaded)
        return;
    // The lists are cleared before the run, so a failed run leaves them empty and the result label
    // unchanged.
    m_correctos->clear();
    m_erroneos->clear();
    PackageOutcome o;
    const bool ran = StoreRunner(m_state.company, m_prompter).run([&] {
        db::Transaction tr = m_state.company.operation();
        o = ImportPackage(tr, m_package, selection());
        // A verification never stores; an import stores the whole package or nothing.
        if (importing && !o.refusal && o.erroneous.isEmpty() && o.imported > 0) {
            tr.commit();
            m_state.LastImportLot = o.lot;
            // Once set, m_imported stays true for the life of the dialog, even after later passes.
            m_imported = true;
        }
    });
    if (!ran)
        return;
    // A refusal lists nothing and keeps the previous result text.
    if (o.refusal) {
        m_prompter.showNotice(*o.refusal);
        return;
    }
    for (const PackageEntryOutcome &e : std::as_const(o.correct))
        m_correctos->addItem(e.text);
    for (const PackageEntryOutcome &e : std::as_const(o.erroneous))
        m_erroneos->addItem(e.text + u" Err: "_s + e.errors.join(QString()));
    // Not imported by the dates chosen: listed, and not counted as errors.
    for (const PackageEntryOutcome &e : std::as_const(o.outsideDates))
        m_erroneos->addItem(e.text + u" Omitido: "_s + e.errors.join(QString()));
    // An import with errors was not committed, so the count is set to zero before the summary
    // reports it.
    if (importing && !o.erroneous.isEmpty())
        o.imported = 0;
    m_result->setText(o.summary(importing));
}

void TImportPackForm::btnVerificarClick()
{
    runPass(false);
}

void TImportPackForm::btnImportarClick()
{
    runPass(true);
}
