#include "csidos.h"

#include "bk_charset.h"
#include "boot_block.h"
#include "disk_problems.h"
#include "disk_systems.h"
#include "little_endian.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

// No description of CSIDOS 3 is published; what follows was learned from the
// bytes of a sample disk, each file found by its data and the catalogue
// record that points there (offsets in octal).
//
// - Blocks 0-1: the boot block (its text names the release, "CSIDOS v3.2"),
//   then an empty block. Blocks 2-9: the catalogue. The system file starts
//   at block 10, and the files follow, each one contiguous run of blocks.
// - Every catalogue block starts with its own number as a word; block 2 then
//   holds the disk's blocks (02) and three words 0123123 (04-012). Records
//   start at 014 in every catalogue block: 25 records of 024 bytes a block.
// - A record: 0 the directory it lies in (1 the top); 1 flags; 2-011 name,
//   8 KOI-8 codes padded with blanks; 012-014 extension, 3 codes; 015 a
//   directory's own number; 016 first block; 020 load address; 022 length
//   in bytes. A file takes its length rounded up to whole blocks.
// - A directory's record has an extension of zero codes, no blocks and no
//   length; what lies in it names its number (015) in byte 0.
// - The catalogue ends at a record whose byte 0 is 0376; it keeps the first
//   free block (016) and the free blocks after it (022).
// - The system file's record has 0307 in byte 0 and 0200 in byte 1; it lies
//   at the top, hidden and protected (another tool shows it so, and the
//   DOS's own panel leaves it out). Read here: byte 0 from 0200 up marks the
//   system's own file at the top, hidden; byte 1's 0200 marks it protected.
//   Its name is written "CSIDOS3." with the dot in the name's eighth place,
//   and is shown "CSIDOS3.EXE", not with a second dot.
// Not known: byte 015 of a file (012 on an .exe, 074 on every .red, 0 on the
// system file); which of the system record's bits means hidden and which
// protected (the sample has one such file, with both); how a deleted record
// looks (a record with 0 in byte 0 is passed over as unused); how a file of
// 64 KB or more keeps its length.

namespace disk {
namespace {

using namespace csidos;

std::uint64_t CatalogueBlockOffset(std::uint64_t index)
{
    return (kFirstCatalogueBlock + index) * kBlockSize;
}

struct Record {
    std::uint8_t place = 0;
    std::uint8_t flags = 0;
    std::string name;
    std::optional<std::uint8_t> undecodableCode;
    bool nameBlank = false;
    bool isDirectory = false;
    std::uint8_t number = 0; // a directory's own
    std::uint16_t firstBlock = 0;
    std::uint16_t address = 0;
    std::uint16_t length = 0;
};

std::string Trimmed(std::span<const std::uint8_t> codes, std::optional<std::uint8_t> &undecodable)
{
    std::vector<std::uint8_t> text(codes.begin(), codes.end());
    while (!text.empty() && (text.back() == ' ' || text.back() == 0))
        text.pop_back();
    tape::DecodedText decoded = tape::DecodeBkText(text);
    if (!undecodable)
        undecodable = decoded.firstUndecodable;
    return std::move(decoded.text);
}

Record ReadRecord(std::span<const std::uint8_t> bytes)
{
    const auto word = [&](std::size_t at) { return ReadLe16(bytes.data() + at); };
    Record record;
    record.place = bytes[kPlaceOffset];
    record.flags = bytes[kFlagsOffset];
    const auto extension = bytes.subspan(kExtensionOffset, kExtensionSize);
    record.firstBlock = word(kFirstBlockOffset);
    record.address = word(kAddressOffset);
    record.length = word(kLengthOffset);
    record.isDirectory = std::all_of(extension.begin(), extension.end(), [](std::uint8_t code) { return code == 0; }) &&
                         record.length == 0 && record.firstBlock == 0;
    record.number = bytes[kNumberOffset];
    std::string name = Trimmed(bytes.subspan(kNameOffset, kNameSize), record.undecodableCode);
    const std::string ext = Trimmed(extension, record.undecodableCode);
    if (!ext.empty())
        name += (!name.empty() && name.back() == '.' ? "" : ".") + ext;
    record.nameBlank = name.empty();
    record.name = record.nameBlank ? "_" : name;
    return record;
}

class CsiDosReading {
public:
    explicit CsiDosReading(const DiskImage &image) : image_(image)
    {
        catalogue_.system = &kCsiDosSystem;
        catalogue_.systemName = kCsiDosSystem.name;
        const std::string version = ReleaseInBootBlock(image, "CSIDOS v");
        if (!version.empty())
            catalogue_.systemName = "CSIDOS " + version;
    }

