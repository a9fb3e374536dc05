/*
 * Edits the catalogue and file blocks of an MK-DOS disk image in place. The constructor loads the
 * catalogue records into memory up to the end mark, and each change resolves its path against that
 * list, where a directory is known by a number that its children repeat in their directory byte.
 * Checks come first and return a refusal with the image untouched; then the list is changed and
 * Store writes back the records, the end entry and the header's counts. Place and Remove manage
 * the blocks: deleted files stay in the list as holes, and space past the last run is the free
 * tail.
 */
#include "mkdos_writer.h"

#include "little_endian.h"
#include "microdos.h"
#include "mkdos.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>

namespace disk {
namespace {

using namespace microdos;

using Record = std::array<std::uint8_t, kEntrySize>;

constexpr std::uint32_t kLargestFile = 65535; // the length word holds no more
constexpr unsigned kLastDirectoryNumber = 0376; // 0377 is the status of a deleted entry
const Reason kFileNameLimit = Because(ReasonCode::FileNameLimit, "MK-DOS", kNameSize);
// One code less than a file's name, because the directory mark takes the first place of the name
// field.
const Reason kDirectoryNameLimit = Because(ReasonCode::DirectoryNameLimit, "MK-DOS", kNameSize - 1);

std::uint16_t WordOf(const Record &record, std::size_t at)
{
    return ReadLe16(record.data() + at);
}

void SetWordOf(Record &record, std::size_t at, std::uint16_t value)
{
    WriteLe16(value, record.data() + at);
}

// The mark in the first name code decides, not the status byte: in a directory that byte holds its
// number.
bool IsDirectory(const Record &record) { return record[kNameOffset] == kDirectoryMark; }
// The directory test comes first so that a directory's number is not read as a file status.
bool IsHole(const Record &record) { return !IsDirectory(record) && record[kStatusOffset] == kStatusDeleted; }
// What the catalogue lists: directories and files, not holes and bad blocks.
bool IsListed(const Record &record)
{
    return IsDirectory(record) || (record[kStatusOffset] != kStatusDeleted && record[kStatusOffset] != kStatusBadBlocks);
}
std::uint16_t FirstBlock(const Record &record) { return WordOf(record, kFirstBlockOffset); }
std::uint16_t Blocks(const Record &record) { return WordOf(record, kBlocksOffset); }

// Codes that cannot be decoded are not reported here; the text serves to compare names with those
// in a path.
std::string NameOf(const Record &record)
{
    std::optional<std::uint8_t> undecodable;
    return CatalogueRecordName(record, undecodable);
}

// Blanks the field from the given place to its end before copying, so a shorter new name leaves no
// letters of the old one. The codes must fit in what remains of the field; callers ensure this by
// encoding with a limit of kNameSize, or one less when they write after the directory mark.
void PutName(Record &record, std::size_t at, const std::vector<std::uint8_t> &codes)
{
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(at), record.begin() + kNameOffset + kNameSize, ' ');
    std::copy(codes.begin(), codes.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

// The number is meaningful only when the outcome is Done; 0 then stands for the root.
struct DirectoryFound {
    StepOutcome outcome = StepOutcome::Done;
    std::uint8_t number = 0;
};

class MkDosWriter final : public DiskWriter {
public:
    explicit MkDosWriter(DiskImage &image) : image_(image)
    {
        capacity_ = CatalogueCapacity(image);
        firstFileBlock_ = image.Word(kFirstFileBlockOffset).value_or(0);
        const std::uint16_t headerBlocks = image.Word(kDiskBlocksOffset).value_or(0);
        // A header without a disk size falls back on the size of the image itself.
        totalBlocks_ = headerBlocks != 0 ? headerBlocks : static_cast<std::uint32_t>(image.BlockCount());
        for (std::uint64_t i = 0; i < capacity_; ++i) {
            const auto bytes = image.Bytes(kCatalogueOffset + i * kEntrySize, kEntrySize);
            // Loading stops at the end mark or where the image ends. Holes and bad-block entries
            // are loaded too, since they own blocks and Store rewrites the catalogue from this
            // list.
            if (!bytes || IsEndMark(*bytes))
                break;
            Record record;
            std::copy(bytes->begin(), bytes->end(), record.begin());
            records_.push_back(record);
        }
        storedCount_ = records_.size();
    }

    StepResult Add(const std::string &directory, const FileToAdd &file, bool replace) override;
    StepResult Delete(const std::string &path, bool force) override;
    StepResult MakeDirectory(const std::string &path) override;
    StepResult Change(const std::string &path, const EntryChange &change) override;

    // Writes the records, the end entry and the header's counts.
    void Store();

private:
    DirectoryFound FindDirectory(const std::vector<std::string> &names) const;
    // The listed entry at a path, with its directory and last name.
    struct EntryFound {
        StepOutcome outcome = StepOutcome::NotFound;
        DirectoryFound parent;
        std::string last;
        std::optional<std::size_t> index;
    };
    EntryFound FindEntryAt(const std::string &path) const;
    // The directory numbered inner is directory outer or lies below it.
    bool IsWithin(std::uint8_t inner, std::uint8_t outer) const;
    // Sets the record's name and directory to those of newPath.
    StepResult Move(std::size_t index, Record &record, const std::string &newPath) const;
    // Takes the list as a parameter because Add searches a working copy, while the other callers
    // search records_.
    std::optional<std::size_t> FindListed(const std::vector<Record> &records, std::uint8_t directory,
                                          const std::string &name) const;
    std::uint32_t TailStart(const std::vector<Record> &records) const;
    // Fills in the record's first block and block count as well as adding it to the list; Add
    // reads the first block back to know where the data goes. On refusal the list is unchanged.
    StepResult Place(std::vector<Record> &records, Record &record, std::uint16_t blocks) const;
    static void Remove(std::vector<Record> &records, std::size_t index);

    // Held by reference, so the image must outlive the writer, and changes show in it at once.
    DiskImage &image_;
    // The most records the catalogue area can take; the end entry needs one of these places too,
    // and is left out when the records fill them.
    std::uint64_t capacity_ = 0;
    std::uint32_t firstFileBlock_ = 0;
    // Kept in 32 bits, as is the tail, so that a first block plus a length cannot wrap as it would
    // in a 16-bit word.
    std::uint32_t totalBlocks_ = 0;
    // In catalogue order, holes included and the end entry left out.
    std::vector<Record> records_;
    std::size_t storedCount_ = 0; // records in the image as last written
    // Files added through this writer, by directory number and name: a
    // replacement takes only what was on the disk before.
    std::set<std::pair<std::uint8_t, std::string>> added_;
};

// Walks down from the root, number 0, looking up each name among the entries whose directory byte
// is the number reached so far. For A/B, if A in directory 0 has the number 3, B is sought among
// entries with directory byte 3. An empty list of names gives the root.
DirectoryFound MkDosWriter::FindDirectory(const std::vector<std::string> &names) const
{
    DirectoryFound found;
    for (const std::string &name : names) {
        const std::optional<std::size_t> index = FindListed(records_, found.number, name);
        if (!index)
            return {StepOutcome::NotFound, 0};
        if (!IsDirectory(records_[*index]))
            return {StepOutcome::NotDirectory, 0};
        found.number = records_[*index][kStatusOffset];
    }
    return found;
}

// Skipping unlisted records matters: Remove changes just the status byte of a file with blocks, so
// its hole still carries the old name and directory and would otherwise be found again.
std::optional<std::size_t> MkDosWriter::FindListed(const std::vector<Record> &records, std::uint8_t directory,
                                                   const std::string &name) const
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (IsListed(records[i]) && records[i][kDirectoryOffset] == directory && NameOf(records[i]) == name)
            return i;
    return std::nullopt;
}

// Directories hold no blocks: their first-block word is left out, as the
// reader leaves it out of the end mark's check.
std::uint32_t MkDosWriter::TailStart(const std::vector<Record> &records) const
{
    // Starting from the first file block gives the right answer for a disk without files. Holes
    // count like files here, so a hole at the very end is not part of the tail. With files at 20
    // (5 blocks) and 25 (3 blocks), the tail starts at 28.
    std::uint32_t tail = firstFileBlock_;
    for (const Record &record : records)
        if (!IsDirectory(record))
            tail = std::max<std::uint32_t>(tail, std::uint32_t{FirstBlock(record)} + Blocks(record));
    return tail;
}

// The first hole that fits, its remainder a hole of its own; otherwise the free tail.
StepResult MkDosWriter::Place(std::vector<Record> &records, Record &record, std::uint16_t blocks) const
{
    SetWordOf(record, kBlocksOffset, blocks);
    std::uint32_t largest = 0;
    bool holeWithoutEntry = false;
    // A file without blocks skips the holes and gets an entry at the tail; any hole would seem to
    // fit it.
    for (std::size_t i = 0; blocks > 0 && i < records.size(); ++i) {
        if (!IsHole(records[i]))
            continue;
        // Remembered for the refusal below, which reports the longest run a file could have had.
        largest = std::max<std::uint32_t>(largest, Blocks(records[i]));
        if (Blocks(records[i]) < blocks)
            continue;
        const bool exact = Blocks(records[i]) == blocks;
        // Splitting a hole adds a record. With the catalogue full that is impossible, but the
        // search goes on because a later hole may fit exactly and need no extra record.
        if (!exact && records.size() >= capacity_) {
            holeWithoutEntry = true; // the rest of the hole would need an entry of its own
            continue;
        }
        // Copied before the slot is overwritten: the hole's first block and length are still
        // needed for both halves.
        Record rest = records[i];
        SetWordOf(record, kFirstBlockOffset, FirstBlock(rest));
        records[i] = record;
        if (!exact) {
            // A hole at block 40 of 10 blocks given a 4-block file becomes the file at 40 and a
            // hole at 44 of 6 blocks.
            SetWordOf(rest, kFirstBlockOffset, static_cast<std::uint16_t>(FirstBlock(rest) + blocks));
            SetWordOf(rest, kBlocksOffset, static_cast<std::uint16_t>(Blocks(rest) - blocks));
            // Inserted right behind the file to keep the records in the order of their blocks.
            records.insert(records.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
        }
        return {};
    }
    const std::uint32_t tail = TailStart(records);
    // A tail at or past the disk's end means no free tail; the test keeps the unsigned subtraction
    // from wrapping.
    const std::uint32_t tailBlocks = tail < totalBlocks_ ? totalBlocks_ - tail : 0;
    if (blocks > tailBlocks) {
        // Space did exist in a hole that could not be split, so the refusal names the full
        // catalogue and not a lack of blocks.
        if (holeWithoutEntry)
            return {StepOutcome::CatalogueFull, Because(ReasonCode::StepHoleNeedsEntry)};
        return {StepOutcome::NoSpace, Because(ReasonCode::StepNoSpaceBlocks, blocks, std::max(largest, tailBlocks))};
    }
    if (records.size() >= capacity_)
        return {StepOutcome::CatalogueFull, Because(ReasonCode::StepCatalogueFullEntries, capacity_)};
    SetWordOf(record, kFirstBlockOffset, static_cast<std::uint16_t>(tail));
    // The tail lies after the other files' and holes' blocks, so appending keeps the block order.
    records.push_back(record);
    return {};
}

// A file's blocks become a hole that a later file can take; an entry that
// holds no blocks (a directory, an empty file) leaves nothing behind.
void MkDosWriter::Remove(std::vector<Record> &records, std::size_t index)
{
    // Erasing shifts the later records down by one, so indexes past this one are stale after the
    // call. A hole keeps its first block and length, which Place relies on to reuse it.
    if (IsDirectory(records[index]) || Blocks(records[index]) == 0)
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    else
        records[index][kStatusOffset] = kStatusDeleted;
}

// Works on a copy of the list, so a refusal after the old file has been taken out of the copy
// leaves both the list and the image as they were. The data is written once a place is found, then
// the catalogue.
StepResult MkDosWriter::Add(const std::string &directory, const FileToAdd &file, bool replace)
{
    // Keeps the size within the 16-bit length word, so the narrowing casts below lose nothing.
    if (file.data.size() > kLargestFile)
        return {StepOutcome::TooLargeForSystem, Because(ReasonCode::StepFileTooLarge, "MK-DOS", "65,535")};
    const DiskName name = EncodeDiskName(file.name, kNameSize, kFileNameLimit);
    if (name.refusal.outcome != StepOutcome::Done)
        return name.refusal;
    // A file whose name began with this code would be read back as a directory.
    if (name.codes.front() == kDirectoryMark)
        return {StepOutcome::NameInvalid, BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameStartsWithDirectoryMark))};
    const DirectoryFound parent = FindDirectory(PathNames(directory));
    if (parent.outcome != StepOutcome::Done)
        return {parent.outcome};
    std::vector<Record> next = records_;
    if (const auto existing = FindListed(next, parent.number, file.name)) {
        if (IsDirectory(next[*existing]))
            return {StepOutcome::IsDirectory};
        // Tested before the replace flag: even a permitted replacement may not overwrite what this
        // same writer added.
        if (added_.count({parent.number, file.name}))
            return {StepOutcome::AddedThisRun};
        if (!replace)
            return {StepOutcome::Exists};
        // Freed before placing, so the new version may take the old one's blocks when it fits
        // there.
        Remove(next, *existing);
    }
    Record record{};
    record[kDirectoryOffset] = parent.number;
    PutName(record, kNameOffset, name.codes);
    SetWordOf(record, kAddressOffset, file.address);
    SetWordOf(record, kLengthOffset, static_cast<std::uint16_t>(file.data.size()));
    // Rounds up to whole blocks: with 512-byte blocks, 513 bytes take 2, 512 take 1 and an empty
    // file takes 0. The size limit above keeps the result at 128 or less.
    const auto blocks = static_cast<std::uint16_t>((file.data.size() + kBlockSize - 1) / kBlockSize);
    if (StepResult placed = Place(next, record, blocks); placed.outcome != StepOutcome::Done)
        return placed;
    const std::uint64_t offset = std::uint64_t{FirstBlock(record)} * kBlockSize;
    image_.SetBytes(offset, file.data);
    // Zeroes the rest of the last block so that old disk contents do not trail the file; 513 bytes
    // in two blocks leave 511 bytes to clear.
    image_.Fill(offset + file.data.size(), std::uint64_t{blocks} * kBlockSize - file.data.size(), 0);
    records_ = std::move(next);
    Store();
    added_.insert({parent.number, file.name});
    return {};
}

// The force flag lifts the protection of a file, but a directory that still lists anything is
// refused regardless.
StepResult MkDosWriter::Delete(const std::string &path, bool force)
{
    const EntryFound found = FindEntryAt(path);
    if (found.outcome != StepOutcome::Done)
        return {found.outcome};
    const DirectoryFound &parent = found.parent;
    const std::string &last = found.last;
    const std::optional<std::size_t> index = found.index;
    const Record &record = records_[*index];
    if (IsDirectory(record)) {
        const std::uint8_t number = record[kStatusOffset];
        // Holes may still carry this directory's number from deleted files; they do not count as
        // contents.
        if (std::any_of(records_.begin(), records_.end(),
                        [&](const Record &r) { return IsListed(r) && r[kDirectoryOffset] == number; }))
            return {StepOutcome::DirectoryNotEmpty};
    } else if (record[kStatusOffset] == kStatusProtected && !force) {
        return {StepOutcome::Protected};
    }
    // The name no longer counts as added by this writer, so a file that later comes to bear it can
    // be replaced.
    added_.erase({parent.number, last});
    // The record reference above points into this list and must not be used after this call, which
    // may erase the record.
    Remove(records_, *index);
    Store();
    return {};
}

// A directory needs a free record but no blocks, so it is appended and never placed in a hole.
StepResult MkDosWriter::MakeDirectory(const std::string &path)
{
    std::vector<std::string> names = PathNames(path);
    if (names.empty())
        return {StepOutcome::NameInvalid, BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameEmpty))};
    const std::string last = names.back();
    names.pop_back();
    const DiskName name = EncodeDiskName(last, kNameSize - 1, kDirectoryNameLimit);
    if (name.refusal.outcome != StepOutcome::Done)
        return name.refusal;
    const DirectoryFound parent = FindDirectory(names);
    if (parent.outcome != StepOutcome::Done)
        return {parent.outcome};
    // The outcome tells what already has the name: a directory, or a file standing in the way.
    if (const auto existing = FindListed(records_, parent.number, last))
        return {IsDirectory(records_[*existing]) ? StepOutcome::IsDirectory : StepOutcome::NotDirectory};
    if (records_.size() >= capacity_)
        return {StepOutcome::CatalogueFull, Because(ReasonCode::StepCatalogueFullEntries, capacity_)};
    // The DOS gives a new directory the lowest number no directory has.
    std::array<bool, 256> taken{};
    for (const Record &record : records_)
        if (IsDirectory(record))
            taken[record[kStatusOffset]] = true;
    // Counting starts at 1 because 0 is the root. With 1, 2 and 4 taken the new directory gets 3.
    unsigned number = 1;
    while (number <= kLastDirectoryNumber && taken[number])
        ++number;
    if (number > kLastDirectoryNumber)
        return {StepOutcome::NoDirectoryNumber};
    Record record{};
    record[kStatusOffset] = static_cast<std::uint8_t>(number);
    record[kDirectoryOffset] = parent.number;
    record[kNameOffset] = kDirectoryMark;
    PutName(record, kNameOffset + 1, name.codes);
    // The word gets the start of the free tail, though the block count stays 0 and the tail itself
    // does not move.
    SetWordOf(record, kFirstBlockOffset, static_cast<std::uint16_t>(TailStart(records_)));
    records_.push_back(record);
    Store();
    return {};
}

