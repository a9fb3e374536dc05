// bkbin disk info|list|extract|check|create|add|delete|mkdir: the disk
// module's typed results in words and JSON. Every decision (what is selected,
// where a file goes, in which form, what is wrong, how a disk is changed) is
// the core's.
#include "bkbin.h"

#include "boot_disk.h"
#include "disk_check.h"
#include "disk_deletion.h"
#include "disk_edit.h"
#include "disk_extraction.h"
#include "disk_image.h"
#include "disk_listing_command.h"
#include "disk_problems.h"
#include "disk_selection.h"
#include "disk_systems.h"
#include "date_of_writing.h"
#include "hard_disk_command.h"
#include "hard_disk_edit.h"
#include "host_folder.h"
#include "logical_disk_name.h"
#include "json_text.h"
#include "octal_text.h"

#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace {

enum class Subcommand {
    Info, List, Extract, Check, Create, Add, Delete, MakeDirectory, Rename, SetAddress, Protect, Unprotect, Diff
};

const char *const kSubcommandList =
    "info, list, extract, check, create, add, delete, mkdir, rename, set-address, protect, unprotect or diff";

// What a disk subcommand's line asks for.
struct DiskOptions {
    Subcommand subcommand = Subcommand::Info;
    JsonForm json = JsonForm::None;
    bool force = false;
    bool quiet = false;
    bool raw = false;
    bool all = false;                     // list: the records the DOS does not show as well
    bool longListing = false;             // list: --long, the stable lines with SHA-1
    bool partial = false;                 // extract: a file cut by the image's end, as far as it goes
    bool recursive = false;               // delete, add: -r
    bool update = false;                  // add: --update
    std::string destination;              // extract: -C
    std::string system;                   // create: --system, "" when not given (mkdos)
    bool boot = false;                    // create: --boot SYSTEM-DISK IMAGE
    bool labelGiven = false;              // create: --label, even an empty one
    std::string size = "800";             // create: --size
    disk::BlankImageRequest blank;        // create, from --system, --size and --label
    std::string addressText = "1000";     // add: -a, checked
    bool addressGiven = false;
    std::optional<std::uint16_t> address; // add: -a once checked
    std::string name;                     // add: -n
    std::string directory;                // add: --dir
    std::vector<std::string> operands;
};

std::optional<Subcommand> SubcommandNamed(const std::string &word)
{
    static const std::pair<const char *, Subcommand> kWords[] = {
        {"info", Subcommand::Info},       {"list", Subcommand::List},
        {"extract", Subcommand::Extract}, {"check", Subcommand::Check},
        {"create", Subcommand::Create},   {"add", Subcommand::Add},
        {"delete", Subcommand::Delete},   {"mkdir", Subcommand::MakeDirectory},
        {"rename", Subcommand::Rename},   {"set-address", Subcommand::SetAddress},
        {"protect", Subcommand::Protect}, {"unprotect", Subcommand::Unprotect},
        {"diff", Subcommand::Diff}};
    for (const auto &[name, subcommand] : kWords)
        if (word == name)
            return subcommand;
    return std::nullopt;
}

// The options each subcommand takes, bound to options' members.
std::vector<OptionSpec> SubcommandOptions(DiskOptions &options)
{
    switch (options.subcommand) {
    case Subcommand::Info:
    case Subcommand::Check:
    case Subcommand::Diff:
        return JsonOptions(options.json);
    case Subcommand::List: {
        std::vector<OptionSpec> specs = JsonOptions(options.json);
        specs.push_back(FlagOption("all", options.all));
        specs.push_back(FlagOption("long", options.longListing));
        return specs;
    }
    case Subcommand::Extract:
        return {FlagOption("force", options.force), FlagOption("quiet", options.quiet),
                FlagOption("raw", options.raw), FlagOption("partial", options.partial),
                TextOption("directory", options.destination)};
    case Subcommand::Create:
        return {TextOption("system", options.system,
                           [&options] {
                               return options.system == "mkdos" || options.system == "andos"
                                          ? std::string()
                                          : "disk create: --system is mkdos or andos, not '" + options.system + "'";
                           }),
                TextOption("size", options.size,
                           [&options] {
                               return options.size == "800" || options.size == "400"
                                          ? std::string()
                                          : "disk create: --size is 800 or 400, not '" + options.size + "'";
                           }),
                TextOption("label", options.blank.label,
                           [&options] {
                               options.labelGiven = true;
                               return std::string();
                           }),
                FlagOption("boot", options.boot),
                FlagOption("force", options.force), FlagOption("quiet", options.quiet)};
    case Subcommand::Add:
        return {FlagOption("force", options.force), FlagOption("quiet", options.quiet),
                AddressOption(options.addressText, options.addressGiven), TextOption("name", options.name),
                TextOption("dir", options.directory), FlagOption("raw", options.raw),
                FlagOption("recursive", options.recursive), FlagOption("update", options.update)};
    case Subcommand::Delete:
        return {FlagOption("force", options.force), FlagOption("quiet", options.quiet),
                FlagOption("recursive", options.recursive)};
    case Subcommand::MakeDirectory:
    case Subcommand::Rename:
    case Subcommand::SetAddress:
    case Subcommand::Protect:
    case Subcommand::Unprotect:
        return {FlagOption("quiet", options.quiet)};
    }
    return {};
}

