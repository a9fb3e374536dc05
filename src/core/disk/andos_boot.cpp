#include "andos_boot.h"

#include "andos.h"
#include "boot_block.h"

#include <string>

namespace disk {
namespace {

// The boot sector's NOP, jump and name before the parameter block, and its
// code after it; the parameter block (geometry, label) is the disk's own.
const std::vector<std::pair<std::uint64_t, std::uint64_t>> kBootArea = {
    {0, fat12::kBytesPerSectorAt},
    {0x3E, kBlockSize - 0x3E},
};

std::string LastName(const DiskEntry &entry)
{
    const std::vector<std::string> names = EntryNames(entry);
    return names.empty() ? std::string() : names.back();
}

// ANDOS.SYS in one piece from the first data block; a file found elsewhere
// is named in the fault.
BootParts Find(const DiskImage &image, const DiskCatalogue &catalogue)
{
    BootParts parts;
    parts.bootArea = kBootArea;
    // In the parameter block only: ANDOS would list a label entry in the root as a file.
    parts.labelArea = {{andos::kVolumeLabelAt, andos::kVolumeLabelSize}};
    if (!HasBkBootCode(image)) {
        parts.fault = {BootFault::NoBootBlock, {}, {}};
        return parts;
    }
    const std::optional<Fat12Layout> layout = ReadFat12Layout(image);
    const std::uint64_t systemOffset = layout ? layout->dataOffset : 0;
    const std::string place = "block " + std::to_string(layout ? AndosSystemBlock(*layout) : 0) + " on, in one piece";
    std::optional<std::size_t> misplaced;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        const DiskEntry &entry = catalogue.entries[i];
        if (entry.type != EntryType::File || LastName(entry) != andos::kSystemFile)
            continue;
        // Whole and in one piece: one extent from the first data block, as long as the file.
        if (layout && !entry.cut && entry.data.size() == 1 && entry.data.front().offset == systemOffset) {
            parts.systemFiles = {i};
            parts.loadedByBlock = 1;
            return parts;
        }
        if (!misplaced)
            misplaced = i;
    }
    parts.fault = misplaced ? NotBootable{BootFault::SystemFileMisplaced, catalogue.entries[*misplaced].path, place}
                            : NotBootable{BootFault::SystemFileMissing, std::string(andos::kSystemFile), {}};
    return parts;
}

} // namespace

NotBootable CheckAndosBoot(const DiskImage &image, const DiskCatalogue &catalogue)
{
    return Find(image, catalogue).fault;
}

BootParts AndosBootParts(const DiskImage &image, const DiskCatalogue &catalogue)
{
    return Find(image, catalogue);
}

} // namespace disk
