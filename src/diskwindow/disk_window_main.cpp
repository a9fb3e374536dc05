// The disk window program's entry: one window for each image on the command
// line (or one empty window), the event loop.
#include "application.h"
#include "command_line_intake.h"
#include "disk_program_texts.h"
#include "disk_window.h"
#include "disk_window_startup.h"
#include "disk_window_translation.h"
#include "font_configuration_warm_up.h"
#include "version.h"

#include <QFile>
#include <QIcon>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    // Taken before Qt sees the command line: every argument is an image path,
    // byte for byte, and none is ever read as an option of Qt's.
    const std::vector<std::string> images = RawProgramArguments(argc, argv);
    switch (ChooseStartAction(images)) {
    case StartAction::PrintHelp:
        return PrintAndExit(DiskProgramHelpText());
    case StartAction::PrintVersion:
        return PrintAndExit(DiskProgramVersionText());
    case StartAction::OpenWindow:
        break;
    }

    FontConfigurationWarmUp fontConfiguration;
    // Each image is read and checked on a thread of its own while Qt starts.
    std::vector<QString> imagePaths;
    std::vector<std::future<std::shared_ptr<DiskDocument>>> readings;
    for (const std::string &image : images) {
        imagePaths.push_back(QFile::decodeName(QByteArray::fromStdString(image)));
        readings.push_back(std::async(std::launch::async, ReadImageDocument, imagePaths.back()));
    }
    // The menu bar stays in the window: looking for a desktop's global menu
    // starts a D-Bus session, which costs the start more than the menu bar.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    static char fallbackName[] = "tresmolvadin-disk";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    TresmolvadinApplication application(qtArgc, qtArgv, TresmolvadinApplication::QtTexts::SystemLanguage);
    QApplication::setOrganizationName(QStringLiteral("Tresmolvadin"));
    QApplication::setApplicationName(QStringLiteral("tresmolvadin-disk"));
    QApplication::setApplicationVersion(QString::fromUtf8(kProductVersion));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tresmolvadin-disk.png")));
    InstallDiskWindowTranslation(application, QLocale());
    SetApplicationTitle(QApplication::translate("DiskWindow", "Tresmolvadin Disk"));

    fontConfiguration.Wait();
    const auto questions = std::make_shared<DialogQuestions>();
    StartupWindows startup;
    RunGuarded([&] { startup = OpenStartupWindows(imagePaths, std::move(readings), questions); });
    if (startup.windows.empty())
        startup.windows.push_back(std::make_unique<DiskWindow>(questions));
    for (const std::unique_ptr<DiskWindow> &window : startup.windows)
        window->show();
    // The images that could not be read, in one box over the windows of those that could.
    if (!startup.failures.isEmpty())
        RunGuarded([&] { throw std::runtime_error(startup.failures.join(QLatin1Char('\n')).toStdString()); });
    return application.exec();
}
