/*
 * Recognises a hard-disk image from its first bytes, works out where each logical disk lies in the
 * file, and reads those disks as plain images or as one joined view. A layout is built first:
 * container, partition table, then one place per table entry. Every later read takes its offsets
 * from those places. Stored bytes are inverted, so the table block and each logical disk are
 * flipped after reading and before anything interprets them. Inconsistencies are collected as
 * problems in the layout and carried into the view's catalogue.
 */
#include "hard_disk.h"

#include "disk_systems.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace disk {
namespace {

// Works on a copy, so the caller's bytes stay as stored. A block that does not lie whole within
// the span gives an empty vector, never a partial one.
std::vector<std::uint8_t> InvertedBlock(std::span<const std::uint8_t> disk, std::uint64_t block)
{
    const std::uint64_t offset = block * kBlockSize;
    if (offset + kBlockSize > disk.size())
        return {};
    std::vector<std::uint8_t> bytes(disk.begin() + static_cast<std::ptrdiff_t>(offset),
                                    disk.begin() + static_cast<std::ptrdiff_t>(offset + kBlockSize));
    InvertBytes(bytes);
    return bytes;
}

void ContainerProblems(const HardDiskLayout &layout, std::vector<DiskProblem> &problems)
{
    const HddContainer &container = layout.container;
    // A raw container has no identification block, so its geometry and sector count are zero and
    // comparing them with the table would only report false differences.
    if (container.kind != ContainerKind::Hdi)
        return;
    // Possible because ReadHdiHeader also accepts a block whose integrity byte is wrong, provided
    // its geometry matches its sector count.
    if (!container.integrityKept)
        problems.push_back({ProblemKind::Unreadable, "", Because(ReasonCode::ProblemIntegrityByteWrong)});
    if (container.sectorCount != container.geometry.Blocks())
        problems.push_back({ProblemKind::CountMismatch, "",
                            Because(ReasonCode::ProblemSectorCountDiffers, container.sectorCount,
                                    container.geometry.Blocks())});
    // A table geometry of zero blocks describes no disk, so it is not compared.
    if (container.geometry != layout.table.geometry && layout.table.geometry.Blocks() != 0)
        problems.push_back({ProblemKind::CountMismatch, "",
                            Because(ReasonCode::ProblemGeometryDiffers, container.geometry.cylinders,
                                    container.geometry.heads, container.geometry.sectors)});
}

LogicalDiskPlace PlaceOf(const LogicalDiskEntry &entry, const HardDiskLayout &layout)
{
    LogicalDiskPlace place;
    place.entry = entry;
    // Block numbers in the table count from the disk's sector 0, so the container's data offset is
    // added to get a position in the file.
    place.offset = layout.container.dataOffset + entry.firstBlock * kBlockSize;
    place.size = std::uint64_t{entry.blocks} * kBlockSize;
    const std::uint64_t end = layout.container.dataOffset + layout.blocksInFile * kBlockSize;
    // The first test keeps the unsigned subtraction from wrapping when the disk starts past the
    // end. With 100 blocks in the file, an entry of 50 blocks starting at block 80 gets 20
    // readable blocks and counts as cut.
    place.readable = place.offset >= end ? 0 : std::min(place.size, end - place.offset);
    return place;
}

} // namespace

std::optional<HardDiskLayout> HardDiskLayoutOf(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    HardDiskLayout layout;
    layout.fileSize = fileSize;
    // The identification block is tried first because it decides where sector 0 lies, and so where
    // the table block is looked for.
    if (const std::optional<HddContainer> hdi = ReadHdiHeader(head))
        layout.container = *hdi;
    else
        layout.container = RawContainer();
    // Clamped because subspan must not start past the end; a head that is too short leaves an
    // empty span.
    const std::span<const std::uint8_t> disk = head.subspan(std::min<std::size_t>(head.size(), layout.container.dataOffset));
    layout.table = ReadAltProTable(InvertedBlock(disk, kAltProTableBlock));
    // A raw dump has nothing but its table to identify it, so the table must be plausible. A file
    // accepted by its identification block is kept whatever its table holds.
    if (layout.container.kind == ContainerKind::Raw && !IsPlausibleAltProTable(layout.table))
        return std::nullopt;
    // The division drops a partial last block. PlaceOf measures against this count, so it must be
    // set before the loop below.
    layout.blocksInFile = fileSize < layout.container.dataOffset ? 0 : (fileSize - layout.container.dataOffset) / kBlockSize;
    ContainerProblems(layout, layout.problems);
    layout.problems.insert(layout.problems.end(), layout.table.problems.begin(), layout.table.problems.end());
    for (const LogicalDiskEntry &entry : layout.table.disks)
        layout.disks.push_back(PlaceOf(entry, layout));
    return layout;
}

