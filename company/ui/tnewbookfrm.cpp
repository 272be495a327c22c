/*
 * Collects the data for a new company, its database file name and folder, and an optional first
 * fiscal year. Every edit of the name, file name, year check box or year dates calls refresh.
 * Refresh rebuilds a NewCompany from the widgets, shows its full path and enables Aceptar only
 * when that snapshot is ready. Aceptar creates the company from the same snapshot, makes it the
 * current one and puts it at the head of the local company list. Run checks the user's level first
 * and creates the data folder before opening the dialog.
 */
#include "company/ui/tnewbookfrm.h"

#include "base/appstate.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "company/companyfiles.h"
#include "company/companylist.h"
#include "company/ui/companyfields.h"
#include "entries/fiscalyear.h"
#include "widgets/dateedit.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Keys outside the file-name set are ignored.
class FileNameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // One character outside the file-name set makes the whole input Invalid, so the line edit
    // rejects that keystroke or paste; an empty text is Acceptable.
    State validate(QString &input, int &) const override
    {
        for (QChar c : input)
            if (!IsCompanyFileNameChar(c))
                return Invalid;
        return Acceptable;
    }
};

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused Logo or Ruta button does not take Enter for itself.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TNewBookFrm::TNewBookFrm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_folder(state.DataDir)
{
    setWindowTitle(QStringLiteral("Crear una Nueva Empresa"));
    m_fields = new CompanyFields(this);

    m_BtLogo = button(this, "BtLogo", QStringLiteral("Logo"));
    m_ImgLogo = new QLabel(this);
    m_ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    // A fixed box with scaled contents stretches any image to 96 by 64 pixels.
    m_ImgLogo->setFixedSize(96, 64);
    m_ImgLogo->setFrameShape(QFrame::Box);
    m_ImgLogo->setScaledContents(true);
    // Watched so that a right click can clear the logo; see eventFilter.
    m_ImgLogo->installEventFilter(this);

    m_EdFile = new QLineEdit(this);
    m_EdFile->setObjectName(QStringLiteral("EdFile"));
    m_EdFile->setValidator(new FileNameValidator(m_EdFile));
    m_LFull = new QLabel(this);
    m_LFull->setObjectName(QStringLiteral("LFull"));
    m_LFull->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_BtRuta = button(this, "BtRuta", QStringLiteral("Cambiar ruta de acceso"));

    m_ChEjercicio = new QCheckBox(QStringLiteral("Crear un ejercicio para la empresa "), this);
    m_ChEjercicio->setObjectName(QStringLiteral("ChEjercicio"));
    m_pEjercicio = new QWidget(this);
    m_pEjercicio->setObjectName(QStringLiteral("pEjercicio"));
    m_EdDescrip = new QLineEdit(m_pEjercicio);
    m_EdDescrip->setObjectName(QStringLiteral("EdDescrip"));
    m_EdDescrip->setMaxLength(40);
    m_EdFech1 = new DateEdit(m_pEjercicio);
    m_EdFech1->setObjectName(QStringLiteral("EdFech1"));
    m_EdFech2 = new DateEdit(m_pEjercicio);
    m_EdFech2->setObjectName(QStringLiteral("EdFech2"));
    SetupDatePicker(m_EdFech1, state.DateLanguage);
    SetupDatePicker(m_EdFech2, state.DateLanguage);
    // An empty FiscalYear and today's date give the proposed first year's dates.
    const auto [first, last] = ProposeNewYearDates(FiscalYear{}, QDate::currentDate());
    m_EdFech1->setDate(first);
    m_EdFech2->setDate(last);
    auto *yearForm = new QFormLayout(m_pEjercicio);
    yearForm->addRow(QStringLiteral("Descripción"), m_EdDescrip);
    yearForm->addRow(QStringLiteral("Fecha inicial"), m_EdFech1);
    yearForm->addRow(QStringLiteral("Fecha final"), m_EdFech2);
    // Hidden until the year check box is checked; the toggled handler shows it.
    m_pEjercicio->hide();

    const OkCancelRow buttons = MakeOkCancelRow(this);
    m_BtAceptar = buttons.ok;

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nombre"), m_fields->EdNom);
    form->addRow(QStringLiteral("Domicilio"), m_fields->EdDomicilio);
    form->addRow(QStringLiteral("Cod. postal"), m_fields->EdCodPostal);
    form->addRow(QStringLiteral("Ciudad"), m_fields->EdCiudad);
    form->addRow(QStringLiteral("Teléfono"), m_fields->EdTelefonos);
    form->addRow(QStringLiteral("C.U.I.T."), m_fields->cuitRow());
    form->addRow(QStringLiteral("Nº Ingresos Brutos"), m_fields->EdIngBrut);
    form->addRow(QStringLiteral("Nº Ganancias"), m_fields->EdGanancias);
    form->addRow(QStringLiteral("Observaciones"), m_fields->EdObs);
    form->addRow(QStringLiteral("Correo electrónico"), m_fields->EdEmail);
    form->addRow(QStringLiteral("Actividades Económicas"), m_fields->activitiesRow());
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(m_BtLogo);
    logoRow->addWidget(m_ImgLogo);
    logoRow->addStretch();
    form->addRow(QString(), logoRow);
    form->addRow(QStringLiteral("Nombre del archivo de la empresa"), m_EdFile);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_LFull, 1);
    pathRow->addWidget(m_BtRuta);
    form->addRow(QStringLiteral("Ruta de acceso del archivo"), pathRow);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_ChEjercicio);
    layout->addWidget(m_pEjercicio);
    layout->addStretch();
    layout->addLayout(buttons.row);

    // Leaving the name field proposes a file name from it, replacing whatever the file field held;
    // that change then triggers refresh through textChanged.
    connect(m_fields->EdNom, &QLineEdit::editingFinished, this, &TNewBookFrm::EdNomExit);
    connect(m_fields->EdNom, &QLineEdit::textChanged, this, &TNewBookFrm::refresh);
    connect(m_EdFile, &QLineEdit::textChanged, this, &TNewBookFrm::refresh);
    connect(m_ChEjercicio, &QCheckBox::toggled, this, [this](bool on) {
        m_pEjercicio->setVisible(on);
        refresh();
    });
    connect(m_EdFech1, &QDateEdit::dateChanged, this, &TNewBookFrm::refresh);
    connect(m_EdFech2, &QDateEdit::dateChanged, this, &TNewBookFrm::refresh);
    connect(m_BtLogo, &QPushButton::clicked, this, &TNewBookFrm::BtLogoClick);
    connect(m_BtRuta, &QPushButton::clicked, this, &TNewBookFrm::BtRutaClick);
    connect(m_BtAceptar, &QPushButton::clicked, this, &TNewBookFrm::BtAceptarClick);
    refresh();
}

