/*
 * Builds the company chooser with two tabs: "Abrir Empresa" holds an editable list of remembered
 * local companies and a browse button, and "Importar de NUBO2" converts a company of the previous
 * version. Every pick, browse or conversion goes through remember, which updates m_local with
 * AddRecent and rebuilds the combo from it. Aceptar saves the list. In the open mode it also sets
 * the company file and database name; the choose-only mode only records the chosen text. Run and
 * Choose are the entry points, each running the dialog modally.
 */
#include "company/ui/tdlgconectform.h"

#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/prompter.h"
#include "company/companyconvert.h"
#include "company/companylist.h"
#include "widgets/widgethelpers.h"

#include "base/storerunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The open mode reads and saves the program's own local list, and its Aceptar changes the open
// company.
TDlgConectForm::TDlgConectForm(AppState &state, Prompter &prompter, AskDriveLetter askDriveLetter, QWidget *parent)
    : TDlgConectForm(state, prompter, LocalListPath(), true, std::move(askDriveLetter), parent)
{
}

// With opensCompany false, the remote list is never loaded or saved either.
TDlgConectForm::TDlgConectForm(AppState &state, Prompter &prompter, const QString &listPath,
                               AskDriveLetter askDriveLetter, QWidget *parent)
    : TDlgConectForm(state, prompter, listPath, false, std::move(askDriveLetter), parent)
{
}

