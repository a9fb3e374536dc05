#pragma once

// Writing ANDOS disks as the DOS itself does: clusters taken from the FAT12
// in order and both copies of the table kept alike; every entry in the root
// directory, a file's naming the directory that holds it and keeping its load
// address in the time word and the day it was written in the date word; a
// directory a volume-label entry with the lowest number no directory has.

#include "disk_writer.h"

#include <memory>
#include <string>

namespace disk {

// A formatted ANDOS disk (boot sector with its parameter block, both FATs
// and an empty root) without the system: not bootable. The label goes into
// the parameter block; it must be at most 11 BK codes. Every sector of the
// data area holds the formatter's fill.
DiskImage BlankAndosImage(std::size_t imageSize, const std::vector<std::uint8_t> &label);
inline constexpr std::size_t kAndosLabelSize = 11;

// What ANDOS's own formatter leaves, seen on a disk it formatted: its
// low-level format writes 0377 in every byte of every sector, and making the
// system area then rewrites the boot sector, both FATs and the root (zero
// wherever no field is set). So every sector of the data area holds 0377.
inline constexpr std::uint8_t kAndosFormatFill = 0377;

// A writer over an ANDOS image that check found consistent; nothing when its
// boot sector holds no FAT12 parameter block.
std::unique_ptr<DiskWriter> OpenAndosWriter(DiskImage &image);

} // namespace disk
