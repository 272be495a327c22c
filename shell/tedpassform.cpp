/*
 * Builds the password dialog in two modes that share one layout. Log-in shows the user list and a
 * single password box without a close box; change mode adds an explanation and a confirmation box.
 * A one-second timer enables Aceptar only while PasswordAcceptable accepts the chosen user and the
 * typed text, and Return clicks Aceptar only if it is enabled. In log-in mode Aceptar just
 * accepts, and AskLogIn checks the password with LogIn afterwards. In change mode the new password
 * is checked, written to usersPath from a copy of the table, and copied into the caller's table
 * only after the write succeeds.
 */
#include "shell/tedpassform.h"

#include "base/prompter.h"
#include "widgets/widgethelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TEdPassForm::TEdPassForm(Mode mode, UserTable &users, const QString &usersPath, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_users(users), m_usersPath(usersPath), m_prompter(prompter)
{
    setObjectName(u"TEdPassForm"_s);
    setWindowTitle(u"Cambiar Contraseña"_s);
    setModal(true);
    const bool logIn = mode == Mode::LogIn;
    // Without a close box, the log-in can still be left with Escape, which AskLogIn treats as no
    // user.
    if (logIn)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint); // no close box

    auto *text = new QLabel(u"Seleccione un usuario, luego ingrese y confirme la nueva contraseña"_s, this);
    text->setObjectName(u"LTexto"_s);
    text->setWordWrap(true);
    text->setVisible(!logIn);

    FillDefaultNames(m_users);
    m_cbUsuario = new QComboBox(this);
    m_cbUsuario->setObjectName(u"cbUsuario"_s);
    // Each user gets one combo entry, in table order, so the combo index is the table index that
    // SetPassword and LogIn receive.
    for (const UserEntry &user : m_users)
        m_cbUsuario->addItem(user.name);
    m_cbUsuario->setCurrentIndex(0);

    m_EdPass1 = new QLineEdit(this);
    m_EdPass1->setObjectName(u"EdPass1"_s);
    m_EdPass1->setEchoMode(QLineEdit::Password);
    m_EdPass2 = new QLineEdit(this);
    m_EdPass2->setObjectName(u"EdPass2"_s);
    m_EdPass2->setEchoMode(QLineEdit::Password);
    auto *confirmLabel = new QLabel(u"Confirme la nueva contraseña"_s, this);
    confirmLabel->setObjectName(u"LConfirma"_s);

    auto *form = new QFormLayout;
    form->addRow(u"Usuario"_s, m_cbUsuario);
    form->addRow(logIn ? u"Contraseña"_s : u"Nueva contraseña"_s, m_EdPass1);
    form->addRow(confirmLabel, m_EdPass2);
    confirmLabel->setVisible(!logIn);
    m_EdPass2->setVisible(!logIn);

    // Enter is handled by the boxes themselves, never by a default button.
    const OkCancelRow buttons = MakeOkCancelRow(this);
    m_BtAceptar = buttons.ok;
    // Starts disabled, and only Timer1Timer enables it, up to a second after the text becomes
    // acceptable.
    m_BtAceptar->setEnabled(false);
    connect(m_BtAceptar, &QPushButton::clicked, this, [this] { BtAceptarClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    setMinimumWidth(360);

    connect(m_EdPass1, &QLineEdit::returnPressed, this, [this] { EdPass1Return(); });
    connect(m_EdPass2, &QLineEdit::returnPressed, this, [this] { EdPass2Return(); });

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(u"Timer1"_s);
    m_Timer1->setInterval(1000);
    connect(m_Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    m_Timer1->start();
    m_EdPass1->setFocus();
}

std::optional<LoggedUser> TEdPassForm::AskLogIn(UserTable &users, Prompter &prompter, QWidget *parent)
{
    if (!PasswordRequired(users))
        return SupervisorUser(users);
    // An empty usersPath is passed because log-in mode returns from BtAceptarClick before any
    // write.
    TEdPassForm form(Mode::LogIn, users, QString(), prompter, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog only collects the choice; LogIn decides, and its result is returned unchanged.
    return LogIn(users, form.selectedUser(), form.typedPassword());
}

int TEdPassForm::selectedUser() const
{
    return m_cbUsuario->currentIndex();
}

QString TEdPassForm::typedPassword() const
{
    return m_EdPass1->text();
}

void TEdPassForm::Timer1Timer()
{
    // Checked on each tick rather than on each keystroke, so the button can lag typing by up to a
    // second. Only EdPass1 is checked, whatever EdPass2 holds.
    m_BtAceptar->setEnabled(PasswordAcceptable(selectedUser(), m_EdPass1->text()));
}

void TEdPassForm::EdPass1Return()
{
    // In change mode Return moves to the confirmation box first. In log-in mode, where that box is
    // hidden, Return submits.
    if (m_mode == Mode::Change)
        m_EdPass2->setFocus();
    else
        pressAceptar();
}

void TEdPassForm::EdPass2Return()
{
    pressAceptar();
}

void TEdPassForm::pressAceptar()
{
    // A disabled button is never clicked, so Return cannot skip the timer's check.
    if (m_BtAceptar->isEnabled())
        m_BtAceptar->click();
}

void TEdPassForm::BtAceptarClick()
{
    if (m_mode == Mode::LogIn) {
        accept();
        return;
    }
    const QString password = m_EdPass1->text();
    // A mismatch leaves the dialog open for another try. Two empty boxes need a yes before the
    // password is cleared.
    switch (CheckNewPassword(password, m_EdPass2->text())) {
    case NewPasswordCheck::Mismatch: ShowNotice(m_prompter, u"La contraseña no coincide"_s); return;
    case NewPasswordCheck::BothEmpty:
        if (!ConfirmYesNo(
                m_prompter,
                u"Ha dejado las contraseñas en blanco. Si Confirma la contraseña de Supervisor será removida y "
                u"en adelante cuando se inicie el programa no se solicitará contraseña y se accederá como "
                u"usuario Supervisor."_s
                    + u"\r\n"_s + u"CONFIRME"_s))
            return;
        break;
    case NewPasswordCheck::Ok: break;
    }
    // The copy is changed and written first, so a failed write leaves the caller's table untouched
    // and the dialog open.
    UserTable changed = m_users;
    SetPassword(changed, selectedUser(), password);
    QString error;
    if (!WriteUsers(m_usersPath, changed, &error)) {
        m_prompter.showError(error);
        return;
    }
    m_users = changed;
    ShowNotice(m_prompter, u"La nueva contraseña ha sido guardada"_s);
    accept();
}
