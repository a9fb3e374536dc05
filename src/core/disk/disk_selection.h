#pragma once

// Which entries of a catalogue a command works on: everything below a
// directory, or the files a list of paths names.

#include "disk_image.h"

#include <optional>
#include <string>
#include <vector>

namespace disk {

// A path as given on a command line, without leading, trailing or doubled '/'.
std::string NormalisedDiskPath(const std::string &path);

// The positions in catalogue.entries of everything below the directory at
// path (the whole disk for ""), or of the file itself when path names a
// file; none when nothing on the disk has that path.
std::optional<std::vector<std::size_t>> EntriesBelow(const DiskCatalogue &catalogue, const std::string &path);

struct FileSelection {
    std::vector<std::size_t> files;   // positions of the files, in catalogue order, each once
    std::vector<std::string> missing; // the paths that name nothing on the disk
};

// The files named by paths, and every file below the directories they name;
// every file on the disk when paths is empty.
FileSelection SelectFiles(const DiskCatalogue &catalogue, const std::vector<std::string> &paths);

} // namespace disk
