#include "altpro_partitions.h"

#include "little_endian.h"

#include <algorithm>
#include <string>

namespace disk {
namespace {

// Word i of the block stands for address 176000 + 2i.
constexpr std::size_t kCylindersWord = 0377; // 176776
constexpr std::size_t kHeadsWord = 0376;     // 176774
constexpr std::size_t kSectorsWord = 0375;   // 176772
constexpr std::size_t kCountWord = 0374;     // 176770: count low, boot drive high
constexpr std::size_t kFirstEntryWord = 0373; // 176766: start, then the length below it
constexpr std::uint32_t kHeadsInStartWord = 16; // the start word keeps the head in 4 bits

std::uint16_t WordAt(std::span<const std::uint8_t> block, std::size_t word)
{
    return ReadLe16(block.data() + 2 * word);
}

DiskProblem TableProblem(Reason what)
{
    return {ProblemKind::Unreadable, "", BecauseOf(ReasonCode::ProblemPartitionTable, std::move(what))};
}

DiskProblem EntryProblem(ProblemKind kind, const LogicalDiskEntry &entry, Reason what)
{
    Reason reason = Because(ReasonCode::ProblemLogicalDisk, entry.number);
    reason.inner.push_back(std::move(what));
    return {kind, std::to_string(entry.number), std::move(reason)};
}

LogicalDiskEntry EntryAt(std::span<const std::uint8_t> block, unsigned number, const DriveGeometry &geometry)
{
    LogicalDiskEntry entry;
    entry.number = number;
    const std::uint16_t stored = WordAt(block, kFirstEntryWord - 2 * number);
    entry.writeProtected = (stored & 0x8000u) != 0;
    entry.start = entry.writeProtected ? static_cast<std::uint16_t>(~stored) : stored;
    entry.blocks = WordAt(block, kFirstEntryWord - 2 * number - 1);
    entry.firstBlock = (std::uint64_t{entry.Cylinder()} * geometry.heads + entry.Head()) * geometry.sectors;
    return entry;
}

// A disk's own faults: a head the drive lacks, a place outside the drive.
void JudgeEntry(LogicalDiskEntry &entry, const DriveGeometry &geometry, std::vector<DiskProblem> &problems)
{
    const std::size_t before = problems.size();
    const std::uint64_t diskBlocks = geometry.Blocks();
    if (entry.Head() >= geometry.heads)
        problems.push_back(EntryProblem(ProblemKind::OutsideImage, entry,
                                        Because(ReasonCode::LogicalDiskHeadMissing, entry.Head(), geometry.heads)));
    else if (entry.firstBlock >= diskBlocks)
        problems.push_back(EntryProblem(ProblemKind::OutsideImage, entry,
                                        Because(ReasonCode::LogicalDiskStartsPastDisk, entry.firstBlock, diskBlocks)));
    else if (entry.firstBlock + entry.blocks > diskBlocks)
        problems.push_back(EntryProblem(ProblemKind::OutsideImage, entry,
                                        Because(ReasonCode::LogicalDiskEndsPastDisk, entry.firstBlock + entry.blocks,
                                                diskBlocks)));
    else if (entry.firstBlock <= kAltProTableBlock && entry.blocks > 0)
        problems.push_back(EntryProblem(ProblemKind::Overlap, entry, Because(ReasonCode::LogicalDiskCoversTable)));
    if (entry.blocks == 0)
        problems.push_back(EntryProblem(ProblemKind::Unreadable, entry, Because(ReasonCode::LogicalDiskNoBlocks)));
    entry.sound = problems.size() == before;
}

void JudgeOverlaps(std::vector<LogicalDiskEntry> &disks, std::vector<DiskProblem> &problems)
{
    for (std::size_t i = 0; i < disks.size(); ++i)
        for (std::size_t j = i + 1; j < disks.size(); ++j) {
            LogicalDiskEntry &a = disks[i];
            LogicalDiskEntry &b = disks[j];
            if (a.firstBlock < b.firstBlock + b.blocks && b.firstBlock < a.firstBlock + a.blocks) {
                problems.push_back(EntryProblem(ProblemKind::Overlap, b, Because(ReasonCode::LogicalDiskOverlaps, a.number)));
                a.sound = false;
                b.sound = false;
            }
        }
}

} // namespace

AltProTable ReadAltProTable(std::span<const std::uint8_t> block)
{
    AltProTable table;
    if (block.size() < kBlockSize) {
        table.problems.push_back(TableProblem(Because(ReasonCode::TableBlockPastImage)));
        return table;
    }
    table.geometry = {WordAt(block, kCylindersWord), WordAt(block, kHeadsWord), WordAt(block, kSectorsWord)};
    const std::uint16_t countWord = WordAt(block, kCountWord);
    table.count = countWord & 0xFFu;
    table.bootDrive = countWord >> 8;
    const DriveGeometry &geometry = table.geometry;
    if (geometry.Blocks() == 0) {
        table.problems.push_back(TableProblem(
            Because(ReasonCode::TableGeometryZero, geometry.cylinders, geometry.heads, geometry.sectors)));
        return table;
    }
    if (geometry.heads > kHeadsInStartWord)
        table.problems.push_back(TableProblem(Because(ReasonCode::TableTooManyHeads, geometry.heads, kHeadsInStartWord)));
    if (table.count == 0)
        table.problems.push_back(TableProblem(Because(ReasonCode::TableNoLogicalDisks)));
    // A count the table cannot hold means its words are not a table: none
    // of them is taken for a logical disk.
    if (table.count > kMostLogicalDisks)
        table.problems.push_back(
            TableProblem(Because(ReasonCode::TableCountTooLarge, table.count, kMostLogicalDisks)));
    const unsigned held = table.count > kMostLogicalDisks ? 0 : table.count;
    for (unsigned number = 0; number < held; ++number) {
        table.disks.push_back(EntryAt(block, number, geometry));
        JudgeEntry(table.disks.back(), geometry, table.problems);
    }
    JudgeOverlaps(table.disks, table.problems);
    if (held > 0 && held < kMostLogicalDisks)
        table.checksum = WordAt(block, kFirstEntryWord - 2 * held);
    return table;
}

bool IsPlausibleAltProTable(const AltProTable &table)
{
    return table.problems.empty() && !table.disks.empty() && table.geometry.sectors <= 255 &&
           table.geometry.heads <= kHeadsInStartWord;
}

} // namespace disk
