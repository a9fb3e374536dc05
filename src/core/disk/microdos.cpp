#include "microdos.h"

#include "bk_charset.h"
#include "boot_block.h"
#include "disk_problems.h"
#include "disk_systems.h"
#include "little_endian.h"
#include "mkdos.h"
#include "mkdos_boot.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace disk {
namespace {

using namespace microdos;

// How deep directories are read: deeper than any disk needs, shallow enough
// that the paths of a full catalogue stay a few times the image's size.
constexpr std::size_t kDeepestNesting = 32;

// One catalogue record as stored.
struct Record {
    std::uint8_t status = 0;
    std::uint8_t directory = 0; // where the record lies
    bool isDirectory = false;
    std::string name;
    std::optional<std::uint8_t> undecodableCode; // the first code of the name with no character
    bool nameBlank = false; // shown as "_"
    std::uint16_t firstBlock = 0;
    std::uint16_t blocks = 0;
    std::uint16_t address = 0;
    std::uint16_t length = 0;
    bool beyondCount = false; // after as many records as the header counts: the DOS does not read it
};

// The name without its padding: trailing blanks and zero codes go, and so
// do blanks before the dot of a name padded to eight places ("ZAPISIN .DAT").
std::string RecordName(std::span<const std::uint8_t> codes, std::optional<std::uint8_t> &undecodable)
{
    std::vector<std::uint8_t> name(codes.begin(), codes.end());
    while (!name.empty() && (name.back() == ' ' || name.back() == 0))
        name.pop_back();
    const auto dot = std::find(name.rbegin(), name.rend(), '.');
    if (dot != name.rend()) {
        auto blanksEnd = dot.base() - 1;
        auto blanksStart = blanksEnd;
        while (blanksStart != name.begin() && *(blanksStart - 1) == ' ')
            --blanksStart;
        name.erase(blanksStart, blanksEnd);
    }
    tape::DecodedText text = tape::DecodeBkText(name);
    undecodable = text.firstUndecodable;
    return std::move(text.text);
}

// The length word keeps the size modulo 65,536; the blocks tell how many
// times 65,536 to add: the largest size that still fits them.
std::uint32_t FileSize(std::uint16_t length, std::uint16_t blocks)
{
    const std::uint32_t room = static_cast<std::uint32_t>(blocks) * kBlockSize;
    if (length >= room)
        return length;
    return length + (room - length) / 65536 * 65536;
}

Record ReadRecord(std::span<const std::uint8_t> bytes)
{
    const auto word = [&](std::size_t at) { return ReadLe16(bytes.data() + at); };
    Record record;
    record.status = bytes[kStatusOffset];
    record.directory = bytes[kDirectoryOffset];
    record.isDirectory = bytes[kNameOffset] == kDirectoryMark;
    record.name = CatalogueRecordName(bytes, record.undecodableCode);
    record.nameBlank = record.name.empty();
    if (record.nameBlank)
        record.name = "_";
    record.firstBlock = word(kFirstBlockOffset);
    record.blocks = word(kBlocksOffset);
    record.address = word(kAddressOffset);
    record.length = word(kLengthOffset);
    return record;
}


// "MK-DOS 3.15" from the system file's own name ("MKDOS V3.15"), where the disk holds one.
std::string VersionFromSystemFile(const std::vector<Record> &records)
{
    for (const Record &record : records) {
        std::string upper;
        for (char c : record.name)
            upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        for (const char *prefix : {"MKDOS V", "MK-DOS V"}) {
            const std::string start = prefix;
            if (record.isDirectory || upper.rfind(start, 0) != 0)
                continue;
            const std::string version = upper.substr(start.size());
            if (version.size() >= 3 && version.find_first_not_of("0123456789.") == std::string::npos &&
                version.find('.') != std::string::npos)
                return version;
        }
    }
    return "";
}

class CatalogueReading {
public:
    CatalogueReading(const DiskImage &image, const MicroDosFamilyLayout &layout)
        : image_(image), layout_(layout), subdirectories_(layout.subdirectories)
    {
        catalogue_.system = layout.system;
        catalogue_.systemName = DiskSystemName(layout.system);
    }

