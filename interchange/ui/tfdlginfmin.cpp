/*
 * Collects the options for an entry package of the current fiscal year and writes it to a file.
 * The constructor lays out a four-way kind choice, a date range that starts at the year's bounds,
 * and option boxes whose three entry choices start from the settings held in AppState. showKind
 * shows or hides the numbering and entry boxes for the chosen kind. BtAceptarClick checks the
 * period, copies the controls into a PackageRequest, writes the entry choices back into the
 * settings and runs WritePackage in a store run; OK closes the dialog only when it returns true.
 */
#include "interchange/ui/tfdlginfmin.h"

#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/transaction.h"
#include "entries/fiscalyear.h"
#include "interchange/entrypackage.h"
#include "widgets/widgethelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFDlgInfMin::TFDlgInfMin(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"FDlgInfMin"_s);
    setWindowTitle(u"GENERAR PAQUETE DE ASIENTOS"_s);
    auto *v = new QVBoxLayout(this);
    v->addWidget(MakeHeading(u"Ejerc: "_s + state.CurrentFiscalYearLabel, this));
    auto *kinds = new QGroupBox(u"Tipo de paquete a generar"_s);
    kinds->setObjectName(u"rgmode"_s);
    auto *kv = new QVBoxLayout(kinds);
    m_rgmode = new QButtonGroup(this);
    // Each button's id is its kind number, 0 to 3, so checkedId() goes straight into the request
    // and is compared with PackageMonthly and PackageEntries in showKind.
    for (int k = 0; k < 4; ++k) {
        auto *b = new QRadioButton(PackageKindCaption(k));
        b->setObjectName(u"rgmode"_s + QString::number(k));
        m_rgmode->addButton(b, k);
        kv->addWidget(b);
    }
    // With button 0 checked, the exclusive group always has one checked button, so checkedId() is
    // never -1 later.
    m_rgmode->button(0)->setChecked(true);
    v->addWidget(kinds);
    auto *form = new QFormLayout;
    const DateRangeRows dates = AddDateRangeRows(form, state.CurrentFiscalYear.fech1, state.CurrentFiscalYear.fech2,
                                                 "EdDesde", "EdHasta", state.DateLanguage);
    m_desde = dates.from;
    m_hasta = dates.to;
    m_sinLimite = new QCheckBox(u"Sin límite de Fecha "_s);
    m_sinLimite->setObjectName(u"chkSinLimite"_s);
    form->addRow(m_sinLimite);
    m_plan = new QCheckBox(u"Incluir Plan de Cuentas"_s);
    m_plan->setObjectName(u"chkPlan"_s);
    form->addRow(m_plan);
    v->addLayout(form);
    m_monthly = new QWidget;
    auto *mf = new QFormLayout(m_monthly);
    m_primeras = new QLineEdit(u"1"_s);
    m_primeras->setObjectName(u"primeras"_s);
    m_primeras->setValidator(new QIntValidator(1, 999999, m_primeras));
    mf->addRow(u"Número del primer asiento:"_s, m_primeras);
    m_apertura = new QCheckBox(u"Incluir asiento de apertura"_s);
    m_apertura->setObjectName(u"chkApertura"_s);
    m_refun = new QCheckBox(u"Incluir asiento de refundición de resultados"_s);
    m_refun->setObjectName(u"chkRefun"_s);
    m_cierre = new QCheckBox(u"Incluir asiento de cierre"_s);
    m_cierre->setObjectName(u"chkCierre"_s);
    m_apertura->setChecked(state.settings.sys.DApertura);
    m_refun->setChecked(state.settings.sys.DRefun);
    m_cierre->setChecked(state.settings.sys.DCierre);
    for (QCheckBox *c : {m_apertura, m_refun, m_cierre})
        mf->addRow(c);
    v->addWidget(m_monthly);
    const OkCancelRow row = MakeOkCancelRow(this, "BtAceptar", "BtCerrar");
    row.cancel->setText(u"Cerrar"_s);
    row.ok->setDefault(true);
    v->addLayout(row.row);
    // A false result leaves the dialog open, so the period or the options can be changed and tried
    // again.
    connect(row.ok, &QPushButton::clicked, this, [this] {
        if (BtAceptarClick())
            accept();
    });
    // Checking resets both dates to the fiscal year's bounds and locks them; unchecking only
    // unlocks them, so the year's bounds stay until edited.
    connect(m_sinLimite, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            m_desde->setDate(m_state.CurrentFiscalYear.fech1);
            m_hasta->setDate(m_state.CurrentFiscalYear.fech2);
        }
        m_desde->setEnabled(!on);
        m_hasta->setEnabled(!on);
    });
    connect(m_rgmode, &QButtonGroup::idClicked, this, &TFDlgInfMin::showKind);
    // Sets the first visibility by hand: idClicked fires on clicks, not on the setChecked above.
    showKind();
    // Before the controls see them: the date boxes would step their dates on Up and Down.
    installEventFilter(this);
    // Only children that exist at this point get the filter, so this has to run after every
    // control is built.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool TFDlgInfMin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is masked out so keypad arrows count as plain keys; any other modifier, such
    // as Shift+Up, gets the normal handling.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    // Handled keys return true so the focused control never sees them: Up and Down walk the tab
    // order instead of stepping a date or moving the radio choice, and F8's toggle runs the
    // date-locking handler.
    switch (key->key()) {
    case Qt::Key_F2: m_desde->setFocus(Qt::ShortcutFocusReason); return true;
    case Qt::Key_F3: m_hasta->setFocus(Qt::ShortcutFocusReason); return true;
    case Qt::Key_F8: m_sinLimite->toggle(); return true;
    case Qt::Key_Up: focusNextPrevChild(false); return true;
    case Qt::Key_Down: focusNextPrevChild(true); return true;
    default: return QDialog::eventFilter(watched, event);
    }
}

