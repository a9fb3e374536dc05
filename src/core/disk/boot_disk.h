#pragma once

// Boot disks: whether a disk starts its DOS, in words, and a new image of a
// system disk's own system made from its boot area and system files alone.
// What makes a disk start is each system's own knowledge (mkdos_boot.h,
// andos_boot.h); this unit asks the right one.

#include "disk_edit.h"
#include "disk_image.h"

#include <optional>
#include <string>
#include <vector>

namespace disk {

// Why a disk does not start: "no boot block", "the system file MONITOR is
// missing", "DOS/MONITOR is not where the boot block loads it from (block 20)".
Reason BootFaultReason(const NotBootable &why);
std::string BootFaultText(const NotBootable &why); // in English

// What a boot disk is made from: the new disk's size and label as for a blank
// one; the system, when given, must be the system disk's.
struct BootImageRequest {
    const DiskSystem *system = nullptr; // none: the system disk's
    std::size_t imageSize = kImageSize800;
    std::optional<std::string> label; // UTF-8, where the system keeps one; none: the system disk's own (parameter block only)
};

// A new image with the system disk's boot area and system files and nothing
// else, checked to start as the system disk does; nothing, with the reason in
// refusal, when it cannot be made. copied receives the system files' paths.
std::optional<DiskImage> BootImage(const DiskImage &systemDisk, const DiskCatalogue &catalogue,
                                   const BootImageRequest &request, CreateResult &refusal,
                                   std::vector<std::string> *copied = nullptr);

} // namespace disk
