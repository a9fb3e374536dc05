#include "unwav_command.h"

#include "bk_charset.h"
#include "bkbin_format.h"
#include "exit_status.h"
#include "file_layer.h"
#include "file_names.h"
#include "in_out_error.h"
#include "json_text.h"
#include "octal_text.h"
#include "diagnostics.h"
#include "getopt_arguments.h"
#include "tape_command_support.h"
#include "tape_output_names.h"
#include "tape_recording.h"
#include "whole_output.h"

#include <cstdio>
#include <getopt.h>
#include <ostream>

namespace {

struct UnwavOptions {
    bool force = false;
    bool quiet = false;
    bool json = false;
    bool keepBad = false;
    tape::ChannelChoice channel = tape::ChannelChoice::Mix;
    int information = 0; // 'h' or 'V': --help or --version was asked for
    bool badOption = false; // getopt_long has already said what was wrong
    std::vector<std::string> files;
};

enum LongOnly { kJson = 256, kKeepBad, kChannel, kVersion };

std::string ParseUnwavOptions(const std::vector<std::string> &args, UnwavOptions &options)
{
    static const option longOptions[] = {
        {"force", no_argument, nullptr, 'f'},      {"quiet", no_argument, nullptr, 'q'},
        {"json", no_argument, nullptr, kJson},     {"keep-bad", no_argument, nullptr, kKeepBad},
        {"channel", required_argument, nullptr, kChannel}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0},
    };
    GetoptArguments arguments(args);
    opterr = 1;
    for (int c; (c = getopt_long(arguments.Argc(), arguments.Values(), "fqh", longOptions, nullptr)) != -1;) {
        switch (c) {
        case 'f':
            options.force = true;
            break;
        case 'q':
            options.quiet = true;
            break;
        case kJson:
            options.json = true;
            break;
        case kKeepBad:
            options.keepBad = true;
            break;
        case kChannel: {
            const std::string channel = optarg;
            if (channel == "L" || channel == "l")
                options.channel = tape::ChannelChoice::Left;
            else if (channel == "R" || channel == "r")
                options.channel = tape::ChannelChoice::Right;
            else
                return "--channel takes L or R, not '" + channel + "'";
            break;
        }
        case 'h':
            options.information = 'h';
            return "";
        case kVersion:
            options.information = 'V';
            return "";
        default:
            options.badOption = true;
            return "";
        }
    }
    options.files = arguments.Operands();
    return options.files.empty() ? "unwav: no files given" : "";
}

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// Writes the program as a BK-BIN file; false when a file appeared at path
// meanwhile and replace was not asked for.
bool WriteBkBin(const std::string &path, const tape::TapeProgram &program, bool replace)
{
    std::vector<std::uint8_t> bytes(kBkBinHeaderSize + program.data.size());
    WriteLe16(program.address, bytes.data());
    WriteLe16(static_cast<std::uint16_t>(program.data.size()), bytes.data() + 2);
    std::copy(program.data.begin(), program.data.end(), bytes.begin() + kBkBinHeaderSize);
    return WriteWholeOutput(path, replace, [&](OutputFile &file) { file.Write(bytes.data(), bytes.size()); });
}

class RecordingReport {
public:
    RecordingReport(const std::string &path, const UnwavOptions &options, std::ostream &out, std::ostream &err)
        : path_(path), options_(options), out_(out), err_(err),
          names_(DirectoryPart(path), BaseName(path), options.force)
    {
    }

