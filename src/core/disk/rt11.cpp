/*
 * Recognises RT-11 volumes and turns their directory into a catalogue. The directory is a chain of
 * two-block segments whose entries give lengths but no positions, so a file's first block comes
 * from adding up the lengths before it in its segment. Read checks the first segment's header and
 * follows the chain, ReadSegment walks the entries and ReadPermanent makes a catalogue entry of
 * each permanent file. Damage is recorded as a problem in the catalogue, and what was read up to
 * that point is kept.
 */
#include "rt11.h"

#include "boot_block.h"
#include "disk_problems.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace disk {
namespace {

constexpr std::uint64_t kHomeBlock = 1;
constexpr std::uint64_t kFirstSegmentAt = 0724;   // in the home block
constexpr std::uint64_t kVolumeIdAt = 0730;
constexpr std::uint64_t kSystemIdAt = 0760;
constexpr std::string_view kVolumeId = "RT11A";
constexpr std::string_view kSystemId = "DECRT11";
constexpr std::uint32_t kDefaultFirstSegment = 6;
// What the boot block of a volume without a system prints.
constexpr std::string_view kNoBootText = "No boot on volume";

constexpr std::uint32_t kSegmentBlocks = 2;
constexpr std::uint32_t kSegmentBytes = kSegmentBlocks * kBlockSize;
constexpr std::uint32_t kMostSegments = 31;
constexpr std::uint32_t kHeaderBytes = 10;  // five words
constexpr std::uint32_t kEntryBytes = 14;   // seven words, before the extra bytes

// Segment header words.
constexpr std::uint32_t kTotalSegmentsAt = 0;
constexpr std::uint32_t kNextSegmentAt = 2;
constexpr std::uint32_t kExtraBytesAt = 6;
constexpr std::uint32_t kStartBlockAt = 8;

// Entry words.
constexpr std::uint32_t kNameAt = 2;      // two words of name, one of extension
constexpr std::uint32_t kLengthAt = 8;

// Entry status bits.
constexpr std::uint16_t kTentative = 0400;
constexpr std::uint16_t kEmpty = 01000;
constexpr std::uint16_t kPermanent = 02000;
constexpr std::uint16_t kEndOfSegment = 04000;
constexpr std::uint16_t kProtected = 0100000;
// Masks off the protection and other bits, leaving the ones that tell what an entry is.
constexpr std::uint16_t kKindBits = kTentative | kEmpty | kPermanent | kEndOfSegment;

// RAD-50: three characters a word, from forty; code 035 has no character.
constexpr char kRad50[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ$._0123456789";
constexpr std::uint16_t kRad50Undefined = 035;
constexpr std::uint32_t kRad50Base = 050;

// False as well when the image ends before the text would.
bool StartsWith(const DiskImage &image, std::uint64_t offset, std::string_view text)
{
    const auto bytes = image.Bytes(offset, text.size());
    return bytes && std::memcmp(bytes->data(), text.data(), text.size()) == 0;
}

std::uint32_t FirstSegmentBlock(const DiskImage &image)
{
    const auto block = image.Word(kHomeBlock * kBlockSize + kFirstSegmentAt);
    // Blocks 0 and 1 are the boot and home blocks, so a smaller number cannot be a directory and
    // the usual place is assumed.
    return block && *block >= 2 ? *block : kDefaultFirstSegment;
}

// Segments are numbered from 1, and 0 must not be passed: the subtraction would wrap. With the
// directory at block 6, segment 3 starts at block 10.
std::uint64_t SegmentOffset(std::uint32_t firstBlock, std::uint32_t segment)
{
    return (firstBlock + std::uint64_t{segment - 1} * kSegmentBlocks) * kBlockSize;
}

// Adds a word's three characters; false when one of them has none.
bool AppendRad50(std::string &text, std::uint16_t word)
{
    // Three characters from forty give 64000 values; a word from there up decodes to nothing, and
    // underscores hold its three places.
    if (word >= kRad50Base * kRad50Base * kRad50Base) {
        text += "___";
        return false;
    }
    bool decodable = true;
    // Takes the characters from the left: 1683 is 1 * 1600 + 2 * 40 + 3, which gives ABC.
    for (const std::uint32_t divisor : {kRad50Base * kRad50Base, kRad50Base, 1u}) {
        const std::uint16_t code = static_cast<std::uint16_t>(word / divisor % kRad50Base);
        text += kRad50[code];
        decodable = decodable && code != kRad50Undefined;
    }
    return decodable;
}

// For text of spaces alone the search returns npos, and adding 1 wraps to 0, so the whole text is
// erased.
std::string TrimmedRight(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class Rt11Reader {
public:
    explicit Rt11Reader(const DiskImage &image) : image_(image), firstBlock_(FirstSegmentBlock(image)) {}
    void Read(DiskCatalogue &catalogue);

private:
    // Reads one segment's entries; false when the directory cannot go on.
    bool ReadSegment(std::uint32_t segment, std::uint16_t extraBytes, DiskCatalogue &catalogue);
    void ReadPermanent(std::uint64_t entryAt, std::uint16_t status, std::uint32_t block, DiskCatalogue &catalogue);
    void Report(DiskCatalogue &catalogue, ProblemKind kind, const std::string &path, Reason reason)
    {
        catalogue.problems.push_back({kind, path, std::move(reason)});
    }

    const DiskImage &image_;
    std::uint32_t firstBlock_;
    std::uint32_t directoryEnd_ = 0; // the first block after the segments
    // Unused entry places in the segments read to their end.
    std::uint32_t freeSlots_ = 0;
};

// Reads its words without checking them; ReadSegment has already made sure that the whole segment
// lies in the image. The block is the running position that ReadSegment keeps.
void Rt11Reader::ReadPermanent(std::uint64_t entryAt, std::uint16_t status, std::uint32_t block, DiskCatalogue &catalogue)
{
    std::string name, extension;
    bool decodable = AppendRad50(name, *image_.Word(entryAt + kNameAt));
    // The call stands left of the && so that it runs, and adds its characters, even after an
    // undecodable word.
    decodable = AppendRad50(name, *image_.Word(entryAt + kNameAt + 2)) && decodable;
    decodable = AppendRad50(extension, *image_.Word(entryAt + kNameAt + 4)) && decodable;
    name = TrimmedRight(name);
    extension = TrimmedRight(extension);
    DiskEntry entry;
    entry.path = extension.empty() ? name : name + "." + extension;
    entry.blocks = *image_.Word(entryAt + kLengthAt);
    // The directory gives lengths in blocks, so the size is a whole number of blocks: 3 blocks
    // make 1536 bytes.
    entry.size = entry.blocks * static_cast<std::uint32_t>(kBlockSize);
    entry.isProtected = (status & kProtected) != 0;
    if (!decodable)
        Report(catalogue, ProblemKind::UndecodableName, entry.path, Because(ReasonCode::ProblemRad50Undecodable));
    const std::uint64_t offset = std::uint64_t{block} * kBlockSize;
    // An empty file occupies nothing and so cannot overlap the directory.
    if (entry.blocks > 0 && block < directoryEnd_)
        Report(catalogue, ProblemKind::Overlap, entry.path, Because(ReasonCode::ProblemOverDirectoryBlocks));
    // A file that runs past the image is still listed, but without data.
    if (image_.Contains(offset, entry.size)) {
        if (entry.size > 0)
            entry.data.push_back({offset, entry.size});
    } else {
        Report(catalogue, ProblemKind::OutsideImage, entry.path, Because(ReasonCode::ProblemPastImageEnd));
    }
    catalogue.entries.push_back(std::move(entry));
}

bool Rt11Reader::ReadSegment(std::uint32_t segment, std::uint16_t extraBytes, DiskCatalogue &catalogue)
{
    const std::uint64_t segmentAt = SegmentOffset(firstBlock_, segment);
    // This one check covers the words read below, since the loop stays within the segment.
    if (!image_.Contains(segmentAt, kSegmentBytes)) {
        Report(catalogue, ProblemKind::OutsideImage, {}, Because(ReasonCode::ProblemSegmentPastImage, segment));
        return false;
    }
    const std::uint32_t entryBytes = kEntryBytes + extraBytes;
    // Each segment states where its own files begin, so positions do not depend on the segments
    // before it.
    std::uint32_t block = *image_.Word(segmentAt + kStartBlockAt);
    std::uint32_t slots = 0;
    // The last word of a full segment is its end mark.
    for (std::uint64_t at = segmentAt + kHeaderBytes; at + entryBytes + 2 <= segmentAt + kSegmentBytes; at += entryBytes) {
        const std::uint16_t status = *image_.Word(at);
        if (status & kEndOfSegment)
            break;
        ++slots;
        const std::uint16_t kind = status & kKindBits;
        // Exactly one kind bit must be set. A status with none or several stops the reading,
        // because the lengths after it could not be relied on for positions.
        if (kind != kPermanent && kind != kEmpty && kind != kTentative) {
            Report(catalogue, ProblemKind::Unreadable, {}, Because(ReasonCode::ProblemSegmentUnknownStatus, segment, status));
            return false;
        }
        const std::uint16_t length = *image_.Word(at + kLengthAt);
        if (kind == kPermanent)
            ReadPermanent(at, status, block, catalogue);
        else if (kind == kEmpty)
            catalogue.freeBlocks += length;
        // Free and tentative entries move the position on too. From block 14, lengths 10 and 5 put
        // the second entry at 24 and the third at 29.
        block += length;
    }
    // Leaves room for the header and the end mark: without extra bytes, (1024 - 10 - 2) / 14 gives
    // 72 entries.
    const std::uint32_t capacity = (kSegmentBytes - kHeaderBytes - 2) / entryBytes;
    freeSlots_ += capacity > slots ? capacity - slots : 0;
    return true;
}

void Rt11Reader::Read(DiskCatalogue &catalogue)
{
    const std::uint64_t firstAt = SegmentOffset(firstBlock_, 1);
    const auto total = image_.Word(firstAt + kTotalSegmentsAt);
    const auto extraBytes = image_.Word(firstAt + kExtraBytesAt);
    // Extra bytes must be even to keep entries on word boundaries, and few enough for at least one
    // entry to fit; otherwise the capacities worked out later would be 0.
    if (!total || !extraBytes || *total == 0 || *total > kMostSegments || *extraBytes % 2 != 0 ||
        kHeaderBytes + kEntryBytes + *extraBytes + 2 > kSegmentBytes) {
        Report(catalogue, ProblemKind::Unreadable, {}, Because(ReasonCode::ProblemFirstSegmentInvalid));
        return;
    }
    // Four segments from block 6 end the directory at block 14.
    directoryEnd_ = firstBlock_ + *total * kSegmentBlocks;
    std::vector<bool> visited(kMostSegments + 1);
    std::uint32_t segmentsRead = 0;
    for (std::uint32_t segment = 1; segment != 0;) {
        // Tested before visited is indexed: the total is at most kMostSegments, so the index stays
        // in range. A link of 0 ends the chain.
        if (segment > *total) {
            Report(catalogue, ProblemKind::OutsideImage, {}, Because(ReasonCode::ProblemSegmentBeyondTotal, segment, *total));
            break;
        }
        if (visited[segment]) {
            Report(catalogue, ProblemKind::DirectoryLoop, {}, Because(ReasonCode::ProblemSegmentsLoop, segment));
            break;
        }
        visited[segment] = true;
        ++segmentsRead;
        // Stops at a segment that cannot be read on, because its link to the next is not to be
        // relied on either.
        if (!ReadSegment(segment, *extraBytes, catalogue))
            break;
        segment = *image_.Word(SegmentOffset(firstBlock_, segment) + kNextSegmentAt);
    }
    const std::uint32_t capacity = (kSegmentBytes - kHeaderBytes - 2) / (kEntryBytes + *extraBytes);
    // Segments the chain did not reach count as wholly free. The subtraction cannot wrap, since no
    // segment is read twice and none is numbered above the total.
    catalogue.freeEntries = freeSlots_ + (*total - segmentsRead) * capacity;
}

} // namespace

// A mark in the home block is not enough alone: the first segment must also have a possible
// segment count and a known first entry status.
bool RecogniseRt11(const DiskImage &image)
{
    const std::uint64_t homeAt = kHomeBlock * kBlockSize;
    const bool marked = StartsWith(image, homeAt + kSystemIdAt, kSystemId) || StartsWith(image, homeAt + kVolumeIdAt, kVolumeId);
    // Unmarked volumes are taken when their directory adds up: the files
    // begin right after the segments the header counts.
    const std::uint32_t firstBlock = FirstSegmentBlock(image);
    const std::uint64_t firstAt = SegmentOffset(firstBlock, 1);
    const auto total = image.Word(firstAt + kTotalSegmentsAt);
    const auto start = image.Word(firstAt + kStartBlockAt);
    const auto firstStatus = image.Word(firstAt + kHeaderBytes);
    if (!total || !start || !firstStatus || *total == 0 || *total > kMostSegments)
        return false;
    const std::uint16_t kind = *firstStatus & kKindBits;
    // An end mark as the first entry is accepted, since a segment may hold no entries.
    const bool kindKnown = kind == kPermanent || kind == kEmpty || kind == kTentative || kind == kEndOfSegment;
    // With the directory at block 6 and 4 segments, an unmarked volume must start its files at
    // block 14.
    return kindKnown && (marked || *start == firstBlock + *total * kSegmentBlocks);
}

DiskCatalogue ReadRt11(const DiskImage &image)
{
    DiskCatalogue catalogue;
    catalogue.system = &kRt11System;
    catalogue.systemName = "RT-11";
    Rt11Reader(image).Read(catalogue);
    catalogue.totalBlocks = static_cast<std::uint32_t>(image.BlockCount());
    // Capped so that the subtraction for the used blocks cannot wrap when the directory claims
    // more free space than the image has.
    if (catalogue.freeBlocks > catalogue.totalBlocks) {
        catalogue.problems.push_back(MoreFreeThanTheDisk(catalogue.freeBlocks, catalogue.totalBlocks));
        catalogue.freeBlocks = catalogue.totalBlocks;
    }
    catalogue.usedBlocks = catalogue.totalBlocks - catalogue.freeBlocks;
    const auto bootBlock = image.Bytes(0, kBlockSize);
    // Boot code alone does not count: a volume without a system has some too, which just prints
    // the message searched for here.
    catalogue.bootable = HasBkBootCode(image) && bootBlock &&
                         std::search(bootBlock->begin(), bootBlock->end(), kNoBootText.begin(), kNoBootText.end()) ==
                             bootBlock->end();
    return catalogue;
}

const DiskSystem kRt11System = {"RT-11", RecogniseRt11, ReadRt11, nullptr};

} // namespace disk
