/*
 * Builds a grid of the UserCount users, each with an editable name, next to a read-only text
 * listing what each level cannot do. Every user except user 0 gets a level combo of 0 to 4. User
 * 0's level is a fixed label, so m_levels holds one fewer entry than m_names, and entry i-1
 * belongs to user i. On Aceptar, the names and levels go to EditUsers on a copy of the table,
 * which is then written to usersPath. The copy replaces the caller's table only when the write
 * succeeds; a failed write shows the error and leaves the dialog open.
 */
#include "shell/tedusersfrm.h"

#include "base/prompter.h"
#include "widgets/widgethelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TEdUsersFrm::TEdUsersFrm(UserTable &users, const QString &usersPath, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_users(users), m_usersPath(usersPath), m_prompter(prompter)
{
    setObjectName(u"TEdUsersFrm"_s);
    setWindowTitle(u"Modificar Usuarios"_s);
    setModal(true);

    auto *heading = new QLabel(u"RESTRICCIONES DE NIVELES DE USUARIOS"_s, this);
    heading->setObjectName(u"LTitulo"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);

    auto *grid = new QGridLayout;
    const QString columns[] = {u"Nº"_s, u"USUARIO"_s, u"NIVEL"_s};
    for (int c = 0; c < 3; ++c) {
        auto *label = new QLabel(columns[c], this);
        label->setFont(bold);
        grid->addWidget(label, 0, c);
    }
    for (int i = 0; i < UserCount; ++i) {
        grid->addWidget(new QLabel(QString::number(i), this), i + 1, 0);
        m_names[i] = new QLineEdit(m_users[i].name, this);
        m_names[i]->setObjectName(u"EdNombre%1"_s.arg(i));
        grid->addWidget(m_names[i], i + 1, 1);
        if (i == 0) {
            auto *fixed = new QLabel(u" 0"_s, this);
            fixed->setObjectName(u"LNivel0"_s);
            grid->addWidget(fixed, 1, 2);
            continue;
        }
        QComboBox *level = new QComboBox(this);
        level->setObjectName(u"cbNivel%1"_s.arg(i));
        for (int l = 0; l <= 4; ++l)
            level->addItem(QString::number(l));
        // Stored levels outside 0..4 are clamped, so the combo index is always a valid level. For
        // example, a stored 7 shows as 4 and reaches EditUsers as 4 on Aceptar.
        level->setCurrentIndex(qBound(0, m_users[i].level, 4));
        // Offset by one because user 0 has no combo.
        m_levels[i - 1] = level;
        grid->addWidget(level, i + 1, 2);
    }
    grid->setColumnStretch(1, 1);
    // The stretch row below the last user keeps the rows packed at the top when the dialog is
    // taller.
    grid->setRowStretch(UserCount + 1, 1);

    auto *levels = new QPlainTextEdit(LevelLines().join(u'\n'), this);
    levels->setObjectName(u"MemoNiveles"_s);
    levels->setReadOnly(true);
    levels->setMinimumWidth(300);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { BtAceptarClick(); });

    auto *body = new QHBoxLayout;
    body->addLayout(grid, 1);
    body->addWidget(levels);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(body);
    layout->addLayout(buttons.row);
    resize(680, 420);
}

// Blank entries are spacer lines. The indented lines list what each level forbids on top of the
// level above it.
QStringList TEdUsersFrm::LevelLines()
{
    return {
        u"0: Sin restricciones"_s,
        QString(),
        u"1: No puede"_s,
        u"       Modificar Usuarios"_s,
        u"       Cambiar Contraseñas"_s,
        QString(),
        u"2: No puede además de lo anterior"_s,
        u"       Importar paquetes de asientos"_s,
        u"       Modificar Conceptos de facturación"_s,
        u"       Utilizar el gestor de informes               "_s,
        u"       Copiar datos entre ejercicios"_s,
        u"       Recuperar respaldo"_s,
        u"       Borrar registros"_s,
        QString(),
        u"3: No puede además de lo anterior "_s,
        u"       Modificar registros"_s,
        QString(),
        u"4: No puede además de lo anterior "_s,
        u"       Crear registros"_s,
    };
}

void TEdUsersFrm::BtAceptarClick()
{
    std::array<QString, UserCount> names;
    for (int i = 0; i < UserCount; ++i)
        names[i] = m_names[i]->text();
    // One level per user from user 1 on, so index 0 here is user 1.
    std::array<int, UserCount - 1> levels{};
    for (int i = 0; i < UserCount - 1; ++i)
        levels[i] = m_levels[i]->currentIndex();
    UserTable changed = m_users;
    EditUsers(changed, names, levels);
    QString error;
    if (!WriteUsers(m_usersPath, changed, &error)) {
        m_prompter.showError(error);
        return;
    }
    m_users = changed;
    accept();
}
