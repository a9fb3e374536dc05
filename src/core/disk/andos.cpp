/*
 * Recognises an ANDOS disk and turns its FAT12 volume into a catalogue of files, directories and
 * problems. ReadAndos names the system, reads the layout, lets an AndosReader walk the entries and
 * then judges from the filled catalogue whether the disk starts. The reader collects the root's
 * records as nodes, walks down from number 0 by matching parent numbers, and lists at the top what
 * that walk did not reach. Damage found on the way becomes a problem and the walk goes on.
 */
#include "andos.h"

#include "andos_boot.h"
#include "andos_writer.h"
#include "bk_charset.h"
#include "disk_problems.h"
#include "fat12.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

namespace disk {
namespace {

using namespace andos;

bool StartsWithMark(const DiskImage &image, std::uint64_t offset)
{
    const auto bytes = image.Bytes(offset, kAndosMark.size());
    return bytes && std::equal(bytes->begin(), bytes->end(), kAndosMark.begin());
}

// "ANDOS V3.30" in the volume label gives "ANDOS 3.30".
std::string SystemName(const DiskImage &image)
{
    std::string name(kAndosMark);
    const auto label = image.Bytes(kVolumeLabelAt, kVolumeLabelSize);
    if (!label || !StartsWithMark(image, kVolumeLabelAt))
        return name;
    std::string version;
    // Blanks and V are skipped only until the first digit; after it, anything but a digit or a dot
    // ends the version. For "ANDOS V3.30" the loop starts at index 5, passes over the blank and
    // the V and collects 3.30. Without a digit the plain name is returned.
    for (std::size_t i = kAndosMark.size(); i < label->size(); ++i) {
        const char c = static_cast<char>((*label)[i]);
        if ((c >= '0' && c <= '9') || (c == '.' && !version.empty()))
            version += c;
        else if (!version.empty() || (c != ' ' && c != 'V' && c != 'v'))
            break;
    }
    return version.empty() ? name : name + " " + version;
}

enum class NodeKind { File, NumberedDirectory, FatDirectory };

// An entry of the root directory waiting for its place in the tree; emitted turns true as it is
// listed, so it is listed once.
struct Node {
    Fat12Record record;
    NodeKind kind = NodeKind::File;
    std::uint8_t parent = kRootNumber;
    bool emitted = false;
};

class AndosReader {
public:
    AndosReader(const DiskImage &image, const Fat12Layout &layout) : volume_(image, layout) {}

    void Read(DiskCatalogue &catalogue);

private:
    // Where an entry lies: its path, and the same as names (a name may hold '/').
    struct Place {
        std::string path;
        std::vector<std::string> names;
    };
    void EmitChildren(std::uint8_t number, const Place &parent, int depth);
    void Emit(Node &node, const Place &parent, int depth);
    void EmitFatDirectory(const Fat12Record &directory, const Place &place, int depth);
    void EmitRecord(const Fat12Record &record, EntryType type, const Place &place);
    Place PlaceOf(const Fat12Record &record, NodeKind kind, const Place &parent);
    void Report(ProblemKind kind, const std::string &path, Reason reason)
    {
        problems_.push_back({kind, path, std::move(reason)});
    }

