#pragma once

#include "base/users.h"

#include <QDialog>

#include <array>

class Prompter;
class QComboBox;
class QLineEdit;

// "Modificar Usuarios": the names of the seven users and the operators' levels.
class TEdUsersFrm : public QDialog
{
    Q_OBJECT

public:
    // On "Aceptar" the table takes the new names and levels once they are stored in `usersPath`.
    TEdUsersFrm(UserTable &users, const QString &usersPath, Prompter &prompter, QWidget *parent = nullptr);

    static QStringList LevelLines();

private:
    void BtAceptarClick();

    UserTable &m_users;
    QString m_usersPath;
    Prompter &m_prompter;
    std::array<QLineEdit *, UserCount> m_names{};
    std::array<QComboBox *, UserCount - 1> m_levels{};
};
