#pragma once

// The disk systems this program knows, each described once in its own unit
// (mkdos.cpp, andos.cpp, ...), and the one list of them. Everything that
// depends on which systems there are (finding the system of a disk, which
// ones are written, the --system values, the window's choice of a new
// image) is derived from that list. The system is found from the contents
// alone, never from the image's name.

#include "boot_parts.h"
#include "disk_image.h"
#include "disk_writer.h"
#include "typed_reason.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace disk {

// How a system that is written makes and changes its disks.
struct DiskSystemWriting {
    const char *optionName; // the value of disk create's --system: "mkdos"
    std::unique_ptr<DiskWriter> (*open)(DiskImage &image);
    FlagsKept fileFlags;                // the flags a file of the system keeps
    std::span<const std::size_t> sizes; // the image sizes a blank disk may have, the usual one first
    std::size_t labelLength;            // how many BK codes a label holds; 0: the system keeps none
    DiskImage (*blank)(std::size_t imageSize, const std::vector<std::uint8_t> &label);
    // What of a system disk makes a new disk start; none where boot disks are not made.
    BootParts (*bootParts)(const DiskImage &image, const DiskCatalogue &catalogue);
};

struct DiskSystem {
    const char *name; // as people know it: "MK-DOS", "CSIDOS 3"
    // A cheap look at its signatures, and the full reading. Reading never
    // fails: what it cannot read becomes a problem in the catalogue.
    bool (*recognise)(const DiskImage &image);
    DiskCatalogue (*read)(const DiskImage &image);
    const DiskSystemWriting *writing; // none: the system is only read
};

// Every system, in the order they are tried: the most specific signatures first.
std::span<const DiskSystem *const> DiskSystems();
// The systems that are written, in the list's order.
std::vector<const DiskSystem *> WritableSystems();
// The writable system whose --system value is this; none when no system has it.
const DiskSystem *WritableSystemNamed(const std::string &optionName);
// "MK-DOS and ANDOS": the writable systems' names, for the texts that say which disks can be changed.
std::string WritableSystemNames();
// "MK-DOS and ANDOS": the names of the writable systems whose boot disks are made.
std::string BootableSystemNames();
// The same lists as reasons, for texts in the user's language.
Reason WritableSystemList();
Reason BootableSystemList();
// "mkdos or andos", "mkdos|andos": their --system values joined.
std::string WritableSystemOptions(const std::string &separator);

// The system's name; "unknown" for none.
const char *DiskSystemName(const DiskSystem *system);
// The system is written by this program.
bool SystemIsWritable(const DiskSystem *system);

// The catalogue of the first system that recognises the image and can read
// its catalogue; none when no system does (an unknown or empty image).
std::optional<DiskCatalogue> ReadCatalogue(const DiskImage &image);

// Why no system reads the image: for each system that took it for its own,
// "MicroDOS: <why its catalogue cannot be read>"; empty when none did.
std::string WhyNoSystemReads(const DiskImage &image);

} // namespace disk
