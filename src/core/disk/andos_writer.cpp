/*
 * Changes an ANDOS volume inside a disk image and makes blank ones. OpenAndosWriter reads the
 * layout and hands out an AndosWriter, whose steps turn a path into a parent number and a name,
 * look the entry up in the root directory and write back entries, FAT links and data. Each step
 * makes the checks that can refuse it before its first write, so a refused step leaves the image
 * as it was. BlankAndosImage needs no writer: it lays out the parameter block, the FAT copies and
 * the root itself.
 */
#include "andos_writer.h"

#include "andos.h"
#include "date_of_writing.h"
#include "fat12.h"
#include "little_endian.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace disk {
namespace {

using namespace andos;
using namespace fat12;

using Entry = std::array<std::uint8_t, kFatEntrySize>;

constexpr std::size_t kWholeNameSize = kFatNameSize + kFatExtensionSize;
// A directory's number is one byte and 0 means the root, which leaves 1 to 255 for directories.
constexpr unsigned kLastDirectoryNumber = 255;
const Reason kFileNameLimit = Because(ReasonCode::FileNameWithExtensionLimit, "ANDOS", kFatNameSize, kFatExtensionSize);
const Reason kDirectoryNameLimit = Because(ReasonCode::DirectoryNameLimit, "ANDOS", kWholeNameSize);

// The geometry of a disk ANDOS formats.
constexpr std::uint16_t kSectorsPerTrack = 10;
constexpr std::uint8_t kSectorsPerCluster = 4;
// At 32 bytes an entry this is 3584 bytes, exactly seven sectors of 512, so the data area starts
// on a sector boundary.
constexpr std::uint16_t kRootEntries = 112;
constexpr std::uint8_t kFatCopies = 2;
// Goes into the parameter block and also into the low byte of FAT entry 0; the two must agree.
constexpr std::uint8_t kMedia = 0xF9;
// Seven characters from offset 4 end just before the bytes-per-sector word at offset 11; a longer
// name would run into it.
constexpr std::string_view kOemName = "ANDOS  "; // up to the parameter block
constexpr std::string_view kFileSystemType = "FAT12   ";
constexpr std::string_view kNoLabel = "NO NAME";
// With this mark PC tools take the label and the type that follow as set.
constexpr std::uint64_t kExtendedBootMarkAt = 0x26;
constexpr std::uint8_t kExtendedBootMark = 0x29;

std::uint16_t WordOf(const Entry &entry, std::size_t at)
{
    return ReadLe16(entry.data() + at);
}

void SetWordOf(Entry &entry, std::size_t at, std::uint16_t value)
{
    WriteLe16(value, entry.data() + at);
}

// The label bit alone is not enough: a label entry with number 0 is the volume's own label. That
// one is neither a directory here nor a file for IsFile, so the writer's lookups pass it by.
bool IsNumberedDirectory(const Entry &entry)
{
    return (entry[kAttributesAt] & kFatVolumeLabel) && entry[kDirectoryNumberAt] != kRootNumber;
}

bool IsFile(const Entry &entry)
{
    return !(entry[kAttributesAt] & (kFatVolumeLabel | kFatDirectory));
}

// The kind decides how the bytes read: the same eleven bytes ABCDEFGHIJK are the name ABCDEFGHIJK
// for a directory and ABCDEFGH.IJK for a file.
std::string NameOf(const Entry &entry)
{
    return AndosEntryName(entry, IsNumberedDirectory(entry)).text;
}

// The DOS date of the day the file is written: years from 1980, month, day.
std::uint16_t DosDateOfWriting()
{
    const CalendarDate date = DateOfWriting();
    // The year has seven bits, 0 to 127, hence the clamp. A year 20 after the first, month 3 and
    // day 7 pack into 20 * 512 + 3 * 32 + 7 = 10343.
    const int year = std::clamp(date.year, 1980, 2107);
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (date.month << 5) | date.day);
}

using StoredName = std::array<std::uint8_t, kWholeNameSize>;

// Eleven stored bytes from a name's codes, padded with blanks; a code 0345
// in front is stored as 005, since 0345 there marks a deleted entry.
StoredName WholeName(std::vector<std::uint8_t> codes)
{
    // The codes must number at most eleven, since the copy does not check the room in stored.
    // Callers see to it through the limit given to EncodeDiskName, the split in FileName or the
    // cut of the label.
    StoredName stored;
    stored.fill(' ');
    std::copy(codes.begin(), codes.end(), stored.begin());
    if (stored[0] == kDeleted)
        stored[0] = kStoredE5;
    return stored;
}

