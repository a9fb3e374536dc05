#pragma once

// AO-DOS: the MicroDOS family's base system, with subdirectories. It keeps
// MK-DOS's catalogue and both its labels; what tells the two apart is how
// AO-DOS fills its records (see aodos.cpp).

#include "disk_image.h"
#include "disk_systems.h"

namespace disk {

bool RecogniseAoDos(const DiskImage &image);
DiskCatalogue ReadAoDos(const DiskImage &image);

extern const DiskSystem kAoDosSystem;

} // namespace disk