    // Reports and (when it is good, or --keep-bad) writes one program; true when all went well.
    bool Program(const tape::DecodedProgram &decoded)
    {
        const tape::TapeProgram &program = decoded.program;
        const std::string name = tape::DecodeBkName(program.name);
        std::string output;
        std::string problem;
        if (decoded.checksumGood || options_.keepBad) {
            output = names_.Next(name);
            try {
                if (!WriteBkBin(output, program, options_.force)) {
                    problem = output + ": appeared while it was written; left alone (use -f to replace it)";
                    output.clear();
                }
            } catch (const EInOutError &error) {
                problem = output + ": " + error.what();
                output.clear();
            }
        }
        if (!decoded.checksumGood)
            problem = "at " + Seconds(decoded.positionSeconds) + " s: \"" + name + "\" has a bad checksum (stored " +
                      OctalDisplay(decoded.storedChecksum) + ", computed " +
                      OctalDisplay(tape::TapeChecksum(program.data)) + ")" +
                      (output.empty() ? "; not written, --keep-bad writes it" : "; written all the same");
        if (options_.json) {
            JsonObject object;
            object.AddString("file", path_).AddJson("position_seconds", Seconds(decoded.positionSeconds));
            object.AddString("name", name).AddNumber("address", program.address);
            object.AddString("address_octal", OctalDisplay(program.address));
            object.AddNumber("length", static_cast<std::int64_t>(program.data.size()));
            object.AddString("length_octal", OctalDisplay(program.data.size()));
            object.AddBool("checksum_good", decoded.checksumGood);
            if (output.empty())
                object.AddNull("output");
            else
                object.AddString("output", output);
            out_ << object.Text() << '\n';
        } else if (!options_.quiet) {
            out_ << path_ << ": " << Seconds(decoded.positionSeconds) << " s: \"" << name << "\", address "
                 << OctalDisplay(program.address) << ", length " << OctalDisplay(program.data.size()) << " ("
                 << program.data.size() << " bytes), checksum " << (decoded.checksumGood ? "good" : "bad")
                 << (output.empty() ? "" : " -> " + output) << '\n';
        }
        if (problem.empty())
            return true;
        Problem(problem);
        return false;
    }

    // A problem goes to standard error, and with --json also into the
    // output as {"file": ..., "error": ...}, so that no program goes missing
    // from a script's view unexplained.
    void Problem(const std::string &text)
    {
        if (options_.json)
            out_ << JsonObject().AddString("file", path_).AddString("error", text).Text() << '\n';
        out_.flush();
        err_ << "bkbin: " << path_ << ": " << text << '\n';
    }

private:
    std::string path_;
    const UnwavOptions &options_;
    std::ostream &out_;
    std::ostream &err_;
    TapeOutputNames names_;
};

bool ReadOneRecording(const std::string &path, const UnwavOptions &options, std::ostream &out, std::ostream &err)
{
    RecordingReport report(path, options, out, err);
    tape::TapeRecording recording;
    try {
        if (!IsRegularFile(path))
            throw std::runtime_error(FileExists(path) ? "not a regular file" : "File not found");
        recording = tape::ReadTapeWav(path, options.channel);
    } catch (const std::runtime_error &error) { // WavError and EInOutError alike
        report.Problem(error.what());
        return false;
    }
    const tape::TapeReadResult &result = recording.result;
    bool allGood = true;
    for (const tape::DecodedProgram &decoded : result.programs)
        allGood = report.Program(decoded) && allGood;
    for (const tape::TapeReadFailure &failure : result.failures) {
        report.Problem((result.programs.empty() ? "no program could be read; reading failed at "
                                                : "a program could not be read; reading failed at ") +
                       Seconds(failure.positionSeconds) + " s: " + failure.reason);
        allGood = false;
    }
    if (recording.read == tape::RecordingRead::MemoryRanOut) {
        report.Problem("memory ran out; the recording was not read to its end");
        return false;
    }
    if (result.programs.empty() && result.failures.empty()) {
        report.Problem("no program found: no BK tape signal in " +
                       Seconds(static_cast<double>(recording.format.frames) / recording.format.sampleRate) +
                       " s of sound");
        allGood = false;
    }
    return allGood;
}

} // namespace

int RunUnwavCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    UnwavOptions options;
    const std::string usageError = ParseUnwavOptions(args, options);
    if (!usageError.empty() || options.badOption)
        return ReportUsageError(err, usageError);
    if (options.information)
        return ShowInformation(options.information, out);
    bool allGood = true;
    for (const std::string &path : options.files)
        allGood = ReadOneRecording(path, options, out, err) && allGood;
    out.flush();
    return allGood ? kExitSuccess : kExitFileProblem;
}