// A file's name splits at its dot into eight places and three.
StepResult FileName(const std::vector<std::uint8_t> &codes, StoredName &stored)
{
    // GAME.BIN has a base of 4 and an extension of 8 - 4 - 1 = 3. Without a dot the whole name is
    // the base. A second dot counts as part of the extension at first, so A.B.CD is refused as too
    // long and A.B.C only by the next test.
    const auto dot = std::find(codes.begin(), codes.end(), '.');
    const auto baseSize = static_cast<std::size_t>(dot - codes.begin());
    const std::size_t extensionSize = dot == codes.end() ? 0 : codes.size() - baseSize - 1;
    if (baseSize > kFatNameSize || extensionSize > kFatExtensionSize)
        return {StepOutcome::NameTooLong, BecauseOf(ReasonCode::StepNameTooLong, kFileNameLimit)};
    // Refuses .BIN, A. and A.B.C: the entry has no place for a dot, so such names could not be
    // read back as given.
    if (baseSize == 0 || (dot != codes.end() && (extensionSize == 0 || std::find(dot + 1, codes.end(), '.') != codes.end())))
        return {StepOutcome::NameInvalid, BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameDotsNotFat))};
    std::vector<std::uint8_t> padded(codes.begin(), dot);
    // The blanks put the extension at the ninth byte however short the base is.
    padded.resize(kFatNameSize, ' ');
    if (dot != codes.end())
        padded.insert(padded.end(), dot + 1, codes.end());
    stored = WholeName(std::move(padded));
    return {};
}

// A name FAT tools would take as it is: they rename one that holds '*' and the like.
StepResult FatName(const std::string &utf8)
{
    if (const std::optional<char> rejected = FatRejectedCharacter(utf8))
        return {StepOutcome::NameInvalid,
                BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameCharacterFatRejects, std::string(1, *rejected)))};
    return {};
}

// The number counts only when the outcome is Done. The defaults describe the root, which is the
// answer for an empty path.
struct DirectoryFound {
    StepOutcome outcome = StepOutcome::Done;
    std::uint8_t number = kRootNumber;
};

// Entries and FAT links are read from the image anew each time rather than kept, so a step sees
// what the one before it wrote.
class AndosWriter final : public DiskWriter {
public:
    AndosWriter(DiskImage &image, const Fat12Layout &layout) : image_(image), layout_(layout) {}

    StepResult Add(const std::string &directory, const FileToAdd &file, bool replace) override;
    StepResult Delete(const std::string &path, bool force) override;
    StepResult MakeDirectory(const std::string &path) override;
    StepResult Change(const std::string &path, const EntryChange &change) override;

private:
    // The index is widened first so that the product is formed in 64 bits.
    std::uint64_t EntryOffset(std::uint32_t index) const { return layout_.rootOffset + std::uint64_t{index} * kFatEntrySize; }
    Entry EntryAt(std::uint32_t index) const;
    // The root's entries in use, up to the first that was never used, as the reader takes them.
    std::vector<std::uint32_t> EntriesInUse() const;
    std::optional<std::uint32_t> FindEntry(std::uint8_t parent, const std::string &name) const;
    bool HoldsDosDirectory(std::uint8_t parent, const std::string &name) const;
    // NotFound, or DosDirectory when a directory in the DOS layout has the name.
    StepOutcome Missing(std::uint8_t parent, const std::string &name) const;
    DirectoryFound FindDirectory(const std::vector<std::string> &names) const;
    std::optional<std::uint32_t> FreeSlot() const;
    // Reads the first copy of the FAT only. An entry that cannot be read counts as bad, so Add
    // does not take its cluster for free.
    std::uint16_t Cluster(std::uint32_t cluster) const { return Fat12TableEntry(image_, layout_.fatOffset, cluster).value_or(kBadCluster); }
    void SetCluster(std::uint32_t cluster, std::uint16_t value);
    std::vector<std::uint32_t> Chain(std::uint16_t first) const;
    void RemoveFile(std::uint32_t index);
    // Splits a path into its directory's number and its last name.
    StepResult Locate(const std::string &path, DirectoryFound &parent, std::string &last) const;
    // The same, and the index of the entry the path names, which must be there.
    StepResult LocateEntry(const std::string &path, DirectoryFound &parent, std::string &last, std::uint32_t &index) const;
    // The directory numbered inner is directory outer or lies below it.
    bool IsWithin(std::uint8_t inner, std::uint8_t outer) const;
    // Sets the entry's name and parent to those of newPath.
    StepResult Move(std::uint32_t index, Entry &entry, const std::string &newPath) const;

