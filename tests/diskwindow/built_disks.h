#pragma once

// Disk images the tests make with the core's own writers, and what the core
// reads back from an image file.

#include "disk_edit.h"

#include <string>
#include <vector>

namespace disk_window_test {

using Bytes = std::vector<std::uint8_t>;

disk::EditStep AddStep(const std::string &directory, const std::string &name, std::uint16_t address, Bytes data);
disk::EditStep FolderStep(const std::string &path);

// A blank image of the system with the steps applied; the test fails when a step is refused.
Bytes BuildDisk(const disk::DiskSystem *system, const std::vector<disk::EditStep> &steps,
                std::size_t imageSize = disk::kImageSize800);

// An MK-DOS disk with nested directories, Cyrillic names:
//   ИГРЫ/ (ТЕТРИС 1000, PACMAN 2000), ИГРЫ/СТАРЫЕ/ (XONIX 1000), README.TXT 1000,
//   SYSTEM 0, EMPTY/
Bytes NestedMkDos();

// The image file as the core reads it: every path (directories end in '/'),
// and check's problems.
struct ReadBack {
    std::vector<std::string> paths;
    std::vector<std::string> problems;
    disk::DiskCatalogue catalogue;
    std::vector<std::uint8_t> bytes;
    // The entry at the path; fails the test when there is none.
    const disk::DiskEntry &Entry(const std::string &path) const;
    Bytes Data(const std::string &path) const;
    bool Has(const std::string &path) const;
};
ReadBack ReadImageFile(const std::string &path);

} // namespace disk_window_test
