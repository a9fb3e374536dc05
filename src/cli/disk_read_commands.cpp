// bkbin disk info, list, extract and check: what is on an image, in words
// and JSON, and its files written out; their rows in the disk subcommands.
#include "disk_subcommands.h"

#include "boot_disk.h"
#include "disk_check.h"
#include "disk_extraction.h"
#include "disk_image.h"
#include "disk_listing_command.h"
#include "disk_problems.h"
#include "disk_selection.h"
#include "disk_systems.h"
#include "hard_disk_command.h"
#include "logical_disk_name.h"
#include "octal_text.h"

#include <cstdio>
#include <stdexcept>

namespace disk_commands {

// Answers questions about a disk image and copies its files out. A work function gets one image
// path and the options of the line; ReadImage turns the path into the image, its identity and its
// catalogue, or reports why it cannot, and the answers are told from that catalogue. They go to
// run.out or, as JSON, to run.json, while problems go to run.diagnostics. Info, List and Check
// look for a whole hard disk before they call ReadImage, which refuses one. The work functions
// return false when something went wrong, and the table at the end ties them to the names on the
// command line.
std::string ProblemReason(const disk::DiskProblem &problem)
{
    return problem.path.empty() ? problem.text : problem.path + ": " + problem.text;
}

namespace {

// The array is put together as text because AddJson takes ready JSON; no problems give "[]".
std::string ProblemsJson(const std::vector<disk::DiskProblem> &problems)
{
    std::string array = "[";
    // The length of array tells whether a comma is due: it is 1 while only "[" is there, so the
    // first object gets none, and two problems give "[{...}, {...}]".
    for (const disk::DiskProblem &problem : problems)
        array += (array.size() > 1 ? ", " : "") + JsonObject()
                                                      .AddString("path", problem.path)
                                                      .AddString("kind", disk::ProblemKindName(problem.kind))
                                                      .AddString("text", problem.text)
                                                      .Text();
    return array + "]";
}

} // namespace
} // namespace disk_commands

std::optional<DiskRead> ReadImage(const std::string &path, Diagnostics &diagnostics)
{
    // Asked before the path is looked at, because in IMAGE@N the file to open is operand.path and
    // not the path as given.
    if (const disk::ImageOperand operand = disk::SplitImageOperand(path); operand.logicalDisk)
        return ReadNamedLogicalDisk(path, operand.path, *operand.logicalDisk, diagnostics);
    const InputLook look = LookAtInput(path);
    // Anything but a regular file is turned away here, with the reason taken from the same look,
    // so the calls below have a file to open.
    if (look.kind != InputKind::Regular) {
        diagnostics.Problem(path, InputKindReason(look.kind, look.systemError));
        return std::nullopt;
    }
    // A whole hard disk holds several logical disks and so has no single catalogue to return. The
    // message shows the form to use: for hd.img it says hd.img@N.
    if (HardDiskAt(path)) {
        diagnostics.Problem(path, "a hard-disk image: name one of its logical disks as " + path + "@N");
        return std::nullopt;
    }
    try {
        DiskRead disk;
        // The identity is filled in by the same call that loads the bytes; Extract and
        // CreateBootDisk hand it on to the rules for their outputs.
        disk.image = disk::LoadDiskImage(path, &disk.identity);
        const std::uint64_t size = disk.image.Size();
        // An unusual size is a warning and not a refusal: reading the catalogue is still tried,
        // and its result decides.
        if (disk::ShapeOfSize(size) == disk::ImageShape::OtherBlocks || disk::ShapeOfSize(size) == disk::ImageShape::PartSector)
            diagnostics.Warning(path, EnglishText(disk::NotAStandardSize(size)));
        std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(disk.image);
        // Without a catalogue there is nothing to return, so this is a problem even though the
        // bytes were loaded. The part after "taken for" is added only when WhyNoSystemReads has
        // something to say.
        if (!catalogue) {
            const std::string why = disk::WhyNoSystemReads(disk.image);
            diagnostics.Problem(path, EnglishText(disk::NoKnownSystem(size)) + (why.empty() ? "" : ": taken for " + why));
            return std::nullopt;
        }
        disk.catalogue = std::move(*catalogue);
        return disk;
    } catch (const std::runtime_error &error) { // EInOutError or a size that is no image
        // This covers the whole try block, the reading of the catalogue included. std::bad_alloc
        // is no runtime_error, so running out of memory passes through to the caller.
        diagnostics.Problem(path, error.what());
        return std::nullopt;
    }
}

