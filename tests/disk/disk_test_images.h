#pragma once

// Disk images the tests build themselves, field by field, from the layouts
// the readers follow.

#include "disk/disk_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace disk_test {

using Bytes = std::vector<std::uint8_t>;

// A UTF-8 name in BK codes, padded with blanks to size bytes.
Bytes BkName(const std::string &utf8, std::size_t size);

// Writes a little-endian word / byte run into an image.
void PutWord(Bytes &image, std::size_t offset, std::uint16_t value);
void PutBytes(Bytes &image, std::size_t offset, const Bytes &bytes);

// An 800 KB FAT12 disk as ANDOS formats it: 512-byte sectors, 4 to a
// cluster, two 2-sector FATs, 112 root entries, the BK's boot mark and the
// system's name in the boot sector.
class Fat12ImageBuilder {
public:
    static constexpr std::size_t kSectorsPerCluster = 4;
    static constexpr std::size_t kClusterBytes = kSectorsPerCluster * 512;
    static constexpr std::size_t kRootEntries = 112;
    static constexpr std::size_t kFatOffset = 512;
    static constexpr std::size_t kFatBytes = 1024;
    static constexpr std::size_t kRootOffset = kFatOffset + 2 * kFatBytes;
    static constexpr std::size_t kDataOffset = kRootOffset + kRootEntries * 32;
    static constexpr std::uint16_t kClusterCount = (1600 - 1 - 4 - 7) / kSectorsPerCluster;

    explicit Fat12ImageBuilder(const std::string &volumeLabel = "ANDOS V3.30");

    // A root entry; name is the eleven bytes of name and extension.
    struct Entry {
        Bytes name;
        std::uint8_t attributes = 0;
        std::uint8_t directoryNumber = 0; // a directory's own number
        std::uint8_t parentNumber = 0;
        std::uint16_t address = 0;
        std::uint16_t firstCluster = 0;
        std::uint32_t size = 0;
    };
    void SetRootEntry(std::size_t index, const Entry &entry);
    static Entry File(const std::string &name, const std::string &extension, std::uint8_t parent,
                      std::uint16_t address, std::uint16_t firstCluster, std::uint32_t size);
    static Entry Directory(const std::string &name, std::uint8_t number, std::uint8_t parent);

    // Writes data into the clusters given, chains them in both FAT copies
    // and ends the chain; returns the first cluster.
    std::uint16_t Store(const Bytes &data, const std::vector<std::uint16_t> &clusters);
    // Sets one FAT entry, in both copies or in one.
    void SetFat(std::uint16_t cluster, std::uint16_t value);
    void SetFatCopy(int copy, std::uint16_t cluster, std::uint16_t value);

    Bytes &Image() { return image_; }
    disk::DiskImage Build() const { return disk::DiskImage(image_); }

private:
    Bytes image_;
};

// n bytes of a pattern that differs with the seed.
Bytes Pattern(std::size_t n, unsigned seed);

// The catalogue's problems, a line each, for failure messages.
std::string Problems(const disk::DiskCatalogue &catalogue);
// Whether a problem of that kind has the text in it.
bool HasProblem(const disk::DiskCatalogue &catalogue, disk::ProblemKind kind, const std::string &text);
// Fails the test for every extent that does not lie in the image.
void ExpectExtentsInside(const disk::DiskImage &image, const disk::DiskCatalogue &catalogue);

// Whole files at UTF-8 paths on every system: a plain std::string path means
// the ANSI code page on Windows, where the program's own paths are UTF-8.
Bytes ReadUtf8File(const std::string &path);
void WriteUtf8File(const std::string &path, const Bytes &bytes);

// What a test expects of one entry of a catalogue.
struct ExpectedEntry {
    const char *path;
    disk::EntryType type;
    std::uint32_t size;
    std::optional<std::uint16_t> address;
    std::uint32_t blocks;
    bool isProtected;
    bool hidden;
};
// Compares the catalogue's entries, in order, with the expected ones.
void ExpectEntries(const disk::DiskCatalogue &catalogue, std::span<const ExpectedEntry> expected);

} // namespace disk_test

namespace disk_test {

// An RT-11 volume of 800 KB: a home block with its marks and a directory of
// segments from block 6; entries are added segment by segment.
class Rt11ImageBuilder {
public:
    static constexpr std::size_t kFirstSegmentBlock = 6;

    explicit Rt11ImageBuilder(std::uint16_t segments, std::uint16_t extraBytes = 0);

    // Starts a segment: its header, with the block its first entry's file starts at.
    void BeginSegment(std::uint16_t segment, std::uint16_t next, std::uint16_t startBlock);
    // An entry of the current segment; name is "NAME.EXT" in RAD-50's characters.
    void AddEntry(std::uint16_t status, const std::string &name, std::uint16_t blocks);
    void EndSegment();
    std::size_t SegmentOffset(std::uint16_t segment) const { return (kFirstSegmentBlock + (segment - 1u) * 2) * 512; }

    Bytes &Image() { return image_; }
    disk::DiskImage Build() const { return disk::DiskImage(image_); }

private:
    Bytes image_;
    std::uint16_t extraBytes_;
    std::size_t next_ = 0; // where the next entry goes
};

// A word of three RAD-50 characters.
std::uint16_t Rad50(const std::string &three);

} // namespace disk_test
