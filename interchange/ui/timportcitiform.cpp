/*
 * Loads a pair of electronic invoice information files, lists their vouchers and imports them into
 * the current fiscal year. btnOpenClick asks for a file, and LoadFiles resolves the pair, reads
 * the vouchers into m_invoices and fills the upper table; Import is enabled only when at least one
 * voucher was read. LTipOperClick sets the operation type sent with the run. btnImportClick builds
 * an ElectronicRun from the form, runs ImportElectronicInvoices in a store run, commits only when
 * something was imported, and lists the per-row results. m_invoices stays loaded after an import,
 * so Import can be pressed again on the same files.
 */
#include "interchange/ui/timportcitiform.h"

#include "accounts/ui/toperfrm.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/transaction.h"
#include "taxformats/infofilepair.h"
#include "vat/ui/vouchertypebox.h"
#include "widgets/screenplace.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Builds a read-only table with one column per heading; the row header is hidden because the first
// column already carries a number.
QTableWidget *table(const QString &name, const QStringList &heads)
{
    auto *t = new QTableWidget;
    t->setObjectName(name);
    t->setColumnCount(int(heads.size()));
    t->setHorizontalHeaderLabels(heads);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

// Cents shown as their decimal text, for the amount columns.
QString money(Cents amount)
{
    return amount.toDecimalText();
}

} // namespace

TImportCitiForm::TImportCitiForm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"ImportCitiForm"_s);
    setWindowTitle(u"IMPORTAR FACTURAS ELECTRONICAS"_s);
    auto *v = new QVBoxLayout(this);
    auto *files = new QHBoxLayout;
    auto *open = new QPushButton(u"Abrir"_s);
    open->setObjectName(u"btnOpen"_s);
    files->addWidget(open);
    files->addWidget(new QLabel(u"Archivos\r\nabiertos"_s));
    m_lfile1 = new QLabel;
    m_lfile1->setObjectName(u"lfile1"_s);
    m_lfile2 = new QLabel;
    m_lfile2->setObjectName(u"lfile2"_s);
    files->addWidget(m_lfile1);
    files->addWidget(m_lfile2, 1);
    v->addLayout(files);
    // Twenty headings; LoadFiles fills each row from a list in the same order, so the two must
    // change together.
    m_lv1 = table(u"lv1"_s, {u"Nº"_s,       u"Fecha"_s,     u"Tipo"_s,      u"Pto.Vta."_s,    u"Número"_s,
                             u"Hasta"_s,    u"Doc."_s,      u"Documento"_s, u"Nombre"_s,      u"Total"_s,
                             u"Exento"_s,   u"Neto 1"_s,    u"IVA 1"_s,     u"Neto 2"_s,      u"IVA 2"_s,
                             u"Imp.Int."_s, u"Perc.IIBB"_s, u"Perc.Mun."_s, u"Vencimiento"_s, u"Error"_s});
    v->addWidget(m_lv1, 2);
    m_lv2 = table(u"lv2"_s, {u"Nº"_s, u"Resultado"_s});
    // The result is a sentence: it takes the list's whole width.
    m_lv2->horizontalHeader()->setStretchLastSection(true);
    m_lv2->setColumnWidth(0, 50);
    v->addWidget(m_lv2, 1);
    m_lerrors = new QLabel;
    m_lerrors->setObjectName(u"lerrors"_s);
    v->addWidget(m_lerrors);
    auto *form = new QFormLayout;
    m_EdPorIB = new QLineEdit;
    m_EdPorIB->setObjectName(u"EdPorIB"_s);
    form->addRow(u"I.Brutos (%)"_s, m_EdPorIB);
    m_cbRIva = new QComboBox;
    m_cbRIva->setObjectName(u"cbRIva"_s);
    // The item text itself is sent as the run's responsibility, so the entries must be the codes.
    m_cbRIva->addItems({u"RI"_s, u"MT"_s, u"CF"_s, u"EX"_s});
    form->addRow(u"Responsabilidad IVA"_s, m_cbRIva);
    // The files carry no jurisdiction: the run's goes into every gross-income perception.
    m_cbJuris = new QComboBox;
    m_cbJuris->setObjectName(u"cbJuris"_s);
    FillJurisdictionBox(m_cbJuris);
    // Starts at the jurisdiction of the company's gross income registration.
    SelectJurisdiction(m_cbJuris, JurisdictionOfRegistration(state.companyData.ingbrut));
    form->addRow(u"Jurisdicción I.Brutos"_s, m_cbJuris);
    // Shows "No definido", and the operation type stays 0, until LTipOperClick sets one.
    m_LTipOper = new QPushButton(u"No definido"_s);
    m_LTipOper->setObjectName(u"LTipOper"_s);
    form->addRow(u"Tipo de Operación"_s, m_LTipOper);
    v->addLayout(form);
    auto *buttons = new QHBoxLayout;
    m_btnImport = new QPushButton(u"Importar"_s);
    m_btnImport->setObjectName(u"btnImport"_s);
    // Stays off until LoadFiles reads at least one voucher.
    m_btnImport->setEnabled(false);
    auto *exit = new QPushButton(u"Salir"_s);
    exit->setObjectName(u"btnExit"_s);
    buttons->addStretch();
    buttons->addWidget(m_btnImport);
    buttons->addWidget(exit);
    v->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &TImportCitiForm::btnOpenClick);
    connect(m_LTipOper, &QPushButton::clicked, this, &TImportCitiForm::LTipOperClick);
    connect(m_btnImport, &QPushButton::clicked, this, &TImportCitiForm::btnImportClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 640);
    KeepOnScreen(this);
}