// An empty path names no entry and returns the default NotFound. A failure on the way down is
// passed on as it is, so callers can tell a missing directory from a file used as one.
MkDosWriter::EntryFound MkDosWriter::FindEntryAt(const std::string &path) const
{
    EntryFound found;
    std::vector<std::string> names = PathNames(path);
    if (names.empty())
        return found;
    found.last = names.back();
    names.pop_back();
    found.parent = FindDirectory(names);
    if (found.parent.outcome != StepOutcome::Done) {
        found.outcome = found.parent.outcome;
        return found;
    }
    found.index = FindListed(records_, found.parent.number, found.last);
    found.outcome = found.index ? StepOutcome::Done : StepOutcome::NotFound;
    return found;
}

// Climbs from inner through the parent numbers until it meets outer or the root. If directory 5
// lies in 3 and 3 in the root, 5 is within 3 and within itself, but the root is within neither.
bool MkDosWriter::IsWithin(std::uint8_t inner, std::uint8_t outer) const
{
    // At most one step a directory number: a damaged chain cannot loop here.
    for (int steps = 0; inner != 0 && steps <= 0377; ++steps) {
        if (inner == outer)
            return true;
        const auto parent = std::find_if(records_.begin(), records_.end(), [inner](const Record &record) {
            return IsDirectory(record) && record[kStatusOffset] == inner;
        });
        // A parent number that no directory record has ends the climb.
        if (parent == records_.end())
            return false;
        inner = (*parent)[kDirectoryOffset];
    }
    return false;
}