    DiskCatalogue Read()
    {
        ReadRecords();
        Place(kTop, {});
        ReportUnplaced();
        CountBlocks();
        catalogue_.bootable = HasBkBootCode(image_);
        return std::move(catalogue_);
    }

private:
    void ReadRecords()
    {
        std::uint64_t slots = 0;
        for (std::uint64_t block = 0; block < kCatalogueBlocks && !endMark_; ++block) {
            const std::uint64_t start = CatalogueBlockOffset(block);
            if (image_.Word(start) != kFirstCatalogueBlock + block) {
                if (block == 0)
                    catalogue_.unreadable = Because(ReasonCode::UnreadableFirstCatalogueBlock);
                catalogue_.problems.push_back({ProblemKind::Unreadable, "",
                                               Because(ReasonCode::ProblemCatalogueBlockUnnumbered,
                                                       kFirstCatalogueBlock + block)});
                break;
            }
            for (std::size_t i = 0; i < kRecordsPerBlock; ++i) {
                const auto bytes = image_.Bytes(start + kBlockHeaderSize + i * kRecordSize, kRecordSize);
                if (!bytes)
                    break;
                ++slots;
                Record record = ReadRecord(*bytes);
                if (record.place == kEndMark) {
                    endMark_ = record;
                    break;
                }
                if (record.place != 0)
                    records_.push_back(std::move(record));
            }
        }
        if (!endMark_)
            catalogue_.problems.push_back(CatalogueWithoutEnd(records_.size()));
        catalogue_.freeEntries = static_cast<std::uint32_t>(kCatalogueBlocks * kRecordsPerBlock - std::min<std::uint64_t>(slots, kCatalogueBlocks * kRecordsPerBlock));
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const Record &record = records_[i];
            const std::uint8_t place = PlaceOf(record);
            children_[place].push_back(i);
            if (record.isDirectory && !directories_.emplace(record.number, i).second)
                catalogue_.problems.push_back(DirectoryNumberTaken(record.name, record.number));
        }
    }

    static std::uint8_t PlaceOf(const Record &record)
    {
        return record.place >= kSystemRecord ? kTop : record.place;
    }

    // Each directory's records in catalogue order, a directory before what it holds.
    void Place(std::uint8_t directory, const std::vector<std::string> &names)
    {
        if (!entered_.insert(directory).second)
            return;
        const auto found = children_.find(directory);
        if (found == children_.end())
            return;
        for (const std::size_t index : found->second) {
            const Record &record = records_[index];
            std::vector<std::string> path = names;
            path.push_back(record.name);
            if (record.isDirectory) {
                const auto defined = directories_.find(record.number);
                if (defined == directories_.end() || defined->second != index || entered_.count(record.number))
                    continue;
                AddEntry(record, path);
                Place(record.number, path);
            } else {
                AddEntry(record, path);
            }
        }
    }

    void ReportUnplaced()
    {
        for (const auto &[directory, indexes] : children_) {
            if (entered_.count(directory))
                continue;
            if (!directories_.count(directory)) {
                for (const std::size_t index : indexes)
                    catalogue_.problems.push_back(InMissingDirectory(records_[index].name, directory));
                continue;
            }
            catalogue_.problems.push_back(DirectoryIsItsOwnAncestor(records_[directories_.at(directory)].name, directory));
        }
    }

