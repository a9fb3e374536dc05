#pragma once

// One change of an open image: the core's edit, one atomic write of the whole
// image file, made only while the file is still the one the window shows.

#include "disk_document.h"
#include "disk_edit.h"

#include <string>
#include <vector>

struct ImageChange {
    enum class Verdict {
        Written,       // the image now holds the change (some steps may have been refused)
        ChangedOnDisk, // another program changed the image since the window read it: nothing written
        NotWritten,    // the core refused; the image is as it was
    };
    Verdict verdict = Verdict::Written;
    disk::EditResult result;
};

// The steps applied to the document's image file, in one call into the core.
ImageChange ChangeImage(const DiskDocument &document, const std::vector<disk::EditStep> &steps,
                        disk::EditSteps together = disk::EditSteps::EachOnItsOwn);
