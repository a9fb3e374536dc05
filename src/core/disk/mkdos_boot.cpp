#include "mkdos_boot.h"

#include "boot_block.h"
#include "microdos.h"

#include <optional>
#include <string>

namespace disk {
namespace {

// Block 0's code: all of it before the MicroDOS label at 0400, except the
// header's entry count and used blocks at 030 and 032, which are the disk's own.
const std::vector<std::pair<std::uint64_t, std::uint64_t>> kBootArea = {
    {0, microdos::kEntryCountOffset},
    {microdos::kUsedBlocksOffset + 2, microdos::kLabelOffset - (microdos::kUsedBlocksOffset + 2)},
};
constexpr const char *kMonitorName = "MONITOR";
constexpr const char *kDosNamePrefix = "MKDOS"; // "MKDOS V3.15"
constexpr const char *kShellName = "MC"; // in any directory: the DOS finds it by its name

std::string LastName(const DiskEntry &entry)
{
    const std::vector<std::string> names = EntryNames(entry);
    return names.empty() ? std::string() : names.back();
}

std::optional<std::uint64_t> FirstBlockOf(const DiskEntry &entry)
{
    if (entry.data.empty())
        return std::nullopt;
    return entry.data.front().offset / kBlockSize;
}

// The first file named so (by whole name, or by its start), preferring one
// that begins at block; none when the disk has no such file.
std::optional<std::size_t> FindSystemFile(const DiskCatalogue &catalogue, const std::string &name, bool prefix,
                                          std::uint64_t block)
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        const DiskEntry &entry = catalogue.entries[i];
        const std::string last = LastName(entry);
        if (entry.type != EntryType::File || entry.logicalDisk || (prefix ? last.rfind(name, 0) != 0 : last != name))
            continue;
        if (FirstBlockOf(entry) == block)
            return i;
        if (!found)
            found = i;
    }
    return found;
}

std::string BlockPlace(std::uint64_t block)
{
    return "block " + std::to_string(block);
}

// MONITOR at the first file block, the DOS right after it.
BootParts Find(const DiskImage &image, const DiskCatalogue &catalogue)
{
    BootParts parts;
    parts.bootArea = kBootArea;
    if (!HasBkBootCode(image)) {
        parts.fault = {BootFault::NoBootBlock, {}, {}};
        return parts;
    }
    const std::uint64_t firstBlock = image.Word(microdos::kFirstFileBlockOffset).value_or(0);
    const std::optional<std::size_t> monitor = FindSystemFile(catalogue, kMonitorName, false, firstBlock);
    if (!monitor) {
        parts.fault = {BootFault::SystemFileMissing, kMonitorName, {}};
        return parts;
    }
    const DiskEntry &monitorEntry = catalogue.entries[*monitor];
    if (FirstBlockOf(monitorEntry) != firstBlock || monitorEntry.cut) {
        parts.fault = {BootFault::SystemFileMisplaced, monitorEntry.path, BlockPlace(firstBlock)};
        return parts;
    }
    const std::uint64_t dosBlock = firstBlock + monitorEntry.blocks;
    const std::optional<std::size_t> dos = FindSystemFile(catalogue, kDosNamePrefix, true, dosBlock);
    if (!dos) {
        parts.fault = {BootFault::SystemFileMissing, kDosNamePrefix, {}};
        return parts;
    }
    if (FirstBlockOf(catalogue.entries[*dos]) != dosBlock || catalogue.entries[*dos].cut) {
        parts.fault = {BootFault::SystemFileMisplaced, catalogue.entries[*dos].path, BlockPlace(dosBlock)};
        return parts;
    }
    parts.systemFiles = {*monitor, *dos};
    parts.loadedByBlock = 2;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        const DiskEntry &entry = catalogue.entries[i];
        if (entry.type == EntryType::File && !entry.logicalDisk && !entry.cut && LastName(entry) == kShellName) {
            parts.systemFiles.push_back(i);
            break;
        }
    }
    return parts;
}

} // namespace

NotBootable CheckMkDosBoot(const DiskImage &image, const DiskCatalogue &catalogue)
{
    return Find(image, catalogue).fault;
}

BootParts MkDosBootParts(const DiskImage &image, const DiskCatalogue &catalogue)
{
    return Find(image, catalogue);
}

} // namespace disk
