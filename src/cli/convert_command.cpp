// convert and set-address: each file through ProcessFile, the same procedure
// the window runs; its log on standard output, and on standard error the
// reason of a file that did not succeed, rendered from the call's result.
#include "bkbin.h"

#include "Unit2.h"
#include "file_layer.h"
#include "file_names.h"
#include "in_out_error.h"

namespace {

// The conversion procedure's partner in bkbin: the mode and the answers come
// from the command line, log lines go to the log stream. Nothing waits for a user.
class CliWindowSide : public WindowSide {
public:
    CliWindowSide(bool setAddress, const FileCommandLine &line, const RunOutputs &outputs, std::ostream &log)
        : setAddress_(setAddress), line_(line), outputs_(outputs), log_(log)
    {
    }

    bool AddressModeSelected() override { return setAddress_; }
    void FocusAboutButton() override {} // there is no window and so no focus to move
    void AddLogLine(const std::string &text) override { log_ << text << '\n'; }
    // Without -f the answer is no; the file is then reported on standard error.
    bool AskOverwriteRefused() override { return !line_.force; }
    std::string AskAddress(const std::string & /*defaultText*/) override { return line_.address; }
    // -f replaces files from before the run, never an output of this run.
    bool KeepsOutputOfThisRun(const OutputLook &look) override { return outputs_.Holds(look); }

private:
    bool setAddress_;
    const FileCommandLine &line_;
    const RunOutputs &outputs_;
    std::ostream &log_;
};

// Unsets the window side on every way out, so that no dangling pointer stays behind.
struct InstalledWindowSide {
    explicit InstalledWindowSide(WindowSide *side) { SetWindowSide(side); }
    ~InstalledWindowSide() { SetWindowSide(nullptr); }
    InstalledWindowSide(const InstalledWindowSide &) = delete;
    InstalledWindowSide &operator=(const InstalledWindowSide &) = delete;
};

// Warnings about a file handled as asked, but likely not as wanted, after the call.
void WarnAfterConversion(const std::string &path, const ProcessResult &result, const FileCommandLine &line,
                         Diagnostics &diagnostics)
{
    if (result.outputIsInput && line.force && result.kind != ConversionKind::SetAddress) {
        const char *change = result.kind == ConversionKind::PlainToBkBin ? "wrapped in a BK-BIN header"
                                                                         : "replaced by its data";
        diagnostics.Warning(path, std::string("the output is the input itself, so the input itself is ") + change);
    }
    if (result.outcome == ProcessOutcome::Succeeded && result.kind == ConversionKind::PlainToBkBin &&
        result.outputSize >= kReadLimit)
        diagnostics.Warning(path, ResultTooLargeWarning(result.outputPath, result.outputSize));
}

void ProcessOneFile(const std::string &path, bool setAddress, const FileCommandLine &line, RunOutputs &outputs,
                    Diagnostics &diagnostics)
{
    // By the name alone, before the log: a BK-BIN file becomes plain and has no address.
    if (!setAddress && line.addressGiven && IsBkBinName(NamePart(path)))
        diagnostics.Warning(path, "-a is ignored: a BK-BIN file becomes a plain file, which has no load address");
    InputPath = path;
    try {
        ProcessFile();
    } catch (const EInOutError &) {
        // The result holds the error's code, its system number and its step.
    }
    const ProcessResult &result = LastProcessResult();
    outputs.WrittenFrom(path);
    WarnAfterConversion(path, result, line, diagnostics);
    outputs.WarnOfReplacements(diagnostics);
    if (result.outcome != ProcessOutcome::Succeeded)
        diagnostics.Problem(path, ProcessReason(result, outputs.SourceOf(result.outputFound)));
}

int RunFileProcessing(const Arguments &args, FileCommand command, std::ostream &out, std::ostream &err)
{
    FileCommandLine line;
    const ScannedLine scanned = ScanFileCommandLine(command, args, line);
    if (scanned.end != LineEnd::Run)
        return FinishWithoutRunning(scanned, out, err);

    const bool setAddress = command == FileCommand::SetAddress;
    Diagnostics diagnostics(out, err, line.quiet);
    RunOutputs outputs;
    CliWindowSide side(setAddress, line, outputs, diagnostics.Log());
    const InstalledWindowSide installed(&side);
    // Each output directory is flushed once, when the run ends.
    const DirectoryFlushBatch directoryFlushes;
    for (const std::string &path : scanned.files) {
        if (scanned.files.size() > 1)
            diagnostics.FileHeader(path);
        // Every file is tried, whatever happened to the ones before it.
        ProcessOneFile(path, setAddress, line, outputs, diagnostics);
    }
    out.flush();
    return diagnostics.Status();
}

const char *CommandName(FileCommand command)
{
    switch (command) {
    case FileCommand::Convert: return "convert";
    case FileCommand::SetAddress: return "set-address";
    case FileCommand::Info: return "info";
    }
    return "";
}

// Which options make sense for which command; returns a usage error or "".
std::string CheckOptionsFit(FileCommand command, const FileCommandLine &line, const Arguments &files)
{
    const std::string name = CommandName(command);
    if (command == FileCommand::SetAddress && !line.addressGiven)
        return "set-address needs the new address: -a ADDR";
    if (command == FileCommand::SetAddress && line.force)
        return "set-address rewrites files in place and takes no -f";
    if (command == FileCommand::Info && (line.addressGiven || line.force))
        return "info only reads files and takes neither -a nor -f";
    if (command != FileCommand::Info && line.json != JsonForm::None)
        return "--json is an option of info only";
    if (line.json != JsonForm::None && line.quiet)
        return JsonAndQuietError(name);
    for (const std::string &file : files) {
        if (file == "-" && command != FileCommand::Info)
            return name + " names its outputs after its inputs, so it cannot take standard input ('-');"
                          " write ./- for a file named -";
    }
    return "";
}

} // namespace

ScannedLine ScanFileCommandLine(FileCommand command, const Arguments &args, FileCommandLine &line)
{
    std::vector<OptionSpec> options = {
        AddressOption(line.address, line.addressGiven),
        FlagOption("force", line.force),
        FlagOption("quiet", line.quiet),
    };
    for (OptionSpec &json : JsonOptions(line.json))
        options.push_back(std::move(json));
    return ScanCommandLine(args, options,
                           [&](const Arguments &files) { return CheckOptionsFit(command, line, files); });
}

int RunConvertCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    return RunFileProcessing(args, FileCommand::Convert, out, err);
}

int RunSetAddressCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    return RunFileProcessing(args, FileCommand::SetAddress, out, err);
}