void TFDlgInfMin::showKind()
{
    // The entry-by-entry kind leaves the opening entry out unless it is included: its box shows there too.
    const int kind = m_rgmode->checkedId();
    // The other two kinds hide the whole panel, so none of its boxes are seen.
    m_monthly->setVisible(kind == PackageMonthly || kind == PackageEntries);
    auto *form = static_cast<QFormLayout *>(m_monthly->layout());
    // setRowVisible hides each row together with its label; the entries kind keeps only the
    // opening box, while the monthly kind keeps all four rows.
    for (QWidget *w : std::initializer_list<QWidget *>{m_primeras, m_refun, m_cierre})
        form->setRowVisible(w, kind == PackageMonthly);
}

bool TFDlgInfMin::BtAceptarClick()
{
    // A refusal from PeriodRefusal is only a notice: nothing is written and the settings are left
    // unchanged.
    if (auto refusal = PeriodRefusal(m_desde->date(), m_hasta->date())) {
        m_prompter.showNotice(*refusal);
        return false;
    }
    PackageRequest r;
    r.yearId = m_state.CurrentFiscalYear.id;
    r.yearText = m_state.CurrentFiscalYearLabel;
    r.company = m_state.companyData.nombre;
    r.from = m_desde->date();
    r.to = m_hasta->date();
    r.kind = m_rgmode->checkedId();
    // The validator still lets empty text stand while typing, and toInt() gives 0 for it, so the
    // first number is lifted to at least 1.
    r.firstNumber = qMax(1, m_primeras->text().toInt());
    // Boxes hidden by showKind keep their state and are still sent and saved.
    r.opening = m_apertura->isChecked();
    r.resultClosing = m_refun->isChecked();
    r.closing = m_cierre->isChecked();
    r.includeChart = m_plan->isChecked();
    // The entry choices are stored before the folder and the write are tried, so they stick even
    // when generation then fails.
    m_state.settings.sys.DApertura = r.opening;
    m_state.settings.sys.DRefun = r.resultClosing;
    m_state.settings.sys.DCierre = r.closing;
    const QString folder = ResultsFolder(m_state.CompanyFile(), m_state.DataDir, m_state.settings.config.SaveRemote)
        + u"Paquetes"_s;
    if (!QDir().mkpath(folder)) {
        m_prompter.showError(u"No se pudo crear la carpeta "_s + folder);
        return false;
    }
    // m_file is set before writing, so lastFile() names this path even after a failed write.
    m_file = QDir(folder).filePath(PackageFileName(r));
    PackageCounts counts;
    std::optional<QString> error;
    const bool ran = StoreRunner(m_state.company, m_prompter).run([&] {
        db::Transaction tr = m_state.company.operation();
        error = WritePackage(tr, r, m_file, counts);
    });
    if (!ran)
        return false;
    if (error) {
        m_prompter.showError(*error);
        return false;
    }
    // No lines counts as a failure: the dialog stays open after the notice.
    if (counts.lines == 0) {
        m_prompter.showNotice(u"El paquete no se pudo generar por falta de datos."_s);
        return false;
    }
    m_prompter.showNotice(u"El paquete se ha generado correctamente en: \r\n"_s + m_file + u"\r\n\r\n"_s
                          + u"Cantidad de asientos generados: "_s + QString::number(counts.entries) + u"\r\n"_s
                          + u"Cantidad de Pases generados: "_s + QString::number(counts.lines)
                          + (counts.leftOut() > 0 ? u"\r\n\r\n"_s + counts.leftOutText() : QString()));
    return true;
}
