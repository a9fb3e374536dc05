#pragma once

#include "fuzz_scenario.h"

#include <filesystem>
#include <map>
#include <string>

// What one directory entry is: its type, permission bits and, for a regular
// file, its bytes.
struct EntryState {
    std::filesystem::file_type type = std::filesystem::file_type::none;
    std::filesystem::perms permissions = std::filesystem::perms::none;
    ByteString bytes;

    bool operator==(const EntryState &) const = default;
};

// Every entry of a directory (not recursing), by name.
using DirectorySnapshot = std::map<std::string, EntryState>;

DirectorySnapshot TakeSnapshot(const std::filesystem::path &directory);
// Creates an entry of the given kind; a file gets the bytes.
void PlaceEntry(const std::filesystem::path &path, Entry kind, const ByteString &bytes);
// Names the entries that differ between two snapshots, for a failure report.
std::string DescribeDifferences(const DirectorySnapshot &expected, const DirectorySnapshot &actual);
