#pragma once

// The long listing of a disk: one record per file or directory, sorted by
// path, with the SHA-1 of each file's data; its one line format; and two
// listings compared. The line of a record depends on nothing but the record
// (no locale, no time, no catalogue order), so the same files list the same
// on every machine, and a line changes only when its file does.
//
// Line: TYPE SIZE ADDRESS FLAGS SHA1 PATH, separated by blanks and padded
// to fixed widths (a wider value widens its column):
//   file    1234   1000 p---  0a4d55a8d778e5022fab701977c5d840bbc486d0 GAMES/TETRIS
//   dir        -      -  ----  -                                        GAMES
// TYPE is "file" or "dir"; SIZE the data's bytes ("-" for a directory);
// ADDRESS the load address in octal ("-" where the system keeps none);
// FLAGS four letters or '-': p protected, h hidden, l holds a logical disk
// of its own, c cut by the image's end (the SHA-1 is of the part there is);
// SHA1 40 lowercase hexadecimal digits ("-" for a directory). PATH is the
// entry's names joined by '/', each name escaped so that the line stays
// one line: see EscapedName.

#include "disk_image.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace disk {

// One entry of the long listing.
struct ListingRecord {
    std::vector<std::string> names; // the path's names, outermost first, as the reader decoded them (UTF-8)
    EntryType type = EntryType::File;
    std::uint32_t size = 0;
    std::optional<std::uint16_t> address;
    bool isProtected = false;
    bool hidden = false;
    bool logicalDisk = false;
    bool cut = false;
    std::string sha1; // of the data read; empty for a directory
};

// The records of the catalogue's entries at the given positions (those of
// EntriesBelow, say), sorted as SortListing sorts them. Records the DOS
// does not show (deletedEntries) are never among them.
std::vector<ListingRecord> MakeListing(const DiskImage &image, const DiskCatalogue &catalogue,
                                       std::span<const std::size_t> entries);
// Every entry of the catalogue.
std::vector<ListingRecord> MakeListing(const DiskImage &image, const DiskCatalogue &catalogue);

// Sorted by path: name by name, each compared byte by byte (so a directory
// comes right before what it holds); two entries of one path (a damaged
// catalogue) by their lines.
void SortListing(std::vector<ListingRecord> &records);

// A name with everything that could break a line or hide a byte escaped:
// a backslash as "\\", tab, line feed and carriage return as "\t", "\n",
// "\r"; any other byte below 0x20, DEL, a '/' inside a name, and each byte
// that is not part of valid UTF-8 as "\xHH"; the C1 controls U+0080 to
// U+009F as "\u0080" to "\u009f". Everything else is the name's UTF-8.
std::string EscapedName(const std::string &name);
// The names escaped and joined by '/'.
std::string ListingPath(const ListingRecord &record);
// The four flag letters: "p---", "-h-c", ...
std::string ListingFlags(const ListingRecord &record);
// The record's line, without a line end.
std::string ListingLine(const ListingRecord &record);

enum class ListingChangeKind { Added, Removed, Changed };

// What differs between two records of one path.
struct ChangedFields {
    bool type = false;
    bool size = false;
    bool address = false;
    bool flags = false;
    bool content = false; // the SHA-1s differ

    bool Any() const { return type || size || address || flags || content; }
};

// One difference between two listings.
struct ListingChange {
    ListingChangeKind kind = ListingChangeKind::Changed;
    std::optional<ListingRecord> before; // Removed and Changed
    std::optional<ListingRecord> after;  // Added and Changed
    ChangedFields fields;                // Changed
};

// What changed from before to after (both sorted by SortListing), in path
// order; empty when both hold the same entries alike. Records are matched
// by path; where a damaged catalogue holds one path twice, its records are
// matched in their sorted order.
std::vector<ListingChange> CompareListings(std::span<const ListingRecord> before, std::span<const ListingRecord> after);

} // namespace disk
