/*
 * Copies chosen parts of one company database into another from a modal dialog. Each side is
 * opened through the connect dialog with its own company list, which fills that side's connection,
 * path label and fiscal-year list; choosing an origin year fills the date fields. A 300 ms timer
 * recomputes which panels are shown and enabled from the open connections and the check boxes, and
 * refits the dialog to its screen when the set of shown panels changes. Importar gathers the
 * choices into a CompanyCopyRequest, asks any question the destination raises, then runs the copy
 * with a progress bar while the timer is stopped.
 */
#include "company/ui/timport1form.h"

#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "base/workfolder.h"
#include "company/companycopy.h"
#include "company/ui/tdlgconectform.h"
#include "db/transaction.h"
#include "entries/fiscalyear.h"
#include "entries/ui/yearlistbox.h"
#include "widgets/dateedit.h"
#include "widgets/widgethelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QCheckBox *check(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

DateEdit *dateField(const QString &name, const QString &language, QWidget *parent)
{
    auto *edit = new DateEdit(parent);
    edit->setObjectName(name);
    SetupDatePicker(edit, language);
    return edit;
}

} // namespace

TImport1Form::TImport1Form(AppState &state, Prompter &prompter, QWidget *parent,
                           std::function<QString()> askDriveLetter)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_askDriveLetter(std::move(askDriveLetter))
{
    setWindowTitle(u"Copiar partes de una empresa a otra"_s);
    setModal(true);

    auto *companies = new QGridLayout;
    // Lays out one row of the company grid and stores the path label through the reference
    // parameter, so the member pointer is set before the lambda returns; the caller connects the
    // returned button.
    auto addCompany = [&](int row, const QString &title, const QString &labelName, const QString &buttonName,
                          const QString &hint, QLabel *&label) {
        companies->addWidget(new QLabel(title, this), row, 0);
        label = new QLabel(this);
        label->setObjectName(labelName);
        label->setMinimumWidth(360);
        companies->addWidget(label, row, 1);
        auto *button = new QToolButton(this);
        button->setObjectName(buttonName);
        button->setText(u"..."_s);
        button->setToolTip(hint);
        companies->addWidget(button, row, 2);
        return button;
    };
    QToolButton *open1 = addCompany(0, u"EMPRESA ORIGEN"_s, u"LBase1"_s, u"BtnOpen1"_s, u"Seleccionar empresa origen"_s,
                                    m_LBase1);
    QToolButton *open2 = addCompany(1, u"EMPRESA DESTINO"_s, u"LBase2"_s, u"BtnOpen2"_s,
                                    u"Seleccionar empresa destino"_s, m_LBase2);
    companies->setColumnStretch(1, 1); // the paths take the width, the captions keep theirs

    m_GrPartes = new QGroupBox(u"Partes a copiar"_s, this);
    m_GrPartes->setObjectName(u"GrPartes"_s);
    auto *parts = new QGridLayout(m_GrPartes);
    m_ChkPlan = check(u"ChkPlan"_s, u"Plan de cuentas"_s, m_GrPartes);
    m_ChkGenericos = check(u"ChkGenericos"_s, u"Asientos genéricos"_s, m_GrPartes);
    m_ChkInformes = check(u"ChkInformes"_s, u"Definición de informes"_s, m_GrPartes);
    m_ChkIndices = check(u"ChkIndices"_s, u"Indices de ajuste"_s, m_GrPartes);
    m_ChkCompras = check(u"ChkCompras"_s, u"Asientos de Compras"_s, m_GrPartes);
    m_ChkVentas = check(u"ChkVentas"_s, u"Asientos de Ventas"_s, m_GrPartes);
    m_ChkEmpresa = check(u"ChkEmpresa"_s, u"Datos de la empresa"_s, m_GrPartes);
    parts->addWidget(m_ChkPlan, 0, 0);
    parts->addWidget(m_ChkInformes, 1, 0);
    parts->addWidget(m_ChkIndices, 2, 0);
    parts->addWidget(m_ChkEmpresa, 3, 0);
    parts->addWidget(m_ChkGenericos, 0, 1);
    parts->addWidget(m_ChkCompras, 1, 1);
    parts->addWidget(m_ChkVentas, 2, 1);

    const QString language = m_state.DateLanguage;
    m_GrEjOrigen = new QGroupBox(u"Ejercicio origen"_s, this);
    m_GrEjOrigen->setObjectName(u"GrEjOrigen"_s);
    auto *origin = new QVBoxLayout(m_GrEjOrigen);
    m_cmEj1 = new YearListBox(m_GrEjOrigen);
    m_cmEj1->setObjectName(u"cmEj1"_s);
    origin->addWidget(m_cmEj1);
    auto *range = new QGroupBox(u"Rango de fechas"_s, m_GrEjOrigen);
    auto *rangeRow = new QHBoxLayout(range);
    m_DesdeFecha = dateField(u"DesdeFecha"_s, language, range);
    m_HastaFecha = dateField(u"HastaFecha"_s, language, range);
    m_ChkAllDate = check(u"ChkAllDate"_s, u"Todo"_s, range);
    // All dates by default, so the range fields start disabled; Timer1Timer enables them only when
    // this box is cleared.
    m_ChkAllDate->setChecked(true);
    rangeRow->addWidget(new QLabel(u"Inicio"_s, range));
    rangeRow->addWidget(m_DesdeFecha);
    rangeRow->addSpacing(8);
    rangeRow->addWidget(new QLabel(u"Fin"_s, range));
    rangeRow->addWidget(m_HastaFecha);
    rangeRow->addSpacing(8);
    rangeRow->addWidget(m_ChkAllDate);
    rangeRow->addStretch();
    origin->addWidget(range);
    origin->addStretch();

    m_GrEjDestino = new QGroupBox(u"Ejercicio destino"_s, this);
    m_GrEjDestino->setObjectName(u"GrEjDestino"_s);
    auto *destination = new QVBoxLayout(m_GrEjDestino);
    m_cmEj2 = new YearListBox(m_GrEjDestino);
    m_cmEj2->setObjectName(u"cmEj2"_s);
    destination->addWidget(m_cmEj2);
    m_chkNewEj = check(u"chkNewEj"_s, u"Crear un nuevo ejercicio"_s, m_GrEjDestino);
    destination->addWidget(m_chkNewEj);
    m_NewYear = new QWidget(m_GrEjDestino);
    m_NewYear->setObjectName(u"PnNuevoEj"_s);
    auto *newYear = new QFormLayout(m_NewYear);
    newYear->setContentsMargins(0, 0, 0, 0);
    m_Edit1 = new QLineEdit(m_NewYear);
    m_Edit1->setObjectName(u"Edit1"_s);
    m_Edit1->setMaxLength(40);
    m_EdFech1 = dateField(u"EdFech1"_s, language, m_NewYear);
    m_EdFech2 = dateField(u"EdFech2"_s, language, m_NewYear);
    newYear->addRow(u"Descripción"_s, m_Edit1);
    newYear->addRow(u"Fecha inicial"_s, m_EdFech1);
    newYear->addRow(u"Fecha final"_s, m_EdFech2);
    destination->addWidget(m_NewYear);
    destination->addStretch();

    m_PBar = new QProgressBar(this);
    m_PBar->setObjectName(u"PBar"_s);
    m_PBar->setRange(0, 100);
    m_PBar->setValue(0);
    m_Label1 = new QLabel(this);
    m_Label1->setObjectName(u"Label1"_s);
    const OkCancelRow buttons = MakeOkCancelRow(this, "BtnImport", "BtCancelar");
    m_BtnImport = buttons.ok;
    m_BtnImport->setText(u"Importar"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(companies);
    layout->addWidget(m_GrPartes);
    // Side by side, so the dialog stays within a small screen when both are shown.
    auto *years = new QHBoxLayout;
    years->addWidget(m_GrEjOrigen, 1);
    years->addWidget(m_GrEjDestino, 1);
    layout->addLayout(years);
    layout->addWidget(m_PBar);
    layout->addWidget(m_Label1);
    layout->addLayout(buttons.row);

    // Down each column of parts, as they are read.
    QWidget *order[] = {open1,        open2,          m_ChkPlan,    m_ChkInformes, m_ChkIndices,
                        m_ChkEmpresa, m_ChkGenericos, m_ChkCompras, m_ChkVentas,   m_cmEj1,
                        m_DesdeFecha, m_HastaFecha,   m_ChkAllDate, m_cmEj2,       m_chkNewEj,
                        m_Edit1,      m_EdFech1,      m_EdFech2,    m_BtnImport,   buttons.cancel};
    // Chains each widget to the next: the twenty entries give nineteen setTabOrder calls, and
    // starting at index 1 means order[i - 1] always exists.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(open1, &QToolButton::clicked, this, &TImport1Form::BtnOpen1Click);
    connect(open2, &QToolButton::clicked, this, &TImport1Form::BtnOpen2Click);
    connect(m_cmEj1, &YearListBox::currentIndexChanged, this, &TImport1Form::cmEj1Change);
    connect(m_BtnImport, &QPushButton::clicked, this, &TImport1Form::BtnImportClick);
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    // No signals are connected for the check boxes or the destination list, so this polling is
    // what shows and hides panels as they change.
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, &TImport1Form::Timer1Timer);
    m_timer->start();
    // Sets the starting state before the first tick: with no company open, the parts and year
    // panels are hidden and Importar is disabled.
    Timer1Timer();
}

