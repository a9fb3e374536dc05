#pragma once

// The problems more than one reader or the check reports, each with its
// reason from the one catalogue, shared by every disk system.

#include "disk_image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace disk {

// The entry's data lies wholly or partly outside the image.
DiskProblem ExtendsPastImage(const std::string &path, std::uint64_t endOffset, std::uint64_t imageSize);
// The image ends inside the entry's data: present of its size bytes are there.
DiskProblem CutByImageEnd(const std::string &path, std::uint64_t present, std::uint64_t size);
// A file kept in one run of bytes from offset, placed in entry.data: all of
// it, or the part before the image's end (entry.cut, with the problem). One
// that starts at or past the end is not listed: nothing placed, and the problem.
struct ContiguousPlacement {
    bool listed = true;
    std::optional<DiskProblem> problem;
};
ContiguousPlacement PlaceContiguousData(const DiskImage &image, std::uint64_t offset, DiskEntry &entry);
// Two files claim the same bytes.
DiskProblem SharesBlocksWith(const std::string &path, const std::string &otherPath);
// A file claims the catalogue's blocks.
DiskProblem SharesBlocksWithCatalogue(const std::string &path);
// A header's count of something disagrees with what the catalogue holds;
// the code says what is counted (ProblemHeaderCounts...).
DiskProblem HeaderCountDisagrees(ReasonCode counted, std::uint64_t header, std::uint64_t found);
// What the catalogue records of used or free blocks disagrees with the
// files; the code says what is recorded (ProblemRecords...).
DiskProblem FreeSpaceDisagrees(ReasonCode recorded, std::uint64_t header, std::uint64_t found);
// The free space a catalogue records is more than the whole disk.
DiskProblem MoreFreeThanTheDisk(std::uint64_t freeBlocks, std::uint64_t diskBlocks);
// A name holds a code that has no character (the first such code); such
// codes are shown as '_'.
DiskProblem UndecodableName(const std::string &path, unsigned code);
// A name that is empty or all blanks; it is shown as '_'.
DiskProblem BlankName(const std::string &path);
// Another entry of the same directory has the same name.
DiskProblem NameTakenTwice(const std::string &path);
// A name other tools reject or a computer's folder cannot hold as it is
// (why: ProblemNameHoldsFatRejected, ...).
DiskProblem UnsafeName(const std::string &path, Reason why);
// A directory is its own ancestor; nothing below it can be placed.
DiskProblem DirectoryIsItsOwnAncestor(const std::string &name, unsigned number);
// A second record defines a directory number already taken.
DiskProblem DirectoryNumberTaken(const std::string &name, unsigned number);
// An entry names a directory that the catalogue does not define.
DiskProblem InMissingDirectory(const std::string &name, unsigned number);
// Entries in use follow the mark that ends the catalogue or the root
// directory (at entry `at`, counted from 0): no reader sees them.
enum class EndedArea { Catalogue, RootDirectory };
DiskProblem EntriesAfterTheEnd(std::uint64_t at, EndedArea area);
// The catalogue has no end mark within its area.
DiskProblem CatalogueWithoutEnd(std::uint64_t entriesRead);

// What the commands say of an image or a path as a whole.
Reason NoKnownSystem(std::uint64_t imageSize);      // with the geometry found
Reason NotAStandardSize(std::uint64_t imageSize);   // a warning: the image is read all the same
Reason NotOnTheDisk();                              // a path that names nothing on the disk
Reason DestinationNotDirectory();                   // -C names no directory
// extract without --partial: a file cut by the image's end is not written.
Reason CutFileRefused(std::uint64_t size, std::uint64_t present);

} // namespace disk
