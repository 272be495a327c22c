#pragma once

#include "base/users.h"

#include <QDialog>

#include <optional>

class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The password dialog: the log-in at start, or the supervisor's change of a password.
class TEdPassForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { LogIn, Change };

    // `users` gets the default names for empty ones; in change form it takes the new password
    // once it is stored in `usersPath`.
    TEdPassForm(Mode mode, UserTable &users, const QString &usersPath, Prompter &prompter, QWidget *parent = nullptr);

    // The whole log-in: nobody is asked when the supervisor has no password; nothing when
    // cancelled or when the password is wrong.
    static std::optional<LoggedUser> AskLogIn(UserTable &users, Prompter &prompter, QWidget *parent = nullptr);

    int selectedUser() const;
    QString typedPassword() const;

private:
    void Timer1Timer();
    void EdPass1Return();
    void EdPass2Return();
    void BtAceptarClick();
    void pressAceptar();

    Mode m_mode;
    UserTable &m_users;
    QString m_usersPath;
    Prompter &m_prompter;
    QComboBox *m_cbUsuario;
    QLineEdit *m_EdPass1;
    QLineEdit *m_EdPass2;
    QPushButton *m_BtAceptar;
    QTimer *m_Timer1;
};
