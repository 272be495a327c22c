/*
 * Starts either the command-line mode or the windowed application, chosen from the arguments after
 * the program name. The command-line mode needs no display and returns RunCommandLine's result as
 * the exit code; otherwise the menu window is shown and the event loop runs.
 */
#include "app/appstate.h"
#include "app/commandline.h"
#include "app/qtspanish.h"
#include "app/ui/tmenufrm.h"
#include "app/ui/widgetprompter.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (IsCommandLine(arguments)) {
        // No windows: no display is needed.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("nubo3"));
        QTextStream out(stdout);
        QTextStream err(stderr);
        CommandLineIO io{out, err, AskOnTerminal};
        return RunCommandLine(arguments, io);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nubo3"));
    QApplication::setApplicationDisplayName(QStringLiteral("NUBO3"));
    LoadQtSpanish(app);

    AppState state;
    WidgetPrompter prompter;
    TMenuFrm window(state, prompter);
    window.showAsRemembered();
    // When FormShow returns false the program ends with 0 without entering the event loop.
    if (!window.FormShow())
        return 0;
    return app.exec();
}
