#pragma once

// A BK hard-disk image file: its container, its partition table and where
// each logical disk lies in the file. Only the parts asked for are read, so
// that an image of hundreds of megabytes costs no more than its table to
// open; a logical disk is read as the BK's bytes (the inversion undone) and
// is then an image like any floppy's.

#include "altpro_partitions.h"
#include "disk_image.h"
#include "file_layer.h"
#include "hdd_container.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace disk {

// The file's first bytes that tell a hard disk: the identification block
// and the disk's blocks up to the partition table.
inline constexpr std::size_t kHardDiskHeadSize = kIdentificationSize + (kAltProTableBlock + 1) * kBlockSize;

// One logical disk and the bytes of the file that hold it.
struct LogicalDiskPlace {
    LogicalDiskEntry entry;
    std::uint64_t offset = 0;   // in the file
    std::uint64_t size = 0;     // bytes, as the table gives them
    std::uint64_t readable = 0; // of those, whole blocks present in the file
    bool Cut() const { return readable < size; }
};

struct HardDiskLayout {
    HddContainer container;
    AltProTable table;
    std::uint64_t fileSize = 0;
    std::uint64_t blocksInFile = 0; // the disk's whole blocks the file holds
    std::vector<LogicalDiskPlace> disks;
    // The container's and the table's problems: they are reported, never a
    // reason to refuse the disk (the checksum's rule is not even known).
    std::vector<DiskProblem> problems;
    // The file ends before the disk its geometry describes.
    bool Truncated() const { return blocksInFile < table.geometry.Blocks(); }
};

// The layout the file's first bytes (up to kHardDiskHeadSize) show for a
// file of fileSize bytes: a `.hdi` by its identification block, or a raw disk
// whose block 7 holds a table a controller would have written; nothing
// otherwise.
std::optional<HardDiskLayout> HardDiskLayoutOf(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// The same read from an open file. A raw candidate that a floppy system
// recognises (a floppy image whose block 7 happens to look like a table) is
// the floppy.
std::optional<HardDiskLayout> ReadHardDiskLayout(InputFile &input);

// The logical disk's bytes as the BK sees them: all of it, or what the file
// holds of a cut one. EInOutError when the file cannot be read.
DiskImage ReadLogicalDisk(InputFile &input, const LogicalDiskPlace &place);

// A logical disk read with what a disk system finds on it (none when no
// system does). A cut one's catalogue also says that the image ends inside it.
struct LogicalVolume {
    LogicalDiskPlace place;
    DiskImage image{ImageBytes{}};
    std::optional<DiskCatalogue> catalogue;
};
LogicalVolume ReadLogicalVolume(InputFile &input, const LogicalDiskPlace &place);

// The whole hard disk as one volume for a browser: each logical disk is a
// top-level directory named by its number, holding the entries of the
// system found on it (none when none is); the logical disks' bytes lie end to end in one image, and
// every entry's data points into it. An entry "N/PATH" is PATH on logical
// disk N.
struct HardDiskView {
    DiskImage image{ImageBytes{}};
    DiskCatalogue catalogue;              // problems: the table's and every logical disk's, paths prefixed "N/"
    std::vector<LogicalDiskPlace> disks;  // every logical disk of the table
    std::vector<std::optional<std::string>> systemNames; // per logical disk: the system found, none when none is
};
HardDiskView ReadHardDiskView(InputFile &input, const HardDiskLayout &layout);

// "cut short by the end of the image: 300 of 800 blocks are in it"
Reason CutReason(const LogicalDiskPlace &place);

} // namespace disk
