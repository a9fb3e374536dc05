// wav: each program written beside its file as the BK tape recording
// BASENAME.wav. A .bin name is read as a BK-BIN file under the same header
// test and size rule as everywhere else.
#include "bkbin.h"

#include "bk_charset.h"
#include "file_layer.h"
#include "file_names.h"
#include "in_out_error.h"
#include "octal_text.h"
#include "program_file.h"
#include "tape_recording.h"

#include <sstream>
#include <stdexcept>

namespace {

struct WavLine {
    std::string address;
    bool addressGiven = false;
    std::string name;
    bool nameGiven = false;
    int sampleRate = tape::kDefaultSampleRate;
    bool force = false;
    bool quiet = false;
};

// A file refused for a reason of its own; the run goes on with the next.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string TakeRate(const std::string &text, int &rate)
{
    const bool digits = !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos;
    rate = digits ? std::stoi(text) : 0;
    if (rate < tape::kMinWriteRate || rate > tape::kMaxSampleRate)
        return "the rate '" + text + "' is not a number of samples a second from 22050 to 96000";
    return "";
}

std::string CheckName(const std::string &name)
{
    const tape::EncodedName encoded = tape::EncodeBkName(name);
    return encoded.error ? "-n " + name + ": " + EnglishText(encoded.error) : "";
}

// The program a file holds: a BK-BIN file's address and data, or a plain
// file's bytes at the address given with -a. identity: the file as it was read.
tape::TapeProgram ReadProgram(const std::string &path, const WavLine &line, FileIdentity &identity)
{
    const ProgramRead read = ReadProgramFile(path);
    if (read.look.kind != InputKind::Regular)
        throw Refusal(InputKindReason(read.look.kind, read.look.systemError));
    const ProgramContents &file = read.contents;
    if (!file.bkBin && !line.addressGiven)
        throw Refusal("a plain file needs its load address: -a ADDR");
    identity = file.identity;
    if (file.bkBin && file.header.problem != HeaderProblem::None)
        throw Refusal(HeaderProblemReason(file.header.problem, file.size, file.header.lengthField));
    if (file.tooLarge)
        throw Refusal(InputTooLargeReason(file.size));

    tape::TapeProgram program;
    program.address = line.addressGiven ? CheckAddressArgument(line.address).value : file.header.address;
    const std::span<const std::uint8_t> data = file.Data();
    program.data.assign(data.begin(), data.end());
    const std::string name = line.nameGiven ? line.name : BaseName(path);
    const tape::EncodedName encoded = tape::EncodeBkName(name);
    if (encoded.error)
        throw Refusal("the name '" + name + "': " + EnglishText(encoded.error) + "; give another with -n NAME");
    program.name = encoded.name;
    return program;
}

void WriteOne(const std::string &path, const WavLine &line, RunOutputs &outputs, Diagnostics &diagnostics)
{
    const std::string output = DirectoryPart(path) + BaseName(path) + ".wav";
    try {
        if (AsciiLowerCase(output) == AsciiLowerCase(path))
            throw Refusal("its recording would be written over it; rename it first");
        FileIdentity input;
        const tape::TapeProgram program = ReadProgram(path, line, input);
        if (!line.force && FileExists(output))
            throw Refusal(OutputExistsReason(output));
        const tape::WrittenRecording written =
            tape::WriteTapeWav(output, program, line.sampleRate, outputs.Rules(line.force, input));
        outputs.WrittenFrom(path);
        const WholeOutputResult &placed = written.output;
        if (placed.ending != WholeOutput::Written)
            throw Refusal(UnwrittenOutputReason(placed, output, outputs.SourceOf(placed.look.identity)));
        std::ostringstream text;
        text.precision(1);
        text << path << " -> " << OutputShown(output, placed.look) << ": \"" << tape::DecodeBkName(program.name)
             << "\", address " << OctalDisplay(program.address) << ", length " << OctalDisplay(program.data.size())
             << " (" << program.data.size() << " bytes), " << std::fixed << written.seconds << " s\n";
        diagnostics.Log() << text.str();
        outputs.WarnOfReplacements(diagnostics);
    } catch (const Refusal &refusal) {
        diagnostics.Problem(path, refusal.what());
    } catch (const EInOutError &error) {
        diagnostics.Problem(path, IoFailureReason(error.ErrorCode(), error.SystemError()));
    }
}

} // namespace

int RunWavCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    WavLine line;
    const OptionSpec options[] = {
        AddressOption(line.address, line.addressGiven),
        {"name",
         [&](const std::string &name) {
             line.name = name;
             line.nameGiven = true;
             return std::string();
         },
         [&] { return CheckName(line.name); }},
        {"rate", [&](const std::string &rate) { return TakeRate(rate, line.sampleRate); }},
        FlagOption("force", line.force),
        FlagOption("quiet", line.quiet),
    };
    const ScannedLine scanned = ScanCommandLine(args, options);
    if (scanned.end != LineEnd::Run)
        return FinishWithoutRunning(scanned, out, err);
    Diagnostics diagnostics(out, err, line.quiet);
    RunOutputs outputs;
    for (const std::string &path : scanned.files)
        WriteOne(path, line, outputs, diagnostics);
    out.flush();
    return diagnostics.Status();
}
