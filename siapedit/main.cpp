#include "app/qtspanish.h"
#include "messageboxprompter.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoadQtSpanish(app);
    MessageBoxPrompter prompter;
    TForm1 window(prompter);
    prompter.setParent(&window);
    window.show();
    return app.exec();
}
