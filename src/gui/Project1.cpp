// The program's entry: the application object, the main window, the event loop.
#include "Unit1.h"
#include "application.h"
#include "version.h"

#include <QIcon>

#ifdef _WIN32
#include "command_line_split.h"
#endif

int main(int argc, char *argv[])
{
    TresmolvadinApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("Tresmolvadin"));
    QApplication::setApplicationVersion(QString::fromUtf8(kProductVersion));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tresmolvadin-48.png")));

    // Every argument after the program's own path is an input file.
    QStringList inputPaths = QCoreApplication::arguments();
    inputPaths.removeFirst();
#ifdef _WIN32
    // Windows: split from the system's command line by the program's own rules.
    inputPaths.clear();
    for (const std::string &argument : CommandLineArguments())
        inputPaths.append(QString::fromStdString(argument));
#endif

    TForm1 mainWindow(inputPaths);
    mainWindow.show();
    return application.exec();
}
