// The program's entry: the application object, the main window, the event loop.
#include "Unit1.h"
#include "application.h"
#include "version.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    TresmolvadinApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("Tresmolvadin"));
    QApplication::setApplicationVersion(QString::fromUtf8(kProductVersion));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tresmolvadin-48.png")));

    // Every argument after the program's own path is an input file.
    QStringList inputPaths = QCoreApplication::arguments();
    inputPaths.removeFirst();

    TForm1 mainWindow(inputPaths);
    mainWindow.show();
    return application.exec();
}
