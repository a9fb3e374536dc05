#pragma once

// The windows the disk program starts with: one for each image on its
// command line that can be read. Images that cannot be read get no window
// of their own; they are named together, each with its reason.

#include "disk_window.h"

#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <vector>

struct StartupWindows {
    std::vector<std::unique_ptr<DiskWindow>> windows; // at least one: an empty one when no image could be read
    QStringList failures;                             // "PATH: REASON", one per image that could not be read
};

// readings[i] is the image at paths[i] being read (ReadImageDocument).
StartupWindows OpenStartupWindows(const std::vector<QString> &paths,
                                  std::vector<std::future<std::shared_ptr<DiskDocument>>> readings,
                                  const std::shared_ptr<DiskWindowQuestions> &questions);