    // Held by reference: the image must outlive the writer. The layout beside it is a copy and
    // stays right because no step touches the parameter block.
    DiskImage &image_;
    Fat12Layout layout_;
    // Files added through this writer, by directory number and name: a
    // replacement takes only what was on the disk before.
    std::set<std::pair<std::uint8_t, std::string>> added_;
};

// The name the catalogue will show for stored bytes: blanks before the dot
// are padding, so "A .B" and "A.B" are one name and must be compared as one.
std::string StoredFileName(const StoredName &stored)
{
    Entry entry{};
    std::copy(stored.begin(), stored.end(), entry.begin());
    return AndosEntryName(entry, false).text;
}

Entry AndosWriter::EntryAt(std::uint32_t index) const
{
    // An entry that cannot be read comes back as zeros. A stored 005 is turned into 0345 so that
    // names decode properly, which means the first byte of the result no longer tells a deleted
    // entry from a name that begins with 0345; whoever needs to know must look at the raw byte.
    Entry entry{};
    if (const auto bytes = image_.Bytes(EntryOffset(index), kFatEntrySize))
        std::copy(bytes->begin(), bytes->end(), entry.begin());
    if (entry[0] == kStoredE5)
        entry[0] = kDeleted;
    return entry;
}

std::vector<std::uint32_t> AndosWriter::EntriesInUse() const
{
    std::vector<std::uint32_t> inUse;
    for (std::uint32_t i = 0; i < layout_.rootEntries; ++i) {
        // The raw byte, not EntryAt's, decides whether the entry is deleted, because EntryAt also
        // gives 0345 for a living entry stored with 005.
        const auto first = image_.Byte(EntryOffset(i));
        if (!first || *first == kNeverUsed)
            break;
        const Entry entry = EntryAt(i);
        // A part of a long file name has the label bit among its attributes and could otherwise
        // pass for a numbered directory. DOS directories are left out too, which is why
        // HoldsDosDirectory searches for them separately.
        if (*first != kDeleted && (entry[kAttributesAt] & kFatLongNamePart) != kFatLongNamePart &&
            (IsFile(entry) || IsNumberedDirectory(entry)))
            inUse.push_back(i);
    }
    return inUse;
}

std::optional<std::uint32_t> AndosWriter::FindEntry(std::uint8_t parent, const std::string &name) const
{
    for (const std::uint32_t i : EntriesInUse()) {
        const Entry entry = EntryAt(i);
        // The comparison is with the name as the catalogue shows it, and exact in case. If two
        // entries share parent and name, the first in the table is found.
        if (entry[kParentNumberAt] == parent && NameOf(entry) == name)
            return i;
    }
    return std::nullopt;
}

// A directory made by DOS tools (clusters of entries of its own) is read,
// but entries are only ever written into the table ANDOS keeps its own in.
bool AndosWriter::HoldsDosDirectory(std::uint8_t parent, const std::string &name) const
{
    for (std::uint32_t i = 0; i < layout_.rootEntries; ++i) {
        const Entry entry = EntryAt(i);
        if (entry[0] == kNeverUsed)
            break;
        if (entry[0] != kDeleted && (entry[kAttributesAt] & kFatDirectory) &&
            !(entry[kAttributesAt] & kFatVolumeLabel) && entry[kParentNumberAt] == parent &&
            AndosEntryName(entry, false).text == name)
            return true;
    }
    return false;
}

StepOutcome AndosWriter::Missing(std::uint8_t parent, const std::string &name) const
{
    return HoldsDosDirectory(parent, name) ? StepOutcome::DosDirectory : StepOutcome::NotFound;
}

DirectoryFound AndosWriter::FindDirectory(const std::vector<std::string> &names) const
{
    DirectoryFound found;
    // Each name is looked up under the number found for the one before. For A/B, A is sought under
    // 0; if it has number 3, B is sought under 3.
    for (const std::string &name : names) {
        const std::optional<std::uint32_t> index = FindEntry(found.number, name);
        if (!index)
            return {Missing(found.number, name), 0};
        const Entry entry = EntryAt(*index);
        if (!IsNumberedDirectory(entry))
            return {StepOutcome::NotDirectory, 0};
        found.number = entry[kDirectoryNumberAt];
    }
    return found;
}

