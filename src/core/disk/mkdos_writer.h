#pragma once

// Writing MK-DOS disks as the DOS itself does: each file one contiguous run
// of blocks, kept in the catalogue in the order of its blocks. A new file
// takes the first hole that fits (a deleted entry's blocks), a hole left over
// stays a hole in an entry of its own; otherwise it goes to the free tail.
// The header's counts and the end entry (which holds the free tail: its
// first block and its length) are kept true after every change.

#include "disk_writer.h"

#include <memory>

namespace disk {

// The blocks before the first file on a disk MK-DOS formats: the boot block
// and the catalogue.
inline constexpr std::uint16_t kMkDosSystemBlocks = 20;

// What MK-DOS's own formatter leaves, seen on a disk it formatted and
// initialised: its low-level format writes 0125 in every byte of every
// block, and its initialisation then rewrites the first blocks (the header
// and the start of the catalogue; zero wherever no field is set). So the
// rest of the catalogue's blocks and every free block hold 0125.
inline constexpr std::uint8_t kMkDosFormatFill = 0125;
inline constexpr std::uint16_t kMkDosInitialisedBlocks = 9;

// A formatted MK-DOS disk without files and without the system: not bootable.
// Its blocks after the initialised ones hold the formatter's fill.
DiskImage BlankMkDosImage(std::size_t imageSize);

// A writer over an MK-DOS image that check found consistent.
std::unique_ptr<DiskWriter> OpenMkDosWriter(DiskImage &image);

} // namespace disk