// Checks against the stored list but changes just the caller's copy of the record, so a refusal
// costs nothing. The new path is complete, from the root, and its last name becomes the entry's
// name.
StepResult MkDosWriter::Move(std::size_t index, Record &record, const std::string &newPath) const
{
    const bool directory = IsDirectory(record);
    std::vector<std::string> names = PathNames(newPath);
    if (names.empty())
        return {StepOutcome::NameInvalid, BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameEmpty))};
    const std::string last = names.back();
    names.pop_back();
    const DiskName name = directory ? EncodeDiskName(last, kNameSize - 1, kDirectoryNameLimit)
                                    : EncodeDiskName(last, kNameSize, kFileNameLimit);
    if (name.refusal.outcome != StepOutcome::Done)
        return name.refusal;
    if (!directory && name.codes.front() == kDirectoryMark)
        return {StepOutcome::NameInvalid, BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameStartsWithDirectoryMark))};
    const DirectoryFound destination = FindDirectory(names);
    if (destination.outcome != StepOutcome::Done)
        return {destination.outcome};
    // Putting a directory into itself or below itself would close a ring of parents that no path
    // from the root reaches.
    if (directory && IsWithin(destination.number, record[kStatusOffset]))
        return {StepOutcome::IntoItself};
    // Finding the entry itself is no clash, so a move to its present path succeeds.
    if (const auto existing = FindListed(records_, destination.number, last); existing && *existing != index)
        return {IsDirectory(records_[*existing]) ? StepOutcome::IsDirectory : StepOutcome::NameTaken};
    record[kDirectoryOffset] = destination.number;
    // A directory keeps its mark, and the name goes after it. Its contents refer to it by number,
    // which stays, so they follow without being touched.
    PutName(record, directory ? kNameOffset + 1 : kNameOffset, name.codes);
    return {};
}

