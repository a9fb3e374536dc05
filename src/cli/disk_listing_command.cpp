// bkbin disk list --long and disk diff: the lines of the core's long
// listing, and its comparison of two listings in words and JSON; diff's
// row in the disk subcommands. The records, their line and the comparison
// are the core's (disk_listing).
#include "disk_listing_command.h"
#include "disk_subcommands.h"

#include "disk_listing.h"
#include "disk_selection.h"
#include "disk_problems.h"
#include "hard_disk_command.h"
#include "json_text.h"
#include "logical_disk_name.h"
#include "octal_text.h"

#include <new>
#include <optional>

namespace {

// diff's status when it could not compare: the images are neither the same nor different.
constexpr int kDiffTrouble = 2;

// A whole logical disk's listing, its paths under "N/".
bool AddLogicalDisk(const std::string &operand, const std::string &number, std::vector<disk::ListingRecord> &records,
                    Diagnostics &diagnostics)
{
    const std::optional<DiskRead> disk = ReadImage(operand, diagnostics);
    if (!disk)
        return false;
    for (disk::ListingRecord &record : disk::MakeListing(disk->image, disk->catalogue)) {
        record.names.insert(record.names.begin(), number);
        records.push_back(std::move(record));
    }
    return ReportLostData(operand, disk->catalogue, diagnostics);
}

// The listing of an image (or IMAGE@N) to compare: nothing, having said why,
// when it cannot be read or part of it is lost, so that no comparison is
// ever made of part of a disk.
std::optional<std::vector<disk::ListingRecord>> WholeListing(const std::string &operand, Diagnostics &diagnostics)
{
    try {
        const std::optional<DiskRead> disk = ReadImage(operand, diagnostics);
        if (!disk || !ReportLostData(operand, disk->catalogue, diagnostics))
            return std::nullopt;
        return disk::MakeListing(disk->image, disk->catalogue);
    } catch (const std::bad_alloc &) {
        diagnostics.Problem(operand, "not enough memory to read this image");
        return std::nullopt;
    }
}

std::string PathOf(const disk::ListingChange &change)
{
    return disk::ListingPath(change.after ? *change.after : *change.before);
}

std::string TypeWord(const disk::ListingRecord &record)
{
    return record.type == disk::EntryType::Directory ? "dir" : "file";
}

std::string AddressText(const disk::ListingRecord &record)
{
    return record.address ? OctalDisplay(*record.address) : "-";
}

// "size 700 -> 800, content": what changed, each with its old and new value
// where one fits on the line (the SHA-1s are in list --long).
std::string ChangedText(const disk::ListingChange &change)
{
    const disk::ListingRecord &old = *change.before;
    const disk::ListingRecord &now = *change.after;
    std::vector<std::string> parts;
    if (change.fields.type)
        parts.push_back("type " + TypeWord(old) + " -> " + TypeWord(now));
    if (change.fields.size)
        parts.push_back("size " + std::to_string(old.size) + " -> " + std::to_string(now.size));
    if (change.fields.address)
        parts.push_back("address " + AddressText(old) + " -> " + AddressText(now));
    if (change.fields.flags)
        parts.push_back("flags " + disk::ListingFlags(old) + " -> " + disk::ListingFlags(now));
    if (change.fields.content)
        parts.push_back("content");
    std::string text;
    for (const std::string &part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// "+ LINE" added, "- LINE" removed (the lines of list --long), "~ PATH: WHAT" changed.
std::string ChangeLine(const disk::ListingChange &change)
{
    switch (change.kind) {
    case disk::ListingChangeKind::Added:
        return "+ " + disk::ListingLine(*change.after);
    case disk::ListingChangeKind::Removed:
        return "- " + disk::ListingLine(*change.before);
    case disk::ListingChangeKind::Changed:
        return "~ " + PathOf(change) + ": " + ChangedText(change);
    }
    return "";
}

std::string RecordJson(const std::optional<disk::ListingRecord> &record)
{
    if (!record)
        return "null";
    JsonObject object;
    object.AddString("type", record->type == disk::EntryType::Directory ? "directory" : "file");
    object.AddNumber("size", record->size);
    if (record->address)
        object.AddNumber("address", *record->address).AddString("address_octal", OctalDisplay(*record->address));
    else
        object.AddNull("address").AddNull("address_octal");
    object.AddBool("protected", record->isProtected).AddBool("hidden", record->hidden);
    object.AddBool("logical_disk", record->logicalDisk).AddBool("cut", record->cut);
    if (record->sha1.empty())
        object.AddNull("sha1");
    else
        object.AddString("sha1", record->sha1);
    return object.Text();
}

// {"change": ..., "path": ..., "changed": [...], "old": {...}, "new": {...}};
// the path's names joined by '/' as disk list --json gives them.
std::string ChangeJson(const disk::ListingChange &change)
{
    const disk::ListingRecord &record = change.after ? *change.after : *change.before;
    std::string path;
    for (const std::string &name : record.names)
        path += (path.empty() ? "" : "/") + name;
    std::vector<std::string> fields;
    const std::pair<bool, const char *> kFields[] = {{change.fields.type, "type"},       {change.fields.size, "size"},
                                                     {change.fields.address, "address"}, {change.fields.flags, "flags"},
                                                     {change.fields.content, "content"}};
    for (const auto &[differs, name] : kFields)
        if (differs)
            fields.push_back(name);
    const char *kind = change.kind == disk::ListingChangeKind::Added     ? "added"
                       : change.kind == disk::ListingChangeKind::Removed ? "removed"
                                                                         : "changed";
    return JsonObject()
        .AddString("change", kind)
        .AddString("path", path)
        .AddStrings("changed", fields)
        .AddJson("old", RecordJson(change.before))
        .AddJson("new", RecordJson(change.after))
        .Text();
}

} // namespace

bool LongList(const std::vector<std::string> &operands, std::ostream &out, Diagnostics &diagnostics)
{
    const std::string &path = operands[0];
    std::vector<disk::ListingRecord> records;
    bool whole = true;
    const bool wholeHardDisk = operands.size() == 1 && !disk::SplitImageOperand(path).logicalDisk;
    if (const std::optional<disk::HardDiskLayout> layout = wholeHardDisk ? HardDiskAt(path) : std::nullopt) {
        whole = layout->problems.empty();
        for (const disk::DiskProblem &problem : layout->problems)
            diagnostics.Problem(path, problem.text);
        for (const disk::LogicalDiskPlace &place : layout->disks)
            whole = AddLogicalDisk(disk::LogicalDiskOperand(path, place.entry.number), std::to_string(place.entry.number),
                                   records, diagnostics) && whole;
        disk::SortListing(records);
    } else {
        const std::optional<DiskRead> disk = ReadImage(path, diagnostics);
        if (!disk)
            return false;
        const std::string directory = operands.size() > 1 ? operands[1] : "";
        const auto entries = disk::EntriesBelow(disk->catalogue, directory);
        if (!entries) {
            diagnostics.Problem(path, directory + ": " + EnglishText(disk::NotOnTheDisk()));
            return false;
        }
        records = disk::MakeListing(disk->image, disk->catalogue, *entries);
        whole = ReportLostData(path, disk->catalogue, diagnostics);
    }
    for (const disk::ListingRecord &record : records)
        out << disk::ListingLine(record) << '\n';
    return whole;
}

namespace disk_commands {
namespace {

// disk diff BEFORE AFTER: what was added, removed or changed, as text or
// JSON. Returns diff's statuses: 0 the same files, 1 they differ, 2 an image
// could not be read whole (nothing of the comparison printed then).
int Diff(const DiskOptions &options, std::ostream &out, std::ostream &err)
{
    const std::vector<std::string> &operands = options.operands;
    Diagnostics diagnostics(out, err, false);
    JsonOutput json(out, options.json);
    if (json.Active())
        diagnostics.EchoProblemsInto(json, "image");
    std::optional<std::vector<disk::ListingChange>> changes;
    // Both images are read, so that what is wrong with either is said at once.
    const auto before = WholeListing(operands[0], diagnostics);
    const auto after = WholeListing(operands[1], diagnostics);
    if (before && after)
        changes = disk::CompareListings(*before, *after);
    for (const disk::ListingChange &change : changes ? *changes : std::vector<disk::ListingChange>{}) {
        if (json.Active())
            json.Add(ChangeJson(change));
        else
            out << ChangeLine(change) << '\n';
    }
    json.Finish();
    // A comparison that did not reach standard output whole is no answer either.
    if (!changes || !out.flush())
        return kDiffTrouble;
    return changes->empty() ? kExitSuccess : 1;
}

std::string DiffOperandsFit(const DiskOptions &, const Arguments &operands)
{
    return operands.size() != 2 ? "disk diff: two images are needed, not " + std::to_string(operands.size()) : "";
}

const DiskSubcommand kDiff{JsonOnly, DiffOperandsFit, Diff};

const CommandEntry kListingSubcommands[] = {
    {"diff", "", "", RunDisk<kDiff>},
};

} // namespace

std::span<const CommandEntry> ListingSubcommands()
{
    return kListingSubcommands;
}

} // namespace disk_commands
