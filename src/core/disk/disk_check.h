#pragma once

// The consistency check of a read disk, for every system alike.

#include "disk_image.h"

#include <vector>

namespace disk {

// Every inconsistency: what the reader found (entries outside the image,
// counts and free space that disagree, broken chains, names, directory
// loops), then every pair of files that share bytes.
std::vector<DiskProblem> CheckDisk(const DiskCatalogue &catalogue);

// Whether a problem keeps the image from being written. Space that nothing
// owns and names other tools reject harm no file and a write never touches
// them: they are left as they are, so that writing repairs nothing on a guess.
bool BlocksWriting(const DiskProblem &problem);

} // namespace disk