    void AddEntry(const Record &record, const std::vector<std::string> &names)
    {
        DiskEntry entry;
        entry.names = names;
        for (const std::string &name : names)
            entry.path += (entry.path.empty() ? "" : "/") + name;
        if (record.undecodableCode)
            catalogue_.problems.push_back(UndecodableName(entry.path, *record.undecodableCode));
        if (record.nameBlank)
            catalogue_.problems.push_back(BlankName(entry.path));
        if (record.isDirectory) {
            entry.type = EntryType::Directory;
            catalogue_.entries.push_back(std::move(entry));
            return;
        }
        entry.size = record.length;
        entry.address = record.address;
        entry.blocks = static_cast<std::uint32_t>((record.length + kBlockSize - 1) / kBlockSize);
        entry.hidden = record.place >= kSystemRecord;
        entry.isProtected = (record.flags & kFlagProtected) != 0;
        const ContiguousPlacement placed = PlaceContiguousData(image_, std::uint64_t{record.firstBlock} * kBlockSize, entry);
        if (placed.problem)
            catalogue_.problems.push_back(*placed.problem);
        if (!placed.listed)
            return;
        if (entry.size > 0 && record.firstBlock < kFirstDataBlock)
            catalogue_.problems.push_back(SharesBlocksWithCatalogue(entry.path));
        usedBlocks_ += entry.blocks;
        catalogue_.entries.push_back(std::move(entry));
    }

    void CountBlocks()
    {
        const std::uint32_t headerBlocks = image_.Word(kFirstCatalogueBlock * kBlockSize + kDiskBlocksOffset).value_or(0);
        catalogue_.totalBlocks = headerBlocks != 0 ? headerBlocks : static_cast<std::uint32_t>(image_.BlockCount());
        const std::uint64_t used = kFirstDataBlock + usedBlocks_;
        catalogue_.usedBlocks = static_cast<std::uint32_t>(std::min<std::uint64_t>(used, 0xFFFFFFFF));
        catalogue_.freeBlocks = used < catalogue_.totalBlocks ? catalogue_.totalBlocks - catalogue_.usedBlocks : 0;
        if (catalogue_.totalBlocks > image_.BlockCount())
            catalogue_.problems.push_back(
                HeaderCountDisagrees(ReasonCode::ProblemHeaderCountsBlocks, catalogue_.totalBlocks, image_.BlockCount()));
        if (endMark_ && used <= catalogue_.totalBlocks && endMark_->length != catalogue_.freeBlocks)
            catalogue_.problems.push_back(FreeSpaceDisagrees(ReasonCode::ProblemRecordsFreeBlocks, endMark_->length, catalogue_.freeBlocks));
    }

    const DiskImage &image_;
    DiskCatalogue catalogue_;
    std::vector<Record> records_;
    std::optional<Record> endMark_;
    std::map<std::uint8_t, std::vector<std::size_t>> children_; // directory number -> its records
    std::map<std::uint8_t, std::size_t> directories_;           // directory number -> its record
    std::set<std::uint8_t> entered_;
    std::uint64_t usedBlocks_ = 0;
};

} // namespace

bool RecogniseCsiDos(const DiskImage &image)
{
    const std::uint64_t block = kFirstCatalogueBlock * kBlockSize;
    if (image.Word(block) != kFirstCatalogueBlock)
        return false;
    for (std::uint64_t i = 0; i < 3; ++i)
        if (image.Word(block + kMarkOffset + 2 * i) != kMark)
            return false;
    return true;
}

DiskCatalogue ReadCsiDos(const DiskImage &image)
{
    return CsiDosReading(image).Read();
}

const DiskSystem kCsiDosSystem = {"CSIDOS 3", RecogniseCsiDos, ReadCsiDos, nullptr};

} // namespace disk
