#pragma once

// Changing one logical disk of a hard-disk image file, with the guarantees
// of a floppy's edit (disk_edit.h): the logical disk is read once, changed in
// memory with check before and after, and a new image file takes the old
// one's place once, whole, only while the old one is still the file that was
// read. No byte outside the logical disk changes. Where the file system can
// share a file's blocks, the new file is a clone of the old with only the
// changed sectors written into it; elsewhere the image is copied.

#include "disk_edit.h"

#include <string>
#include <vector>

namespace disk {

enum class ImageReplacement {
    CloneWhereSupported, // clone and write the changed sectors, or copy where cloning is unsupported
    Copy,                // always copy the whole image (for measuring the two side by side)
};

EditResult EditLogicalDisk(const std::string &path, unsigned number, const std::vector<EditStep> &steps,
                           ImageReplacement replacement = ImageReplacement::CloneWhereSupported,
                           EditSteps together = EditSteps::EachOnItsOwn);

// The same for steps whose paths name the logical disk first, as the
// hard disk's view does ("N/PATH", or "N" for its top): all of them go to
// one logical disk, or nothing is written (NoSuchLogicalDisk, with the path
// that names none in detail).
EditResult EditHardDiskView(const std::string &path, std::vector<EditStep> steps,
                            EditSteps together = EditSteps::EachOnItsOwn);

} // namespace disk
