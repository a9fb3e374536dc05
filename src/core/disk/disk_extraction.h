#pragma once

// Extracting files from a disk image: where each file goes and in which
// form (the plan), then writing them under a destination directory.

#include "disk_image.h"
#include "in_out_error.h"
#include "typed_reason.h"
#include "whole_output.h"

#include <string>
#include <vector>

namespace disk {

enum class OutputForm { BkBin, Raw };

// Why a file is written raw.
enum class RawReason {
    None,      // written as a BK-BIN file
    Asked,     // --raw
    TooLarge,  // 65,536 bytes or more: no BK-BIN length field holds it
    NoAddress, // the system keeps no load address
};

struct PlannedOutput {
    std::size_t entry = 0;          // position in the catalogue's entries
    std::vector<std::string> names; // the output's path below the destination, safe names
    OutputForm form = OutputForm::BkBin;
    RawReason rawReason = RawReason::None;
};

// The warning for a file written raw though a BK-BIN file was wanted; none
// for None and Asked.
Reason RawReasonWarning(RawReason reason);

// Plans the outputs of the files at the given positions: the image's
// directories recreated, each name made safe (SafeFileName; an empty one
// becomes "_"), ".bin" appended to a BK-BIN file's name unless it ends in
// ".bin" already, and names that would meet (letter case aside) numbered
// "-2", "-3"... in catalogue order.
std::vector<PlannedOutput> PlanExtraction(const DiskCatalogue &catalogue, const std::vector<std::size_t> &files, bool raw);

// The outputs joined below the destination, with the system's separator.
std::string OutputPath(const std::string &destination, const std::vector<std::string> &names);

enum class OutputOutcome {
    Written,
    Exists,         // a file is there and replacing was not asked for
    Unwritten,      // whole.ending says why: an output of this run, a link, a file that kept changing
    NotDirectory,   // something that is not a directory stands where a directory must go
    LinkInPath,     // a symbolic link stands in the way: never followed out of the destination
    IsDirectory,    // a directory stands where the file must go
    Failed,         // the system refused; detail says why
};

struct OutputResult {
    OutputOutcome outcome = OutputOutcome::Written;
    std::string path;   // the output, below the destination
    std::string detail; // for Failed: the system's reason; for path problems: the part concerned
    WholeOutputResult whole; // how writing it ended, when it was tried
    IoFailure failure;       // for Failed while the file was written
};

// Why a file was not extracted, for an outcome other than Written, Exists
// and Unwritten (whole outputs, which the program words as it words every other).
Reason OutputReason(const OutputResult &result);

// Why a file was not extracted, whatever the outcome: the output that stood
// in the way, an I/O error, or the reason above.
Reason ExtractionFailure(const OutputResult &result);

// The destination names an existing directory (a path in UTF-8).
bool IsDestinationDirectory(const std::string &destination);
// Nothing at all is at the destination's name (not even a dangling link).
bool IsDestinationMissing(const std::string &destination);
// Makes the missing destination and the folders above it that are missing,
// as unzip -d does; 0, or the system's error number.
int MakeDestination(const std::string &destination);

// Writes the planned outputs under destination (which must exist), each
// whole or not at all, and flushes each directory once at the end. One
// result per planned output, in order.
std::vector<OutputResult> WriteExtraction(const DiskImage &image, const DiskCatalogue &catalogue,
                                          const std::vector<PlannedOutput> &plan, const std::string &destination,
                                          const WholeOutputRules &rules);

} // namespace disk