// Reports what could not be read; true when everything could.
bool ReportLostData(const std::string &image, const disk::DiskCatalogue &catalogue, Diagnostics &diagnostics)
{
    // Problems that lose no data are passed over and leave the result true. The loop goes on after
    // the first loss, so each one is reported.
    bool whole = true;
    for (const disk::DiskProblem &problem : catalogue.problems)
        if (disk::LosesData(problem.kind)) {
            diagnostics.Problem(image, disk_commands::ProblemReason(problem));
            whole = false;
        }
    return whole;
}

namespace disk_commands {
namespace {

// Counts in catalogue.entries alone; the records in deletedEntries are left out.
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
    // The name is tested first, so for IMAGE@N the file is not opened here at all. Check relies on
    // the false this gives for a logical disk.
    return !disk::SplitImageOperand(path).logicalDisk && HardDiskAt(path);
}

// Problems found on the disk are part of the answer and leave the result true; for a single disk,
// false means that the image could not be read.
bool Info(const std::string &path, const DiskOptions &, DiskRun &run)
{
    std::ostream &out = run.out;
    JsonOutput &json = run.json;
    Diagnostics &diagnostics = run.diagnostics;
    if (IsWholeHardDisk(path))
        return HardDiskInfo(path, json, out, diagnostics);
    const std::optional<DiskRead> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    const disk::DiskCatalogue &catalogue = disk->catalogue;
    ReportLostData(path, catalogue, diagnostics); // the counts below leave it out
    // Both forms of the answer use this list: JSON gives each problem in full, the text only their
    // number.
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
        // The key is written in both cases, with null when the system sets no fixed number, so a
        // reader of the JSON can count on finding it.
        if (catalogue.freeEntries)
            object.AddNumber("free_entries", *catalogue.freeEntries);
        else
            object.AddNull("free_entries");
        object.AddBool("bootable", catalogue.bootable);
        // whyNotBootable is read only when the disk is not bootable; otherwise the key stays with
        // null.
        if (catalogue.bootable)
            object.AddNull("not_bootable_because");
        else
            object.AddString("not_bootable_because", disk::BootFaultText(catalogue.whyNotBootable));
        object.AddJson("problems", ProblemsJson(problems));
        json.Add(object.Text());
        return true;
    }
    // The text form counts the problems and leaves their wording to check: three of them read "3
    // (see check)".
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
    // Three columns of one character each: kind, protected, hidden. A directory shows d even if
    // logicalDisk is set as well; a protected plain file reads "-p-".
    const std::string flags = std::string(1, directory ? 'd' : entry.logicalDisk ? 'l' : '-') +
                              (entry.isProtected ? 'p' : '-') + (entry.hidden ? 'h' : '-');
    // The address is turned into text first so that a missing one can stand as "-" in the same
    // column.
    const std::string address = entry.address ? OctalDisplay(*entry.address) : "-";
    // Holds the fixed columns only, 26 characters at their least widths. The path is added
    // afterwards as a string, so a long one is not cut by this buffer.
    char line[64];
    // The casts make the arguments match %lu whatever integer types the entry uses.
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
    // The number and its octal text come and go together; without an address both keys are null
    // rather than absent.
    if (entry.address)
        object.AddNumber("address", *entry.address).AddString("address_octal", OctalDisplay(*entry.address));
    else
        object.AddNull("address").AddNull("address_octal");
    object.AddNumber("blocks", entry.blocks).AddBool("protected", entry.isProtected).AddBool("hidden", entry.hidden);
    // Unlike protected and hidden, which are written with either value, cut and deleted appear
    // only when true. A reader must take a missing key as false.
    if (entry.cut)
        object.AddBool("cut", true);
    if (entry.deleted)
        object.AddBool("deleted", true);
    return object.Text();
}