StepResult AndosWriter::Locate(const std::string &path, DirectoryFound &parent, std::string &last) const
{
    std::vector<std::string> names = PathNames(path);
    // The root has no entry and so no last name; its path ends here as NotFound. MakeDirectory and
    // Move tell this case apart by an empty PathNames and report an empty name instead.
    if (names.empty())
        return {StepOutcome::NotFound};
    // Whether the last name exists is not checked here, since MakeDirectory and Move need it to be
    // new; LocateEntry adds that check.
    last = names.back();
    names.pop_back();
    parent = FindDirectory(names);
    return {parent.outcome};
}

StepResult AndosWriter::LocateEntry(const std::string &path, DirectoryFound &parent, std::string &last,
                                    std::uint32_t &index) const
{
    if (StepResult located = Locate(path, parent, last); located.outcome != StepOutcome::Done)
        return located;
    const std::optional<std::uint32_t> found = FindEntry(parent.number, last);
    if (!found)
        return {Missing(parent.number, last)};
    index = *found;
    return {};
}

std::optional<std::uint32_t> AndosWriter::FreeSlot() const
{
    // Taking the first usable slot keeps the table without gaps: a new entry never lands behind a
    // never-used one, where EntriesInUse would stop before reaching it.
    for (std::uint32_t i = 0; i < layout_.rootEntries; ++i) {
        const auto first = image_.Byte(EntryOffset(i));
        if (first == kNeverUsed || first == kDeleted)
            return i;
    }
    return std::nullopt;
}

void AndosWriter::SetCluster(std::uint32_t cluster, std::uint16_t value)
{
    // The copies lie one after another, fatBytes apart, and are written alike so that they stay
    // equal.
    for (std::uint32_t copy = 0; copy < layout_.fatCount; ++copy)
        SetFat12TableEntry(image_, layout_.fatOffset + copy * layout_.fatBytes, cluster, value);
}

// A chain as check found it: at most as many steps as the volume has clusters.
std::vector<std::uint32_t> AndosWriter::Chain(std::uint16_t first) const
{
    std::vector<std::uint32_t> chain;
    // An empty file's first cluster is 0, which gives an empty chain. A link outside the data
    // clusters ends the chain, and the limit on its length ends one that runs in a circle.
    for (std::uint32_t cluster = first; cluster >= 2 && cluster < layout_.clusterCount + 2 &&
                                        chain.size() < layout_.clusterCount;
         cluster = Cluster(cluster)) {
        chain.push_back(cluster);
        if (Cluster(cluster) >= kFirstEndMark)
            break;
    }
    return chain;
}

// The entry is marked deleted and its clusters freed in both copies of the FAT.
void AndosWriter::RemoveFile(std::uint32_t index)
{
    // Chain returns the complete list before the first cluster is freed. Following the links while
    // clearing them would lose the way after the first.
    for (const std::uint32_t cluster : Chain(WordOf(EntryAt(index), kFirstClusterAt)))
        SetCluster(cluster, kFreeCluster);
    image_.SetByte(EntryOffset(index), kDeleted);
}