// What the operands of a subcommand must be: a usage error or "". No
// operand at all is the option layer's "missing file operand".
std::string OperandsFit(const DiskOptions &options, const std::string &word, const Arguments &operands)
{
    if (operands.empty())
        return "";
    if (options.subcommand == Subcommand::List && operands.size() > 2)
        return "disk list: one image and at most one directory, not " + std::to_string(operands.size()) + " names";
    if (options.subcommand == Subcommand::List && options.longListing && (options.all || options.json != JsonForm::None))
        return std::string("disk list: --long goes with neither ") + (options.all ? "--all" : "--json nor --json-lines");
    if (options.subcommand == Subcommand::Diff && operands.size() != 2)
        return "disk diff: two images are needed, not " + std::to_string(operands.size());
    if (options.subcommand == Subcommand::Create && options.boot && operands.size() != 2)
        return "disk create --boot: the system disk and the new image are needed";
    if (options.subcommand == Subcommand::Create && !options.boot && operands.size() > 1)
        return "disk create: one image, not " + std::to_string(operands.size()) + " names";
    if (options.subcommand == Subcommand::Rename && operands.size() != 3)
        return "disk rename: the image, the old path and the new one are needed";
    if (options.subcommand == Subcommand::SetAddress) {
        if (operands.size() != 3)
            return "disk set-address: the image, the path and the octal address are needed";
        if (const AddressArgument address = CheckAddressArgument(operands[2]); !address.valid)
            return "disk set-address: " + address.error;
    }
    const bool namesNeeded = options.subcommand == Subcommand::Add || options.subcommand == Subcommand::Delete ||
                             options.subcommand == Subcommand::MakeDirectory || options.subcommand == Subcommand::Protect ||
                             options.subcommand == Subcommand::Unprotect;
    if (namesNeeded && operands.size() < 2)
        return "disk " + word + ": the image and at least one name are needed";
    if (!options.name.empty() && operands.size() > 2)
        return "disk add: -n names one file, not " + std::to_string(operands.size() - 1);
    if (!options.name.empty() && options.recursive)
        return "disk add: -n names one file, and -r copies folders: not both";
    if (options.force && options.update)
        return "disk add: -f replaces every file, and --update only those that differ: not both";
    return "";
}

// Reads the subcommand's line into options; a line that is not to be run
// (--help, --version, a usage error) comes back as it is.
ScannedLine ScanDiskLine(const Arguments &args, DiskOptions &options)
{
    // Before the subcommand only --help and --version, as before a command.
    ScannedLine line = ScanOptions(args, {}, true);
    if (line.end != LineEnd::Run)
        return line;
    if (line.files.empty()) {
        line.end = LineEnd::UsageError;
        line.error = std::string("disk: no subcommand given (") + kSubcommandList + ")";
        return line;
    }
    const std::string word = line.files[0];
    const std::optional<Subcommand> subcommand = SubcommandNamed(word);
    if (!subcommand) {
        line.end = LineEnd::UsageError;
        line.error = "disk: unknown subcommand '" + word + "' (" + kSubcommandList + ")";
        return line;
    }
    options.subcommand = *subcommand;
    const std::vector<OptionSpec> specs = SubcommandOptions(options);
    line = ScanCommandLine(Arguments(line.files.begin() + 1, line.files.end()), specs,
                           [&options, &word](const Arguments &operands) { return OperandsFit(options, word, operands); });
    if (line.end != LineEnd::Run)
        return line;
    options.operands = line.files;
    options.blank.system = options.system == "andos" ? disk::DiskSystem::Andos : disk::DiskSystem::MkDos;
    options.blank.imageSize = options.size == "400" ? disk::kImageSize400 : disk::kImageSize800;
    if (options.addressGiven)
        options.address = CheckAddressArgument(options.addressText).value;
    return line;
}

std::string ProblemReason(const disk::DiskProblem &problem)
{
    return problem.path.empty() ? problem.text : problem.path + ": " + problem.text;
}

std::string ProblemsJson(const std::vector<disk::DiskProblem> &problems)
{
    std::string array = "[";
    for (const disk::DiskProblem &problem : problems)
        array += (array.size() > 1 ? ", " : "") + JsonObject()
                                                      .AddString("path", problem.path)
                                                      .AddString("kind", disk::ProblemKindName(problem.kind))
                                                      .AddString("text", problem.text)
                                                      .Text();
    return array + "]";
}

// The image read and its catalogue; nothing, having said why, when either fails.
using ReadDisk = DiskRead;

} // namespace

