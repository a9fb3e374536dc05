#pragma once

// ANDOS: a FAT12 volume whose entries keep BK facts in fields DOS uses
// otherwise. The time word holds the load address; a volume-label entry with
// a number at offset 024 is a directory, and offset 025 of every entry names
// the directory that holds it (0 for the root). All of them live in the root
// directory; ordinary FAT subdirectories are read as well.

#include "disk_image.h"

namespace disk {

bool RecogniseAndos(const DiskImage &image);
DiskCatalogue ReadAndos(const DiskImage &image);

} // namespace disk
