#include "disk_window_startup.h"

#include "reason_text.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

StartupWindows OpenStartupWindows(const std::vector<QString> &paths,
                                  std::vector<std::future<std::shared_ptr<DiskDocument>>> readings,
                                  const std::shared_ptr<DiskWindowQuestions> &questions)
{
    StartupWindows startup;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        std::shared_ptr<DiskDocument> document;
        try {
            document = readings[index].get();
        } catch (const std::exception &error) {
            startup.failures << QDir::toNativeSeparators(QFileInfo(paths[index]).absoluteFilePath()) +
                                    QStringLiteral(": ") + ErrorText(error);
            continue;
        }
        std::promise<std::shared_ptr<DiskDocument>> read;
        read.set_value(std::move(document));
        startup.windows.push_back(std::make_unique<DiskWindow>(questions));
        startup.windows.back()->OpenImage(paths[index], read.get_future());
    }
    if (startup.windows.empty())
        startup.windows.push_back(std::make_unique<DiskWindow>(questions));
    return startup;
}
