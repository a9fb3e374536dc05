#pragma once

// The MicroDOS catalogue and the systems that share it. Block 0 holds a
// header and the catalogue starts at its byte 0500 (octal, as every offset
// here); the catalogue runs up to the first block of file data. Each entry
// takes 030 bytes and each file one contiguous run of blocks.
//
//   header  030  entries in the catalogue      032  blocks in use (catalogue area included)
//           0400 0123456, the MicroDOS label   0402 051414, MK-DOS's label
//           0466 blocks on the disk            0470 first block of file data
//   entry   0    status                        1    directory the entry lies in (0: the top)
//           2    name, 14 KOI-8 codes          020  first block
//           022  blocks                        024  load address
//           026  length in bytes, modulo 65,536
//
// MK-DOS adds subdirectories: an entry whose name starts with 0177 is the
// directory numbered by its status byte. Its statuses are 0 (a file), 1
// (protected), 2 (a logical disk), 0200 (bad blocks, no file) and 0377
// (deleted: a hole).
//
// What MK-DOS 3.15 itself shows was learned by booting it on test disks made
// from a system disk, not from a description: it reads as many records as
// the header's count at 030 says (a record without status or name before
// that is shown, as a file without a name); it hides status 0377 and 0200,
// a record with 0377 in its directory byte, and one in a directory the
// catalogue does not hold (a directory so hidden hides what it holds); it
// shows any other status (3, say) as a plain file, 2 as a logical disk, and
// marks nothing hidden. The other systems of the family (aodos, nord) were
// learned from the bytes of sample disks.

#include "disk_image.h"
#include "disk_systems.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace disk {

namespace microdos {
inline constexpr std::uint64_t kEntryCountOffset = 030;
inline constexpr std::uint64_t kUsedBlocksOffset = 032;
inline constexpr std::uint64_t kLabelOffset = 0400;
inline constexpr std::uint16_t kLabel = 0123456;
inline constexpr std::uint64_t kMkDosLabelOffset = 0402;
inline constexpr std::uint16_t kMkDosLabel = 051414;
inline constexpr std::uint64_t kDiskBlocksOffset = 0466;
inline constexpr std::uint64_t kFirstFileBlockOffset = 0470;
inline constexpr std::uint64_t kCatalogueOffset = 0500;
inline constexpr std::uint64_t kEntrySize = 030;
inline constexpr std::size_t kNameSize = 14;
// Fields of a catalogue entry.
inline constexpr std::size_t kStatusOffset = 0;
inline constexpr std::size_t kDirectoryOffset = 1;
inline constexpr std::size_t kNameOffset = 2;
inline constexpr std::size_t kFirstBlockOffset = 020;
inline constexpr std::size_t kBlocksOffset = 022;
inline constexpr std::size_t kAddressOffset = 024;
inline constexpr std::size_t kLengthOffset = 026;

inline constexpr std::uint8_t kStatusProtected = 1;
inline constexpr std::uint8_t kStatusLogicalDisk = 2;
inline constexpr std::uint8_t kStatusBadBlocks = 0200;
inline constexpr std::uint8_t kStatusDeleted = 0377;
inline constexpr std::uint8_t kDirectoryMark = 0177;
// A record whose directory byte is 0377 is not shown: deleted records keep it.
inline constexpr std::uint8_t kDirectoryDeleted = 0377;
} // namespace microdos

// How one system of the family keeps the shared catalogue.
struct MicroDosFamilyLayout {
    const DiskSystem *system = nullptr; // the system whose catalogue is read
    bool subdirectories = true;
    bool countExcludesDeleted = false; // the header's count leaves deleted records out (AO-DOS)
    std::uint32_t catalogueBlocks = 0; // 0: up to the header's first file block; else a fixed area (NORD)
    bool filledEndMark = false;        // the catalogue may also end at a record filled with 0377 (NORD)
    std::string version;               // added to the name where the disk records one
};

// The catalogue as one system of the family keeps it.
DiskCatalogue ReadMicroDosFamily(const DiskImage &image, const MicroDosFamilyLayout &layout);
// How many entries a catalogue area of a fixed number of blocks holds.
std::uint64_t FixedCatalogueCapacity(const DiskImage &image, std::uint32_t blocks);
// NORD's end of the catalogue: status, directory and name filled with 0377.
bool IsFilledEndMark(std::span<const std::uint8_t> record);

// The name a catalogue entry shows (its 030 bytes): the padding dropped, a
// directory's mark left out; undecodable: the first code without a character.
std::string CatalogueRecordName(std::span<const std::uint8_t> record, std::optional<std::uint8_t> &undecodable);
// How many entries the catalogue area holds: from byte 0500 up to the first
// block of file data.
std::uint64_t CatalogueCapacity(const DiskImage &image);
// Whether an entry's blocks count in the header's used blocks, which also
// count every block before the first file's: a hole's blocks are free.
bool BlocksCountAsUsed(std::uint8_t status, bool isDirectory);
// The entry that ends the catalogue: no status and no name.
bool IsEndMark(std::span<const std::uint8_t> record);

bool RecogniseMkDos(const DiskImage &image);
DiskCatalogue ReadMkDos(const DiskImage &image);

// Plain MicroDOS: the label without MK-DOS's, and no subdirectories.
bool RecogniseMicroDos(const DiskImage &image);
DiskCatalogue ReadMicroDos(const DiskImage &image);

extern const DiskSystem kMicroDosSystem;

} // namespace disk
