#include "app/appstate.h"
#include "app/qtspanish.h"
#include "app/ui/tmenufrm.h"
#include "app/ui/widgetprompter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nubo3"));
    QApplication::setApplicationDisplayName(QStringLiteral("NUBO3"));
    LoadQtSpanish(app);

    AppState state;
    WidgetPrompter prompter;
    TMenuFrm window(state, prompter);
    window.showAsRemembered();
    if (!window.FormShow())
        return 0;
    return app.exec();
}