void TImport1Form::Timer1Timer()
{
    const bool hasOrigin = m_origin.isOpen(), hasDestination = m_destination.isOpen();
    m_GrPartes->setVisible(hasOrigin);
    // Parts that do not depend on a fiscal year need only an open origin.
    for (QCheckBox *box : {m_ChkPlan, m_ChkIndices, m_ChkInformes, m_ChkEmpresa})
        box->setEnabled(hasOrigin);
    // Entry parts need at least one origin year. Without one they are also unchecked, which in
    // turn hides the origin-year panel below.
    const bool originYears = hasOrigin && m_cmEj1->count() > 0;
    for (QCheckBox *box : {m_ChkGenericos, m_ChkCompras, m_ChkVentas}) {
        box->setEnabled(originYears);
        if (!originYears)
            box->setChecked(false);
    }
    const bool entries = m_ChkGenericos->isChecked() || m_ChkCompras->isChecked() || m_ChkVentas->isChecked();
    m_GrEjOrigen->setVisible(entries);
    m_GrEjDestino->setVisible(entries && hasDestination);
    // A destination without years can only receive a new one. The box is checked again on every
    // tick while that holds, so unchecking it does not stick.
    if (hasOrigin && hasDestination && m_cmEj2->count() == 0)
        m_chkNewEj->setChecked(true);
    m_cmEj2->setVisible(!m_chkNewEj->isChecked());
    m_NewYear->setVisible(m_chkNewEj->isChecked());
    m_DesdeFecha->setEnabled(!m_ChkAllDate->isChecked());
    m_HastaFecha->setEnabled(!m_ChkAllDate->isChecked());
    m_BtnImport->setEnabled(hasDestination);

    // Packs the four panel states into bits: parts 1, origin years 2, destination years 4, new
    // year 8. For example, parts and origin years shown gives 3. isVisibleTo works before the
    // dialog is on screen, and it is false for the new-year panel whenever its group is hidden.
    const int shown = int(m_GrPartes->isVisibleTo(this)) | int(m_GrEjOrigen->isVisibleTo(this)) << 1
        | int(m_GrEjDestino->isVisibleTo(this)) << 2 | int(m_NewYear->isVisibleTo(this)) << 3;
    // m_shown starts at -1, which no mask equals, so the first call always records the mask;
    // fitToScreen then returns early while the dialog is not yet visible.
    if (shown != m_shown) {
        m_shown = shown;
        fitToScreen();
    }
}

