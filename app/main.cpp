#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nubo3"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("NUBO3"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
