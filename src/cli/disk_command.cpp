// bkbin disk SUBCOMMAND: the subcommand's line read (its options and
// operands checked before any image is touched), then the subcommand run,
// each image of it on its own.
#include "disk_subcommands.h"

#include "disk_listing_command.h"
#include "disk_selection.h"
#include "disk_systems.h"
#include "hard_disk_command.h"

#include <functional>
#include <new>

using namespace disk_commands;

namespace {

const char *const kSubcommandList =
    "info, list, extract, check, create, add, delete, mkdir, rename, set-address, protect, unprotect or diff";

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
                               return disk::WritableSystemNamed(options.system)
                                          ? std::string()
                                          : "disk create: --system is " + disk::WritableSystemOptions(" or ") +
                                                ", not '" + options.system + "'";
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
    options.blank.system = options.system.empty() ? disk::WritableSystems().front() : disk::WritableSystemNamed(options.system);
    options.blank.imageSize = options.size == "400" ? disk::kImageSize400 : disk::kImageSize800;
    if (options.addressGiven)
        options.address = CheckAddressArgument(options.addressText).value;
    return line;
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