std::optional<ReadDisk> ReadImage(const std::string &path, Diagnostics &diagnostics)
{
    if (const disk::ImageOperand operand = disk::SplitImageOperand(path); operand.logicalDisk)
        return ReadNamedLogicalDisk(path, operand.path, *operand.logicalDisk, diagnostics);
    const InputLook look = LookAtInput(path);
    if (look.kind != InputKind::Regular) {
        diagnostics.Problem(path, InputKindReason(look.kind, look.systemError));
        return std::nullopt;
    }
    if (HardDiskAt(path)) {
        diagnostics.Problem(path, "a hard-disk image: name one of its logical disks as " + path + "@N");
        return std::nullopt;
    }
    try {
        ReadDisk disk;
        disk.image = disk::LoadDiskImage(path, &disk.identity);
        const std::uint64_t size = disk.image.Size();
        if (disk::ShapeOfSize(size) == disk::ImageShape::OtherBlocks || disk::ShapeOfSize(size) == disk::ImageShape::PartSector)
            diagnostics.Warning(path, disk::NotAStandardSize(size));
        std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(disk.image);
        if (!catalogue) {
            const std::string why = disk::WhyNoSystemReads(disk.image);
            diagnostics.Problem(path, disk::NoKnownSystem(size) + (why.empty() ? "" : ": taken for " + why));
            return std::nullopt;
        }
        disk.catalogue = std::move(*catalogue);
        return disk;
    } catch (const std::runtime_error &error) { // EInOutError or a size that is no image
        diagnostics.Problem(path, error.what());
        return std::nullopt;
    }
}

// Reports what could not be read; true when everything could.
bool ReportLostData(const std::string &image, const disk::DiskCatalogue &catalogue, Diagnostics &diagnostics)
{
    bool whole = true;
    for (const disk::DiskProblem &problem : catalogue.problems)
        if (disk::LosesData(problem.kind)) {
            diagnostics.Problem(image, ProblemReason(problem));
            whole = false;
        }
    return whole;
}

