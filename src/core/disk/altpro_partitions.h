#pragma once

// The partition table of AltPro / SMK hard-disk controllers. Block 7 of the
// disk holds a copy of the controller's memory from 176000 to 177000: at its
// top the drive's geometry, the number of logical disks and the boot drive,
// and below them the table, which grows downward, two words a logical disk.
// Each logical disk is an ordinary BK volume (ANDOS, MK-DOS, ...).

#include "disk_image.h"
#include "hdd_container.h"

#include <cstdint>
#include <span>
#include <vector>

namespace disk {

inline constexpr std::uint64_t kAltProTableBlock = 7;
inline constexpr unsigned kMostLogicalDisks = 124;

struct LogicalDiskEntry {
    unsigned number = 0;       // from 0, in the table's order
    std::uint16_t start = 0;   // cylinder * 16 + head, the protection's complement undone
    std::uint64_t firstBlock = 0;
    std::uint32_t blocks = 0;
    bool writeProtected = false; // the start word was stored complemented
    bool sound = true;           // no problem of the table concerns it: it may be written
    std::uint32_t Cylinder() const { return start >> 4; }
    std::uint32_t Head() const { return start & 0xFu; }
};

struct AltProTable {
    DriveGeometry geometry;
    unsigned count = 0;     // as the table says, even beyond what it can hold (then no disk is read)
    unsigned bootDrive = 0;
    std::uint16_t checksum = 0; // kept as found: its rule is not known, so it is never judged
    std::vector<LogicalDiskEntry> disks;
    // What is wrong with the table; a problem's path is the logical disk's
    // number, or empty for the table as a whole.
    std::vector<DiskProblem> problems;
};

// The table in block 7, given as the BK's bytes (already inverted). Never
// fails: what is wrong becomes a problem, and the disks it concerns are not sound.
AltProTable ReadAltProTable(std::span<const std::uint8_t> block);

// The table is one a controller would have written: a geometry, one to 124
// logical disks, none of them outside the disk. Used to tell a raw hard disk
// from other data.
bool IsPlausibleAltProTable(const AltProTable &table);

} // namespace disk
