#pragma once

// Every problem a reader or the check reports, with its English text: one
// place for each message, shared by every disk system.

#include "disk_image.h"

#include <cstdint>
#include <string>

namespace disk {

// The entry's data lies wholly or partly outside the image.
DiskProblem ExtendsPastImage(const std::string &path, std::uint64_t endOffset, std::uint64_t imageSize);
// Two files claim the same bytes.
DiskProblem SharesBlocksWith(const std::string &path, const std::string &otherPath);
// A header's count of something disagrees with what the catalogue holds.
DiskProblem HeaderCountDisagrees(const std::string &what, std::uint64_t header, std::uint64_t found);
// The header's used or free blocks disagree with what the files take.
DiskProblem FreeSpaceDisagrees(const std::string &what, std::uint64_t header, std::uint64_t found);
// The free space a catalogue records is more than the whole disk.
DiskProblem MoreFreeThanTheDisk(std::uint64_t freeBlocks, std::uint64_t diskBlocks);
// A name holds codes that have no character; they are shown as '_'.
DiskProblem UndecodableName(const std::string &path);
// A name that is empty or all blanks; it is shown as '_'.
DiskProblem BlankName(const std::string &path);
// A directory is its own ancestor; nothing below it can be placed.
DiskProblem DirectoryIsItsOwnAncestor(const std::string &name, unsigned number);
// A second record defines a directory number already taken.
DiskProblem DirectoryNumberTaken(const std::string &name, unsigned number);
// An entry names a directory that the catalogue does not define.
DiskProblem InMissingDirectory(const std::string &name, unsigned number);
// The catalogue has no end mark within its area.
DiskProblem CatalogueWithoutEnd(std::uint64_t entriesRead);

} // namespace disk
