#include "nord.h"

#include "boot_block.h"
#include "microdos.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

// No description of NORD is published; what follows was learned from the
// bytes of a sample disk, each file found by its data and the catalogue
// record that points there.
//
// - Block 0 is MicroDOS's header (0123456 at 0400, the entry count at 030,
//   the disk's blocks at 0466) around NORD's boot code, which names the
//   release: "NORD v3.5" near its start. MK-DOS's label at 0402 is absent
//   and the first-file-block word at 0470 is 0.
// - The catalogue area is blocks 0-9: records of 030 bytes from 0500, as
//   MicroDOS's (status, directory, 14-code name, first block, blocks,
//   address, length). Blocks 10-19 hold a copy of blocks 0-9; the system
//   follows, and the files start after it (block 98 on the sample). Every
//   directory record keeps that first file block, 0 blocks and address 01000.
// - Subdirectories as in MK-DOS: name starting 0177, number in the status
//   byte, parent in the directory byte, nested.
// - The catalogue ends at a record whose status, directory and name are
//   filled with 0377; its first block is the first free block. The header's
//   count at 030 counts every record before it, and the used blocks at 032
//   are the first file block plus every record's blocks.
// Not known: status 4, which one file has (a text note, shown "R" by another
// tool), is read as a plain file; what NORD means by it is not known.

namespace disk {
namespace {

using namespace microdos;

inline constexpr std::uint32_t kCatalogueBlocks = 10;
inline constexpr std::string_view kBootName = "NORD v";

bool CatalogueIsCopied(const DiskImage &image)
{
    const std::uint64_t area = std::uint64_t{kCatalogueBlocks} * kBlockSize;
    const auto first = image.Bytes(0, area);
    const auto copy = image.Bytes(area, area);
    return first && copy && std::equal(first->begin(), first->end(), copy->begin());
}

} // namespace

bool RecogniseNord(const DiskImage &image)
{
    if (image.Word(kLabelOffset) != kLabel || image.Word(kMkDosLabelOffset) == kMkDosLabel)
        return false;
    if (image.Word(kFirstFileBlockOffset) != 0)
        return false;
    return !ReleaseInBootBlock(image, kBootName).empty() || CatalogueIsCopied(image);
}

DiskCatalogue ReadNord(const DiskImage &image)
{
    MicroDosFamilyLayout layout;
    layout.system = &kNordSystem;
    layout.catalogueBlocks = kCatalogueBlocks;
    layout.filledEndMark = true;
    layout.version = ReleaseInBootBlock(image, kBootName);
    return ReadMicroDosFamily(image, layout);
}

const DiskSystem kNordSystem = {"NORD", RecogniseNord, ReadNord, nullptr};

} // namespace disk