namespace {

std::size_t CountOf(const disk::DiskCatalogue &catalogue, disk::EntryType type)
{
    std::size_t count = 0;
    for (const disk::DiskEntry &entry : catalogue.entries)
        count += entry.type == type;
    return count;
}

// A hard disk named whole, not as IMAGE@N.
bool IsWholeHardDisk(const std::string &path)
{
    return !disk::SplitImageOperand(path).logicalDisk && HardDiskAt(path);
}

bool Info(const std::string &path, std::ostream &out, JsonOutput &json, Diagnostics &diagnostics)
{
    if (IsWholeHardDisk(path))
        return HardDiskInfo(path, json, out, diagnostics);
    const std::optional<ReadDisk> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    const disk::DiskCatalogue &catalogue = disk->catalogue;
    ReportLostData(path, catalogue, diagnostics); // the counts below leave it out
    const std::vector<disk::DiskProblem> problems = disk::CheckDisk(catalogue);
    const std::size_t files = CountOf(catalogue, disk::EntryType::File);
    const std::size_t directories = CountOf(catalogue, disk::EntryType::Directory);
    if (json.Active()) {
        JsonObject object;
        object.AddString("image", path).AddString("system", catalogue.systemName);
        object.AddNumber("size", static_cast<std::int64_t>(disk->image.Size()));
        object.AddString("geometry", disk::DescribeGeometry(disk->image.Size()));
        object.AddNumber("files", static_cast<std::int64_t>(files));
        object.AddNumber("directories", static_cast<std::int64_t>(directories));
        object.AddNumber("total_blocks", catalogue.totalBlocks).AddNumber("used_blocks", catalogue.usedBlocks);
        object.AddNumber("free_blocks", catalogue.freeBlocks);
        if (catalogue.freeEntries)
            object.AddNumber("free_entries", *catalogue.freeEntries);
        else
            object.AddNull("free_entries");
        object.AddBool("bootable", catalogue.bootable);
        if (catalogue.bootable)
            object.AddNull("not_bootable_because");
        else
            object.AddString("not_bootable_because", disk::BootFaultText(catalogue.whyNotBootable));
        object.AddJson("problems", ProblemsJson(problems));
        json.Add(object.Text());
        return true;
    }
    out << path << ": " << catalogue.systemName << '\n'
        << "  geometry: " << disk::DescribeGeometry(disk->image.Size()) << '\n'
        << "  files: " << files << ", directories: " << directories << '\n'
        << "  blocks: " << catalogue.totalBlocks << ", used " << catalogue.usedBlocks << ", free "
        << catalogue.freeBlocks << '\n'
        << "  free catalogue entries: "
        << (catalogue.freeEntries ? std::to_string(*catalogue.freeEntries) : "no fixed number") << '\n'
        << "  bootable: " << (catalogue.bootable ? "yes" : "no, " + disk::BootFaultText(catalogue.whyNotBootable)) << '\n'
        << "  problems: " << (problems.empty() ? "none" : std::to_string(problems.size()) + " (see check)") << '\n';
    return true;
}

std::string ListLine(const disk::DiskEntry &entry)
{
    const bool directory = entry.type == disk::EntryType::Directory;
    const std::string flags = std::string(1, directory ? 'd' : entry.logicalDisk ? 'l' : '-') +
                              (entry.isProtected ? 'p' : '-') + (entry.hidden ? 'h' : '-');
    const std::string address = entry.address ? OctalDisplay(*entry.address) : "-";
    char line[64];
    std::snprintf(line, sizeof line, "%s %8lu %6s %5lu ", flags.c_str(), static_cast<unsigned long>(entry.size),
                  address.c_str(), static_cast<unsigned long>(entry.blocks));
    return line + entry.path + (entry.cut ? " [cut]" : "") + (entry.deleted ? " [deleted]" : "");
}

std::string ListJson(const std::string &image, const disk::DiskEntry &entry)
{
    JsonObject object;
    object.AddString("image", image).AddString("path", entry.path);
    object.AddString("type", entry.type == disk::EntryType::Directory ? "directory" : "file");
    object.AddNumber("size", entry.size);
    if (entry.address)
        object.AddNumber("address", *entry.address).AddString("address_octal", OctalDisplay(*entry.address));
    else
        object.AddNull("address").AddNull("address_octal");
    object.AddNumber("blocks", entry.blocks).AddBool("protected", entry.isProtected).AddBool("hidden", entry.hidden);
    if (entry.cut)
        object.AddBool("cut", true);
    if (entry.deleted)
        object.AddBool("deleted", true);
    return object.Text();
}

bool List(const DiskOptions &options, std::ostream &out, JsonOutput &json, Diagnostics &diagnostics)
{
    const std::string &path = options.operands[0];
    if (options.longListing)
        return LongList(options.operands, out, diagnostics);
    if (options.operands.size() == 1 && IsWholeHardDisk(path))
        return HardDiskList(path,
                            [&](const std::string &image, const disk::DiskEntry &entry) {
                                if (json.Active())
                                    json.Add(ListJson(image, entry));
                                else
                                    out << ListLine(entry) << '\n';
                            },
                            diagnostics);
    const std::optional<ReadDisk> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    const std::string directory = options.operands.size() > 1 ? options.operands[1] : "";
    const auto entries = disk::EntriesBelow(disk->catalogue, directory);
    if (!entries) {
        diagnostics.Problem(path, directory + ": " + disk::NotOnTheDisk());
        return false;
    }
    const auto show = [&](const disk::DiskEntry &entry) {
        if (json.Active())
            json.Add(ListJson(path, entry));
        else
            out << ListLine(entry) << '\n';
    };
    for (const std::size_t index : *entries)
        show(disk->catalogue.entries[index]);
    if (options.all && directory.empty())
        for (const disk::DiskEntry &entry : disk->catalogue.deletedEntries)
            show(entry);
    return ReportLostData(path, disk->catalogue, diagnostics);
}

std::string OutputReason(const disk::OutputResult &result, const RunOutputs &outputs)
{
    if (result.outcome == disk::OutputOutcome::Exists || result.outcome == disk::OutputOutcome::Unwritten)
        return UnwrittenOutputReason(result.whole, result.path, outputs.SourceOf(result.whole.look.identity));
    if (result.failure.ioCode)
        return "output " + result.path + ": " + IoFailureReason(result.failure.ioCode, result.failure.systemError);
    return disk::OutcomeText(result);
}

bool Extract(const DiskOptions &options, Diagnostics &diagnostics)
{
    const std::string &path = options.operands[0];
    const std::string destination = options.destination.empty() ? "." : options.destination;
    const bool makeDestination = disk::IsDestinationMissing(destination);
    if (!makeDestination && !disk::IsDestinationDirectory(destination)) {
        diagnostics.Problem(destination, disk::DestinationNotDirectory());
        return false;
    }
    const std::optional<ReadDisk> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    // Made only once the image has been read: a bad image leaves no folder behind.
    if (makeDestination) {
        if (const int error = disk::MakeDestination(destination); error != 0) {
            diagnostics.Problem(destination, IoFailureReason(0, error));
            return false;
        }
    }
    const disk::DiskCatalogue &catalogue = disk->catalogue;
    bool allGood = ReportLostData(path, catalogue, diagnostics);
    disk::FileSelection selection =
        disk::SelectFiles(catalogue, std::vector<std::string>(options.operands.begin() + 1, options.operands.end()));
    for (const std::string &missing : selection.missing) {
        diagnostics.Problem(path, missing + ": " + disk::NotOnTheDisk());
        allGood = false;
    }
    if (!options.partial)
        std::erase_if(selection.files, [&](std::size_t index) {
            const disk::DiskEntry &entry = catalogue.entries[index];
            if (entry.cut) {
                diagnostics.Problem(path, entry.path + ": " + disk::CutFileRefused(entry.size, disk::ReadFileData(disk->image, entry).size()));
                allGood = false;
            }
            return entry.cut;
        });
    const std::vector<disk::PlannedOutput> plan = disk::PlanExtraction(catalogue, selection.files, options.raw);
    RunOutputs outputs;
    const std::vector<disk::OutputResult> results =
        disk::WriteExtraction(disk->image, catalogue, plan, destination, outputs.Rules(options.force, disk->identity));
    outputs.WrittenFrom(path);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::string &entryPath = catalogue.entries[plan[i].entry].path;
        if (results[i].outcome != disk::OutputOutcome::Written) {
            diagnostics.Problem(path, entryPath + ": " + OutputReason(results[i], outputs));
            allGood = false;
            continue;
        }
        if (const std::string warning = disk::RawReasonText(plan[i].rawReason); !warning.empty())
            diagnostics.Warning(path, entryPath + ": " + warning);
        diagnostics.Log() << path << ": " << entryPath << " -> " << OutputShown(results[i].path, results[i].whole.look)
                          << '\n';
    }
    outputs.WarnOfReplacements(diagnostics);
    return allGood;
}