bool List(const std::string &path, const DiskOptions &options, DiskRun &run)
{
    std::ostream &out = run.out;
    JsonOutput &json = run.json;
    Diagnostics &diagnostics = run.diagnostics;
    // The long listing takes all the operands and settles everything itself. ListOperandsFit has
    // already turned away --all and JSON beside it, so neither has to be looked at here.
    if (options.longListing)
        return LongList(options.operands, out, diagnostics);
    // Only a hard disk named alone is listed whole. With a directory beside it the path goes on to
    // ReadImage, which asks for one logical disk. The callback is given the image name for each
    // entry, since ListJson writes it into the object.
    if (options.operands.size() == 1 && IsWholeHardDisk(path))
        return HardDiskList(path,
                            [&](const std::string &image, const disk::DiskEntry &entry) {
                                if (json.Active())
                                    json.Add(ListJson(image, entry));
                                else
                                    out << ListLine(entry) << '\n';
                            },
                            diagnostics);
    const std::optional<DiskRead> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    // List runs once, on the first operand, so a second one is the directory and not another
    // image.
    const std::string directory = options.operands.size() > 1 ? options.operands[1] : "";
    // The result holds indexes into catalogue.entries. No result at all means that the directory
    // is not on the disk, while an empty one prints nothing and is no error.
    const auto entries = disk::EntriesBelow(disk->catalogue, directory);
    if (!entries) {
        diagnostics.Problem(path, directory + ": " + EnglishText(disk::NotOnTheDisk()));
        return false;
    }
    // One printer for the entries and the deleted records, so both come out in the same form.
    const auto show = [&](const disk::DiskEntry &entry) {
        if (json.Active())
            json.Add(ListJson(path, entry));
        else
            out << ListLine(entry) << '\n';
    };
    for (const std::size_t index : *entries)
        show(disk->catalogue.entries[index]);
    // Deleted records are kept in a list of their own, which EntriesBelow's indexes do not reach.
    // They follow the others, and only when no directory was named.
    if (options.all && directory.empty())
        for (const disk::DiskEntry &entry : disk->catalogue.deletedEntries)
            show(entry);
    // Asked last, so what could be read has been listed even when the result is false.
    return ReportLostData(path, disk->catalogue, diagnostics);
}

// Tries the most exact source of words first: the output as a whole, then a failed read or write,
// then the core's own text for the outcome.
std::string OutputReason(const disk::OutputResult &result, const RunOutputs &outputs)
{
    if (result.outcome == disk::OutputOutcome::Exists || result.outcome == disk::OutputOutcome::Unwritten)
        return UnwrittenOutputReason(result.whole, result.path, outputs.SourceOf(result.whole.look.identity));
    // A code of zero means that no input or output call failed, so the core's text is used
    // instead.
    if (result.failure.ioCode)
        return "output " + result.path + ": " + IoFailureReason(result.failure.ioCode, result.failure.systemError);
    return EnglishText(disk::OutputReason(result));
}

// Works in a fixed order: destination, image, selection, plan, writing, report. A file that is
// missing, cut or not written makes the result false but does not stop the others.
bool Extract(const std::string &path, const DiskOptions &options, DiskRun &run)
{
    Diagnostics &diagnostics = run.diagnostics;
    const std::string destination = options.destination.empty() ? "." : options.destination;
    const bool makeDestination = disk::IsDestinationMissing(destination);
    // Checked before the image is loaded; a missing destination is fine here, since it is made
    // further down.
    if (!makeDestination && !disk::IsDestinationDirectory(destination)) {
        diagnostics.Problem(destination, EnglishText(disk::DestinationNotDirectory()));
        return false;
    }
    const std::optional<DiskRead> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    // Made only once the image has been read: a bad image leaves no folder behind.
    if (makeDestination) {
        // MakeDestination returns 0 or a system error number, which is why it goes in as the
        // second argument and the first is 0.
        if (const int error = disk::MakeDestination(destination); error != 0) {
            diagnostics.Problem(destination, IoFailureReason(0, error));
            return false;
        }
    }
    const disk::DiskCatalogue &catalogue = disk->catalogue;
    bool allGood = ReportLostData(path, catalogue, diagnostics);
    // The first operand is the image, so the names start at the second. With the image alone the
    // list is empty, and SelectFiles decides what that selects.
    disk::FileSelection selection =
        disk::SelectFiles(catalogue, std::vector<std::string>(options.operands.begin() + 1, options.operands.end()));
    for (const std::string &missing : selection.missing) {
        diagnostics.Problem(path, missing + ": " + EnglishText(disk::NotOnTheDisk()));
        allGood = false;
    }
    // Cut files leave the selection before the plan is made, so nothing is planned for them. The
    // test also reports; std::erase_if applies it once to each element, so no file is reported
    // twice.
    if (!options.partial)
        std::erase_if(selection.files, [&](std::size_t index) {
            const disk::DiskEntry &entry = catalogue.entries[index];
            if (entry.cut) {
                // Gives the size in the entry beside the number of bytes that ReadFileData could
                // get for it.
                diagnostics.Problem(path, entry.path + ": " + EnglishText(disk::CutFileRefused(entry.size, disk::ReadFileData(disk->image, entry).size())) +
                                              " (--partial writes them)");
                allGood = false;
            }
            return entry.cut;
        });
    const std::vector<disk::PlannedOutput> plan = disk::PlanExtraction(catalogue, selection.files, options.raw);
    RunOutputs outputs;
    // results runs parallel to plan: results[i] tells what became of plan[i]. The identity of the
    // image goes to the output rules along with --force.
    const std::vector<disk::OutputResult> results =
        disk::WriteExtraction(disk->image, catalogue, plan, destination, outputs.Rules(options.force, disk->identity));
    outputs.WrittenFrom(path);
    // plan[i].entry is an index into catalogue.entries, so messages can name the file by its path
    // on the disk and not by its name on the host.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::string &entryPath = catalogue.entries[plan[i].entry].path;
        if (results[i].outcome != disk::OutputOutcome::Written) {
            diagnostics.Problem(path, entryPath + ": " + OutputReason(results[i], outputs));
            allGood = false;
            continue;
        }
        // A warning goes with a file that was written, so allGood is left as it is.
        if (const Reason warning = disk::RawReasonWarning(plan[i].rawReason))
            diagnostics.Warning(path, entryPath + ": " + EnglishText(warning));
        diagnostics.Log() << path << ": " << entryPath << " -> " << OutputShown(results[i].path, results[i].whole.look)
                          << '\n';
    }
    outputs.WarnOfReplacements(diagnostics);
    return allGood;
}