StepResult AndosWriter::Add(const std::string &directory, const FileToAdd &file, bool replace)
{
    // Twelve codes are let through, one more than is stored, because the dot takes a place in the
    // given name but not in the entry.
    const DiskName name = EncodeDiskName(file.name, kWholeNameSize + 1, kFileNameLimit);
    if (name.refusal.outcome != StepOutcome::Done)
        return name.refusal;
    if (StepResult fat = FatName(file.name); fat.outcome != StepOutcome::Done)
        return fat;
    StoredName stored;
    if (StepResult split = FileName(name.codes, stored); split.outcome != StepOutcome::Done)
        return split;
    const DirectoryFound parent = FindDirectory(PathNames(directory));
    if (parent.outcome != StepOutcome::Done)
        return {parent.outcome};
    // Lookups and added_ use the name as it will read back, so that adding "A .B" finds an
    // existing A.B.
    const std::string shown = StoredFileName(stored);
    const std::optional<std::uint32_t> existing = FindEntry(parent.number, shown);
    if (!existing && HoldsDosDirectory(parent.number, shown))
        return {StepOutcome::IsDirectory};
    std::vector<std::uint32_t> freed;
    if (existing) {
        if (!IsFile(EntryAt(*existing)))
            return {StepOutcome::IsDirectory};
        // Two files of one run that end up under the same name must not replace each other, so
        // this refusal comes even when replace is set.
        if (added_.count({parent.number, shown}))
            return {StepOutcome::AddedThisRun};
        if (!replace)
            return {StepOutcome::Exists};
        // Only noted here, not yet freed: if the new file turns out not to fit, the old one must
        // still be whole.
        freed = Chain(WordOf(EntryAt(*existing), kFirstClusterAt));
    }
    const std::uint32_t clusterBytes = layout_.ClusterBytes();
    // Rounds up: with clusters of 2048 bytes, 5000 bytes need 7047 / 2048 = 3 clusters, and an
    // empty file needs none.
    const std::size_t needed = (file.data.size() + clusterBytes - 1) / clusterBytes;
    std::vector<std::uint32_t> clusters;
    // Clusters are numbered from 2. The lowest usable ones are taken, adjoining or not, and those
    // of the file to be replaced count as usable although the FAT still has them in use.
    for (std::uint32_t c = 2; c < layout_.clusterCount + 2 && clusters.size() < needed; ++c)
        if (Cluster(c) == kFreeCluster || std::find(freed.begin(), freed.end(), c) != freed.end())
            clusters.push_back(c);
    if (clusters.size() < needed)
        return {StepOutcome::NoSpace, Because(ReasonCode::StepNoSpaceClusters, needed, clusters.size())};
    // A replacement needs no check, as removing the old file opens a slot.
    if (!existing && !FreeSlot())
        return {StepOutcome::CatalogueFull, Because(ReasonCode::StepRootDirectoryFull, layout_.rootEntries)};

    // Everything is known to fit: from here on the step cannot fail.
    if (existing)
        RemoveFile(*existing);
    // The old file must be gone by now: the new chain may reuse its clusters, and freeing them
    // afterwards would wipe the new links.
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        // Each cluster points to the next and the last gets the end mark: clusters 2, 3 and 7
        // become 2 to 3, 3 to 7, 7 to the end.
        SetCluster(clusters[i], i + 1 < clusters.size() ? static_cast<std::uint16_t>(clusters[i + 1]) : kEndOfChain);
        // The data area begins with cluster 2, hence the subtraction.
        const std::uint64_t offset = layout_.dataOffset + std::uint64_t{clusters[i] - 2} * clusterBytes;
        const std::size_t start = i * clusterBytes;
        const std::size_t length = std::min<std::size_t>(clusterBytes, file.data.size() - start);
        image_.SetBytes(offset, std::span(file.data).subspan(start, length));
        // As ANDOS does: the file's last sector ends in zeros, and the
        // sectors of its cluster after that one are not written (on a disk
        // its formatter made, they keep the format fill).
        const std::size_t sector = layout_.bytesPerSector;
        // For 5000 bytes in clusters of 2048 the last one holds 904. With sectors of 512 that
        // rounds up to 1024, so 120 zeros follow and the other two sectors are left alone. A full
        // cluster gets no zeros.
        image_.Fill(offset + length, (length + sector - 1) / sector * sector - length, 0);
    }
    // What is not set below stays zero, the attributes included, and without the label and
    // directory bits the entry is a file.
    Entry entry{};
    std::copy(stored.begin(), stored.end(), entry.begin());
    entry[kParentNumberAt] = parent.number;
    SetWordOf(entry, kLoadAddressAt, file.address);
    SetWordOf(entry, kDateAt, DosDateOfWriting());
    SetWordOf(entry, kFirstClusterAt, clusters.empty() ? 0 : static_cast<std::uint16_t>(clusters.front()));
    const auto size = static_cast<std::uint32_t>(file.data.size());
    // The size is 32 bits stored as two words, the low one first: 70000 becomes 4464 and 1.
    SetWordOf(entry, kSizeAt, static_cast<std::uint16_t>(size & 0xFFFF));
    SetWordOf(entry, kSizeAt + 2, static_cast<std::uint16_t>(size >> 16));
    // The slot is searched for again because RemoveFile may have opened an earlier one. It cannot
    // come back empty: either the check above found a slot or the removal made one.
    image_.SetBytes(EntryOffset(*FreeSlot()), entry);
    added_.insert({parent.number, shown});
    return {};
}