    Fat12Volume volume_;
    std::vector<Node> nodes_;
    std::map<std::uint8_t, std::size_t> directoryByNumber_;
    std::vector<bool> numberVisited_ = std::vector<bool>(256);
    std::vector<DiskEntry> entries_;
    std::vector<DiskProblem> problems_;
};

AndosReader::Place AndosReader::PlaceOf(const Fat12Record &record, NodeKind kind, const Place &parent)
{
    const tape::DecodedText name = AndosEntryName(record.bytes, kind == NodeKind::NumberedDirectory);
    Place place = parent;
    // A blank name still needs a part in the path, so it becomes "_", as in A/_ below A. The
    // checks that follow look at the decoded text, not at this substitute.
    place.names.push_back(name.text.empty() ? "_" : name.text);
    place.path += (parent.path.empty() ? "" : "/") + place.names.back();
    if (name.text.empty())
        problems_.push_back(BlankName(place.path));
    if (name.firstUndecodable)
        problems_.push_back(UndecodableName(place.path, *name.firstUndecodable));
    if (name.text == "." || name.text == "..")
        problems_.push_back(UnsafeName(place.path, Because(ReasonCode::ProblemNameIsDotOrDots, name.text)));
    else if (const std::optional<char> rejected = FatRejectedCharacter(name.text))
        problems_.push_back(UnsafeName(place.path, Because(ReasonCode::ProblemNameHoldsFatRejected, std::string(1, *rejected))));
    return place;
}

void AndosReader::EmitRecord(const Fat12Record &record, EntryType type, const Place &place)
{
    const std::string &path = place.path;
    DiskEntry entry;
    entry.path = path;
    entry.names = place.names;
    entry.type = type;
    entry.isProtected = (record.attributes & kFatReadOnly) != 0;
    entry.hidden = (record.attributes & kFatHidden) != 0;
    if (type == EntryType::File) {
        Fat12Chain chain = volume_.FileChain(record, path);
        entry.size = record.size;
        entry.address = record.Word(kLoadAddressAt);
        // Counts the space taken, not the size: with four blocks a cluster, a file of three
        // clusters takes 12 blocks even if the last is partly empty.
        entry.blocks = static_cast<std::uint32_t>(chain.clusters.size()) * volume_.Layout().BlocksPerCluster();
        entry.data = std::move(chain.data);
    }
    entries_.push_back(std::move(entry));
}

void AndosReader::Emit(Node &node, const Place &parent, int depth)
{
    // Set before going down, so that a loop leading back here finds the entry already listed and
    // stops.
    node.emitted = true;
    const Place place = PlaceOf(node.record, node.kind, parent);
    EmitRecord(node.record, node.kind == NodeKind::File ? EntryType::File : EntryType::Directory, place);
    if (node.kind == NodeKind::FatDirectory) {
        EmitFatDirectory(node.record, place, depth + 1);
    } else if (node.kind == NodeKind::NumberedDirectory) {
        const std::uint8_t number = node.record.Byte(kDirectoryNumberAt);
        // A number already visited belongs to another directory too, and the children are listed
        // there. This one stays in the catalogue without children.
        if (numberVisited_[number])
            Report(ProblemKind::DirectoryLoop, place.path, Because(ReasonCode::ProblemDirectoryNumberTwice, number));
        else
            EmitChildren(number, place, depth + 1);
    }
}

void AndosReader::EmitChildren(std::uint8_t number, const Place &parent, int depth)
{
    numberVisited_[number] = true;
    // Children come in the root's order. Emit calls back into this method while the loop runs,
    // which works because nodes_ no longer grows once the walk has begun, so the references stay
    // valid.
    for (Node &node : nodes_) {
        if (!node.emitted && node.parent == number)
            Emit(node, parent, depth);
    }
}

void AndosReader::EmitFatDirectory(const Fat12Record &directory, const Place &place, int depth)
{
    // These directories have no number to mark as visited, so the depth is what ends a chain that
    // leads back to itself. It counts the numbered directories above as well. The directory at the
    // limit is already listed; only its contents are left out.
    if (depth > kDeepestNesting) {
        Report(ProblemKind::DirectoryLoop, place.path, Because(ReasonCode::ProblemNestsTooDeep, kDeepestNesting));
        return;
    }
    for (const Fat12Record &record : volume_.SubdirectoryRecords(directory, place.path)) {
        if (record.attributes & kFatVolumeLabel)
            continue;
        const bool isDirectory = (record.attributes & kFatDirectory) != 0;
        const Place child = PlaceOf(record, isDirectory ? NodeKind::FatDirectory : NodeKind::File, place);
        EmitRecord(record, isDirectory ? EntryType::Directory : EntryType::File, child);
        if (isDirectory)
            EmitFatDirectory(record, child, depth + 1);
    }
}

void AndosReader::Read(DiskCatalogue &catalogue)
{
    for (const Fat12Record &record : volume_.RootRecords()) {
        Node node{record};
        node.parent = record.Byte(kParentNumberAt);
        if (record.attributes & kFatVolumeLabel) {
            if (record.Byte(kDirectoryNumberAt) == kRootNumber)
                continue; // the volume's own label
            node.kind = NodeKind::NumberedDirectory;
            directoryByNumber_.emplace(record.Byte(kDirectoryNumberAt), nodes_.size());
        } else if (record.attributes & kFatDirectory) {
            node.kind = NodeKind::FatDirectory;
        }
        nodes_.push_back(node);
    }
    EmitChildren(kRootNumber, Place{}, 0);
    // What the root cannot reach lies in a loop of directories or in one
    // that is not there: list it at the top.
    for (Node &node : nodes_) {
        // If directory 1 lies in 2 and 2 lies in 1, the root reaches neither. The first in the
        // list is reported and put at the top, Emit lists the other below it, and that one is then
        // skipped here.
        if (node.emitted)
            continue;
        const std::string path = PlaceOf(node.record, node.kind, Place{}).path;
        if (directoryByNumber_.count(node.parent) == 0)
            Report(ProblemKind::Unreadable, path, Because(ReasonCode::ProblemInMissingNumberedDirectory, node.parent));
        else
            Report(ProblemKind::DirectoryLoop, path, Because(ReasonCode::ProblemInDirectoryLoop));
        Emit(node, Place{}, 0);
    }
    volume_.CheckAllocation();

    catalogue.entries = std::move(entries_);
    catalogue.problems = std::move(problems_);
    for (DiskProblem &problem : volume_.TakeProblems())
        catalogue.problems.push_back(std::move(problem));
    const Fat12Layout &layout = volume_.Layout();
    catalogue.totalBlocks = layout.totalSectors;
    catalogue.freeBlocks = volume_.FreeClusters() * layout.BlocksPerCluster();
    // The total includes the system area, which therefore counts as used: of 1600 blocks with 300
    // free clusters of four, 400 are used. The minimum keeps the result from falling below 0.
    catalogue.usedBlocks = catalogue.totalBlocks - std::min(catalogue.freeBlocks, catalogue.totalBlocks);
    catalogue.freeEntries = volume_.FreeRootEntries();
}

} // namespace

tape::DecodedText AndosEntryName(std::span<const std::uint8_t> entry, bool numberedDirectory)
{
    // A numbered directory's name fills all eleven bytes; a file's has a
    // name and an extension.
    if (numberedDirectory)
        return tape::DecodeBkText(entry.first(kFatNameSize + kFatExtensionSize));
    tape::DecodedText name = tape::DecodeBkText(entry.first(kFatNameSize));
    // The dot is not stored. It is put in only when there is an extension: GAME and BIN give
    // GAME.BIN, a bare GAME stays as it is.
    const tape::DecodedText extension = tape::DecodeBkText(entry.subspan(kFatNameSize, kFatExtensionSize));
    if (!extension.text.empty())
        name.text += "." + extension.text;
    if (!name.firstUndecodable)
        name.firstUndecodable = extension.firstUndecodable;
    return name;
}

std::optional<char> FatRejectedCharacter(const std::string &utf8)
{
    for (const char c : utf8) {
        const auto code = static_cast<unsigned char>(c);
        // Testing control codes first also keeps a zero byte from strchr, where it would match the
        // terminator. Bytes from 0x80 up are parts of longer UTF-8 characters and pass.
        if (code < 0x20 || code == 0x7F || (code < 0x80 && std::strchr("*?:\\\"/<>|", c)))
            return c;
    }
    return std::nullopt;
}

bool RecogniseAndos(const DiskImage &image)
{
    return ReadFat12Layout(image) && (StartsWithMark(image, kOemNameAt) || StartsWithMark(image, kVolumeLabelAt));
}

DiskCatalogue ReadAndos(const DiskImage &image)
{
    DiskCatalogue catalogue;
    catalogue.system = &kAndosSystem;
    // Set before the layout is looked for, so that a disk without a usable parameter block still
    // comes back with a name beside its problem.
    catalogue.systemName = SystemName(image);
    const std::optional<Fat12Layout> layout = ReadFat12Layout(image);
    if (!layout) {
        catalogue.problems.push_back({ProblemKind::Unreadable, {}, Because(ReasonCode::ProblemNoFatParameterBlock)});
        return catalogue;
    }
    AndosReader(image, *layout).Read(catalogue);
    // Needs the finished catalogue, since ANDOS.SYS is looked for among its entries.
    catalogue.whyNotBootable = CheckAndosBoot(image, catalogue);
    catalogue.bootable = catalogue.whyNotBootable.fault == BootFault::None;
    return catalogue;
}

namespace {

const std::size_t kAndosSizes[] = {kImageSize800, kImageSize400};

// A file keeps a protected and a hidden flag; the label is the FAT volume label.
const DiskSystemWriting kAndosWriting = {
    "andos", OpenAndosWriter, {true, true}, kAndosSizes, kAndosLabelSize, BlankAndosImage, AndosBootParts,
};

} // namespace

const DiskSystem kAndosSystem = {"ANDOS", RecogniseAndos, ReadAndos, &kAndosWriting};

} // namespace disk
