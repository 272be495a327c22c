#pragma once

#include "base/permissions.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <span>

class MainCommands;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

// One line of the main window's menus, in menu order: a menu, a separator or a command.
struct CommandRow
{
    enum class Kind { Menu, Separator, Command };
    using Handler = void (MainCommands::*)();

    Kind kind = Kind::Command;
    const char *menu = nullptr;    // the key of the menu it goes in; none: the menu bar
    const char *name = nullptr;    // a command's objectName, a menu's key
    const char *caption = nullptr; // UTF-8
    Handler handler = nullptr;     // none: shown, never enabled
    bool needsYear = false;        // enabled only while the company has a current fiscal year
    std::optional<Command> level;  // refused below the level that may run it
    const char *shortcut = nullptr;
    const char *button = nullptr;     // objectName of its toolbar button
    const char *buttonText = nullptr; // the button's own text, when the caption would repeat another's
    bool hidden = false;              // shown only when asked for (a double click on the window)

    constexpr CommandRow onButton(const char *objectName, const char *text = nullptr) const
    {
        CommandRow row = *this;
        row.button = objectName;
        row.buttonText = text;
        return row;
    }
    constexpr CommandRow hiddenUntilAsked() const
    {
        CommandRow row = *this;
        row.hidden = true;
        return row;
    }
};

// Every command of the main window with its menu, caption, shortcut, level and handler.
std::span<const CommandRow> MainWindowCommands();

// The main window's actions as the table makes them: menus and toolbar buttons, the level
// checked before a handler runs, the commands and menus that wait for a fiscal year.
class CommandSet
{
public:
    // `authorize` says whether the user may run a command of that level, telling them when not.
    CommandSet(MainCommands &handlers, std::function<bool(Command)> authorize);

    void build(std::span<const CommandRow> rows, QMenuBar *bar, QToolBar *toolbar);
    QAction *action(const QString &name) const { return m_actions.value(name); }
    // Enables what waits for a year as the company has one or not.
    void enableForYear(bool year);
    void showHidden();

private:
    void addCommand(QMenu *menu, const CommandRow &row, QToolBar *toolbar);

    MainCommands &m_handlers;
    std::function<bool(Command)> m_authorize;
    QMap<QString, QAction *> m_actions;
    QList<std::pair<QAction *, const CommandRow *>> m_rows;
    QList<QMenu *> m_yearMenus;
};
