/*
 * Starts the information-file editor. Arguments are parsed before any QApplication exists, so
 * help, version and wrong arguments are answered on standard output or standard error without
 * opening a window. Otherwise the main window is shown, and a file named on the command line is
 * opened in it.
 */
#include "base/programargs.h"
#include "base/qtspanish.h"
#include "messageboxprompter.h"
#include "tform1.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

QString help()
{
    return QStringLiteral("Uso:\n"
                          "  siapedit                 abre el editor\n"
                          "  siapedit <archivo>       abre ese archivo de información, con su archivo de alícuotas\n"
                          "                           cuando está en la misma carpeta\n"
                          "  siapedit --help          muestra esta ayuda\n"
                          "  siapedit --version       muestra la versión\n");
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ProgramArguments parsed = ParseProgramArguments(arguments);
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (parsed.kind) {
    case ProgramArguments::Help: out << help(); return 0;
    case ProgramArguments::Version: out << VersionLine(QStringLiteral("siapedit")) << Qt::endl; return 0;
    case ProgramArguments::Wrong:
    // Wrong arguments, and a command this program doesn't run, print the reason and the usage and
    // exit with code 2.
    case ProgramArguments::Command: err << parsed.error << Qt::endl << help(); return 2;
    case ProgramArguments::Windows: break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("siapedit"));
    LoadQtSpanish(app);
    MessageBoxPrompter prompter;
    TForm1 window(prompter);
    // Set after the window exists, so the dialogs take the window as parent and its title as
    // theirs.
    prompter.setParent(&window);
    window.show();
    if (!parsed.file.isEmpty())
        window.openFile(QFileInfo(parsed.file).absoluteFilePath());
    return app.exec();
}
