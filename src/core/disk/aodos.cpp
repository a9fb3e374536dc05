#include "aodos.h"

#include "little_endian.h"
#include "microdos.h"

#include <algorithm>
#include <cstdint>

// No description of AO-DOS is published; what follows was learned from the
// bytes of sample disks, each file found by its data and the catalogue
// record that points there.
//
// - Block 0 is MicroDOS's header with both labels (0123456 at 0400, MK-DOS's
//   051414 at 0402), the disk's blocks at 0466 and the first file block at
//   0470; the catalogue starts at 0500, 030 bytes a record, as in MK-DOS.
// - A directory record names its number in its status byte and its parent in
//   the directory byte (0 the top), as MK-DOS's. Unlike MK-DOS, which keeps
//   the block where the next file would go, AO-DOS gives every directory
//   record the disk's first file block (0470), with 0 blocks, address and
//   length.
// - A deleted record keeps its name, blocks and address, with 0377 in both its
//   status and its directory byte.
// - The header's count at 030 counts the records still in use: deleted ones
//   are left out, where MK-DOS counts every record up to the end mark.
// - The header's used blocks at 032 are the first file block plus the blocks
//   of every record in use; the end mark keeps the first free block after the
//   last record and the blocks after it, as in MK-DOS.
// - The disk records no version of the system.
// Not known: whether AO-DOS has a protected status other than 1 (the only
// marked file on the samples has status 1, shown protected); whether AO-DOS
// writes a version anywhere. A disk whose directories were all made before
// its files and that has no deleted record looks as MK-DOS's does, and is
// read as MK-DOS (the same reading, under MK-DOS's name).

namespace disk {
namespace {

using namespace microdos;

struct RecordLook {
    std::uint8_t status;
    std::uint8_t directory;
    bool isDirectory;
    std::uint16_t firstBlock;
};

RecordLook LookAt(std::span<const std::uint8_t> bytes)
{
    return {bytes[kStatusOffset], bytes[kDirectoryOffset], bytes[kNameOffset] == kDirectoryMark,
            ReadLe16(bytes.data() + kFirstBlockOffset)};
}

} // namespace

bool RecogniseAoDos(const DiskImage &image)
{
    if (image.Word(kLabelOffset) != kLabel || image.Word(kMkDosLabelOffset) != kMkDosLabel)
        return false;
    const std::uint16_t firstFileBlock = image.Word(kFirstFileBlockOffset).value_or(0);
    const std::uint64_t headerCount = image.Word(kEntryCountOffset).value_or(0);
    const std::uint64_t capacity = CatalogueCapacity(image);
    std::uint64_t records = 0;
    std::uint64_t deleted = 0;
    bool directoryAtFirstBlock = false;
    std::uint32_t filesEnd = firstFileBlock; // where the files before a record end
    for (std::uint64_t i = 0; i < capacity; ++i) {
        const auto bytes = *image.Bytes(kCatalogueOffset + i * kEntrySize, kEntrySize);
        if (IsEndMark(bytes))
            break;
        const RecordLook record = LookAt(bytes);
        ++records;
        const bool isDeleted = record.status == kStatusDeleted && record.directory == kDirectoryDeleted;
        deleted += isDeleted;
        if (record.isDirectory && !isDeleted) {
            // MK-DOS would have put the files' end here; AO-DOS the first file block.
            if (record.firstBlock != firstFileBlock)
                return false;
            directoryAtFirstBlock = directoryAtFirstBlock || filesEnd > firstFileBlock;
        } else if (!record.isDirectory) {
            const std::uint16_t blocks = ReadLe16(bytes.data() + kBlocksOffset);
            filesEnd = std::max<std::uint32_t>(filesEnd, std::uint32_t{record.firstBlock} + blocks);
        }
    }
    // Deleted records left out of the count, or a directory made after a file
    // that still points at the first file block: either is AO-DOS's own way.
    return (deleted > 0 && headerCount == records - deleted) || directoryAtFirstBlock;
}

DiskCatalogue ReadAoDos(const DiskImage &image)
{
    MicroDosFamilyLayout layout;
    layout.system = &kAoDosSystem;
    layout.countExcludesDeleted = true;
    return ReadMicroDosFamily(image, layout);
}

const DiskSystem kAoDosSystem = {"AO-DOS", RecogniseAoDos, ReadAoDos, nullptr};

} // namespace disk