// Gathers the requested changes in a copy of the record and stores it after the last check, so a
// refused rename also drops a new address or flag asked for with it.
StepResult MkDosWriter::Change(const std::string &path, const EntryChange &change)
{
    const EntryFound found = FindEntryAt(path);
    if (found.outcome != StepOutcome::Done)
        return {found.outcome};
    const std::optional<std::size_t> index = found.index;
    Record record = records_[*index];
    const bool directory = IsDirectory(record);
    if (change.hidden)
        return {StepOutcome::FlagNotKept, Because(ReasonCode::StepNoHiddenFlag, "MK-DOS")};
    if (change.address) {
        if (directory)
            return {StepOutcome::IsDirectory};
        SetWordOf(record, kAddressOffset, *change.address);
    }
    if (change.isProtected) {
        if (directory)
            return {StepOutcome::FlagNotKept, Because(ReasonCode::StepDirectoryNoProtectedFlag, "MK-DOS")};
        // The status byte is the flag; a logical disk's status leaves it no room.
        if (record[kStatusOffset] != 0 && record[kStatusOffset] != kStatusProtected)
            return {StepOutcome::FlagNotKept, Because(ReasonCode::StepLogicalDiskNoFlag)};
        record[kStatusOffset] = *change.isProtected ? kStatusProtected : 0;
    }
    if (change.newPath)
        if (StepResult moved = Move(*index, record, *change.newPath); moved.outcome != StepOutcome::Done)
            return moved;
    records_[*index] = record;
    Store();
    return {};
}