// FormShow comes last because it fills the combo built above.
TDlgConectForm::TDlgConectForm(AppState &state, Prompter &prompter, const QString &listPath, bool opensCompany,
                               AskDriveLetter askDriveLetter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_askDriveLetter(std::move(askDriveLetter)),
      m_listPath(listPath), m_opensCompany(opensCompany)
{
    setWindowTitle(QStringLiteral("Abrir Empresa"));
    m_PageControl1 = new QTabWidget(this);
    m_PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto *open = new QWidget(m_PageControl1);
    open->setObjectName(QStringLiteral("TabAbrir"));
    auto *openLayout = new QVBoxLayout(open);
    openLayout->addWidget(new QLabel(QStringLiteral("SELECCIONE UNA EMPRESA "), open));
    m_cmLocal = new QComboBox(open);
    m_cmLocal->setObjectName(QStringLiteral("cmLocal"));
    m_cmLocal->setEditable(true);
    // NoInsert keeps the combo from adding typed text itself; BtAceptarClick adds it through
    // remember, so the combo never drifts from m_local.
    m_cmLocal->setInsertPolicy(QComboBox::NoInsert);
    m_cmLocal->setMinimumWidth(420);
    auto *browse = new QToolButton(open);
    browse->setObjectName(QStringLiteral("SpeedButton1"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Abrir base"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_cmLocal, 1);
    row->addWidget(browse);
    openLayout->addLayout(row);
    openLayout->addStretch();
    m_PageControl1->addTab(open, QStringLiteral("Abrir Empresa"));

    auto *import = new QWidget(m_PageControl1);
    import->setObjectName(QStringLiteral("TabImportar"));
    auto *importLayout = new QVBoxLayout(import);
    auto *notice = new QLabel(QStringLiteral("Para que las empresas creadas con la versión anterior NUBO2 \n"
                                             "se puedan utilizar en NUBO3 es necesario realizar un proceso \n"
                                             "de conversión. Esta opción le permite abrir una empresa de la \n"
                                             "versión anterior y convertirla para ser utilizada en NUBO3. "),
                              import);
    notice->setObjectName(QStringLiteral("LImportar"));
    importLayout->addWidget(notice);
    auto *convert = new QPushButton(QStringLiteral(" Importar de versión anterior NUBO2"), import);
    convert->setObjectName(QStringLiteral("BtImportar"));
    importLayout->addWidget(convert);
    importLayout->addStretch();
    m_PageControl1->addTab(import, QStringLiteral("Importar de NUBO2"));

    const OkCancelRow buttons = MakeOkCancelRow(this);
    m_BtAceptar = buttons.ok;
    m_BtAceptar->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_PageControl1);
    layout->addLayout(buttons.row);

    connect(browse, &QToolButton::clicked, this, &TDlgConectForm::SpeedButton1Click);
    connect(m_cmLocal, &QComboBox::activated, this, &TDlgConectForm::cmLocalSelect);
    connect(m_BtAceptar, &QPushButton::clicked, this, &TDlgConectForm::BtAceptarClick);
    connect(convert, &QPushButton::clicked, this, &TDlgConectForm::BtImportarClick);
    // Aceptar works only on the open tab; the import tab has its own button, which ends with an
    // Aceptar of its own.
    connect(m_PageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { m_BtAceptar->setEnabled(page == 0); });
    FormShow();
}

void TDlgConectForm::FormShow()
{
    m_local = PrepareLocalList(LoadCompanyList(m_listPath), m_askDriveLetter);
    // The remote list belongs to the program's own open dialog.
    m_remoteFound = m_opensCompany && QFile::exists(RemoteListPath());
    // The remote list is read only so it can be written back on Aceptar; it is never shown in the
    // combo.
    if (m_remoteFound)
        m_remote = LoadCompanyList(RemoteListPath());
    m_cmLocal->addItems(m_local);
    // Index -1 leaves the box empty when no company is remembered.
    m_cmLocal->setCurrentIndex(m_local.isEmpty() ? -1 : 0);
}

void TDlgConectForm::remember(const QString &path)
{
    // AddRecent returns the index where the path ends up, and the combo is rebuilt from m_local,
    // so the shown entries and their order match the list that gets saved.
    const int selected = AddRecent(m_local, path);
    const QSignalBlocker block(m_cmLocal);
    m_cmLocal->clear();
    m_cmLocal->addItems(m_local);
    m_cmLocal->setCurrentIndex(selected);
}

void TDlgConectForm::SpeedButton1Click()
{
    const QString file = m_prompter.openFileName(QStringLiteral("Abrir base"), m_state.DataDir,
                                                 QStringLiteral("Bases NUBO3 (*.nb3)"));
    if (!file.isEmpty())
        remember(ToDatabaseName(file, m_askDriveLetter));
}

void TDlgConectForm::cmLocalSelect(int index)
{
    if (index >= 0)
        remember(m_cmLocal->itemText(index));
}

void TDlgConectForm::BtAceptarClick()
{
    // Spaces around a typed path are dropped, and an empty choice leaves the dialog open.
    const QString chosen = m_cmLocal->currentText().trimmed();
    if (chosen.isEmpty())
        return;
    remember(chosen); // a typed path joins the list like a chosen one
    m_chosen = chosen;
    if (m_opensCompany) {
        // CompanyFile keeps the text as chosen, while DatabaseName gets its converted form.
        m_state.CompanyFile() = chosen;
        m_state.DatabaseName() = ToDatabaseName(chosen, m_askDriveLetter);
    }
    QString error;
    // A failure to save either list is shown, but the dialog is accepted all the same.
    if (!SaveCompanyList(m_listPath, m_local, &error)
        || (m_remoteFound && !SaveCompanyList(RemoteListPath(), m_remote, &error)))
        m_prompter.showError(error);
    accept();
}

void TDlgConectForm::BtImportarClick()
{
    const QString file = m_prompter.openFileName(QStringLiteral("Importar de NUBO2"), m_state.DataDir,
                                                 QStringLiteral("Bases NUBO2 (*.nub)"));
    if (file.isEmpty())
        return;
    // The old company is reached with the current connection settings, with only the database
    // swapped for the chosen file.
    db::ConnectionParams old = m_state.companyParams();
    old.database = file;
    const StoreRunner runner(m_state.company, m_prompter);
    bool previous = false;
    // When the version check cannot run, the import stops here.
    if (!runner.run([&] { previous = IsPreviousVersion(old); }))
        return;
    if (!previous) {
        m_prompter.showNotice(QStringLiteral("La base de datos seleccionada no se puede convertir porque "
                                             "corresponde a la versión actual NUBO3"));
        return;
    }
    if (!ConfirmYesNo(m_prompter, QStringLiteral("Desea importar la base seleccionada ") + file))
        return;

    ConversionResult result;
    {
        // A plain widget shown as a dialog; processEvents lets it paint before ConvertCompany
        // blocks the event loop, and it closes when the block ends.
        QWidget wait(this, Qt::Dialog);
        wait.setObjectName(QStringLiteral("FEspere"));
        wait.setWindowTitle(QStringLiteral("Espere por favor..."));
        auto *waitLayout = new QVBoxLayout(&wait);
        waitLayout->setContentsMargins(24, 18, 24, 18);
        waitLayout->addWidget(new QLabel(QStringLiteral("Procesando base de datos..."), &wait));
        // Over this dialog, where the user is looking, not wherever the window system puts it.
        wait.adjustSize();
        wait.move(mapToGlobal(rect().center()) - wait.rect().center());
        wait.show();
        QApplication::processEvents();
        result = ConvertCompany(old, m_state.DataDir, QDir(m_state.ProgramDir).filePath(QStringLiteral("nubo0.fdb")));
    }
    // Only Converted goes on; the other outcomes report and leave the dialog open.
    switch (result.outcome) {
    case ConversionResult::Outcome::Failed:
        m_prompter.showError(QStringLiteral("La base de datos no se pudo procesar correctamente")
                             + (result.error.isEmpty() ? QString() : QStringLiteral("\n") + result.error));
        return;
    case ConversionResult::Outcome::TargetExists:
        m_prompter.showNotice(QStringLiteral("La base de datos seleccionada no se puede convertir porque ya existe "
                                             "una base NUBO3 con el mismo nombre"));
        return;
    case ConversionResult::Outcome::Converted: break;
    }
    remember(result.path);
    ShowNotice(m_prompter, ConversionSummary(result));
    db::ConnectionParams converted = old;
    converted.database = result.path;
    // Whether or not AdjustVersion succeeds, the converted company is still opened.
    runner.run([&] { AdjustVersion(converted); });
    // remember has just made the converted path the combo's current text, so BtAceptarClick saves
    // and opens it like any chosen company.
    BtAceptarClick(); // the new company is the one to open
}

bool TDlgConectForm::Run(AppState &state, Prompter &prompter, QWidget *parent, AskDriveLetter askDriveLetter)
{
    TDlgConectForm dialog(state, prompter, std::move(askDriveLetter), parent);
    return dialog.exec() == QDialog::Accepted;
}

QString TDlgConectForm::Choose(AppState &state, Prompter &prompter, const QString &listPath, QWidget *parent,
                               AskDriveLetter askDriveLetter)
{
    TDlgConectForm dialog(state, prompter, listPath, std::move(askDriveLetter), parent);
    // m_chosen is set only by BtAceptarClick, so a cancelled dialog yields an empty string.
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
}