    DiskCatalogue Read()
    {
        ReadRecords();
        PlaceEntries();
        CountBlocks();
        CheckHoles();
        catalogue_.bootable = HasBkBootCode(image_);
        if (layout_.system == &kMkDosSystem) {
            catalogue_.whyNotBootable = CheckMkDosBoot(image_, catalogue_);
            catalogue_.bootable = catalogue_.whyNotBootable.fault == BootFault::None;
        }
        return std::move(catalogue_);
    }

private:
    void ReadRecords()
    {
        const std::uint64_t capacity = layout_.catalogueBlocks != 0
                                           ? FixedCatalogueCapacity(image_, layout_.catalogueBlocks)
                                           : CatalogueCapacity(image_);
        const std::uint64_t headerCount = image_.Word(kEntryCountOffset).value_or(0);
        firstFileBlock_ = image_.Word(kFirstFileBlockOffset).value_or(0);
        if (capacity == 0) {
            catalogue_.unreadable = Because(ReasonCode::UnreadableNoRoomForCatalogue, firstFileBlock_);
            return;
        }
        // The DOS reads as many records as the header counts. A record with
        // no status and no name before that is shown, as a file without a
        // name, unless it looks as the end mark does: no address or length.
        bool ended = false;
        std::uint64_t counted = 0;
        for (std::uint64_t i = 0; i < capacity; ++i) {
            const auto bytes = *image_.Bytes(kCatalogueOffset + i * kEntrySize, kEntrySize);
            Record record = ReadRecord(bytes);
            const bool filledEnd = layout_.filledEndMark && IsFilledEndMark(bytes);
            const bool endLike =
                IsEndMark(bytes) && (counted >= headerCount || (record.address == 0 && record.length == 0));
            if (filledEnd || endLike) {
                ended = true;
                endMarkFilled_ = filledEnd; // keeps the first free block alone
                endMark_ = record;
                break;
            }
            record.beyondCount = counted >= headerCount;
            if (!record.beyondCount && !(layout_.countExcludesDeleted && IsDeletedRecord(record)))
                ++counted;
            records_.push_back(std::move(record));
        }
        if (layout_.catalogueBlocks != 0)
            firstFileBlock_ = FirstDataBlock();
        const std::uint64_t found = static_cast<std::uint64_t>(std::count_if(
            records_.begin(), records_.end(),
            [this](const Record &record) { return !(layout_.countExcludesDeleted && IsDeletedRecord(record)); }));
        if (!ended && found < headerCount)
            catalogue_.problems.push_back(CatalogueWithoutEnd(records_.size()));
        // A stray end mark: the header counts entries beyond it, and what
        // follows it is not blank. They are not read, and every command says so.
        for (std::uint64_t i = records_.size() + 1; ended && !endMarkFilled_ && i < capacity && i < headerCount; ++i) {
            const auto bytes = *image_.Bytes(kCatalogueOffset + i * kEntrySize, kEntrySize);
            if (!IsEndMark(bytes)) {
                catalogue_.problems.push_back(EntriesAfterTheEnd(i, EndedArea::Catalogue));
                break;
            }
        }
        if (headerCount != found)
            catalogue_.problems.push_back(HeaderCountDisagrees(ReasonCode::ProblemHeaderCountsEntries, headerCount, found));
        catalogue_.freeEntries = static_cast<std::uint32_t>(capacity - records_.size());
        if (!layout_.version.empty())
            catalogue_.systemName += " " + layout_.version;
        else if (catalogue_.system == &kMkDosSystem) {
            const std::string version = VersionFromSystemFile(records_);
            if (!version.empty())
                catalogue_.systemName += " " + version;
        }
    }

    // Where the file data start when the header does not say: the lowest
    // first block of any record (NORD keeps it in its directory records too).
    std::uint16_t FirstDataBlock() const
    {
        std::optional<std::uint16_t> first;
        for (const Record &record : records_)
            if (!IsDeleted(record) && record.firstBlock >= layout_.catalogueBlocks && (!first || record.firstBlock < *first))
                first = record.firstBlock;
        return first.value_or(static_cast<std::uint16_t>(layout_.catalogueBlocks));
    }

