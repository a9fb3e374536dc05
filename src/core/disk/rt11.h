#pragma once

// RT-11: the home block in block 1, then a directory of two-block segments
// (from block 6 unless the home block says otherwise), chained by number.
// Each segment holds entries of permanent files, empty areas and tentative
// files, ended by an end-of-segment mark; a file's blocks follow those of the
// entries before it. Names are RAD-50; RT-11 keeps no load address.

#include "disk_image.h"
#include "disk_systems.h"

namespace disk {

bool RecogniseRt11(const DiskImage &image);
DiskCatalogue ReadRt11(const DiskImage &image);

extern const DiskSystem kRt11System;

} // namespace disk
