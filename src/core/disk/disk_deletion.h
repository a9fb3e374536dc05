#pragma once

// Deleting as a whole: what deleting some paths of a disk takes, worked out
// before anything is changed, so that the command line and the disk window
// delete all of it or nothing.

#include "disk_edit.h"
#include "disk_image.h"
#include "typed_reason.h"

#include <cstddef>
#include <string>
#include <vector>

namespace disk {

// Protected files a deletion would take, for one of the paths given.
struct ProtectedBelow {
    std::string path;        // as normalised: the protected file itself, or a directory
    bool isDirectory = false;
    std::size_t count = 0;   // protected files the directory holds, at any depth (1 for a file)
};

struct DeletionPlan {
    // Delete steps: files first, then directories from the deepest up, each
    // empty by the time it goes; every entry once.
    std::vector<EditStep> steps;
    std::vector<std::string> missing;         // paths that name nothing on the disk
    std::vector<std::string> notEmpty;        // directories that hold something, given without recursive
    std::vector<ProtectedBelow> protectedFiles; // what force must allow
    // Nothing stands in the way: no path missing, no directory left non-empty
    // and, unless force was given, no protected file.
    bool Possible(bool force) const { return missing.empty() && notEmpty.empty() && (force || protectedFiles.empty()); }
};

// The deletion of the paths: a directory with everything it holds when
// recursive is set; the steps are forced when force is set.
DeletionPlan PlanDeletion(const DiskCatalogue &catalogue, const std::vector<std::string> &paths, bool recursive,
                          bool force);

// "USER holds 6 protected files" or "USER/PAC is protected".
Reason ProtectedReason(const ProtectedBelow &found);

} // namespace disk