bool Check(const std::string &path, std::ostream &out, JsonOutput &json, Diagnostics &diagnostics)
{
    // A whole hard disk: its table's problems, then each logical disk's check.
    if (const std::optional<disk::HardDiskLayout> layout = IsWholeHardDisk(path) ? HardDiskAt(path) : std::nullopt) {
        bool allGood = layout->problems.empty();
        for (const disk::DiskProblem &problem : layout->problems)
            diagnostics.Problem(path, problem.text);
        for (const disk::LogicalDiskPlace &place : layout->disks)
            allGood = Check(disk::LogicalDiskOperand(path, place.entry.number), out, json, diagnostics) && allGood;
        return allGood;
    }
    const std::optional<ReadDisk> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    const std::vector<disk::DiskProblem> problems = disk::CheckDisk(disk->catalogue);
    if (json.Active())
        json.Add(JsonObject()
                     .AddString("image", path)
                     .AddString("system", disk->catalogue.systemName)
                     .AddJson("problems", ProblemsJson(problems))
                     .Text());
    else
        out << path << ": " << disk->catalogue.systemName << ", "
            << (problems.empty() ? "no problems found"
                                : std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems")) << '\n';
    for (const disk::DiskProblem &problem : problems)
        diagnostics.Finding(path, ProblemReason(problem));
    return problems.empty();
}


// Why a new image was not made, in the words every output gets.
void CreateRefused(const std::string &path, const disk::CreateResult &result, Diagnostics &diagnostics)
{
    const bool whole = result.outcome == disk::CreateOutcome::Exists || result.outcome == disk::CreateOutcome::Unwritten;
    diagnostics.Problem(path, whole                   ? UnwrittenOutputReason(result.whole, path)
                              : result.failure.ioCode ? IoFailureReason(result.failure.ioCode, result.failure.systemError)
                                                      : disk::CreateOutcomeText(result));
}

// create --boot: a new image of the system disk's system, its boot area and
// system files and nothing else.
bool CreateBootDisk(const DiskOptions &options, Diagnostics &diagnostics)
{
    const std::string &systemDisk = options.operands[0];
    const std::string &path = options.operands[1];
    if (HardDiskAt(disk::SplitImageOperand(systemDisk).path)) {
        diagnostics.Problem(systemDisk, "a hard disk cannot be made bootable; MK-DOS and ANDOS disks can");
        return false;
    }
    const std::optional<ReadDisk> disk = ReadImage(systemDisk, diagnostics);
    if (!disk)
        return false;
    disk::BootImageRequest request;
    if (!options.system.empty())
        request.system = options.blank.system;
    request.imageSize = options.blank.imageSize;
    if (options.labelGiven)
        request.label = options.blank.label;
    disk::CreateResult result;
    std::vector<std::string> copied;
    const std::optional<disk::DiskImage> image = disk::BootImage(disk->image, disk->catalogue, request, result, &copied);
    if (!image) {
        // What the system disk is or holds is said of it; what the new disk cannot be, of the new one.
        const bool ofSystemDisk = result.outcome == disk::CreateOutcome::NoBootDisks ||
                                  result.outcome == disk::CreateOutcome::OtherSystem ||
                                  result.outcome == disk::CreateOutcome::NotASystemDisk;
        diagnostics.Problem(ofSystemDisk ? systemDisk : path, disk::CreateOutcomeText(result));
        return false;
    }
    RunOutputs outputs;
    result = disk::WriteNewImage(path, *image, outputs.Rules(options.force, disk->identity));
    if (result.outcome != disk::CreateOutcome::Written) {
        CreateRefused(path, result, diagnostics);
        return false;
    }
    outputs.WarnOfReplacements(diagnostics);
    std::string files;
    for (const std::string &file : copied)
        files += (files.empty() ? "" : ", ") + file;
    diagnostics.Log() << OutputShown(path, result.whole.look) << ": bootable " << disk->catalogue.systemName << " disk of "
                      << options.blank.imageSize / 1024 << " KB, with the boot block and " << files << " from "
                      << systemDisk << '\n';
    return true;
}

bool Create(const DiskOptions &options, Diagnostics &diagnostics)
{
    if (options.boot)
        return CreateBootDisk(options, diagnostics);
    const std::string &path = options.operands[0];
    RunOutputs outputs;
    const disk::CreateResult result = disk::CreateImage(path, options.blank, outputs.Rules(options.force));
    if (result.outcome != disk::CreateOutcome::Written) {
        CreateRefused(path, result, diagnostics);
        return false;
    }
    outputs.WarnOfReplacements(diagnostics);
    diagnostics.Log() << OutputShown(path, result.whole.look) << ": blank " << disk::DiskSystemName(options.blank.system) << " disk of "
                      << options.blank.imageSize / 1024 << " KB, without system files: not bootable\n";
    return true;
}

// One edit of the image: each step's outcome, or why nothing was written.
bool Edit(const std::string &image, const std::vector<disk::EditStep> &steps, const std::vector<std::string> &labels,
          Diagnostics &diagnostics, disk::EditSteps together = disk::EditSteps::EachOnItsOwn)
{
    const disk::ImageOperand operand = disk::SplitImageOperand(image);
    RunOutputs outputs;
    const disk::EditResult result =
        operand.logicalDisk
            ? disk::EditLogicalDisk(operand.path, *operand.logicalDisk, steps, disk::ImageReplacement::CloneWhereSupported,
                                    together)
            : disk::EditImage(image, steps, together);
    outputs.WarnOfReplacements(diagnostics); // hard links split, an owner not kept: said as convert says it
    for (const StrayTempFile &stray : result.strays)
        diagnostics.Warning(image, stray.removed ? "removed " + stray.path + ", an older version left by a run that was stopped"
                                                 : stray.path + " was left by a run that was stopped and is newer than the "
                                                   "image; compare the two and remove it");
    for (const disk::DiskProblem &problem : result.leftAlone)
        diagnostics.Warning(image, ProblemReason(problem) + " (left as it is)");
    const bool stepsTaken = result.outcome == disk::EditOutcome::Written || result.outcome == disk::EditOutcome::NothingChanged;
    if (!stepsTaken) {
        diagnostics.Problem(image, result.outcome == disk::EditOutcome::NoImage
                                       ? InputKindReason(result.look.kind, result.look.systemError)
                                   : result.failure.ioCode ? IoFailureReason(result.failure.ioCode, result.failure.systemError)
                                                           : disk::EditOutcomeText(result));
        for (const disk::DiskProblem &problem : result.problems)
            diagnostics.Problem(image, ProblemReason(problem));
        return false;
    }
    bool allDone = true;
    for (std::size_t i = 0; i < result.steps.size(); ++i) {
        if (result.steps[i].outcome == disk::StepOutcome::Done) {
            if (result.outcome == disk::EditOutcome::Written)
                diagnostics.Log() << image << ": " << labels[i] << '\n';
            continue;
        }
        diagnostics.Problem(image, steps[i].path.empty() || steps[i].kind == disk::EditStepKind::Add
                                       ? labels[i] + ": " + disk::StepText(result.steps[i])
                                       : steps[i].path + ": " + disk::StepText(result.steps[i]));
        allDone = false;
    }
    return allDone;
}

// Why a file to add was not read: the texts every command gives.
std::string HostFileReason(const disk::HostFile &host)
{
    if (host.look.kind != InputKind::Regular)
        return InputKindReason(host.look.kind, host.look.systemError);
    if (host.tooLarge)
        return InputTooLargeReason(host.size, disk::kLargestImage);
    if (host.invalidBkBin != HeaderProblem::None)
        return HeaderProblemReason(host.invalidBkBin, host.size, host.lengthField) + " (use --raw to add it as it is)";
    return IoFailureReason(host.failure.ioCode, host.failure.systemError);
}

// One thing on the computer's disk to copy: a file, or a directory to make
// (when the disk has none there yet).
struct AddItem {
    std::string hostPath;
    std::string directory; // the disk directory it goes into ("" for the top)
    std::string name;      // a directory's name; a file's comes from LoadFileToAdd
    bool isDirectory = false;
};

std::string JoinedDiskPath(const std::string &directory, const std::string &name)
{
    return directory.empty() ? name : directory + "/" + name;
}

// What the operands ask to copy: files as they are, each folder (with -r)
// walked whole. Anything that cannot be copied is said, and false comes back.
bool AddItems(const DiskOptions &options, std::vector<AddItem> &items, Diagnostics &diagnostics)
{
    const std::string top = options.directory.empty() ? "" : disk::NormalisedDiskPath(options.directory);
    bool allTaken = true;
    for (auto operand = options.operands.begin() + 1; operand != options.operands.end(); ++operand) {
        if (!options.recursive || !disk::IsHostDirectory(*operand)) {
            items.push_back({*operand, top, options.name, false});
            continue;
        }
        const disk::HostFolderWalk walk = disk::WalkHostFolder(*operand);
        for (const disk::HostFolderRefusal &refused : walk.refused)
            diagnostics.Problem(refused.hostPath, refused.reason);
        allTaken = allTaken && walk.refused.empty();
        for (const disk::HostFolderItem &item : walk.items) {
            std::string directory = top;
            for (std::size_t i = 0; i + 1 < item.names.size(); ++i)
                directory = JoinedDiskPath(directory, item.names[i]);
            items.push_back({item.hostPath, directory, item.isDirectory ? item.names.back() : "", item.isDirectory});
        }
    }
    return allTaken;
}

const disk::DiskEntry *EntryAt(const disk::DiskCatalogue &catalogue, const std::string &path)
{
    for (const disk::DiskEntry &entry : catalogue.entries)
        if (!entry.deleted && entry.path == path)
            return &entry;
    return nullptr;
}

bool Add(const DiskOptions &options, Diagnostics &diagnostics)
{
    const std::string &image = options.operands[0];
    // A build that sets SOURCE_DATE_EPOCH wants its date on the files, so a
    // value that is no date is an error rather than the clock's date in silence.
    if (const SourceDateEpoch epoch = ReadSourceDateEpoch(); epoch.set && !epoch.date) {
        diagnostics.Problem(image, "SOURCE_DATE_EPOCH is not a whole number of seconds since 1970: '" + epoch.text + "'");
        return false;
    }
    std::vector<AddItem> items;
    bool allRead = AddItems(options, items, diagnostics);
    // Folders and --update need what the disk holds already: the directories
    // there are kept, and a file the same as the one to add is left alone.
    std::optional<ReadDisk> disk;
    if (options.recursive || options.update) {
        disk = ReadImage(image, diagnostics);
        if (!disk)
            return false;
    }
    std::vector<disk::EditStep> steps;
    std::vector<std::string> labels;
    std::map<std::string, std::string> targets; // each file's path on the disk, and the file that takes it
    for (const AddItem &item : items) {
        if (item.isDirectory) {
            const std::string path = JoinedDiskPath(item.directory, item.name);
            const disk::DiskEntry *there = EntryAt(disk->catalogue, path);
            if (there && there->type == disk::EntryType::Directory)
                continue;
            steps.push_back({disk::EditStepKind::MakeDirectory, path, {}, false});
            labels.push_back(item.hostPath + " -> " + path + "/");
            continue;
        }
        disk::HostFile host = disk::LoadFileToAdd(item.hostPath, options.address, item.name, options.raw);
        if (!host.loaded) {
            diagnostics.Problem(item.hostPath, HostFileReason(host));
            allRead = false;
            continue;
        }
        if (host.bkBin && options.address)
            diagnostics.Warning(item.hostPath, "a BK-BIN file keeps its own address; -a is not used");
        const std::string target = JoinedDiskPath(item.directory, host.file.name);
        // Two files of the folders copied that become one name: said as such
        // (a second file named on the line meets the writer's refusal instead).
        if (const auto same = targets.find(target); options.recursive && same != targets.end()) {
            diagnostics.Problem(item.hostPath, "becomes " + target + " on the disk, as " + same->second + " does");
            allRead = false;
            continue;
        }
        targets.emplace(target, item.hostPath);
        bool replace = options.force;
        if (options.update) {
            if (const disk::DiskEntry *there = EntryAt(disk->catalogue, target);
                there && there->type == disk::EntryType::File) {
                if (there->address == host.file.address && disk::ReadFileData(disk->image, *there) == host.file.data) {
                    diagnostics.Log() << image << ": " << target << " is the same as " << item.hostPath << ", left as it is\n";
                    continue;
                }
                replace = true;
            }
        }
        labels.push_back(item.hostPath + " -> " + target + " (" + std::to_string(host.file.data.size()) + " bytes at " +
                         OctalDisplay(host.file.address) + ")");
        steps.push_back({disk::EditStepKind::Add, item.directory, std::move(host.file), replace});
    }
    // A folder goes on whole or not at all. When a file of it could not be
    // read, the rest is still tried in memory, so that every name the disk
    // cannot hold is said at once; nothing is written.
    if (options.recursive && !allRead) {
        disk::DiskImage trial = disk->image;
        const disk::EditResult tried = disk::EditInMemory(trial, steps, disk::OpenDiskWriter, disk::EditSteps::AllOrNothing);
        for (std::size_t i = 0; i < tried.steps.size(); ++i)
            if (tried.steps[i].outcome != disk::StepOutcome::Done)
                diagnostics.Problem(image, labels[i] + ": " + disk::StepText(tried.steps[i]));
        diagnostics.Problem(image, "nothing was added, since not all of it could be");
        return false;
    }
    if (steps.empty())
        return allRead;
    return Edit(image, steps, labels, diagnostics,
                options.recursive ? disk::EditSteps::AllOrNothing : disk::EditSteps::EachOnItsOwn) &&
           allRead;
}

// Deleting: the whole deletion planned first, then done in one edit, all
// of it or nothing.
bool Delete(const DiskOptions &options, Diagnostics &diagnostics)
{
    const std::string &image = options.operands[0];
    const std::optional<ReadDisk> disk = ReadImage(image, diagnostics);
    if (!disk)
        return false;
    const disk::DeletionPlan plan = disk::PlanDeletion(
        disk->catalogue, std::vector<std::string>(options.operands.begin() + 1, options.operands.end()), options.recursive,
        options.force);
    if (!plan.Possible(options.force)) {
        for (const std::string &missing : plan.missing)
            diagnostics.Problem(image, missing + ": " + disk::NotOnTheDisk());
        for (const std::string &directory : plan.notEmpty)
            diagnostics.Problem(image, directory + ": the directory is not empty (use -r to delete it with what it holds)");
        for (const disk::ProtectedBelow &found : options.force ? std::vector<disk::ProtectedBelow>{} : plan.protectedFiles)
            diagnostics.Problem(image, found.isDirectory ? disk::ProtectedText(found) + " (use -f to delete them too)"
                                                         : found.path + ": " + disk::StepText({disk::StepOutcome::Protected, ""}));
        return false;
    }
    std::vector<std::string> labels;
    for (const disk::EditStep &step : plan.steps)
        labels.push_back("deleted " + step.path);
    return Edit(image, plan.steps, labels, diagnostics, disk::EditSteps::AllOrNothing);
}

// Making directories: one step a name.
bool EditNames(const DiskOptions &options, disk::EditStepKind kind, const char *verb, Diagnostics &diagnostics)
{
    std::vector<disk::EditStep> steps;
    std::vector<std::string> labels;
    for (auto path = options.operands.begin() + 1; path != options.operands.end(); ++path) {
        steps.push_back({kind, *path, {}, options.force});
        labels.push_back(std::string(verb) + " " + disk::NormalisedDiskPath(*path));
    }
    return Edit(options.operands[0], steps, labels, diagnostics);
}

// rename, set-address, protect and unprotect: one change of an entry each.
bool ChangeEntries(const DiskOptions &options, Diagnostics &diagnostics)
{
    const std::vector<std::string> &operands = options.operands;
    std::vector<disk::EditStep> steps;
    std::vector<std::string> labels;
    const auto step = [&](const std::string &path, disk::EntryChange change, std::string label) {
        disk::EditStep edit{disk::EditStepKind::Change, path, {}, false};
        edit.change = std::move(change);
        steps.push_back(std::move(edit));
        labels.push_back(std::move(label));
    };
    switch (options.subcommand) {
    case Subcommand::Rename:
        step(operands[1], {.newPath = operands[2]},
             "renamed " + disk::NormalisedDiskPath(operands[1]) + " -> " + disk::NormalisedDiskPath(operands[2]));
        break;
    case Subcommand::SetAddress: {
        const std::uint16_t address = CheckAddressArgument(operands[2]).value;
        step(operands[1], {.address = address},
             disk::NormalisedDiskPath(operands[1]) + " now loads at " + OctalDisplay(address));
        break;
    }
    default: {
        const bool protect = options.subcommand == Subcommand::Protect;
        for (auto path = operands.begin() + 1; path != operands.end(); ++path)
            step(*path, {.isProtected = protect}, (protect ? "protected " : "unprotected ") + disk::NormalisedDiskPath(*path));
        break;
    }
    }
    return Edit(operands[0], steps, labels, diagnostics);
}

} // namespace

int RunDiskCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    DiskOptions options;
    const ScannedLine line = ScanDiskLine(args, options);
    if (line.end != LineEnd::Run)
        return FinishWithoutRunning(line, out, err);
    if (options.subcommand == Subcommand::Diff) // diff's own statuses: 0 same, 1 different, 2 trouble
        return DiskDiff(options.operands, options.json, out, err);
    Diagnostics diagnostics(out, err, options.quiet);
    JsonOutput json(out, options.json);
    if (json.Active())
        diagnostics.EchoProblemsInto(json, "image");
    bool allGood = true;
    // Running out of memory is the image's problem, said for it alone; the
    // next image of the same call is still read.
    const auto forImage = [&](const std::string &image, const std::function<bool()> &work) {
        try {
            allGood = work() && allGood;
        } catch (const std::bad_alloc &) {
            diagnostics.Problem(image, "not enough memory to read this image");
            allGood = false;
        }
    };
    const std::string &first = options.operands[0];
    switch (options.subcommand) {
    case Subcommand::Info:
        for (const std::string &path : options.operands)
            forImage(path, [&] { return Info(path, out, json, diagnostics); });
        break;
    case Subcommand::Check:
        for (const std::string &path : options.operands)
            forImage(path, [&] { return Check(path, out, json, diagnostics); });
        break;
    case Subcommand::List:
        forImage(first, [&] { return List(options, out, json, diagnostics); });
        break;
    case Subcommand::Extract:
        forImage(first, [&] { return Extract(options, diagnostics); });
        break;
    case Subcommand::Create:
        forImage(first, [&] { return Create(options, diagnostics); });
        break;
    case Subcommand::Add:
        forImage(first, [&] { return Add(options, diagnostics); });
        break;
    case Subcommand::Delete:
        forImage(first, [&] { return Delete(options, diagnostics); });
        break;
    case Subcommand::MakeDirectory:
        forImage(first, [&] { return EditNames(options, disk::EditStepKind::MakeDirectory, "made directory", diagnostics); });
        break;
    case Subcommand::Rename:
    case Subcommand::SetAddress:
    case Subcommand::Protect:
    case Subcommand::Unprotect:
        forImage(first, [&] { return ChangeEntries(options, diagnostics); });
        break;
    case Subcommand::Diff:
        break; // run above
    }
    json.Finish();
    out.flush();
    return allGood ? kExitSuccess : kExitFileProblem;
}