void TImport1Form::fitToScreen()
{
    // The panels shown as choices are made grow the dialog downwards: keep it whole on its screen.
    if (!isVisible() || !screen())
        return;
    // Activating the layout first makes adjustSize use the sizes of the panels just shown or
    // hidden.
    layout()->activate();
    adjustSize();
    const QRect area = screen()->availableGeometry();
    QRect frame = frameGeometry();
    // Bottom is clamped before top, so a dialog taller than the area ends with its top at the
    // area's top, keeping the title bar reachable.
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    move(frame.topLeft());
}

bool TImport1Form::openCompany(int side, db::Connection &connection, QLabel *label, YearListBox *years)
{
    // The program folder is read-only here: each side's list lives in the work folder.
    const QString listPath = QDir(WorkFolder()).filePath(u"Locallist%1.ini"_s.arg(side));
    const QString chosen = TDlgConectForm::Choose(m_state, m_prompter, listPath, this, m_askDriveLetter);
    // An empty choice means the connect dialog was cancelled; the side keeps any company it had.
    if (chosen.isEmpty())
        return false;
    // The new side uses the current company's connection parameters, with only the database
    // replaced by the chosen path.
    db::ConnectionParams params = m_state.companyParams();
    params.database = ToDatabaseName(chosen, m_askDriveLetter);
    if (!StoreRunner(m_state.company, m_prompter).run([&] {
            db::Connection opened = db::Connection::open(params);
            db::Transaction tr = opened.begin(db::TransactionKind::Browse);
            QList<FiscalYear> list;
            for (const FiscalYearItem &item : LoadFiscalYearList(tr))
                list.append(item.year);
            tr.commit();
            // The side's connection, label and year list are replaced only after the years were
            // read and the transaction committed, so a failure earlier in the run leaves the side
            // as it was.
            connection = opened;
            label->setText(chosen);
            years->setYears(list);
        }))
        return false;
    Timer1Timer();
    return true;
}

