/*
 * Turns a program's argument list into a help, version, command or error request, or into a start
 * of the windows with an optional file.
 */
#include "base/programargs.h"

using namespace Qt::StringLiterals;

ProgramArguments ParseProgramArguments(const QStringList &arguments, const QStringList &commands)
{
    ProgramArguments result;
    // Only the first argument can start a command, and the rest of the line is then left unparsed
    // here.
    if (!arguments.isEmpty() && commands.contains(arguments[0])) {
        result.kind = ProgramArguments::Command;
        return result;
    }
    QStringList files;
    bool options = true;
    for (const QString &argument : arguments) {
        // After "--" every argument, even "--help" or "-x", counts as a file; before it a lone "-"
        // is also taken as a file.
        if (options && argument == u"--"_s) {
            options = false;
        } else if (options && (argument == u"--help"_s || argument == u"-h"_s)) {
            return {ProgramArguments::Help, {}, {}};
        } else if (options && argument == u"--version"_s) {
            return {ProgramArguments::Version, {}, {}};
        } else if (options && argument.startsWith(u'-') && argument != u"-"_s) {
            return {ProgramArguments::Wrong, {}, u"Opción desconocida: %1"_s.arg(argument)};
        } else {
            files << argument;
        }
    }
    // Two or more files are refused, and so is a name of blank text; with no file at all, `file`
    // stays empty.
    if (files.size() > 1)
        return {ProgramArguments::Wrong, {}, u"Se abre un solo archivo por vez: %1"_s.arg(files.join(u' '))};
    if (!files.isEmpty() && files[0].trimmed().isEmpty())
        return {ProgramArguments::Wrong, {}, u"Falta el nombre del archivo."_s};
    result.file = files.value(0);
    return result;
}

QString VersionLine(const QString &program)
{
    return program + u' ' + QStringLiteral(NUBO_VERSION);
}
