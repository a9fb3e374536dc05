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

// A formatted MK-DOS disk without files and without the system: not bootable.
DiskImage BlankMkDosImage(std::size_t imageSize);

// A writer over an MK-DOS image that check found consistent.
std::unique_ptr<DiskWriter> OpenMkDosWriter(DiskImage &image);

} // namespace disk
