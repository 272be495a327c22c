#pragma once

#include <QString>
#include <QStringList>

// What a program's command line asks for. Both programs take one optional file; nubo3 also has
// commands that run without windows and read the rest of the line themselves.
struct ProgramArguments
{
    enum Kind {
        Windows, // open the windows, with `file` when one was given
        Help,
        Version,
        Command, // a command of the program: the whole line goes to it
        Wrong,   // `error` says what
    };
    Kind kind = Windows;
    QString file;
    QString error;
};

// The arguments without the program's name; `commands` are the options that start a command.
// "--" ends the options, so that a file may start with a dash.
ProgramArguments ParseProgramArguments(const QStringList &arguments, const QStringList &commands = {});

// "nubo3 3.0.0": what --version prints.
QString VersionLine(const QString &program);
