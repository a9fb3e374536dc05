#pragma once

// BK hard disks the tests build themselves: an identification block, the
// partition table in block 7 and ordinary volumes as logical disks, every
// byte of the disk stored inverted as the controller stores it.

#include "disk/disk_image.h"
#include "disk/hdd_container.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace disk_test {

using Bytes = std::vector<std::uint8_t>;

struct LogicalDiskSpec {
    std::uint16_t start = 0;     // cylinder * 16 + head
    std::uint16_t blocks = 0;    // as the table gives it
    bool writeProtected = false; // the start word stored complemented
    Bytes volume;                // the BK's bytes put at the start (fewer than blocks * 512 is fine)
};

struct HardDiskSpec {
    disk::DriveGeometry geometry;
    std::vector<LogicalDiskSpec> disks;
    std::optional<unsigned> count; // the table's count when it is not the number of disks
    unsigned bootDrive = 0;
    bool hdi = true;               // with the identification block before the disk
    std::size_t blocksKept = 0;    // the file ends after this many of the disk's blocks (0: the whole disk)
};

// The identification block of a drive of that geometry, with its integrity byte.
Bytes IdentificationBlock(const disk::DriveGeometry &geometry);
// Block 7 as the BK's bytes: geometry, count, boot drive and the entries.
Bytes AltProTableBlock(const HardDiskSpec &spec);
// The whole image file.
Bytes BuildHardDisk(const HardDiskSpec &spec);

// The hard disk most tests use: 6 cylinders, 16 heads, 40 sectors; logical
// disk 0 an MK-DOS volume of 1,600 blocks holding "ALPHA"; 1 a write-protected
// ANDOS volume of 800 blocks holding "BETA.TXT"; 2 an ANDOS volume of 800
// blocks holding "FIRST.TXT" at its start and "LAST.TXT" at its end, which the
// file cuts short after 300 of its blocks.
HardDiskSpec SampleHardDiskSpec();
inline constexpr std::uint64_t kSampleFirstBlocks[] = {40, 1640, 2440};

} // namespace disk_test