    // A record the DOS does not show (MK-DOS 3.15 booted on test disks):
    // status 0377 (deleted) or 0200 (bad blocks), or, where there are
    // directories, 0377 in its directory byte, as deleted records keep it.
    // A directory's status is its number, so only 0377 hides one.
    bool IsDeletedRecord(const Record &record) const
    {
        return record.status == kStatusDeleted || (subdirectories_ && record.directory == kDirectoryDeleted) ||
               (!record.isDirectory && record.status == kStatusBadBlocks);
    }
    bool IsDeleted(const Record &record) const { return IsDeletedRecord(record) || record.beyondCount; }

    bool IsListed(const Record &record) const
    {
        return !IsDeleted(record) && (!record.isDirectory || subdirectories_);
    }

    std::uint8_t DirectoryOf(const Record &record) const { return subdirectories_ ? record.directory : 0; }

    // Walks the tree from the top, each directory's records in catalogue
    // order, so that a directory comes before what it holds.
    void PlaceEntries()
    {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const Record &record = records_[i];
            if (!IsListed(record))
                continue;
            children_[DirectoryOf(record)].push_back(i);
            if (record.isDirectory && record.status != 0 && !directories_.emplace(record.status, i).second)
                catalogue_.problems.push_back(DirectoryNumberTaken(record.name, record.status));
        }
        std::vector<std::string> names;
        std::set<std::uint8_t> entered{0};
        PlaceChildren(0, names, entered);
        ReportUnplaced(entered);
        for (const Record &record : records_)
            if (IsDeleted(record) && !record.isDirectory)
                AddEntry(record, {record.name}, catalogue_.deletedEntries);
    }

    void PlaceChildren(std::uint8_t directory, std::vector<std::string> &names, std::set<std::uint8_t> &entered)
    {
        for (const std::size_t index : children_[directory]) {
            const Record &record = records_[index];
            names.push_back(record.name);
            if (record.isDirectory) {
                const auto defined = directories_.find(record.status);
                if (defined != directories_.end() && defined->second == index && entered.insert(record.status).second) {
                    AddEntry(record, names, catalogue_.entries);
                    // Every level repeats the path of the one above in each
                    // entry below it: a limit keeps memory to the image's scale.
                    if (names.size() < kDeepestNesting)
                        PlaceChildren(record.status, names, entered);
                    else if (!children_[record.status].empty())
                        catalogue_.problems.push_back({ProblemKind::DirectoryLoop, EntryPath(names),
                                                       Because(ReasonCode::ProblemNestsTooDeepUnread, kDeepestNesting)});
                }
            } else {
                AddEntry(record, names, catalogue_.entries);
            }
            names.pop_back();
        }
    }

    static std::string EntryPath(const std::vector<std::string> &names)
    {
        std::string path;
        for (const std::string &name : names)
            path += (path.empty() ? "" : "/") + name;
        return path;
    }

    void AddEntry(const Record &record, const std::vector<std::string> &names, std::vector<DiskEntry> &into)
    {
        const bool deleted = &into == &catalogue_.deletedEntries;
        DiskEntry entry;
        entry.path = EntryPath(names);
        // The names are kept only where the path cannot give them back.
        if (std::any_of(names.begin(), names.end(), [](const std::string &name) { return name.find('/') != std::string::npos; }))
            entry.names = names;
        entry.deleted = deleted;
        if (record.undecodableCode && !deleted)
            catalogue_.problems.push_back(UndecodableName(entry.path, *record.undecodableCode));
        if (record.nameBlank && !deleted)
            catalogue_.problems.push_back(BlankName(entry.path));
        if (record.isDirectory) {
            entry.type = EntryType::Directory;
            into.push_back(std::move(entry));
            return;
        }
        entry.size = FileSize(record.length, record.blocks);
        entry.address = record.address;
        entry.blocks = record.blocks;
        entry.isProtected = record.status == kStatusProtected;
        entry.logicalDisk = record.status == kStatusLogicalDisk;
        const ContiguousPlacement placed =
            PlaceContiguousData(image_, static_cast<std::uint64_t>(record.firstBlock) * kBlockSize, entry);
        if (placed.problem && !deleted)
            catalogue_.problems.push_back(*placed.problem);
        if (!placed.listed)
            return;
        if (entry.size > 0 && record.firstBlock < firstFileBlock_ && !deleted)
            catalogue_.problems.push_back(SharesBlocksWithCatalogue(entry.path));
        into.push_back(std::move(entry));
    }

