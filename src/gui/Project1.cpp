// The program's entry: the application object, the main window, the event loop.
#include "Unit1.h"
#include "application.h"
#include "command_line_intake.h"
#include "version.h"

#include <QIcon>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes a text to standard output; the exit status says whether it got there.
int PrintAndExit(const std::string &text)
{
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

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
