/*
 * Gives bounds-checked access to a disk image held in memory, and the loading of one from a file.
 * Readers return nothing and writers return false when a range does not fit, so code walking a
 * damaged catalogue can follow its offsets without testing them first. Loading classifies the
 * file's size before reading its contents, and the same classification yields the wording of the
 * refusal. The remaining functions turn catalogue entries into data and names, and sort the
 * problems a check finds.
 */
#include "disk_image.h"

#include "file_reasons.h"

#include "file_layer.h"
#include "little_endian.h"
#include "whole_file.h"

#include <algorithm>
#include <stdexcept>

namespace disk {

std::optional<std::uint8_t> DiskImage::Byte(std::uint64_t offset) const
{
    // The test is made on the full 64-bit offset, before the cast below could cut it down to a
    // valid-looking index where size_t is 32 bits.
    if (!Contains(offset, 1))
        return std::nullopt;
    return bytes_[static_cast<std::size_t>(offset)];
}

std::optional<std::uint16_t> DiskImage::Word(std::uint64_t offset) const
{
    if (!Contains(offset, 2))
        return std::nullopt;
    const auto at = static_cast<std::size_t>(offset);
    return ReadLe16(bytes_.data() + at);
}

// The span points into the image's own bytes, with no copy made: it must not outlive the image or
// a replacement of its storage, and later writes show through it.
std::optional<std::span<const std::uint8_t>> DiskImage::Bytes(std::uint64_t offset, std::uint64_t count) const
{
    if (!Contains(offset, count))
        return std::nullopt;
    return std::span<const std::uint8_t>(bytes_).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

bool DiskImage::SetByte(std::uint64_t offset, std::uint8_t value)
{
    if (!Contains(offset, 1))
        return false;
    bytes_[static_cast<std::size_t>(offset)] = value;
    return true;
}

// Goes through SetBytes, so a word whose second byte would fall outside the image leaves the first
// byte unwritten too.
bool DiskImage::SetWord(std::uint64_t offset, std::uint16_t value)
{
    std::uint8_t bytes[2];
    WriteLe16(value, bytes);
    return SetBytes(offset, bytes);
}

// All or nothing: the whole range is tested before the first byte is copied. The copy runs
// forwards, so a source inside this same image must not contain the destination's start.
bool DiskImage::SetBytes(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!Contains(offset, bytes.size()))
        return false;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

bool DiskImage::Fill(std::uint64_t offset, std::uint64_t count, std::uint8_t value)
{
    if (!Contains(offset, count))
        return false;
    const auto start = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
    std::fill(start, start + static_cast<std::ptrdiff_t>(count), value);
    return true;
}

// The parameter reason has been moved from by the time text is made, hence this->reason. This
// needs the member reason to be declared before text, since members are initialised in declaration
// order.
DiskProblem::DiskProblem(ProblemKind kind, std::string path, Reason reason)
    : kind(kind), path(std::move(path)), reason(std::move(reason)), text(EnglishText(this->reason))
{
}

const char *ProblemKindName(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::OutsideImage: return "outside_image";
    case ProblemKind::Overlap: return "overlap";
    case ProblemKind::CountMismatch: return "count_mismatch";
    case ProblemKind::FreeSpaceMismatch: return "free_space_mismatch";
    case ProblemKind::ChainLoop: return "chain_loop";
    case ProblemKind::ChainCrossed: return "chain_crossed";
    case ProblemKind::ChainEndsEarly: return "chain_ends_early";
    case ProblemKind::UndecodableName: return "undecodable_name";
    case ProblemKind::DirectoryLoop: return "directory_loop";
    case ProblemKind::LostSpace: return "lost_space";
    case ProblemKind::DuplicateName: return "duplicate_name";
    case ProblemKind::UnsafeName: return "unsafe_name";
    case ProblemKind::Unreadable: return "unreadable";
    }
    return "unreadable";
}

bool LosesData(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::OutsideImage:
    case ProblemKind::ChainLoop:
    case ProblemKind::ChainCrossed:
    case ProblemKind::ChainEndsEarly:
    case ProblemKind::DirectoryLoop:
    case ProblemKind::Unreadable:
        return true;
    case ProblemKind::Overlap:
    case ProblemKind::CountMismatch:
    case ProblemKind::FreeSpaceMismatch:
    case ProblemKind::UndecodableName:
    case ProblemKind::LostSpace:
    case ProblemKind::DuplicateName:
    case ProblemKind::UnsafeName:
        return false;
    }
    // A value outside the enumerators counts as losing data, the cautious answer.
    return true;
}

