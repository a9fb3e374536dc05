#pragma once

// The FAT12 file system under ANDOS: the BIOS parameter block of the boot
// sector, the allocation table (both copies), cluster chains, the root
// directory and subdirectories. Every chain is followed at most as many steps
// as the volume has clusters, and what is wrong with it becomes a problem.

#include "disk_image.h"
#include "little_endian.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace disk {

inline constexpr std::size_t kFatEntrySize = 32;
inline constexpr std::size_t kFatNameSize = 8;
inline constexpr std::size_t kFatExtensionSize = 3;

// Attribute bits of a directory entry.
inline constexpr std::uint8_t kFatReadOnly = 0x01;
inline constexpr std::uint8_t kFatHidden = 0x02;
inline constexpr std::uint8_t kFatVolumeLabel = 0x08;
inline constexpr std::uint8_t kFatDirectory = 0x10;
inline constexpr std::uint8_t kFatLongNamePart = 0x0F; // all of the low four bits

namespace fat12 {
// Fields of the BIOS parameter block, by their offset in the boot sector.
inline constexpr std::uint64_t kBytesPerSectorAt = 0x0B;
inline constexpr std::uint64_t kSectorsPerClusterAt = 0x0D;
inline constexpr std::uint64_t kReservedSectorsAt = 0x0E;
inline constexpr std::uint64_t kFatCountAt = 0x10;
inline constexpr std::uint64_t kRootEntriesAt = 0x11;
inline constexpr std::uint64_t kTotalSectorsAt = 0x13;
inline constexpr std::uint64_t kSectorsPerFatAt = 0x16;
inline constexpr std::uint64_t kLargeTotalSectorsAt = 0x20;
inline constexpr std::uint64_t kMediaAt = 0x15;
inline constexpr std::uint64_t kSectorsPerTrackAt = 0x18;
inline constexpr std::uint64_t kHeadsAt = 0x1A;
inline constexpr std::uint64_t kFileSystemTypeAt = 0x36;

// Fields of a directory entry.
inline constexpr std::size_t kAttributesAt = 0x0B;
inline constexpr std::size_t kFirstClusterAt = 0x1A;
inline constexpr std::size_t kSizeAt = 0x1C;
inline constexpr std::uint8_t kNeverUsed = 0x00;
inline constexpr std::uint8_t kDeleted = 0xE5;
inline constexpr std::uint8_t kStoredE5 = 0x05; // a name that begins with code 0345
inline constexpr std::uint8_t kDot = '.';

// Table values: from 0xFF8 on a chain ends; 0xFF7 marks a bad cluster.
inline constexpr std::uint16_t kFreeCluster = 0x000;
inline constexpr std::uint16_t kBadCluster = 0xFF7;
inline constexpr std::uint16_t kFirstEndMark = 0xFF8;
inline constexpr std::uint32_t kMostFat12Clusters = 4084;
inline constexpr std::uint16_t kEndOfChain = 0xFFF;
} // namespace fat12

// Where the parts of a FAT12 volume lie.
struct Fat12Layout {
    std::uint32_t bytesPerSector = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t fatCount = 0;
    std::uint32_t rootEntries = 0;
    std::uint32_t totalSectors = 0;
    std::uint64_t fatOffset = 0; // of the first copy
    std::uint64_t fatBytes = 0;  // of one copy
    std::uint64_t rootOffset = 0;
    std::uint64_t dataOffset = 0;   // of cluster 2, the first data cluster
    std::uint32_t clusterCount = 0; // data clusters, numbered from 2

    std::uint32_t ClusterBytes() const { return bytesPerSector * sectorsPerCluster; }
    std::uint32_t BlocksPerCluster() const { return ClusterBytes() / static_cast<std::uint32_t>(kBlockSize); }
};

// The layout, when the boot sector holds the parameter block of a FAT12 volume
// of 512-byte blocks; nothing when it does not.
std::optional<Fat12Layout> ReadFat12Layout(const DiskImage &image);

// The table entry of a cluster in the copy of the FAT at tableOffset; none
// when it lies outside the image. Setting one changes only its twelve bits.
std::optional<std::uint16_t> Fat12TableEntry(const DiskImage &image, std::uint64_t tableOffset, std::uint32_t cluster);
bool SetFat12TableEntry(DiskImage &image, std::uint64_t tableOffset, std::uint32_t cluster, std::uint16_t value);

// One directory entry in use.
struct Fat12Record {
    std::uint64_t offset = 0;                // of its 32 bytes in the image
    std::array<std::uint8_t, kFatEntrySize> bytes{}; // as stored, with a leading 005 given back as 0345
    std::uint8_t attributes = 0;
    std::uint16_t firstCluster = 0;
    std::uint32_t size = 0;

    std::span<const std::uint8_t> Name() const { return std::span(bytes).first(kFatNameSize); }
    std::span<const std::uint8_t> Extension() const { return std::span(bytes).subspan(kFatNameSize, kFatExtensionSize); }
    std::uint8_t Byte(std::size_t at) const { return bytes[at]; }
    std::uint16_t Word(std::size_t at) const { return ReadLe16(bytes.data() + at); }
};

// A chain followed: the clusters that could be read and their bytes.
struct Fat12Chain {
    std::vector<std::uint32_t> clusters;
    std::vector<Extent> data; // consecutive clusters joined, the last cut to the file's size
};

// A volume being read: remembers which file owns each cluster, so that
// crossed chains and clusters no file owns can be told.
class Fat12Volume {
public:
    Fat12Volume(const DiskImage &image, const Fat12Layout &layout);

    const Fat12Layout &Layout() const { return layout_; }
    // The root directory's entries in use, in order.
    std::vector<Fat12Record> RootRecords();
    // A subdirectory's entries in use, without "." and "..".
    std::vector<Fat12Record> SubdirectoryRecords(const Fat12Record &directory, const std::string &path);
    // A file's data, its chain checked against its size.
    Fat12Chain FileChain(const Fat12Record &file, const std::string &path);

    std::uint32_t FreeClusters() const;
    std::uint32_t FreeRootEntries() const;
    // Once every chain was followed: the copies of the table that disagree,
    // and clusters marked in use that no file or directory owns.
    void CheckAllocation();
    std::vector<DiskProblem> TakeProblems() { return std::move(problems_); }

private:
    std::optional<std::uint16_t> Next(std::uint32_t cluster, std::uint32_t copy = 0) const;
    bool IsDataCluster(std::uint32_t value) const { return value >= 2 && value < layout_.clusterCount + 2; }
    Fat12Chain Follow(std::uint32_t start, std::optional<std::uint32_t> size, const std::string &path);
    // Adds the entries in use from a stretch of a directory; true when its end mark was met.
    bool RecordsIn(std::uint64_t offset, std::uint64_t length, bool skipDotEntries, std::vector<Fat12Record> &records) const;
    void Report(ProblemKind kind, const std::string &path, Reason reason);

    const DiskImage &image_;
    Fat12Layout layout_;
    std::vector<std::string> owners_;      // by cluster number: the path that owns it
    std::vector<bool> ownedByDirectory_;   // by cluster number
    std::vector<DiskProblem> problems_;
};

} // namespace disk