StepResult AndosWriter::Delete(const std::string &path, bool force)
{
    DirectoryFound parent;
    std::string last;
    std::uint32_t index = 0;
    if (StepResult located = LocateEntry(path, parent, last, index); located.outcome != StepOutcome::Done)
        return located;
    const Entry entry = EntryAt(index);
    if (IsNumberedDirectory(entry)) {
        const std::uint8_t number = entry[kDirectoryNumberAt];
        const std::vector<std::uint32_t> inUse = EntriesInUse();
        // The children know their directory by its number alone, so deleting it would leave them
        // without a way from the root. force does not override this; it only lifts a file's
        // protection.
        if (std::any_of(inUse.begin(), inUse.end(), [&](std::uint32_t i) { return EntryAt(i)[kParentNumberAt] == number; }))
            return {StepOutcome::DirectoryNotEmpty};
        // A numbered directory is just its entry and has no clusters to free.
        image_.SetByte(EntryOffset(index), kDeleted);
        return {};
    }
    if ((entry[kAttributesAt] & kFatReadOnly) && !force)
        return {StepOutcome::Protected};
    // Forgotten as well, so that a file of this name can be added again in the same run.
    added_.erase({parent.number, last});
    RemoveFile(index);
    return {};
}

StepResult AndosWriter::MakeDirectory(const std::string &path)
{
    DirectoryFound parent;
    std::string last;
    if (StepResult located = Locate(path, parent, last); located.outcome != StepOutcome::Done)
        return located.outcome == StepOutcome::NotFound && PathNames(path).empty()
                   ? StepResult{StepOutcome::NameInvalid, BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameEmpty))}
                   : located;
    // A directory's name has no split, so a dot in it is a character like the others and takes one
    // of the eleven places.
    const DiskName name = EncodeDiskName(last, kWholeNameSize, kDirectoryNameLimit);
    if (name.refusal.outcome != StepOutcome::Done)
        return name.refusal;
    if (StepResult fat = FatName(last); fat.outcome != StepOutcome::Done)
        return fat;
    if (const auto existing = FindEntry(parent.number, last))
        return {IsNumberedDirectory(EntryAt(*existing)) ? StepOutcome::IsDirectory : StepOutcome::NotDirectory};
    if (HoldsDosDirectory(parent.number, last))
        return {StepOutcome::IsDirectory};
    const std::optional<std::uint32_t> slot = FreeSlot();
    if (!slot)
        return {StepOutcome::CatalogueFull, Because(ReasonCode::StepRootDirectoryFull, layout_.rootEntries)};
    // The DOS gives a new directory the lowest number no directory has.
    std::array<bool, kLastDirectoryNumber + 1> taken{};
    // The root's number is reserved although no entry has it. With directories 1, 2 and 4 on the
    // disk, the search below gives 3.
    taken[kRootNumber] = true;
    for (const std::uint32_t i : EntriesInUse()) {
        const Entry entry = EntryAt(i);
        if (IsNumberedDirectory(entry))
            taken[entry[kDirectoryNumberAt]] = true;
    }
    const auto number = std::find(taken.begin(), taken.end(), false);
    if (number == taken.end())
        return {StepOutcome::NoDirectoryNumber};
    Entry entry{};
    const StoredName stored = WholeName(name.codes);
    std::copy(stored.begin(), stored.end(), entry.begin());
    // The label bit and the number that follows are what make the entry a directory. The first
    // cluster stays 0, since the contents are root entries that name this number.
    entry[kAttributesAt] = kFatVolumeLabel;
    entry[kDirectoryNumberAt] = static_cast<std::uint8_t>(number - taken.begin());
    entry[kParentNumberAt] = parent.number;
    image_.SetBytes(EntryOffset(*slot), entry);
    return {};
}

bool AndosWriter::IsWithin(std::uint8_t inner, std::uint8_t outer) const
{
    const std::vector<std::uint32_t> inUse = EntriesInUse();
    // At most one step a directory number: a damaged chain cannot loop here.
    for (unsigned steps = 0; inner != kRootNumber && steps <= kLastDirectoryNumber; ++steps) {
        // Climbs from inner towards the root. With directory 5 inside 2, asking whether 5 is
        // within 2 goes from 5 to its parent 2 and finds it. A directory is within itself, as the
        // test comes before the first step.
        if (inner == outer)
            return true;
        const auto parent = std::find_if(inUse.begin(), inUse.end(), [&](std::uint32_t i) {
            const Entry entry = EntryAt(i);
            return IsNumberedDirectory(entry) && entry[kDirectoryNumberAt] == inner;
        });
        if (parent == inUse.end())
            return false;
        inner = EntryAt(*parent)[kParentNumberAt];
    }
    return false;
}