std::optional<HardDiskLayout> ReadHardDiskLayout(InputFile &input)
{
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(input.Size(), kHardDiskHeadSize)));
    input.ReadAt(0, head.data(), head.size());
    std::optional<HardDiskLayout> layout = HardDiskLayoutOf(head, input.Size());
    // Only a raw candidate small enough to be a floppy image needs the second look, which reads
    // the whole file into memory.
    if (!layout || layout->container.kind != ContainerKind::Raw || input.Size() > kLargestImage)
        return layout;
    ImageBytes bytes(static_cast<std::size_t>(input.Size()));
    input.ReadAt(0, bytes.data(), bytes.size());
    // The bytes go in as stored, without inversion, since this asks whether the file is a floppy
    // image rather than a hard disk.
    if (ReadCatalogue(DiskImage(std::move(bytes))))
        return std::nullopt;
    return layout;
}

DiskImage ReadLogicalDisk(InputFile &input, const LogicalDiskPlace &place)
{
    // Sized by what the file holds, not by what the table promises, so reading a cut disk does not
    // run past the end of the file.
    ImageBytes bytes(static_cast<std::size_t>(place.readable));
    input.ReadAt(place.offset, bytes.data(), bytes.size());
    InvertBytes(std::span<std::uint8_t>(bytes.data(), bytes.size()));
    return DiskImage(std::move(bytes));
}

LogicalVolume ReadLogicalVolume(InputFile &input, const LogicalDiskPlace &place)
{
    LogicalVolume volume{place, ReadLogicalDisk(input, place), std::nullopt};
    volume.catalogue = ReadCatalogue(volume.image);
    // The path stays empty because the problem concerns the whole logical disk; ReadHardDiskView
    // later turns an empty path into the disk's number.
    if (volume.catalogue && place.Cut())
        volume.catalogue->problems.push_back({ProblemKind::OutsideImage, "", CutReason(place)});
    return volume;
}

Reason CutReason(const LogicalDiskPlace &place)
{
    return Because(ReasonCode::ProblemLogicalDiskCut, place.readable / kBlockSize, place.entry.blocks);
}

HardDiskView ReadHardDiskView(InputFile &input, const HardDiskLayout &layout)
{
    HardDiskView view;
    view.disks = layout.disks;
    view.catalogue.systemName = "hard disk";
    view.catalogue.problems = layout.problems;
    // The first pass reads every disk and adds up the sizes, so the joined image is allocated
    // once. Both copies exist until the function returns, which takes about twice the total size
    // in memory.
    std::vector<LogicalVolume> volumes;
    std::uint64_t total = 0;
    for (const LogicalDiskPlace &place : layout.disks) {
        volumes.push_back(ReadLogicalVolume(input, place));
        // Pushed for every disk, with or without a system, so that indexes here match those of
        // view.disks.
        view.systemNames.push_back(volumes.back().catalogue ? std::optional(volumes.back().catalogue->systemName)
                                                           : std::nullopt);
        total += volumes.back().image.Size();
    }
    ImageBytes bytes(static_cast<std::size_t>(total));
    std::uint64_t at = 0;
    for (const LogicalVolume &volume : volumes) {
        // An empty image may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (volume.image.Size() > 0)
            std::memcpy(bytes.data() + at, volume.image.All().data(), volume.image.Size());
        const std::string number = std::to_string(volume.place.entry.number);
        DiskEntry top;
        top.path = number;
        top.names = {number};
        top.type = EntryType::Directory;
        top.isProtected = volume.place.entry.writeProtected;
        // Added even when no system was found, so an unrecognised disk still appears as an empty
        // directory.
        view.catalogue.entries.push_back(top);
        if (volume.catalogue) {
            for (DiskEntry entry : volume.catalogue->entries) {
                // The names are taken while the entry still has its own path; the number is then
                // put in front of both.
                entry.names = EntryNames(entry);
                entry.names.insert(entry.names.begin(), number);
                entry.path = number + "/" + entry.path;
                // Moves the extent from its own disk to the joined image. If disk 0 holds 409600
                // bytes, an extent at 1024 on disk 1 becomes 410624.
                for (Extent &extent : entry.data)
                    extent.offset += at;
                view.catalogue.entries.push_back(std::move(entry));
            }
            for (DiskProblem problem : volume.catalogue->problems) {
                problem.path = problem.path.empty() ? number : number + "/" + problem.path;
                view.catalogue.problems.push_back(std::move(problem));
            }
            view.catalogue.totalBlocks += volume.catalogue->totalBlocks;
            view.catalogue.usedBlocks += volume.catalogue->usedBlocks;
            view.catalogue.freeBlocks += volume.catalogue->freeBlocks;
        }
        // Advances by the bytes actually copied, so a cut disk leaves no gap before the next one.
        at += volume.image.Size();
    }
    view.image = DiskImage(std::move(bytes));
    return view;
}

} // namespace disk
