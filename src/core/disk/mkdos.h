#pragma once

// MK-DOS: the MicroDOS family's system with subdirectories and the second
// label, read by the family's reader (microdos.h) and written by its own
// writer (mkdos_writer.h); its boot disks are made as mkdos_boot.h says.

#include "disk_systems.h"

namespace disk {

extern const DiskSystem kMkDosSystem;

} // namespace disk