// Works on the caller's copy of the entry and leaves the image alone; Change writes it later. The
// copy is altered only after the last check. A directory keeps its number, so its contents follow
// without a change to their own entries.
StepResult AndosWriter::Move(std::uint32_t index, Entry &entry, const std::string &newPath) const
{
    const bool directory = IsNumberedDirectory(entry);
    DirectoryFound destination;
    std::string last;
    if (StepResult located = Locate(newPath, destination, last); located.outcome != StepOutcome::Done)
        return located.outcome == StepOutcome::NotFound && PathNames(newPath).empty()
                   ? StepResult{StepOutcome::NameInvalid, BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameEmpty))}
                   : located;
    StoredName stored;
    if (directory) {
        const DiskName name = EncodeDiskName(last, kWholeNameSize, kDirectoryNameLimit);
        if (name.refusal.outcome != StepOutcome::Done)
            return name.refusal;
        stored = WholeName(name.codes);
    } else {
        const DiskName name = EncodeDiskName(last, kWholeNameSize + 1, kFileNameLimit);
        if (name.refusal.outcome != StepOutcome::Done)
            return name.refusal;
        if (StepResult split = FileName(name.codes, stored); split.outcome != StepOutcome::Done)
            return split;
    }
    // Placed in itself or below, a directory would form a loop that the root cannot reach.
    if (directory && IsWithin(destination.number, entry[kDirectoryNumberAt]))
        return {StepOutcome::IntoItself};
    // Finding the entry itself is no conflict, so a move to the place and name it already has is
    // allowed.
    if (const auto existing = FindEntry(destination.number, last); existing && *existing != index)
        return {IsNumberedDirectory(EntryAt(*existing)) ? StepOutcome::IsDirectory : StepOutcome::NameTaken};
    if (HoldsDosDirectory(destination.number, last))
        return {StepOutcome::IsDirectory};
    std::copy(stored.begin(), stored.end(), entry.begin());
    entry[kParentNumberAt] = destination.number;
    return {};
}

StepResult AndosWriter::Change(const std::string &path, const EntryChange &change)
{
    DirectoryFound parent;
    std::string last;
    std::uint32_t index = 0;
    if (StepResult located = LocateEntry(path, parent, last, index); located.outcome != StepOutcome::Done)
        return located;
    // The changes gather in this copy and reach the image in one write at the end. If the move is
    // refused, a new address or flag set before it is dropped as well.
    Entry entry = EntryAt(index);
    const bool directory = IsNumberedDirectory(entry);
    if (directory && (change.isProtected || change.hidden))
        return {StepOutcome::FlagNotKept, Because(ReasonCode::StepDirectoryNoFlags, "ANDOS")};
    if (change.address) {
        if (directory)
            return {StepOutcome::IsDirectory};
        SetWordOf(entry, kLoadAddressAt, *change.address);
    }
    // An absent value leaves the flag as it is; true sets the bit, false clears it, and the other
    // attributes are kept.
    const auto setFlag = [&entry](std::optional<bool> wanted, std::uint8_t flag) {
        if (wanted)
            entry[kAttributesAt] = static_cast<std::uint8_t>(*wanted ? entry[kAttributesAt] | flag : entry[kAttributesAt] & ~flag);
    };
    setFlag(change.isProtected, kFatReadOnly);
    setFlag(change.hidden, kFatHidden);
    if (change.newPath)
        if (StepResult moved = Move(index, entry, *change.newPath); moved.outcome != StepOutcome::Done)
            return moved;
    // A first byte 0345 is stored as 005, as a name's is when it is written.
    if (entry[0] == kDeleted)
        entry[0] = kStoredE5;
    image_.SetBytes(EntryOffset(index), entry);
    return {};
}

// Writes just the characters, without a terminator or padding; the caller has to blank the rest of
// the field.
void PutText(DiskImage &image, std::uint64_t offset, std::string_view text)
{
    image.SetBytes(offset, std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
}

} // namespace

