#pragma once

// BK floppy images: a raw dump of 512-byte sectors in track order, read whole
// into memory, and what a disk system finds on it. Every field of the image is
// read through DiskImage's bounds-checked accessors, so a damaged image can
// never lead a reader outside its bytes.

#include "file_layer.h"
#include "typed_reason.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace disk {

inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::size_t kImageSize800 = 819200; // 80 tracks, 2 sides, 10 sectors
inline constexpr std::size_t kImageSize400 = 409600; // one side
inline constexpr std::size_t kLargestImage = 2 * 1024 * 1024;

// An image's bytes, not cleared when they are made: an image read from a
// file is filled by the read, and clearing it first cost a fifth of a listing.
class ImageBytes {
public:
    explicit ImageBytes(std::size_t size = 0)
        : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size))
        , size_(size)
    {
    }
    explicit ImageBytes(std::span<const std::uint8_t> bytes) : ImageBytes(bytes.size())
    {
        if (size_ > 0)
            std::memcpy(bytes_.get(), bytes.data(), size_);
    }
    ImageBytes(const ImageBytes &other) : ImageBytes(std::span<const std::uint8_t>(other)) {}
    ImageBytes &operator=(const ImageBytes &other)
    {
        if (this != &other)
            *this = ImageBytes(other);
        return *this;
    }
    ImageBytes(ImageBytes &&other) noexcept : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)) {}
    ImageBytes &operator=(ImageBytes &&other) noexcept
    {
        bytes_ = std::move(other.bytes_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::uint8_t *data() { return bytes_.get(); }
    const std::uint8_t *data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::uint8_t *begin() { return bytes_.get(); }
    std::uint8_t *end() { return bytes_.get() + size_; }
    const std::uint8_t *begin() const { return bytes_.get(); }
    const std::uint8_t *end() const { return bytes_.get() + size_; }
    std::uint8_t &operator[](std::size_t at) { return bytes_[at]; }
    std::uint8_t operator[](std::size_t at) const { return bytes_[at]; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

// The image's bytes with checked access: every read outside the image gives
// nothing instead of touching memory it does not own.
class DiskImage {
public:
    explicit DiskImage(ImageBytes bytes) : bytes_(std::move(bytes)) {}
    explicit DiskImage(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }
    std::size_t BlockCount() const { return bytes_.size() / kBlockSize; }
    bool Contains(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::optional<std::uint8_t> Byte(std::uint64_t offset) const;
    // Little-endian 16-bit word, as the BK stores them.
    std::optional<std::uint16_t> Word(std::uint64_t offset) const;
    // count bytes from offset; empty when they do not all lie in the image.
    std::optional<std::span<const std::uint8_t>> Bytes(std::uint64_t offset, std::uint64_t count) const;
    std::span<const std::uint8_t> All() const { return bytes_; }

    // Writes, checked as the reads are: false, with nothing changed, when
    // they do not lie wholly in the image.
    bool SetByte(std::uint64_t offset, std::uint8_t value);
    bool SetWord(std::uint64_t offset, std::uint16_t value);
    bool SetBytes(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    bool Fill(std::uint64_t offset, std::uint64_t count, std::uint8_t value);

private:
    ImageBytes bytes_;
};

// Where one piece of a file's data lies in the image.
struct Extent {
    std::uint64_t offset = 0; // bytes from the start of the image
    std::uint64_t length = 0;
};

enum class EntryType { File, Directory };

// One file or directory as the disk's catalogue describes it.
struct DiskEntry {
    std::string path;  // UTF-8, directories joined by '/', trailing blanks trimmed
    std::vector<std::string> names; // the same path as its names, outermost first (a name may hold '/')
    EntryType type = EntryType::File;
    std::uint32_t size = 0;                 // bytes of data (0 for a directory)
    std::optional<std::uint16_t> address;   // load address; none where the system keeps none
    std::uint32_t blocks = 0;               // blocks the entry occupies
    bool isProtected = false;
    bool hidden = false;
    bool logicalDisk = false;               // the file holds a disk of its own (MK-DOS)
    bool cut = false;                       // the image ends inside the data: only the part there is is read
    bool deleted = false;                   // a record the DOS does not show (listed by list --all only)
    std::vector<Extent> data;               // the data, in order; empty for a directory
};

// What a check or a reader found wrong. The kind is for programs; the text,
// in English, is for people and names the facts ("extends past the end of
// the image").
enum class ProblemKind {
    OutsideImage,        // an entry points outside the image
    Overlap,             // two files share blocks
    CountMismatch,       // a header count disagrees with the catalogue
    FreeSpaceMismatch,   // free-space bookkeeping disagrees with the files
    ChainLoop,           // a FAT chain loops
    ChainCrossed,        // two FAT chains share a cluster
    ChainEndsEarly,      // a FAT chain ends before the file's size
    UndecodableName,     // a name byte has no character
    DirectoryLoop,       // a directory is its own ancestor
    LostSpace,           // space marked in use that nothing owns: lost to new files, no file damaged
    DuplicateName,       // two entries of one directory have the same name: one of them cannot be reached by name
    UnsafeName,          // a name other systems' tools reject or a computer's folder cannot hold as it is
    Unreadable,          // anything else that keeps part of the disk from being read
};

struct DiskProblem {
    DiskProblem() = default;
    // The English text is made here, from the reason, and nowhere else.
    DiskProblem(ProblemKind kind, std::string path, Reason reason);

    ProblemKind kind = ProblemKind::Unreadable;
    std::string path; // the entry concerned, empty for the disk as a whole
    Reason reason;    // what is wrong, without the image or path; the windows show it in the user's language
    std::string text; // the reason in English: "extends past the end of the image"
};

// A short fixed name of the kind for programs ("outside_image").
const char *ProblemKindName(ProblemKind kind);
// The problem keeps an entry, or part of one, from being read (as opposed to
// bookkeeping that disagrees while every file can still be read whole).
bool LosesData(ProblemKind kind);

// A disk system: how it is known, read and, where it is, written (disk_systems.h).
// A catalogue names the one that read it.
struct DiskSystem;

// Why a disk will not start its DOS (boot_disk.h words it).
enum class BootFault {
    None,
    NoBootBlock,         // block 0 holds no code the BK runs
    SystemFileMissing,   // file: the system file the boot needs
    SystemFileMisplaced, // file, and place: where the boot block loads it from
};
struct NotBootable {
    BootFault fault = BootFault::NoBootBlock;
    std::string file;  // the system file concerned, as the catalogue shows it
    std::string place; // "block 20": where it must lie
};

// Everything a reader finds on a disk.
struct DiskCatalogue {
    const DiskSystem *system = nullptr;
    std::string systemName;            // with its version where the disk says it: "MK-DOS 3.15"
    std::vector<DiskEntry> entries;    // catalogue order; a directory comes before what it holds
    std::vector<DiskEntry> deletedEntries; // records the DOS does not show, marked deleted
    std::uint32_t totalBlocks = 0;
    std::uint32_t usedBlocks = 0;
    std::uint32_t freeBlocks = 0;
    std::optional<std::uint32_t> freeEntries; // free catalogue entries, where the number is fixed
    bool bootable = false;
    NotBootable whyNotBootable;        // when bootable is false: a system that knows only its boot block says NoBootBlock
    std::vector<DiskProblem> problems; // what keeps part of the disk from being read, and check's findings
    // Why the catalogue cannot be read as this system at all; no reason
    // (ReasonCode::None) when it can. Such a reading is never shown as an empty disk.
    Reason unreadable;
};

// The data of one file, gathered from its extents; the extents were checked
// when the catalogue was read, and an extent outside the image gives nothing.
std::vector<std::uint8_t> ReadFileData(const DiskImage &image, const DiskEntry &entry);

// The path's names: entry.names, or entry.path split at '/' when a reader left names empty.
std::vector<std::string> EntryNames(const DiskEntry &entry);

// What the size of an image says about its layout.
enum class ImageShape {
    Empty,
    Standard800,   // 819,200 bytes: 80 tracks, 2 sides, 10 sectors
    Standard400,   // 409,600 bytes: one side
    OtherBlocks,   // another whole number of sectors up to kLargestImage: read, with a warning
    PartSector,    // a floppy's worth of sectors and part of one more (a dump cut short): read, with a warning, never written
    NotBlocks,     // too little for a floppy and not a whole number of sectors: not an image
    TooLarge,      // over kLargestImage: not read
};
ImageShape ShapeOfSize(std::uint64_t size);
// "819200 bytes: 80 tracks, 2 sides, 10 sectors of 512 bytes", or what the size is instead.
Reason GeometryReason(std::uint64_t size);
std::string DescribeGeometry(std::uint64_t size); // in English
bool IsReadableShape(ImageShape shape);
// Whole sectors only: an image that ends inside a sector is read, never changed.
bool IsWritableShape(ImageShape shape);
// The fewest whole sectors an image that ends inside a sector must hold to be read.
inline constexpr std::size_t kFewestSectorsOfAPartImage = 100;

// An image file read whole: refused (std::runtime_error with the reason) when
// its size is not that of an image; EInOutError when it cannot be read.
// identity, when given, receives the file as it was read, so that no output
// of the same run is ever written over it.
DiskImage LoadDiskImage(const std::string &path, FileIdentity *identity = nullptr);

} // namespace disk