    // Records the walk never reached lie in a directory that is missing or
    // that lies inside itself.
    void ReportUnplaced(const std::set<std::uint8_t> &entered)
    {
        std::set<std::uint8_t> reported;
        for (const auto &[directory, indexes] : children_) {
            if (entered.count(directory))
                continue;
            if (!directories_.count(directory)) {
                for (const std::size_t index : indexes) {
                    catalogue_.problems.push_back(InMissingDirectory(records_[index].name, directory));
                    if (!records_[index].isDirectory)
                        AddEntry(records_[index], {records_[index].name}, catalogue_.deletedEntries);
                }
                continue;
            }
            // Follow the parents up: one that comes back round is a loop.
            std::uint8_t step = directory;
            std::set<std::uint8_t> seen;
            while (directories_.count(step) && !entered.count(step) && seen.insert(step).second)
                step = records_[directories_.at(step)].directory;
            if (seen.count(step) && reported.insert(step).second)
                catalogue_.problems.push_back(DirectoryIsItsOwnAncestor(records_[directories_.at(step)].name, step));
        }
    }

    void CountBlocks()
    {
        std::uint64_t used = firstFileBlock_;
        for (const Record &record : records_)
            if (BlocksCountAsUsed(record.status, record.isDirectory) &&
                !(subdirectories_ && record.directory == kDirectoryDeleted) && !record.beyondCount)
                used += record.blocks;
        const std::uint32_t headerBlocks = image_.Word(kDiskBlocksOffset).value_or(0);
        catalogue_.totalBlocks = headerBlocks != 0 ? headerBlocks : static_cast<std::uint32_t>(image_.BlockCount());
        catalogue_.usedBlocks = static_cast<std::uint32_t>(used);
        catalogue_.freeBlocks = used < catalogue_.totalBlocks ? catalogue_.totalBlocks - static_cast<std::uint32_t>(used) : 0;
        const std::uint16_t headerUsed = image_.Word(kUsedBlocksOffset).value_or(0);
        if (headerUsed != used)
            catalogue_.problems.push_back(FreeSpaceDisagrees(ReasonCode::ProblemRecordsUsedBlocks, headerUsed, used));
        if (catalogue_.totalBlocks > image_.BlockCount())
            catalogue_.problems.push_back(
                HeaderCountDisagrees(ReasonCode::ProblemHeaderCountsBlocks, catalogue_.totalBlocks, image_.BlockCount()));
        CheckEndMark();
    }

    // The space of a deleted file (or of bad blocks) is taken by the next file
    // that fits: it must lie after the catalogue, inside the image, and
    // outside every file.
    void CheckHoles()
    {
        for (const Record &record : records_) {
            if (record.isDirectory || IsListed(record) || record.blocks == 0)
                continue;
            const std::uint64_t start = record.firstBlock;
            const std::uint64_t end = start + record.blocks;
            if (end > image_.BlockCount())
                catalogue_.problems.push_back(
                    {ProblemKind::FreeSpaceMismatch, "", Because(ReasonCode::ProblemDeletedSpacePastImage, start, end - 1)});
            if (start < firstFileBlock_)
                catalogue_.problems.push_back(
                    {ProblemKind::FreeSpaceMismatch, "", Because(ReasonCode::ProblemDeletedSpaceOverCatalogue, start, end - 1)});
            for (const DiskEntry &entry : catalogue_.entries)
                for (const Extent &extent : entry.data)
                    if (extent.offset < end * kBlockSize && start * kBlockSize < extent.offset + extent.length) {
                        catalogue_.problems.push_back({ProblemKind::FreeSpaceMismatch, "",
                                                       Because(ReasonCode::ProblemDeletedSpaceOverFile, start, end - 1,
                                                               entry.path)});
                        break;
                    }
        }
    }

