// The program's entry: the application object, the main window, the event loop.
#include "Unit1.h"
#include "application.h"
#include "command_line_intake.h"
#include "version.h"

#include <QIcon>

#include <string>
#include <utility>
#include <vector>

int main(int argc, char *argv[])
{
    // Taken before Qt sees the command line: every argument is an input path,
    // byte for byte, and none of them is ever read as an option of Qt's.
    std::vector<std::string> inputPaths = RawProgramArguments(argc, argv);
    switch (ChooseStartAction(inputPaths)) {
    case StartAction::PrintHelp:
        return PrintAndExit(WindowProgramHelpText());
    case StartAction::PrintVersion:
        return PrintAndExit(WindowProgramVersionText());
    case StartAction::OpenWindow:
        break;
    }

    // Qt is given the program's name alone.
    static char fallbackName[] = "tresmolvadin";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    TresmolvadinApplication application(qtArgc, qtArgv);
    SetApplicationTitle(QStringLiteral("Tresmolvadin"));
    QApplication::setApplicationVersion(QString::fromUtf8(kProductVersion));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tresmolvadin-48.png")));

    TForm1 mainWindow(std::move(inputPaths));
    mainWindow.show();
    return application.exec();
}
