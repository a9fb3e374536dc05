#include "wav_command.h"

#include "address_argument.h"
#include "bk_charset.h"
#include "bkbin_format.h"
#include "exit_status.h"
#include "file_layer.h"
#include "file_names.h"
#include "in_out_error.h"
#include "octal_text.h"
#include "diagnostics.h"
#include "getopt_arguments.h"
#include "tape_command_support.h"
#include "tape_encoder.h"
#include "tape_recording.h"

#include <getopt.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace {

struct WavOptions {
    std::optional<std::uint16_t> address;
    std::optional<std::string> name;
    int sampleRate = tape::kDefaultSampleRate;
    bool force = false;
    bool quiet = false;
    int information = 0; // 'h' or 'V': --help or --version was asked for
    bool badOption = false; // getopt_long has already said what was wrong
    std::vector<std::string> files;
};

// A file refused for a reason of its own; the run goes on with the next.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the options; returns a usage error, or "" when they are usable.
std::string ParseWavOptions(const std::vector<std::string> &args, WavOptions &options)
{
    static const option longOptions[] = {
        {"address", required_argument, nullptr, 'a'}, {"name", required_argument, nullptr, 'n'},
        {"rate", required_argument, nullptr, 'r'},    {"force", no_argument, nullptr, 'f'},
        {"quiet", no_argument, nullptr, 'q'},         {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},       {nullptr, 0, nullptr, 0},
    };
    GetoptArguments arguments(args);
    opterr = 1;
    for (int c; (c = getopt_long(arguments.Argc(), arguments.Values(), "a:n:r:fqh", longOptions, nullptr)) != -1;) {
        switch (c) {
        case 'a': {
            const AddressArgument address = CheckAddressArgument(optarg);
            if (!address.valid)
                return address.error;
            options.address = address.value;
            break;
        }
        case 'n':
            options.name = optarg;
            break;
        case 'r': {
            const std::string text = optarg;
            const bool digits = !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos;
            options.sampleRate = digits ? std::stoi(text) : 0;
            if (options.sampleRate < tape::kMinWriteRate || options.sampleRate > tape::kMaxSampleRate)
                return "the rate '" + text + "' is not a number of samples a second from 22050 to 96000";
            break;
        }
        case 'f':
            options.force = true;
            break;
        case 'q':
            options.quiet = true;
            break;
        case 'h':
        case 'V':
            options.information = c;
            return "";
        default:
            options.badOption = true;
            return "";
        }
    }
    options.files = arguments.Operands();
    if (options.files.empty())
        return "wav: no files given";
    if (options.name) {
        const tape::EncodedName encoded = tape::EncodeBkName(*options.name);
        if (!encoded.error.empty())
            return "-n " + *options.name + ": " + encoded.error;
    }
    return "";
}

tape::TapeProgram ReadProgram(const std::string &path, const WavOptions &options)
{
    if (!IsRegularFile(path))
        throw Refusal(FileExists(path) ? "not a regular file" : "File not found");
    InputFile input(path);
    const std::uint64_t size = input.Size();
    if (size >= kReadLimit + kBkBinHeaderSize)
        throw Refusal("too large for the BK's memory (" + std::to_string(size) + " bytes)");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    input.Read(bytes.data(), bytes.size());
    input.Close();

    tape::TapeProgram program;
    if (IsBkBinName(NamePart(path))) {
        if (size < kBkBinHeaderSize || !HeaderMatchesSize(size, ReadLe16(&bytes[2])))
            throw Refusal("not a BK-BIN file: its length field does not match its size");
        program.address = options.address.value_or(ReadLe16(bytes.data()));
        program.data.assign(bytes.begin() + kBkBinHeaderSize, bytes.end());
    } else {
        if (!options.address)
            throw Refusal("a plain file needs its load address: -a ADDR");
        if (size >= kReadLimit)
            throw Refusal("too large for the BK's memory (" + std::to_string(size) + " bytes)");
        program.address = *options.address;
        program.data = std::move(bytes);
    }
    const std::string name = options.name.value_or(BaseName(path));
    const tape::EncodedName encoded = tape::EncodeBkName(name);
    if (!encoded.error.empty())
        throw Refusal("the name '" + name + "': " + encoded.error + "; give another with -n NAME");
    program.name = encoded.name;
    return program;
}

bool WriteOne(const std::string &path, const WavOptions &options, std::ostream &out, std::ostream &err)
{
    const std::string output = DirectoryPart(path) + BaseName(path) + ".wav";
    try {
        if (AsciiLowerCase(output) == AsciiLowerCase(path))
            throw Refusal("its recording would be written over it; rename it first");
        const tape::TapeProgram program = ReadProgram(path, options);
        if (!options.force && FileExists(output)) {
            out.flush();
            err << "bkbin: " << output << ": exists; use -f to replace it\n";
            return false;
        }
        try {
            if (!tape::WriteTapeWav(output, program, options.sampleRate, options.force)) {
                out.flush();
                err << "bkbin: " << output << ": appeared while it was written; left alone (use -f to replace it)\n";
                return false;
            }
        } catch (const EInOutError &error) {
            out.flush();
            err << "bkbin: " << output << ": " << error.what() << '\n';
            return false;
        }
        if (!options.quiet) {
            const double seconds = static_cast<double>(tape::RenderedSampleCount(tape::EncodeTapePeriods(program),
                                                                                 options.sampleRate)) /
                                   options.sampleRate;
            std::ostringstream line;
            line.precision(1);
            line << path << " -> " << output << ": \"" << tape::DecodeBkName(program.name) << "\", address "
                 << OctalDisplay(program.address) << ", length " << OctalDisplay(program.data.size()) << " ("
                 << program.data.size() << " bytes), " << std::fixed << seconds << " s\n";
            out << line.str();
        }
        return true;
    } catch (const Refusal &refusal) {
        out.flush();
        err << "bkbin: " << path << ": " << refusal.what() << '\n';
    } catch (const EInOutError &error) {
        out.flush();
        err << "bkbin: " << path << ": " << error.what() << '\n';
    }
    return false;
}

} // namespace

int RunWavCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    WavOptions options;
    const std::string usageError = ParseWavOptions(args, options);
    if (!usageError.empty() || options.badOption)
        return ReportUsageError(err, usageError);
    if (options.information)
        return ShowInformation(options.information, out);
    bool allWritten = true;
    for (const std::string &path : options.files)
        allWritten = WriteOne(path, options, out, err) && allWritten;
    out.flush();
    return allWritten ? kExitSuccess : kExitFileProblem;
}
