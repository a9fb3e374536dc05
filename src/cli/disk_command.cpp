#include "disk_command.h"

#include "diagnostics.h"
#include "address_argument.h"
#include "disk_check.h"
#include "disk_edit.h"
#include "disk_extraction.h"
#include "disk_image.h"
#include "disk_selection.h"
#include "disk_systems.h"
#include "exit_status.h"
#include "getopt_arguments.h"
#include "json_text.h"
#include "octal_text.h"
#include "tape_command_support.h"

#include <cstdio>
#include <getopt.h>
#include <optional>
#include <ostream>
#include <stdexcept>

// bkbin disk info|list|extract|check|create|add|delete|mkdir: the disk
// module's typed results in words and JSON. Every decision (what is selected,
// where a file goes, in which form, what is wrong, how a disk is changed) is
// the core's.

namespace {

enum class Subcommand { Info, List, Extract, Check, Create, Add, Delete, MakeDirectory };

const char *const kSubcommandList = "info, list, extract, check, create, add, delete or mkdir";

struct DiskOptions {
    Subcommand subcommand = Subcommand::Info;
    bool json = false;
    bool force = false;
    bool quiet = false;
    bool raw = false;
    std::string destination;
    disk::BlankImageRequest blank;        // create
    std::optional<std::uint16_t> address; // add: -a
    std::string name;                     // add: -n
    std::string directory;                // add: --dir
    int information = 0;    // 'h' or 'V': --help or --version was asked for
    bool badOption = false; // getopt_long has already said what was wrong
    std::vector<std::string> operands;
};

enum LongOnly { kJson = 256, kRaw, kVersion, kSystem, kSize, kLabel, kDirectoryOnDisk };

std::string ParseSubcommand(const std::string &word, DiskOptions &options)
{
    static const std::pair<const char *, Subcommand> kWords[] = {
        {"info", Subcommand::Info}, {"list", Subcommand::List},
        {"extract", Subcommand::Extract}, {"check", Subcommand::Check},
        {"create", Subcommand::Create},   {"add", Subcommand::Add},
        {"delete", Subcommand::Delete},   {"mkdir", Subcommand::MakeDirectory}};
    for (const auto &[name, subcommand] : kWords)
        if (word == name) {
            options.subcommand = subcommand;
            return "";
        }
    return "disk: unknown subcommand '" + word + "' (" + kSubcommandList + ")";
}

// Returns a usage error, or "" when the options are usable.
std::string ParseDiskOptions(const std::vector<std::string> &args, DiskOptions &options)
{
    if (args.empty())
        return std::string("disk: no subcommand given (") + kSubcommandList + ")";
    if (args[0] == "--help" || args[0] == "--version") {
        options.information = args[0] == "--help" ? 'h' : 'V';
        return "";
    }
    if (std::string error = ParseSubcommand(args[0], options); !error.empty())
        return error;
    static const option jsonOptions[] = {
        {"json", no_argument, nullptr, kJson}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0},
    };
    static const option extractOptions[] = {
        {"force", no_argument, nullptr, 'f'},   {"quiet", no_argument, nullptr, 'q'},
        {"raw", no_argument, nullptr, kRaw},    {"directory", required_argument, nullptr, 'C'},
        {"help", no_argument, nullptr, 'h'},    {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    static const option createOptions[] = {
        {"system", required_argument, nullptr, kSystem}, {"size", required_argument, nullptr, kSize},
        {"label", required_argument, nullptr, kLabel},   {"force", no_argument, nullptr, 'f'},
        {"quiet", no_argument, nullptr, 'q'},            {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},     {nullptr, 0, nullptr, 0},
    };
    static const option addOptions[] = {
        {"force", no_argument, nullptr, 'f'},         {"quiet", no_argument, nullptr, 'q'},
        {"address", required_argument, nullptr, 'a'}, {"name", required_argument, nullptr, 'n'},
        {"dir", required_argument, nullptr, kDirectoryOnDisk},
        {"help", no_argument, nullptr, 'h'},          {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    static const option deleteOptions[] = {
        {"force", no_argument, nullptr, 'f'}, {"quiet", no_argument, nullptr, 'q'},
        {"help", no_argument, nullptr, 'h'},  {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    static const option mkdirOptions[] = {
        {"quiet", no_argument, nullptr, 'q'}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0},
    };
    const option *longOptions = jsonOptions;
    const char *shortOptions = "h";
    switch (options.subcommand) {
    case Subcommand::Extract: longOptions = extractOptions; shortOptions = "fqC:h"; break;
    case Subcommand::Create: longOptions = createOptions; shortOptions = "fqh"; break;
    case Subcommand::Add: longOptions = addOptions; shortOptions = "fqa:n:h"; break;
    case Subcommand::Delete: longOptions = deleteOptions; shortOptions = "fqh"; break;
    case Subcommand::MakeDirectory: longOptions = mkdirOptions; shortOptions = "qh"; break;
    default: break;
    }
    GetoptArguments arguments(std::vector<std::string>(args.begin() + 1, args.end()));
    opterr = 1;
    for (int c; (c = getopt_long(arguments.Argc(), arguments.Values(), shortOptions, longOptions, nullptr)) != -1;) {
        switch (c) {
        case kJson: options.json = true; break;
        case 'f': options.force = true; break;
        case 'q': options.quiet = true; break;
        case kRaw: options.raw = true; break;
        case 'C': options.destination = optarg; break;
        case kSystem:
            if (std::string(optarg) != "mkdos" && std::string(optarg) != "andos")
                return "disk create: --system is mkdos or andos, not '" + std::string(optarg) + "'";
            options.blank.system = std::string(optarg) == "mkdos" ? disk::DiskSystem::MkDos : disk::DiskSystem::Andos;
            break;
        case kSize:
            if (std::string(optarg) != "800" && std::string(optarg) != "400")
                return "disk create: --size is 800 or 400, not '" + std::string(optarg) + "'";
            options.blank.imageSize = std::string(optarg) == "800" ? disk::kImageSize800 : disk::kImageSize400;
            break;
        case kLabel: options.blank.label = optarg; break;
        case 'a': {
            const AddressArgument address = CheckAddressArgument(optarg);
            if (!address.valid)
                return address.error;
            options.address = address.value;
            break;
        }
        case 'n': options.name = optarg; break;
        case kDirectoryOnDisk: options.directory = optarg; break;
        case 'h': options.information = 'h'; return "";
        case kVersion: options.information = 'V'; return "";
        default: options.badOption = true; return "";
        }
    }
    options.operands = arguments.Operands();
    if (options.operands.empty())
        return "disk " + args[0] + ": no image given";
    if (options.subcommand == Subcommand::List && options.operands.size() > 2)
        return "disk list: one image and at most one directory, not " + std::to_string(options.operands.size()) + " names";
    if (options.subcommand == Subcommand::Create && options.operands.size() > 1)
        return "disk create: one image, not " + std::to_string(options.operands.size()) + " names";
    const bool namesNeeded = options.subcommand == Subcommand::Add || options.subcommand == Subcommand::Delete ||
                             options.subcommand == Subcommand::MakeDirectory;
    if (namesNeeded && options.operands.size() < 2)
        return "disk " + args[0] + ": the image and at least one name are needed";
    if (!options.name.empty() && options.operands.size() > 2)
        return "disk add: -n names one file, not " + std::to_string(options.operands.size() - 1);
    return "";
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
struct ReadDisk {
    disk::DiskImage image{{}};
    disk::DiskCatalogue catalogue;
};

std::optional<ReadDisk> ReadImage(const std::string &path, Diagnostics &diagnostics)
{
    try {
        ReadDisk disk{disk::LoadDiskImage(path), {}};
        const std::uint64_t size = disk.image.Size();
        if (disk::ShapeOfSize(size) == disk::ImageShape::OtherBlocks)
            diagnostics.Warning(path, "not a standard floppy size: " + disk::DescribeGeometry(size));
        std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(disk.image);
        if (!catalogue) {
            diagnostics.Problem(path, "no known disk system on it (" + disk::DescribeGeometry(size) + ")");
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

std::size_t CountOf(const disk::DiskCatalogue &catalogue, disk::EntryType type)
{
    std::size_t count = 0;
    for (const disk::DiskEntry &entry : catalogue.entries)
        count += entry.type == type;
    return count;
}

bool Info(const std::string &path, const DiskOptions &options, std::ostream &out, Diagnostics &diagnostics)
{
    const std::optional<ReadDisk> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    const disk::DiskCatalogue &catalogue = disk->catalogue;
    const std::vector<disk::DiskProblem> problems = disk::CheckDisk(catalogue);
    const std::size_t files = CountOf(catalogue, disk::EntryType::File);
    const std::size_t directories = CountOf(catalogue, disk::EntryType::Directory);
    if (options.json) {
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
        object.AddBool("bootable", catalogue.bootable).AddJson("problems", ProblemsJson(problems));
        out << object.Text() << '\n';
        return true;
    }
    out << path << ": " << catalogue.systemName << '\n'
        << "  geometry: " << disk::DescribeGeometry(disk->image.Size()) << '\n'
        << "  files: " << files << ", directories: " << directories << '\n'
        << "  blocks: " << catalogue.totalBlocks << ", used " << catalogue.usedBlocks << ", free "
        << catalogue.freeBlocks << '\n'
        << "  free catalogue entries: "
        << (catalogue.freeEntries ? std::to_string(*catalogue.freeEntries) : "no fixed number") << '\n'
        << "  bootable: " << (catalogue.bootable ? "yes" : "no") << '\n'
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
    return line + entry.path;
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
    return object.Text();
}

bool List(const DiskOptions &options, std::ostream &out, Diagnostics &diagnostics)
{
    const std::string &path = options.operands[0];
    const std::optional<ReadDisk> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    const std::string directory = options.operands.size() > 1 ? options.operands[1] : "";
    const auto entries = disk::EntriesBelow(disk->catalogue, directory);
    if (!entries) {
        diagnostics.Problem(path, directory + ": no such file or directory on the disk");
        return false;
    }
    for (const std::size_t index : *entries) {
        const disk::DiskEntry &entry = disk->catalogue.entries[index];
        out << (options.json ? ListJson(path, entry) : ListLine(entry)) << '\n';
    }
    return ReportLostData(path, disk->catalogue, diagnostics);
}

bool Extract(const DiskOptions &options, Diagnostics &diagnostics)
{
    const std::string &path = options.operands[0];
    const std::string destination = options.destination.empty() ? "." : options.destination;
    if (!disk::IsDestinationDirectory(destination)) {
        diagnostics.Problem(destination, "not a directory");
        return false;
    }
    const std::optional<ReadDisk> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    const disk::DiskCatalogue &catalogue = disk->catalogue;
    bool allGood = ReportLostData(path, catalogue, diagnostics);
    const disk::FileSelection selection =
        disk::SelectFiles(catalogue, std::vector<std::string>(options.operands.begin() + 1, options.operands.end()));
    for (const std::string &missing : selection.missing) {
        diagnostics.Problem(path, missing + ": no such file or directory on the disk");
        allGood = false;
    }
    const std::vector<disk::PlannedOutput> plan = disk::PlanExtraction(catalogue, selection.files, options.raw);
    const std::vector<disk::OutputResult> results =
        disk::WriteExtraction(disk->image, catalogue, plan, destination, options.force);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::string &entryPath = catalogue.entries[plan[i].entry].path;
        if (results[i].outcome != disk::OutputOutcome::Written) {
            diagnostics.Problem(path, entryPath + ": " + disk::OutcomeText(results[i]));
            allGood = false;
            continue;
        }
        if (const std::string warning = disk::RawReasonText(plan[i].rawReason); !warning.empty())
            diagnostics.Warning(path, entryPath + ": " + warning);
        diagnostics.Log() << path << ": " << entryPath << " -> " << results[i].path << '\n';
    }
    return allGood;
}

bool Check(const std::string &path, const DiskOptions &options, std::ostream &out, Diagnostics &diagnostics)
{
    const std::optional<ReadDisk> disk = ReadImage(path, diagnostics);
    if (!disk)
        return false;
    const std::vector<disk::DiskProblem> problems = disk::CheckDisk(disk->catalogue);
    if (options.json)
        out << JsonObject()
                   .AddString("image", path)
                   .AddString("system", disk->catalogue.systemName)
                   .AddJson("problems", ProblemsJson(problems))
                   .Text()
            << '\n';
    else
        out << path << ": " << disk->catalogue.systemName << ", "
            << (problems.empty() ? "no problems found"
                                : std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems")) << '\n';
    for (const disk::DiskProblem &problem : problems)
        diagnostics.Problem(path, ProblemReason(problem));
    return problems.empty();
}


bool Create(const DiskOptions &options, Diagnostics &diagnostics)
{
    const std::string &path = options.operands[0];
    const disk::CreateResult result = disk::CreateImage(path, options.blank, options.force);
    if (result.outcome != disk::CreateOutcome::Written) {
        diagnostics.Problem(path, disk::CreateOutcomeText(result));
        return false;
    }
    diagnostics.Log() << path << ": blank " << disk::DiskSystemName(options.blank.system) << " disk of "
                      << options.blank.imageSize / 1024 << " KB, without system files: not bootable\n";
    return true;
}

// One edit of the image: each step's outcome, or why nothing was written.
bool Edit(const std::string &image, const std::vector<disk::EditStep> &steps, const std::vector<std::string> &labels,
          Diagnostics &diagnostics)
{
    const disk::EditResult result = disk::EditImage(image, steps);
    for (const disk::DiskProblem &problem : result.leftAlone)
        diagnostics.Warning(image, ProblemReason(problem) + " (left as it is)");
    const bool stepsTaken = result.outcome == disk::EditOutcome::Written || result.outcome == disk::EditOutcome::NothingChanged;
    if (!stepsTaken) {
        diagnostics.Problem(image, disk::EditOutcomeText(result));
        for (const disk::DiskProblem &problem : result.problems)
            diagnostics.Problem(image, ProblemReason(problem));
        return false;
    }
    bool allDone = true;
    for (std::size_t i = 0; i < result.steps.size(); ++i) {
        if (result.steps[i].outcome == disk::StepOutcome::Done) {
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

bool Add(const DiskOptions &options, Diagnostics &diagnostics)
{
    const std::string &image = options.operands[0];
    std::vector<disk::EditStep> steps;
    std::vector<std::string> labels;
    bool allRead = true;
    for (auto file = options.operands.begin() + 1; file != options.operands.end(); ++file) {
        disk::HostFile host = disk::LoadFileToAdd(*file, options.address, options.name);
        if (!host.loaded) {
            diagnostics.Problem(*file, host.detail);
            allRead = false;
            continue;
        }
        if (host.bkBin && options.address)
            diagnostics.Warning(*file, "a BK-BIN file keeps its own address; -a is not used");
        const std::string target = (options.directory.empty() ? "" : disk::NormalisedDiskPath(options.directory) + "/") + host.file.name;
        labels.push_back(*file + " -> " + target + " (" + std::to_string(host.file.data.size()) + " bytes at " +
                         OctalDisplay(host.file.address) + ")");
        steps.push_back({disk::EditStepKind::Add, options.directory, std::move(host.file), options.force});
    }
    if (steps.empty())
        return false;
    return Edit(image, steps, labels, diagnostics) && allRead;
}

// Deleting and making directories: one step a name.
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

} // namespace

int RunDiskCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    DiskOptions options;
    const std::string usageError = ParseDiskOptions(args, options);
    if (!usageError.empty() || options.badOption)
        return ReportUsageError(err, usageError);
    if (options.information)
        return ShowInformation(options.information, out);
    Diagnostics diagnostics(out, err, options.quiet);
    bool allGood = true;
    switch (options.subcommand) {
    case Subcommand::Info:
        for (const std::string &path : options.operands)
            allGood = Info(path, options, out, diagnostics) && allGood;
        break;
    case Subcommand::Check:
        for (const std::string &path : options.operands)
            allGood = Check(path, options, out, diagnostics) && allGood;
        break;
    case Subcommand::List:
        allGood = List(options, out, diagnostics);
        break;
    case Subcommand::Extract:
        allGood = Extract(options, diagnostics);
        break;
    case Subcommand::Create:
        allGood = Create(options, diagnostics);
        break;
    case Subcommand::Add:
        allGood = Add(options, diagnostics);
        break;
    case Subcommand::Delete:
        allGood = EditNames(options, disk::EditStepKind::Delete, "deleted", diagnostics);
        break;
    case Subcommand::MakeDirectory:
        allGood = EditNames(options, disk::EditStepKind::MakeDirectory, "made directory", diagnostics);
        break;
    }
    out.flush();
    return allGood ? kExitSuccess : kExitFileProblem;
}