// Extents are joined in list order, and one that does not fit wholly in the image is skipped, not
// cut short. With extents of 512 and 1024 bytes and the second outside, the result is 512 bytes,
// whatever entry.size says.
std::vector<std::uint8_t> ReadFileData(const DiskImage &image, const DiskEntry &entry)
{
    std::uint64_t length = 0;
    for (const Extent &extent : entry.data)
        if (image.Contains(extent.offset, extent.length))
            length += extent.length;
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(length)); // not entry.size: a damaged catalogue may say anything
    for (const Extent &extent : entry.data)
        if (const auto bytes = image.Bytes(extent.offset, extent.length))
            data.insert(data.end(), bytes->begin(), bytes->end());
    return data;
}

// The result has at least one name, even for an empty path, and PlanExtraction relies on that when
// it takes the last one.
std::vector<std::string> EntryNames(const DiskEntry &entry)
{
    if (!entry.names.empty())
        return entry.names;
    std::vector<std::string> names;
    std::size_t start = 0;
    // For "A/B.C" the slash at 1 gives "A" and moves start to 2; no further slash is found, so the
    // rest, "B.C", is added after the loop.
    for (std::size_t slash; (slash = entry.path.find('/', start)) != std::string::npos; start = slash + 1)
        names.push_back(entry.path.substr(start, slash - start));
    names.push_back(entry.path.substr(start));
    return names;
}

ImageShape ShapeOfSize(std::uint64_t size)
{
    // Zero must be caught first: it divides evenly by the block size and would otherwise pass as
    // OtherBlocks.
    if (size == 0)
        return ImageShape::Empty;
    if (size > kLargestImage)
        return ImageShape::TooLarge;
    // An uneven size is accepted as PartSector only with enough whole blocks before the remainder:
    // kFewestSectorsOfAPartImage blocks and one byte qualify, one byte less than that many blocks
    // does not.
    if (size % kBlockSize != 0)
        return size / kBlockSize >= kFewestSectorsOfAPartImage ? ImageShape::PartSector : ImageShape::NotBlocks;
    if (size == kImageSize800)
        return ImageShape::Standard800;
    if (size == kImageSize400)
        return ImageShape::Standard400;
    return ImageShape::OtherBlocks;
}

// An image ending in a partial block can be read but is not writable.
bool IsReadableShape(ImageShape shape)
{
    return IsWritableShape(shape) || shape == ImageShape::PartSector;
}

bool IsWritableShape(ImageShape shape)
{
    return shape == ImageShape::Standard800 || shape == ImageShape::Standard400 || shape == ImageShape::OtherBlocks;
}

Reason GeometryReason(std::uint64_t size)
{
    switch (ShapeOfSize(size)) {
    case ImageShape::Empty: return Because(ReasonCode::GeometryEmpty);
    case ImageShape::Standard800: return Because(ReasonCode::Geometry800, size);
    case ImageShape::Standard400: return Because(ReasonCode::Geometry400, size);
    case ImageShape::OtherBlocks: return Because(ReasonCode::GeometryBlocks, size, size / kBlockSize);
    case ImageShape::PartSector: return Because(ReasonCode::GeometryPartSector, size, size / kBlockSize, size % kBlockSize);
    case ImageShape::NotBlocks: return Because(ReasonCode::GeometryNotBlocks, size);
    case ImageShape::TooLarge: return Because(ReasonCode::GeometryTooLarge, size);
    }
    return Because(ReasonCode::GeometryNotBlocks, size);
}

std::string DescribeGeometry(std::uint64_t size)
{
    return EnglishText(GeometryReason(size));
}

DiskImage LoadDiskImage(const std::string &path, FileIdentity *identity)
{
    if (!IsRegularFile(path))
        throw ReasonError(FileExists(path) ? Because(ReasonCode::InputNotRegular) : IoReason({IoCode::FileNotFound, 0}));
    InputFile input(path);
    const std::uint64_t size = input.Size();
    // Refusing on the size alone keeps an oversized file from being read into memory.
    if (!IsReadableShape(ShapeOfSize(size)))
        throw ReasonError(BecauseOf(ReasonCode::ImageNotADiskImage, GeometryReason(size)));
    WholeFile<ImageBytes> read = ReadWholeFile<ImageBytes>(input);
    // Set only after the read succeeded, so a caller's identity is untouched when this function
    // throws; null means the caller does not want it.
    if (identity)
        *identity = read.identity;
    return DiskImage(std::move(read.bytes));
}

} // namespace disk