// Built fresh from the widgets on every call, so refresh and BtAceptarClick each work from the
// current entries.
NewCompany TNewBookFrm::newCompany() const
{
    NewCompany c;
    m_fields->read(c.data);
    c.data.logo = m_logo;
    c.folder = m_folder;
    c.fileName = m_EdFile->text();
    c.createYear = m_ChEjercicio->isChecked();
    c.yearDescrip = m_EdDescrip->text();
    c.fech1 = m_EdFech1->date();
    c.fech2 = m_EdFech2->date();
    return c;
}

void TNewBookFrm::EdNomExit()
{
    m_EdFile->setText(CompanyFileName(m_fields->EdNom->text()));
}

void TNewBookFrm::BtLogoClick()
{
    const QString file = m_prompter.openFileName(QStringLiteral("Logo"), m_folder,
                                                 QStringLiteral("Imagenes bmp (*.bmp)"));
    // Cancelling the file choice keeps the current logo.
    if (file.isEmpty())
        return;
    m_logo = file;
    // The path is what gets stored in the company data; the pixmap only previews it.
    m_ImgLogo->setPixmap(QPixmap(file));
}

void TNewBookFrm::BtRutaClick()
{
    const QString folder = m_prompter.chooseFolder(QStringLiteral("Ruta de acceso del archivo"), m_folder);
    if (folder.isEmpty())
        return;
    m_folder = folder;
    refresh();
}

// A right click on the logo clears it.
bool TNewBookFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ImgLogo && event->type() == QEvent::ContextMenu) {
        m_logo.clear();
        m_ImgLogo->clear();
        // Returning true consumes the event, so no context menu appears.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TNewBookFrm::refresh()
{
    const NewCompany c = newCompany();
    m_LFull->setText(QDir::toNativeSeparators(c.path()));
    // The path label and Aceptar follow the same snapshot, so the button is enabled exactly when
    // NewCompany::ready holds for what is shown.
    m_BtAceptar->setEnabled(c.ready());
}

void TNewBookFrm::BtAceptarClick()
{
    const NewCompany c = newCompany();
    // Readiness is checked again on a fresh snapshot, so nothing is created from an incomplete
    // entry.
    if (!c.ready())
        return;
    QString error;
    // Only the user and password are set; the database part of the parameters is left empty.
    const db::ConnectionParams credentials{QString(), m_state.settings.database.DbUser,
                                           m_state.settings.database.DbPassword};
    // nubo0.fdb is looked up in the program folder. On failure, the error text filled in by
    // CreateNewCompany is shown and the dialog stays open.
    if (!CreateNewCompany(QDir(m_state.ProgramDir).filePath(QStringLiteral("nubo0.fdb")), c, credentials, &error)) {
        m_prompter.showError(error);
        return;
    }
    const QString path = c.path();
    // The new path becomes both the company file and the database name before the list is touched,
    // so a list error below does not undo the switch.
    m_state.CompanyFile() = path;
    m_state.DatabaseName() = path;
    QStringList list = LoadCompanyList(LocalListPath());
    list.removeAll(path); // the new company heads the list
    AddRecent(list, path);
    // A failed list save is only reported; the company has been created and the dialog still
    // closes as accepted.
    if (!SaveCompanyList(LocalListPath(), list, &error))
        m_prompter.showError(error);
    accept();
}

bool TNewBookFrm::Run(AppState &state, Prompter &prompter, QWidget *parent)
{
    if (!Allowed(state.CurrentUserLevel, Command::NewCompany)) {
        prompter.showNotice(UnauthorizedMessage());
        return false;
    }
    // The data folder is created first because it is the dialog's starting folder for the logo and
    // the file path.
    QDir().mkpath(state.DataDir);
    TNewBookFrm dialog(state, prompter, parent);
    return dialog.exec() == QDialog::Accepted;
}
