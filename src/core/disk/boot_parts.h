#pragma once

// What a system's boot unit says about a disk: whether it starts its DOS,
// and which of its bytes and files a new boot disk takes from it.

#include "disk_image.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace disk {

// The pieces of a system disk that make another disk of its system start.
struct BootParts {
    // Byte ranges of the boot area (offset, length), copied as they are; what
    // lies between them (counts, the parameter block) is the new disk's own.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> bootArea;
    // Where the boot area keeps the disk's label (offset, length): a new disk
    // without a label of its own keeps the system disk's.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> labelArea;
    // The system files, as indexes into the catalogue's entries, in the
    // order they are to be written so that each lands where the boot needs it.
    std::vector<std::size_t> systemFiles;
    // How many of them, from the first, the boot block loads from fixed
    // blocks: these must lie on a new disk where they lie on the system disk.
    std::size_t loadedByBlock = 0;
    // Why the disk cannot give a boot disk; BootFault::None when it can.
    NotBootable fault{BootFault::None, {}, {}};
};

} // namespace disk