    // The end mark keeps where the free space after the last file starts, and its length.
    void CheckEndMark()
    {
        if (!endMark_)
            return;
        std::uint32_t end = firstFileBlock_;
        for (const Record &record : records_)
            if (!record.isDirectory && !record.beyondCount) // a deleted record's blocks stay a hole before the end
                end = std::max<std::uint32_t>(end, std::uint32_t{record.firstBlock} + record.blocks);
        if (endMark_->firstBlock != end)
            catalogue_.problems.push_back(FreeSpaceDisagrees(ReasonCode::ProblemRecordsFirstFreeBlock, endMark_->firstBlock, end));
        else if (end <= catalogue_.totalBlocks && !endMarkFilled_ && endMark_->blocks != catalogue_.totalBlocks - end)
            catalogue_.problems.push_back(
                FreeSpaceDisagrees(ReasonCode::ProblemRecordsFreeAfterLastFile, endMark_->blocks, catalogue_.totalBlocks - end));
    }

    const DiskImage &image_;
    const MicroDosFamilyLayout &layout_;
    bool subdirectories_;
    std::uint16_t firstFileBlock_ = 0; // the catalogue's area ends there
    DiskCatalogue catalogue_;
    std::vector<Record> records_;
    std::optional<Record> endMark_;
    bool endMarkFilled_ = false;
    std::map<std::uint8_t, std::vector<std::size_t>> children_; // directory number -> its records
    std::map<std::uint8_t, std::size_t> directories_;           // directory number -> its record
};

bool HasMicroDosLabel(const DiskImage &image)
{
    return image.Word(kLabelOffset) == kLabel;
}

} // namespace

std::string CatalogueRecordName(std::span<const std::uint8_t> record, std::optional<std::uint8_t> &undecodable)
{
    const std::size_t nameStart = record[kNameOffset] == kDirectoryMark ? kNameOffset + 1 : kNameOffset;
    return RecordName(record.subspan(nameStart, kNameOffset + kNameSize - nameStart), undecodable);
}

std::uint64_t FixedCatalogueCapacity(const DiskImage &image, std::uint32_t blocks)
{
    const std::uint64_t areaEnd = std::min<std::uint64_t>(std::uint64_t{blocks} * kBlockSize, image.Size());
    return areaEnd > kCatalogueOffset ? (areaEnd - kCatalogueOffset) / kEntrySize : 0;
}

bool IsFilledEndMark(std::span<const std::uint8_t> record)
{
    return record[kStatusOffset] == kStatusDeleted && record[kDirectoryOffset] == kDirectoryDeleted &&
           record[kNameOffset] == 0377;
}

std::uint64_t CatalogueCapacity(const DiskImage &image)
{
    const std::uint64_t firstFileBlock = image.Word(kFirstFileBlockOffset).value_or(0);
    const std::uint64_t areaEnd = std::min<std::uint64_t>(firstFileBlock * kBlockSize, image.Size());
    return areaEnd > kCatalogueOffset ? (areaEnd - kCatalogueOffset) / kEntrySize : 0;
}

bool BlocksCountAsUsed(std::uint8_t status, bool isDirectory)
{
    return !isDirectory && status != kStatusDeleted;
}

bool IsEndMark(std::span<const std::uint8_t> record)
{
    return record[kStatusOffset] == 0 && record[kNameOffset] == 0;
}

bool RecogniseMkDos(const DiskImage &image)
{
    return HasMicroDosLabel(image) && image.Word(kMkDosLabelOffset) == kMkDosLabel;
}

DiskCatalogue ReadMicroDosFamily(const DiskImage &image, const MicroDosFamilyLayout &layout)
{
    return CatalogueReading(image, layout).Read();
}

DiskCatalogue ReadMkDos(const DiskImage &image)
{
    MicroDosFamilyLayout layout;
    layout.system = &kMkDosSystem;
    return ReadMicroDosFamily(image, layout);
}

bool RecogniseMicroDos(const DiskImage &image)
{
    return HasMicroDosLabel(image) && image.Word(kMkDosLabelOffset) != kMkDosLabel;
}

DiskCatalogue ReadMicroDos(const DiskImage &image)
{
    MicroDosFamilyLayout layout;
    layout.system = &kMicroDosSystem;
    layout.subdirectories = false;
    return ReadMicroDosFamily(image, layout);
}

const DiskSystem kMicroDosSystem = {"MicroDOS", RecogniseMicroDos, ReadMicroDos, nullptr};

} // namespace disk
