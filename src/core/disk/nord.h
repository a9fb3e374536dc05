#pragma once

// NORD: a MicroDOS-family system with a catalogue area of its own size, kept
// twice (see nord.cpp).

#include "disk_image.h"
#include "disk_systems.h"

namespace disk {

bool RecogniseNord(const DiskImage &image);
DiskCatalogue ReadNord(const DiskImage &image);

extern const DiskSystem kNordSystem;

} // namespace disk
