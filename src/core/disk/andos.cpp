#include "andos.h"

#include "bk_charset.h"
#include "boot_block.h"
#include "disk_problems.h"
#include "fat12.h"

#include <algorithm>
#include <cstdio>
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
    void EmitChildren(std::uint8_t number, const std::string &prefix, int depth);
    void Emit(Node &node, const std::string &prefix, int depth);
    void EmitFatDirectory(const Fat12Record &directory, const std::string &path, int depth);
    void EmitRecord(const Fat12Record &record, EntryType type, const std::string &path);
    std::string NameOf(const Fat12Record &record, NodeKind kind, const std::string &prefix);
    void Report(ProblemKind kind, const std::string &path, std::string text)
    {
        problems_.push_back({kind, path, std::move(text)});
    }

    Fat12Volume volume_;
    std::vector<Node> nodes_;
    std::map<std::uint8_t, std::size_t> directoryByNumber_;
    std::vector<bool> numberVisited_ = std::vector<bool>(256);
    std::vector<DiskEntry> entries_;
    std::vector<DiskProblem> problems_;
};

std::string AndosReader::NameOf(const Fat12Record &record, NodeKind kind, const std::string &prefix)
{
    const tape::DecodedText name = AndosEntryName(record.bytes, kind == NodeKind::NumberedDirectory);
    std::string path = prefix + (name.text.empty() ? "_" : name.text);
    if (name.text.empty())
        problems_.push_back(BlankName(path));
    if (name.firstUndecodable) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "0%o", *name.firstUndecodable);
        Report(ProblemKind::UndecodableName, path, std::string("the name holds code ") + octal + ", which has no character");
    }
    return path;
}

void AndosReader::EmitRecord(const Fat12Record &record, EntryType type, const std::string &path)
{
    DiskEntry entry;
    entry.path = path;
    entry.type = type;
    entry.isProtected = (record.attributes & kFatReadOnly) != 0;
    entry.hidden = (record.attributes & kFatHidden) != 0;
    if (type == EntryType::File) {
        Fat12Chain chain = volume_.FileChain(record, path);
        entry.size = record.size;
        entry.address = record.Word(kLoadAddressAt);
        entry.blocks = static_cast<std::uint32_t>(chain.clusters.size()) * volume_.Layout().BlocksPerCluster();
        entry.data = std::move(chain.data);
    }
    entries_.push_back(std::move(entry));
}

void AndosReader::Emit(Node &node, const std::string &prefix, int depth)
{
    node.emitted = true;
    const std::string path = NameOf(node.record, node.kind, prefix);
    EmitRecord(node.record, node.kind == NodeKind::File ? EntryType::File : EntryType::Directory, path);
    if (node.kind == NodeKind::FatDirectory) {
        EmitFatDirectory(node.record, path, depth + 1);
    } else if (node.kind == NodeKind::NumberedDirectory) {
        const std::uint8_t number = node.record.Byte(kDirectoryNumberAt);
        if (numberVisited_[number])
            Report(ProblemKind::DirectoryLoop, path, "directory number " + std::to_string(number) + " is used twice");
        else
            EmitChildren(number, path + "/", depth + 1);
    }
}

void AndosReader::EmitChildren(std::uint8_t number, const std::string &prefix, int depth)
{
    numberVisited_[number] = true;
    for (Node &node : nodes_) {
        if (!node.emitted && node.parent == number)
            Emit(node, prefix, depth);
    }
}

void AndosReader::EmitFatDirectory(const Fat12Record &directory, const std::string &path, int depth)
{
    if (depth > kDeepestNesting) {
        Report(ProblemKind::DirectoryLoop, path, "directories nest deeper than " + std::to_string(kDeepestNesting) + " levels");
        return;
    }
    for (const Fat12Record &record : volume_.SubdirectoryRecords(directory, path)) {
        if (record.attributes & kFatVolumeLabel)
            continue;
        const bool isDirectory = (record.attributes & kFatDirectory) != 0;
        const std::string childPath = NameOf(record, isDirectory ? NodeKind::FatDirectory : NodeKind::File, path + "/");
        EmitRecord(record, isDirectory ? EntryType::Directory : EntryType::File, childPath);
        if (isDirectory)
            EmitFatDirectory(record, childPath, depth + 1);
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
    EmitChildren(kRootNumber, {}, 0);
    // What the root cannot reach lies in a loop of directories or in one
    // that is not there: list it at the top.
    for (Node &node : nodes_) {
        if (node.emitted)
            continue;
        const std::string path = NameOf(node.record, node.kind, {});
        if (directoryByNumber_.count(node.parent) == 0)
            Report(ProblemKind::Unreadable, path,
                   "belongs to directory number " + std::to_string(node.parent) + ", which is not on the disk");
        else
            Report(ProblemKind::DirectoryLoop, path, "lies in a loop of directories");
        Emit(node, {}, 0);
    }
    volume_.CheckAllocation();

    catalogue.entries = std::move(entries_);
    catalogue.problems = std::move(problems_);
    for (DiskProblem &problem : volume_.TakeProblems())
        catalogue.problems.push_back(std::move(problem));
    const Fat12Layout &layout = volume_.Layout();
    catalogue.totalBlocks = layout.totalSectors;
    catalogue.freeBlocks = volume_.FreeClusters() * layout.BlocksPerCluster();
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
    const tape::DecodedText extension = tape::DecodeBkText(entry.subspan(kFatNameSize, kFatExtensionSize));
    if (!extension.text.empty())
        name.text += "." + extension.text;
    if (!name.firstUndecodable)
        name.firstUndecodable = extension.firstUndecodable;
    return name;
}

bool RecogniseAndos(const DiskImage &image)
{
    return ReadFat12Layout(image) && (StartsWithMark(image, kOemNameAt) || StartsWithMark(image, kVolumeLabelAt));
}

DiskCatalogue ReadAndos(const DiskImage &image)
{
    DiskCatalogue catalogue;
    catalogue.system = DiskSystem::Andos;
    catalogue.systemName = SystemName(image);
    const std::optional<Fat12Layout> layout = ReadFat12Layout(image);
    if (!layout) {
        catalogue.problems.push_back({ProblemKind::Unreadable, {}, "the boot sector holds no FAT12 parameter block"});
        return catalogue;
    }
    AndosReader(image, *layout).Read(catalogue);
    // The boot block loads the system file: without either the disk cannot start.
    const bool hasSystemFile = std::any_of(catalogue.entries.begin(), catalogue.entries.end(), [](const DiskEntry &entry) {
        const std::size_t slash = entry.path.rfind('/');
        return entry.type == EntryType::File &&
               std::string_view(entry.path).substr(slash == std::string::npos ? 0 : slash + 1) == kSystemFile;
    });
    catalogue.bootable = HasBkBootCode(image) && hasSystemFile;
    return catalogue;
}

} // namespace disk
