#include "fat12.h"

#include "disk_problems.h"

#include <algorithm>

namespace disk {
namespace {

using namespace fat12;

bool IsPowerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// A count of n things by the code for one or for more.
Reason Count(ReasonCode one, ReasonCode more, std::size_t n)
{
    return Because(n == 1 ? one : more, n);
}

} // namespace

std::optional<std::uint16_t> Fat12TableEntry(const DiskImage &image, std::uint64_t tableOffset, std::uint32_t cluster)
{
    // Twelve bits an entry: two entries share the middle byte of three.
    const auto word = image.Word(tableOffset + cluster * std::uint64_t{3} / 2);
    if (!word)
        return std::nullopt;
    return static_cast<std::uint16_t>(cluster % 2 == 0 ? *word & 0xFFF : *word >> 4);
}

bool SetFat12TableEntry(DiskImage &image, std::uint64_t tableOffset, std::uint32_t cluster, std::uint16_t value)
{
    const std::uint64_t at = tableOffset + cluster * std::uint64_t{3} / 2;
    const auto word = image.Word(at);
    if (!word)
        return false;
    const std::uint16_t merged = cluster % 2 == 0 ? static_cast<std::uint16_t>((*word & 0xF000) | (value & 0xFFF))
                                                  : static_cast<std::uint16_t>((*word & 0x000F) | (value << 4));
    return image.SetWord(at, merged);
}

std::optional<Fat12Layout> ReadFat12Layout(const DiskImage &image)
{
    const auto bytesPerSector = image.Word(kBytesPerSectorAt);
    const auto sectorsPerCluster = image.Byte(kSectorsPerClusterAt);
    const auto reservedSectors = image.Word(kReservedSectorsAt);
    const auto fatCount = image.Byte(kFatCountAt);
    const auto rootEntries = image.Word(kRootEntriesAt);
    const auto totalSectors = image.Word(kTotalSectorsAt);
    const auto sectorsPerFat = image.Word(kSectorsPerFatAt);
    const auto largeTotalLow = image.Word(kLargeTotalSectorsAt);
    const auto largeTotalHigh = image.Word(kLargeTotalSectorsAt + 2);
    // The last field lies furthest in: when it is there, so are all the others.
    if (!largeTotalHigh || *bytesPerSector != kBlockSize || !IsPowerOfTwo(*sectorsPerCluster) || *reservedSectors == 0 ||
        *fatCount == 0 || *fatCount > 2 || *rootEntries == 0 || *sectorsPerFat == 0)
        return std::nullopt;

    Fat12Layout layout;
    layout.bytesPerSector = *bytesPerSector;
    layout.sectorsPerCluster = *sectorsPerCluster;
    layout.fatCount = *fatCount;
    layout.rootEntries = *rootEntries;
    layout.totalSectors = *totalSectors != 0 ? *totalSectors : (std::uint32_t{*largeTotalHigh} << 16) | *largeTotalLow;
    const std::uint32_t rootSectors = (*rootEntries * kFatEntrySize + kBlockSize - 1) / kBlockSize;
    const std::uint32_t dataSector = *reservedSectors + *fatCount * std::uint32_t{*sectorsPerFat} + rootSectors;
    if (dataSector >= layout.totalSectors)
        return std::nullopt;
    layout.fatOffset = std::uint64_t{*reservedSectors} * kBlockSize;
    layout.fatBytes = std::uint64_t{*sectorsPerFat} * kBlockSize;
    layout.rootOffset = layout.fatOffset + *fatCount * layout.fatBytes;
    layout.dataOffset = std::uint64_t{dataSector} * kBlockSize;
    // A cluster number the table has no room for cannot be used.
    const std::uint64_t tableEntries = layout.fatBytes * 2 / 3;
    const std::uint64_t clusters = std::min<std::uint64_t>((layout.totalSectors - dataSector) / layout.sectorsPerCluster,
                                                           tableEntries > 2 ? tableEntries - 2 : 0);
    if (clusters == 0 || clusters > kMostFat12Clusters)
        return std::nullopt;
    layout.clusterCount = static_cast<std::uint32_t>(clusters);
    return layout;
}

Fat12Volume::Fat12Volume(const DiskImage &image, const Fat12Layout &layout)
    : image_(image), layout_(layout), owners_(layout.clusterCount + 2), ownedByDirectory_(layout.clusterCount + 2)
{
    if (!image_.Contains(layout_.fatOffset, layout_.fatBytes))
        Report(ProblemKind::OutsideImage, {}, Because(ReasonCode::ProblemFatPastImage));
    if (!image_.Contains(layout_.rootOffset, std::uint64_t{layout_.rootEntries} * kFatEntrySize))
        Report(ProblemKind::OutsideImage, {}, Because(ReasonCode::ProblemRootPastImage));
}

std::optional<std::uint16_t> Fat12Volume::Next(std::uint32_t cluster, std::uint32_t copy) const
{
    const std::uint64_t tableOffset = layout_.fatOffset + copy * layout_.fatBytes;
    if (!image_.Contains(tableOffset, layout_.fatBytes))
        return std::nullopt;
    return Fat12TableEntry(image_, tableOffset, cluster);
}

void Fat12Volume::Report(ProblemKind kind, const std::string &path, Reason reason)
{
    problems_.push_back({kind, path, std::move(reason)});
}

bool Fat12Volume::RecordsIn(std::uint64_t offset, std::uint64_t length, bool skipDotEntries,
                            std::vector<Fat12Record> &records) const
{
    for (std::uint64_t at = offset; at + kFatEntrySize <= offset + length; at += kFatEntrySize) {
        const auto bytes = image_.Bytes(at, kFatEntrySize);
        if (!bytes || (*bytes)[0] == kNeverUsed)
            return true;
        if ((*bytes)[0] == kDeleted || ((*bytes)[kAttributesAt] & kFatLongNamePart) == kFatLongNamePart ||
            (skipDotEntries && (*bytes)[0] == kDot))
            continue;
        Fat12Record record;
        record.offset = at;
        std::copy(bytes->begin(), bytes->end(), record.bytes.begin());
        if (record.bytes[0] == kStoredE5)
            record.bytes[0] = kDeleted;
        record.attributes = record.bytes[kAttributesAt];
        record.firstCluster = record.Word(kFirstClusterAt);
        record.size = record.Word(kSizeAt) | (std::uint32_t{record.Word(kSizeAt + 2)} << 16);
        records.push_back(record);
    }
    return false;
}

std::vector<Fat12Record> Fat12Volume::RootRecords()
{
    std::vector<Fat12Record> records;
    RecordsIn(layout_.rootOffset, std::uint64_t{layout_.rootEntries} * kFatEntrySize, false, records);
    // An entry never used ends the directory; entries in use after it are
    // lost to every reader, and the next file added would bring them back.
    bool ended = false;
    for (std::uint32_t i = 0; i < layout_.rootEntries; ++i) {
        const auto first = image_.Byte(layout_.rootOffset + std::uint64_t{i} * kFatEntrySize);
        if (!first)
            break;
        if (*first == kNeverUsed) {
            ended = true;
        } else if (ended && *first != kDeleted) {
            problems_.push_back(EntriesAfterTheEnd(i, EndedArea::RootDirectory));
            break;
        }
    }
    return records;
}

std::vector<Fat12Record> Fat12Volume::SubdirectoryRecords(const Fat12Record &directory, const std::string &path)
{
    const std::uint32_t start = directory.firstCluster;
    if (IsDataCluster(start) && ownedByDirectory_[start]) {
        Report(ProblemKind::DirectoryLoop, path, Because(ReasonCode::ProblemDirectoryLeadsBack, start));
        return {};
    }
    if (start == 0) {
        Report(ProblemKind::ChainEndsEarly, path, Because(ReasonCode::ProblemDirectoryWithoutClusters));
        return {};
    }
    const Fat12Chain chain = Follow(start, std::nullopt, path);
    for (const std::uint32_t cluster : chain.clusters)
        ownedByDirectory_[cluster] = true;
    std::vector<Fat12Record> records;
    for (const Extent &extent : chain.data) {
        if (RecordsIn(extent.offset, extent.length, true, records))
            break;
    }
    return records;
}

Fat12Chain Fat12Volume::FileChain(const Fat12Record &file, const std::string &path)
{
    if (file.size == 0) {
        if (file.firstCluster != 0)
            Report(ProblemKind::CountMismatch, path, Because(ReasonCode::ProblemEmptyFileHasCluster, file.firstCluster));
        return {};
    }
    if (file.firstCluster == 0) {
        Report(ProblemKind::ChainEndsEarly, path,
               Count(ReasonCode::ProblemNoClustersForByte, ReasonCode::ProblemNoClustersForBytes, file.size));
        return {};
    }
    return Follow(file.firstCluster, file.size, path);
}

Fat12Chain Fat12Volume::Follow(std::uint32_t start, std::optional<std::uint32_t> size, const std::string &path)
{
    const std::uint32_t clusterBytes = layout_.ClusterBytes();
    const std::optional<std::uint64_t> needed =
        size ? std::optional<std::uint64_t>((std::uint64_t{*size} + clusterBytes - 1) / clusterBytes) : std::nullopt;
    // How far a chain that stopped short went: "2 of 5 clusters", "1 cluster".
    const auto afterOf = [&](ReasonCode code, std::uint32_t cluster, const Fat12Chain &chain) {
        Reason reason = Because(code, cluster);
        reason.inner.push_back(needed ? Because(ReasonCode::ChainLengthOfNeeded, chain.clusters.size(), *needed)
                                      : Count(ReasonCode::ChainLengthOneCluster, ReasonCode::ChainLengthClusters,
                                              chain.clusters.size()));
        return reason;
    };
    std::uint64_t remaining = size.value_or(UINT64_MAX);
    std::vector<bool> seen(layout_.clusterCount + 2);
    Fat12Chain chain;
    std::uint32_t cluster = start;
    // Each step visits a cluster not seen before, so the walk ends within the volume's count.
    while (true) {
        if (!IsDataCluster(cluster)) {
            Report(ProblemKind::OutsideImage, path, Because(ReasonCode::ProblemChainOutsideVolume, cluster));
            break;
        }
        if (seen[cluster]) {
            Report(ProblemKind::ChainLoop, path, Because(ReasonCode::ProblemChainLoops, cluster));
            break;
        }
        seen[cluster] = true;
        if (owners_[cluster].empty())
            owners_[cluster] = path;
        else
            Report(ProblemKind::ChainCrossed, path, Because(ReasonCode::ProblemChainCrosses, owners_[cluster], cluster));
        const std::uint64_t offset = layout_.dataOffset + std::uint64_t{cluster - 2} * clusterBytes;
        const std::uint64_t length = std::min<std::uint64_t>(clusterBytes, remaining);
        if (!image_.Contains(offset, length)) {
            Report(ProblemKind::OutsideImage, path, Because(ReasonCode::ProblemClusterPastImage, cluster));
            break;
        }
        if (!chain.data.empty() && chain.data.back().offset + chain.data.back().length == offset)
            chain.data.back().length += length;
        else
            chain.data.push_back({offset, length});
        chain.clusters.push_back(cluster);
        remaining -= length;

        const std::optional<std::uint16_t> next = Next(cluster);
        if (!next)
            break; // the table lies outside the image, as reported already
        if (*next == kFreeCluster || *next == kBadCluster) {
            Report(ProblemKind::ChainEndsEarly, path,
                   afterOf(*next == kFreeCluster ? ReasonCode::ProblemChainIntoFreeCluster
                                                 : ReasonCode::ProblemChainIntoBadCluster,
                           cluster, chain));
            break;
        }
        if (needed && chain.clusters.size() == *needed) {
            if (*next < kFirstEndMark)
                Report(ProblemKind::CountMismatch, path, Because(ReasonCode::ProblemChainPastSize, *next));
            break;
        }
        if (*next >= kFirstEndMark) {
            if (needed)
                Report(ProblemKind::ChainEndsEarly, path, afterOf(ReasonCode::ProblemChainEndsEarly, cluster, chain));
            break;
        }
        cluster = *next;
    }
    return chain;
}

// Only clusters the image holds: one cut short has no room past its end.
std::uint32_t Fat12Volume::FreeClusters() const
{
    std::uint32_t free = 0;
    for (std::uint32_t cluster = 2; cluster < layout_.clusterCount + 2; ++cluster)
        free += Next(cluster) == kFreeCluster &&
                image_.Contains(layout_.dataOffset + std::uint64_t{cluster - 2} * layout_.ClusterBytes(), layout_.ClusterBytes());
    return free;
}

std::uint32_t Fat12Volume::FreeRootEntries() const
{
    std::uint32_t free = 0;
    for (std::uint32_t i = 0; i < layout_.rootEntries; ++i) {
        const auto first = image_.Byte(layout_.rootOffset + std::uint64_t{i} * kFatEntrySize);
        free += first == kNeverUsed || first == kDeleted;
    }
    return free;
}

void Fat12Volume::CheckAllocation()
{
    if (layout_.totalSectors > image_.BlockCount())
        problems_.push_back(HeaderCountDisagrees(ReasonCode::ProblemHeaderCountsSectors, layout_.totalSectors, image_.BlockCount()));
    for (std::uint32_t copy = 1; copy < layout_.fatCount; ++copy) {
        if (!image_.Contains(layout_.fatOffset + copy * layout_.fatBytes, layout_.fatBytes)) {
            Report(ProblemKind::OutsideImage, {}, Because(ReasonCode::ProblemFatCopyPastImage, copy + 1));
            continue;
        }
        std::size_t differing = 0;
        std::uint32_t first = 0;
        for (std::uint32_t cluster = 2; cluster < layout_.clusterCount + 2; ++cluster) {
            if (Next(cluster, copy) != Next(cluster)) {
                if (differing++ == 0)
                    first = cluster;
            }
        }
        if (differing > 0)
            Report(ProblemKind::FreeSpaceMismatch, {},
                   Because(differing == 1 ? ReasonCode::ProblemFatCopyDiffersAtCluster
                                          : ReasonCode::ProblemFatCopyDiffersAtClusters,
                           copy + 1, differing, first));
    }
    std::size_t lost = 0;
    std::uint32_t firstLost = 0;
    for (std::uint32_t cluster = 2; cluster < layout_.clusterCount + 2; ++cluster) {
        const auto value = Next(cluster);
        if (value && *value != kFreeCluster && *value != kBadCluster && owners_[cluster].empty()) {
            if (lost++ == 0)
                firstLost = cluster;
        }
    }
    if (lost > 0)
        Report(ProblemKind::LostSpace, {},
               Because(lost == 1 ? ReasonCode::ProblemLostCluster : ReasonCode::ProblemLostClusters, lost, firstLost));
}

} // namespace disk
