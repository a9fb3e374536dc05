// The least a Qt Widgets program does to show a window with text: the
// yardstick for the window program's start-up time and memory. It holds one
// label, so that it loads fonts as any window with text must (a bare QWidget
// never does). Same place and size as the program's main window.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Label"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Преобразование файла в БК-BIN."), &window));
    window.setGeometry(327, 173, 370, 290);
    window.show();
    return app.exec();
}
