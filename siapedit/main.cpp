#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("EDITOR DE COMPRAS Y VENTAS PARA EL SIAP"));
    window.show();
    return app.exec();
}
