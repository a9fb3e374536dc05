#pragma once

// How an ANDOS disk starts, learned from the bytes of an ANDOS 3.30 system
// disk and checked by booting disks made from it: the BK runs the boot
// sector, whose code (from 0x3E on, past the parameter block it jumps over)
// reads ANDOS.SYS from the first data cluster on and runs it. So ANDOS.SYS
// must begin at cluster 2 with its clusters one after another. It holds the
// shell too: nothing else is needed to start.

#include "boot_parts.h"
#include "fat12.h"

namespace disk {

// Whether the disk starts ANDOS, and why not.
NotBootable CheckAndosBoot(const DiskImage &image, const DiskCatalogue &catalogue);

// The boot area and system file of an ANDOS system disk.
BootParts AndosBootParts(const DiskImage &image, const DiskCatalogue &catalogue);

// Where the boot block of an ANDOS disk loads the system from: its first data block.
inline std::uint64_t AndosSystemBlock(const Fat12Layout &layout) { return layout.dataOffset / kBlockSize; }

} // namespace disk