void TImport1Form::BtnOpen1Click()
{
    // After a new origin is opened, the date fields follow its selected year.
    if (openCompany(1, m_origin, m_LBase1, m_cmEj1))
        cmEj1Change();
}

void TImport1Form::BtnOpen2Click()
{
    openCompany(2, m_destination, m_LBase2, m_cmEj2);
}

void TImport1Form::cmEj1Change()
{
    const int id = m_cmEj1->selectedYearId();
    // A non-positive id is taken as no year selected; the dates then keep their values.
    if (id <= 0 || !m_origin.isOpen())
        return;
    StoreRunner(m_state.company, m_prompter).run([&] {
        db::Transaction tr = m_origin.begin(db::TransactionKind::Browse);
        const FiscalYear year = LoadFiscalYear(tr, id);
        tr.commit();
        // The origin year's span fills both the copy range and the new-year dates, so a new
        // destination year defaults to the same span.
        m_DesdeFecha->setDate(year.fech1);
        m_HastaFecha->setDate(year.fech2);
        m_EdFech1->setDate(year.fech1);
        m_EdFech2->setDate(year.fech2);
    });
}

void TImport1Form::BtnImportClick()
{
    if (!m_origin.isOpen() || !m_destination.isOpen())
        return;
    CompanyCopyRequest r;
    r.companyData = m_ChkEmpresa->isChecked();
    r.reportDefinitions = m_ChkInformes->isChecked();
    r.accounts = m_ChkPlan->isChecked();
    r.genericEntries = m_ChkGenericos->isChecked();
    r.purchaseEntries = m_ChkCompras->isChecked();
    r.saleEntries = m_ChkVentas->isChecked();
    r.originYear = m_cmEj1->selectedYearId();
    r.allDates = m_ChkAllDate->isChecked();
    r.from = m_DesdeFecha->date();
    r.to = m_HastaFecha->date();
    r.newYear = m_chkNewEj->isChecked();
    r.destinationYear = m_cmEj2->selectedYearId();
    r.newYearDescrip = m_Edit1->text().trimmed();
    r.newYearStart = m_EdFech1->date();
    r.newYearEnd = m_EdFech2->date();

    // The destination is asked, in a browse transaction, whether the request needs a confirmation;
    // a question is shown only when one comes back.
    std::optional<QString> question;
    if (!StoreRunner(m_state.company, m_prompter).run([&] {
            db::Transaction tr = m_destination.begin(db::TransactionKind::Browse);
            question = CopyIntoYearQuestion(tr, r);
            tr.commit();
        }))
        return;
    if (question && !ConfirmYesNo(m_prompter, *question))
        return;

    // The timer would enable "Importar" again while the copy runs.
    m_timer->stop();
    m_BtnImport->setEnabled(false);
    std::optional<QString> refusal;
    // Errors raised during the copy are reported with the prefix "No se copió nada: ".
    const bool ran = StoreRunner(m_state.company, m_prompter).beforeError(u"No se copió nada: "_s).run([&] {
        // The callback receives a percentage, within the bar's 0 to 100 range, and a status line;
        // the returned value holds a refusal text when there is one.
        refusal = RunCompanyCopy(m_origin, m_destination, r, [this](int percent, const QString &status) {
            m_PBar->setValue(percent);
            m_Label1->setText(status);
            // Handling pending events lets the bar and label repaint during the copy, while clicks
            // and keys stay queued.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    if (ran && refusal)
        m_prompter.showError(*refusal); // the copy's refusal is told as its failure is
    // After a failure or refusal the timer restarts and the enabling is recomputed at once, so
    // Importar is usable again and the dialog stays open.
    if (!ran || refusal) {
        m_timer->start();
        Timer1Timer();
        return;
    }
    // Only a copy that ran without a refusal closes the dialog as accepted.
    ShowNotice(m_prompter, u"Proceso terminado"_s);
    accept();
}
