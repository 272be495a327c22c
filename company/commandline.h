#pragma once

#include "base/programargs.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

// nubo3 with an option runs the core without windows: it prints what the dialog would show
// and exits with a status. Accountants script it over many companies.

// Exit statuses of a command.
enum CommandLineStatus {
    CommandSucceeded = 0,
    CommandRejectedVouchers = 1, // the files were written without the vouchers listed
    CommandFailed = 2,           // nothing was written
};

struct CommandLineIO
{
    QTextStream &out;
    QTextStream &err;
    // Asks a line on the terminal (without echo for a password); nothing when there is none.
    std::function<std::optional<QString>(const QString &prompt, bool echo)> ask;
};

// nubo3's arguments: a company for the windows, or a command.
ProgramArguments ParseNuboArguments(const QStringList &arguments);
// Whether the arguments (without the program's name) ask for a command rather than the windows:
// help, version, an export, or a wrong line.
bool IsCommandLine(const QStringList &arguments);
int RunCommandLine(const QStringList &arguments, CommandLineIO &io);
// The terminal's own prompt, for the program: nothing when standard input is no terminal.
std::optional<QString> AskOnTerminal(const QString &prompt, bool echo);

QString CommandLineHelp();
