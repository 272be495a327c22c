#include "base/appstate.h"
#include "base/qtspanish.h"
#include "base/terminationsignal.h"
#include "base/windowplaces.h"
#include "company/commandline.h"
#include "company/companyfiles.h"
#include "shell/connectwindows.h"
#include "shell/tmenufrm.h"
#include "widgets/screenplace.h"
#include "widgets/widgetprompter.h"

#include <QApplication>
#include <QDir>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    ConnectWindows();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (IsCommandLine(arguments)) {
        // No windows: no display is needed.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("nubo3"));
        CommandLineIO io{out, err, AskOnTerminal};
        return RunCommandLine(arguments, io);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nubo3"));
    QApplication::setApplicationDisplayName(QStringLiteral("NUBO3"));
    LoadQtSpanish(app);
    KeepPlacesBetweenRuns(WindowPlacesPath());
    KeepDialogsOnScreen(&app);
    WidgetPrompter prompter;
    // From the start, so that a session ending while a start-up message waits ends the program
    // too. Until the window runs, and under a question, ending is what is safe.
    TMenuFrm *running = nullptr;
    TerminationSignal terminate(
        [&running] {
            if (!running || QApplication::activeModalWidget())
                std::raise(SIGTERM);
            else
                running->close();
        },
        TerminationSignal::Catch::TermOnly);

    QString company;
    if (const QString file = ParseNuboArguments(arguments).file; !file.isEmpty()) {
        QString error;
        company = CompanyArgument(file, QDir::currentPath(), &error);
        if (company.isEmpty()) {
            // Told on the terminal and in a window: a double click has no terminal.
            err << error << Qt::endl;
            prompter.showError(error);
            return CommandFailed;
        }
    }

    AppState state;
    TMenuFrm window(state, prompter);
    if (!company.isEmpty())
        window.useCompany(company);
    window.showAsRemembered();
    if (!window.FormShow())
        return 0;
    // The engine, loaded by now with the company, took SIGTERM for itself; one that came while
    // the program started has shut the engine's connections down, so the program just ends.
    if (!terminate.reclaim())
        std::raise(SIGTERM);
    running = &window;
    return app.exec();
}
