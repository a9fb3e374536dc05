// The least a Qt Widgets program does to show a window: the yardstick for the
// window program's start-up time and memory. Same place and size as its main window.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.setGeometry(327, 173, 370, 290);
    window.show();
    return app.exec();
}
