#pragma once

// Extracting what the user picked in the table, into a folder of theirs (F5)
// or into a fresh temporary folder for a drag out: the core's plan, with the
// path down to the table's directory left out, as a file manager copies.

#include "disk_document.h"
#include "disk_extraction.h"

#include <string>
#include <vector>

// What an extraction will write, planned before anything is written, so
// that the user can be asked about the files already in the way.
struct EntryExtractionPlan {
    std::string destination;
    std::vector<disk::PlannedOutput> outputs;
    std::vector<std::size_t> cut; // catalogue positions of picked files the image's end cuts: never written
};

struct EntryExtraction {
    std::vector<std::string> outputs;         // what is now in the destination: files and folders directly in it
    std::vector<disk::OutputResult> failures; // one for each file not written
};

// Plans the entries (files, and every file below the directories among
// them) that lie in the directory node, as BK-BIN files or raw. A file cut
// by the image's end is left out, so that no half file looks like a whole one.
EntryExtractionPlan PlanEntryExtraction(const DiskDocument &document, std::size_t node,
                                        const std::vector<std::size_t> &entries, const std::string &destination,
                                        bool bkBin);

// Positions in the plan whose output name something other than a directory
// already holds (a file, or a link of any kind).
std::vector<std::size_t> OutputsInTheWay(const EntryExtractionPlan &plan);

// Writes the plan; an output whose position is in `replace` may replace the
// file at its name, any other existing file stays as it is.
EntryExtraction WriteEntryExtraction(const DiskDocument &document, const EntryExtractionPlan &plan,
                                     const std::vector<std::size_t> &replace = {});