DiskImage BlankAndosImage(std::size_t imageSize, const std::vector<std::uint8_t> &label)
{
    // The zeros serve as the initial state of the FATs and the root: clusters are free and entries
    // never used.
    DiskImage image(std::vector<std::uint8_t>(imageSize, 0));
    const auto sectors = static_cast<std::uint32_t>(image.BlockCount());
    const std::uint32_t rootSectors = kRootEntries * kFatEntrySize / kBlockSize;
    // As few FAT sectors as hold an entry for every cluster.
    std::uint32_t fatSectors = 1;
    // More FAT sectors leave fewer clusters, so both are worked out together. For 1600 sectors,
    // one FAT sector gives 397 clusters, whose 399 entries of 12 bits take 599 bytes, more than
    // 512. With two there are still 397, and 599 fits into 1024.
    while (true) {
        const std::uint32_t clusters = (sectors - 1 - kFatCopies * fatSectors - rootSectors) / kSectorsPerCluster;
        if (((clusters + 2) * 3 + 1) / 2 <= fatSectors * kBlockSize)
            break;
        ++fatSectors;
    }
    const std::uint64_t systemArea = std::uint64_t{kBlockSize} * (1 + kFatCopies * fatSectors + rootSectors);
    // Only the data area gets the format fill. In the FATs or the root it would read as links and
    // entries.
    image.Fill(systemArea, image.Size() - systemArea, kAndosFormatFill);
    PutText(image, kOemNameAt, kOemName);
    image.SetWord(kBytesPerSectorAt, kBlockSize);
    image.SetByte(kSectorsPerClusterAt, kSectorsPerCluster);
    image.SetWord(kReservedSectorsAt, 1);
    image.SetByte(kFatCountAt, kFatCopies);
    image.SetWord(kRootEntriesAt, kRootEntries);
    image.SetWord(kTotalSectorsAt, static_cast<std::uint16_t>(sectors));
    image.SetByte(kMediaAt, kMedia);
    image.SetWord(kSectorsPerFatAt, static_cast<std::uint16_t>(fatSectors));
    image.SetWord(kSectorsPerTrackAt, kSectorsPerTrack);
    // Assumes 80 tracks of ten sectors a side: 1600 / 800 = 2 gives two heads, 800 / 800 = 1 gives
    // one.
    image.SetWord(kHeadsAt, static_cast<std::uint16_t>(sectors / (kSectorsPerTrack * 80) > 1 ? 2 : 1));
    image.SetByte(kExtendedBootMarkAt, kExtendedBootMark);
    image.Fill(kVolumeLabelAt, kVolumeLabelSize, ' ');
    // A longer label is cut to eleven codes; a shorter one, like "NO NAME", keeps the blanks just
    // filled in.
    const std::span<const std::uint8_t> labelCodes = std::span(label).first(std::min(label.size(), kVolumeLabelSize));
    if (label.empty())
        PutText(image, kVolumeLabelAt, kNoLabel);
    else
        image.SetBytes(kVolumeLabelAt, labelCodes);
    PutText(image, kFileSystemTypeAt, kFileSystemType);
    for (std::uint32_t copy = 0; copy < kFatCopies; ++copy) {
        // The copies follow the boot sector: with two FAT sectors each they start at blocks 1 and
        // 3.
        const std::uint64_t table = kBlockSize * (1 + std::uint64_t{copy} * fatSectors);
        // Entries 0 and 1 belong to no cluster; the first repeats the media byte, here as 0xFF9.
        SetFat12TableEntry(image, table, 0, 0xF00 | kMedia);
        SetFat12TableEntry(image, table, 1, kEndOfChain);
    }
    // A label is also the root's first entry, a volume label of number 0, as
    // DOS keeps it; a disk without one has the parameter block's "NO NAME".
    if (!label.empty()) {
        Entry entry{};
        const StoredName stored = WholeName({labelCodes.begin(), labelCodes.end()});
        std::copy(stored.begin(), stored.end(), entry.begin());
        entry[kAttributesAt] = kFatVolumeLabel;
        // The root follows the last FAT copy, at block 1 + 2 * 2 = 5 when a FAT has two sectors.
        // The number left at 0 makes the reader skip this entry instead of listing a directory.
        image.SetBytes(kBlockSize * (1 + std::uint64_t{kFatCopies} * fatSectors), entry);
    }
    return image;
}

std::unique_ptr<DiskWriter> OpenAndosWriter(DiskImage &image)
{
    const std::optional<Fat12Layout> layout = ReadFat12Layout(image);
    // Callers must expect null: without a layout there is nowhere to write.
    if (!layout)
        return nullptr;
    return std::make_unique<AndosWriter>(image, *layout);
}

} // namespace disk