// For a hard disk it calls itself with IMAGE@N for each logical disk. IsWholeHardDisk is false for
// such a name, so this goes one level deep.
bool Check(const std::string &path, const DiskOptions &options, DiskRun &run)
{
    std::ostream &out = run.out;
    JsonOutput &json = run.json;
    Diagnostics &diagnostics = run.diagnostics;
    // A whole hard disk: its table's problems, then each logical disk's check.
    if (const std::optional<disk::HardDiskLayout> layout = IsWholeHardDisk(path) ? HardDiskAt(path) : std::nullopt) {
        bool allGood = layout->problems.empty();
        for (const disk::DiskProblem &problem : layout->problems)
            diagnostics.Problem(path, problem.text);
        // The call stands to the left of && on purpose: the other way round, the first disk with
        // problems would keep the rest from being checked.
        for (const disk::LogicalDiskPlace &place : layout->disks)
            allGood = Check(disk::LogicalDiskOperand(path, place.entry.number), options, run) && allGood;
        return allGood;
    }
    const std::optional<DiskRead> disk = ReadImage(path, diagnostics);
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
    // Findings go to the diagnostics in both forms, so with JSON each problem is told there as
    // well as in the object.
    for (const disk::DiskProblem &problem : problems)
        diagnostics.Finding(path, ProblemReason(problem));
    return problems.empty();
}

// ---- This group's subcommands: their options, their operands and their work

std::vector<OptionSpec> ListOptions(DiskOptions &options)
{
    // The options are bound to the members of options, which must therefore outlive the list
    // returned.
    std::vector<OptionSpec> specs = JsonOptions(options.json);
    specs.push_back(FlagOption("all", options.all));
    specs.push_back(FlagOption("long", options.longListing));
    return specs;
}

std::string ListOperandsFit(const DiskOptions &options, const Arguments &operands)
{
    // The image counts as one of the names, so two operands are an image and a directory.
    if (operands.size() > 2)
        return "disk list: one image and at most one directory, not " + std::to_string(operands.size()) + " names";
    if (options.longListing && (options.all || options.json != JsonForm::None))
        return std::string("disk list: --long goes with neither ") + (options.all ? "--all" : "--json nor --json-lines");
    return "";
}

std::vector<OptionSpec> ExtractOptions(DiskOptions &options)
{
    return {FlagOption("force", options.force), FlagOption("quiet", options.quiet), FlagOption("raw", options.raw),
            FlagOption("partial", options.partial), TextOption("directory", options.destination)};
}

// RunDisk takes this object as a template argument by reference, so it must have static storage; a
// local one would not compile. OnEachImage treats all the operands as images, while OnTheImage
// below leaves those after the first to the work function.
const DiskSubcommand kInfo{JsonOnly, nullptr, OnEachImage<Info>};
const DiskSubcommand kList{ListOptions, ListOperandsFit, OnTheImage<List>};
const DiskSubcommand kExtract{ExtractOptions, nullptr, OnTheImage<Extract>};
const DiskSubcommand kCheck{JsonOnly, nullptr, OnEachImage<Check>};

const CommandEntry kReadSubcommands[] = {
    {"info", "", "", RunDisk<kInfo>},
    {"list", "", "", RunDisk<kList>},
    {"extract", "", "", RunDisk<kExtract>},
    {"check", "", "", RunDisk<kCheck>},
};

} // namespace

std::span<const CommandEntry> ReadSubcommands()
{
    // The span points into a static array, so it stays valid for the whole run.
    return kReadSubcommands;
}

} // namespace disk_commands