// Rewrites the whole catalogue from the list, so it must follow every change to records_. The
// entry count takes in holes and directories but not the end entry.
void MkDosWriter::Store()
{
    // The blocks before the first file count as used, so a disk without files starts from that
    // number and not from 0.
    std::uint32_t used = firstFileBlock_;
    for (const Record &record : records_)
        if (BlocksCountAsUsed(record[kStatusOffset], IsDirectory(record)))
            used += Blocks(record);
    image_.SetWord(kEntryCountOffset, static_cast<std::uint16_t>(records_.size()));
    image_.SetWord(kUsedBlocksOffset, static_cast<std::uint16_t>(used));
    for (std::size_t i = 0; i < records_.size(); ++i)
        image_.SetBytes(kCatalogueOffset + i * kEntrySize, records_[i]);
    // With the catalogue full there is no place for an end entry, and loading stops at the
    // capacity instead.
    if (records_.size() < capacity_) {
        Record end{};
        const std::uint32_t tail = TailStart(records_);
        SetWordOf(end, kFirstBlockOffset, static_cast<std::uint16_t>(tail));
        // With the tail at block 28 of an 800-block disk, the end entry holds 28 and 772.
        SetWordOf(end, kBlocksOffset, static_cast<std::uint16_t>(tail < totalBlocks_ ? totalBlocks_ - tail : 0));
        image_.SetBytes(kCatalogueOffset + records_.size() * kEntrySize, end);
    }
    // Entries a removal moved up leave their old places empty.
    for (std::size_t i = records_.size() + 1; i <= storedCount_ && i < capacity_; ++i)
        image_.Fill(kCatalogueOffset + i * kEntrySize, kEntrySize, 0);
    // Lets the next call clear up to the end entry written now: going from 5 records to 4 puts the
    // new end entry at index 4 and clears the old one at index 5.
    storedCount_ = records_.size();
}

} // namespace

DiskImage BlankMkDosImage(std::size_t imageSize)
{
    DiskImage image(std::vector<std::uint8_t>(imageSize, kMkDosFormatFill));
    // The minimum keeps the cleared range inside an image shorter than the initialised blocks.
    image.Fill(0, std::min<std::uint64_t>(std::uint64_t{kMkDosInitialisedBlocks} * kBlockSize, imageSize), 0);
    image.SetWord(kLabelOffset, kLabel);
    image.SetWord(kMkDosLabelOffset, kMkDosLabel);
    image.SetWord(kDiskBlocksOffset, static_cast<std::uint16_t>(image.BlockCount()));
    image.SetWord(kFirstFileBlockOffset, kMkDosSystemBlocks);
    // Must come after the header words, which the constructor reads. With 800 blocks and no
    // records, this stores 20 used blocks and an end entry of 780 free blocks from block 20.
    MkDosWriter(image).Store();
    return image;
}

// The writer keeps a reference to the image, which must stay alive and in place as long as the
// writer is used.
std::unique_ptr<DiskWriter> OpenMkDosWriter(DiskImage &image)
{
    return std::make_unique<MkDosWriter>(image);
}

} // namespace disk
