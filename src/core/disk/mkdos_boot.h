#pragma once

// How an MK-DOS disk starts, learned from the bytes of an MK-DOS 3.15 system
// disk and checked by booting disks made from it: the BK runs block 0, whose
// code reads the blocks right after the catalogue, where MONITOR and the DOS
// itself (a file named MKDOS Vn.nn) lie one after the other, and runs them.
// The DOS then starts its shell, the first file named MC in any directory
// (MC/MC on the system disk); without it, it waits at its own prompt, so the
// shell is copied to a boot disk but not needed to boot.

#include "boot_parts.h"

namespace disk {

// Whether the disk starts MK-DOS, and why not.
NotBootable CheckMkDosBoot(const DiskImage &image, const DiskCatalogue &catalogue);

// The boot area and system files of an MK-DOS system disk.
BootParts MkDosBootParts(const DiskImage &image, const DiskCatalogue &catalogue);

} // namespace disk
