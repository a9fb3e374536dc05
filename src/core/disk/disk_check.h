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
// owns, names other tools reject and names two entries of one directory
// share (as on real system disks) harm no file and a write never touches
// them: they are left as they are, so that writing repairs nothing on a guess.
// A change that names a shared name acts on the first entry of that name, as
// the DOS finds it.
bool BlocksWriting(const DiskProblem &problem);

} // namespace disk
