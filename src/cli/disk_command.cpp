// bkbin disk: what every subcommand shares. Its line is read (its options
// and operands checked before any image is touched), then it is run, each
// image on its own. Which subcommand a line names is found in the table of
// commands, as a command is; the groups' tables are joined here.
#include "disk_subcommands.h"

#include <new>

namespace disk_commands {

int RunDiskSubcommand(const DiskSubcommand &subcommand, const Arguments &args, std::ostream &out, std::ostream &err)
{
    DiskOptions options;
    const std::vector<OptionSpec> specs = subcommand.options(options);
    const ScannedLine line = ScanCommandLine(args, specs, [&](const Arguments &operands) {
        return operands.empty() || !subcommand.operandsFit ? std::string() : subcommand.operandsFit(options, operands);
    });
    if (line.end != LineEnd::Run)
        return FinishWithoutRunning(line, out, err);
    options.operands = line.files;
    return subcommand.run(options, out, err);
}

int RunOnImages(const DiskOptions &options, std::ostream &out, std::ostream &err, ImageWork work, bool everyOperand)
{
    Diagnostics diagnostics(out, err, options.quiet);
    JsonOutput json(out, options.json);
    if (json.Active())
        diagnostics.EchoProblemsInto(json, "image");
    DiskRun run{out, json, diagnostics};
    bool allGood = true;
    for (std::size_t i = 0; i < (everyOperand ? options.operands.size() : 1); ++i) {
        const std::string &image = options.operands[i];
        try {
            allGood = work(image, options, run) && allGood;
        } catch (const std::bad_alloc &) {
            diagnostics.Problem(image, "not enough memory to read this image");
            allGood = false;
        }
    }
    json.Finish();
    out.flush();
    return allGood ? kExitSuccess : kExitFileProblem;
}

std::vector<OptionSpec> JsonOnly(DiskOptions &options)
{
    return JsonOptions(options.json);
}

} // namespace disk_commands

std::span<const CommandEntry> DiskSubcommands()
{
    static const std::vector<CommandEntry> subcommands = [] {
        std::vector<CommandEntry> joined;
        for (const auto group : {disk_commands::ReadSubcommands, disk_commands::WriteSubcommands,
                                 disk_commands::ListingSubcommands}) {
            const std::span<const CommandEntry> entries = group();
            joined.insert(joined.end(), entries.begin(), entries.end());
        }
        return joined;
    }();
    return subcommands;
}

int RunDiskCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    return RunCommand(*FindCommand("disk"), args, out, err);
}
