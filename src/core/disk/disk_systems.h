#pragma once

// The disk systems this program reads, and finding which one a disk holds.
// The system is found from the contents alone, never from the image's name.

#include "disk_image.h"

#include <optional>
#include <span>

namespace disk {

// One disk system: a cheap look at its signatures, and the full reading.
// Read never fails: what it cannot read becomes a problem in the catalogue.
struct DiskSystemReader {
    DiskSystem system;
    bool (*recognise)(const DiskImage &image);
    DiskCatalogue (*read)(const DiskImage &image);
};

// The system's name as people know it: "MK-DOS", "CSIDOS 3".
const char *DiskSystemName(DiskSystem system);

// Every reader, in the order they are tried: the most specific signatures first.
std::span<const DiskSystemReader> DiskSystemReaders();

// The catalogue of the first system that recognises the image and can read
// its catalogue; none when no system does (an unknown or empty image).
std::optional<DiskCatalogue> ReadCatalogue(const DiskImage &image);

// Why no system reads the image: for each system that took it for its own,
// "MicroDOS: <why its catalogue cannot be read>"; empty when none did.
std::string WhyNoSystemReads(const DiskImage &image);

} // namespace disk