void TImportCitiForm::btnOpenClick()
{
    const QString chosen = m_prompter.openFileName(u"Abrir"_s, m_state.DataDir, u"(*.txt)"_s);
    // A cancelled dialog gives an empty name and leaves the loaded files as they were.
    if (!chosen.isEmpty())
        LoadFiles(chosen);
}

bool TImportCitiForm::LoadFiles(const QString &chosen)
{
    const std::optional<InfoFilePair::Paths> paths = ElectronicInvoiceFiles(chosen);
    // When no pair is found for the chosen name, only a notice is shown; the previous files, table
    // and Import state stay.
    if (!paths) {
        m_prompter.showNotice(u"El archivo seleccionado no es válido"_s);
        return false;
    }
    InfoFilePair pair;
    QString error;
    // A pair that cannot be opened also leaves the previous vouchers in place.
    if (!pair.open(*paths, &error)) {
        m_prompter.showError(error);
        return false;
    }
    // From here on, the new vouchers replace the old ones and the table is resized to match.
    m_invoices = ReadElectronicInvoices(pair);
    m_lfile1->setText(QFileInfo(paths->vouchers).fileName());
    m_lfile2->setText(QFileInfo(paths->rates).fileName());
    m_lv1->setRowCount(int(m_invoices.size()));
    for (int i = 0; i < m_invoices.size(); ++i) {
        const ElectronicInvoice &e = m_invoices[i];
        // Branches are padded to four digits and numbers to eight, e.g. branch 3 and number 1234
        // show as 0003 and 00001234; dates show as day/month/year.
        const QStringList cells = {QString::number(e.line),
                                   e.date.toString(u"dd/MM/yyyy"_s),
                                   QString::number(e.type),
                                   QString::number(e.branch).rightJustified(4, u'0'),
                                   QString::number(e.number).rightJustified(8, u'0'),
                                   QString::number(e.lastNumber).rightJustified(8, u'0'),
                                   e.documentType,
                                   e.document,
                                   e.name,
                                   money(e.total),
                                   money(e.exempt),
                                   money(e.net[0]),
                                   money(e.vat[0]),
                                   money(e.net[1]),
                                   money(e.vat[1]),
                                   money(e.internalTaxes),
                                   money(e.grossIncome),
                                   money(e.municipal),
                                   e.due.toString(u"dd/MM/yyyy"_s),
                                   e.error};
        for (int c = 0; c < cells.size(); ++c)
            m_lv1->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    m_btnImport->setEnabled(!m_invoices.isEmpty());
    return true;
}

void TImportCitiForm::LTipOperClick()
{
    // Whatever ChooseOperationType returns replaces both the id sent with the next import and the
    // button's caption.
    const OperationType t = ChooseOperationType(m_state, m_prompter, this, u'V');
    m_operationType = t.id;
    m_LTipOper->setText(t.descrip);
}

void TImportCitiForm::btnImportClick()
{
    ElectronicRun run;
    run.yearId = m_state.CurrentFiscalYear.id;
    run.responsibility = m_cbRIva->currentText();
    // ImportPercentage reads the percentage with a decimal comma as hundredths, e.g. "3,5" gives
    // 350, and gives 0 when the text is unreadable or above 100.
    run.porib = ImportPercentage(m_EdPorIB->text());
    run.operationType = m_operationType;
    run.jurisdiction = SelectedJurisdiction(m_cbJuris);
    // Cleared first, so a run that fails before ImportElectronicInvoices returns shows empty
    // results rather than the last run's.
    m_result = {};
    StoreRunner(m_state.company, m_prompter).run([&] {
        db::Transaction tr = m_state.company.operation();
        m_result = ImportElectronicInvoices(tr, m_invoices, run);
        // A run with nothing imported is never committed, and only a committed run updates
        // LastImportLot.
        if (m_result.imported > 0) {
            tr.commit();
            m_state.LastImportLot = m_result.lot;
        }
    });
    // Each result pairs a row number with its message.
    m_lv2->setRowCount(int(m_result.results.size()));
    for (int i = 0; i < m_result.results.size(); ++i) {
        m_lv2->setItem(i, 0, new QTableWidgetItem(QString::number(m_result.results[i].first)));
        m_lv2->setItem(i, 1, new QTableWidgetItem(m_result.results[i].second));
    }
    m_lerrors->setText(m_result.summary());
}
