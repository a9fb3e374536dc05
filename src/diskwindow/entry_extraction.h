#pragma once

// Extracting what the user picked in the table, into a folder of theirs (F5)
// or into a fresh temporary folder for a drag out: the core's plan, with the
// path down to the table's directory left out, as a file manager copies.

#include "disk_document.h"
#include "disk_extraction.h"

#include <string>
#include <vector>

struct EntryExtraction {
    std::vector<std::string> outputs;   // what is now in the destination: files and folders directly in it
    std::vector<disk::OutputResult> failures; // one for each file not written
};

// Extracts the entries (files, and every file below the directories among
// them) that lie in the directory node, as BK-BIN files or raw. An existing
// file is never replaced.
EntryExtraction ExtractEntries(const DiskDocument &document, std::size_t node,
                               const std::vector<std::size_t> &entries, const std::string &destination, bool bkBin);
