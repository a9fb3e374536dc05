// unwav: every program found in each tape recording, written as a BK-BIN
// file named after the program beside the recording.
#include "bkbin.h"

#include "bk_charset.h"
#include "file_layer.h"
#include "file_names.h"
#include "in_out_error.h"
#include "json_text.h"
#include "octal_text.h"
#include "tape_recording.h"
#include "whole_output.h"

#include <cstdio>
#include <set>

namespace {

struct UnwavLine {
    bool force = false;
    bool quiet = false;
    JsonForm json = JsonForm::None;
    bool keepBad = false;
    tape::ChannelChoice channel = tape::ChannelChoice::Mix;
};

std::string TakeChannel(const std::string &channel, tape::ChannelChoice &choice)
{
    if (channel == "L" || channel == "l")
        choice = tape::ChannelChoice::Left;
    else if (channel == "R" || channel == "r")
        choice = tape::ChannelChoice::Right;
    else
        return "--channel takes L or R, not '" + channel + "'";
    return "";
}

// Chooses the BK-BIN file each program of a recording goes to, in the
// recording's directory. An empty name becomes the recording's base name
// with a number; a name already used for this recording gets "-2", "-3"...
// before ".bin", and so does a name that holds the recording itself, an
// output of this run, or (without replace) a file or a dangling link to
// another directory.
class TapeOutputNames {
public:
    TapeOutputNames(std::string directory, std::string recordingBase, bool replaceExisting, const RunOutputs &outputs);
    // The recording, once it has been read: never written over.
    void Recording(const std::optional<FileIdentity> &identity) { recording_ = identity; }
    std::string Next(const std::string &programName);

private:
    bool Taken(const std::string &name) const;

    std::string directory_;
    std::string recordingBase_;
    bool replaceExisting_;
    const RunOutputs &outputs_;
    std::optional<FileIdentity> recording_;
    std::set<std::string> used_;
};

TapeOutputNames::TapeOutputNames(std::string directory, std::string recordingBase, bool replaceExisting,
                                 const RunOutputs &outputs)
    : directory_(std::move(directory)), recordingBase_(std::move(recordingBase)), replaceExisting_(replaceExisting),
      outputs_(outputs)
{
}

bool TapeOutputNames::Taken(const std::string &name) const
{
    const OutputLook look = LookAtOutput(name);
    if (!replaceExisting_)
        return look.exists || look.link == OutputLink::DanglingElsewhere;
    return look.exists && (outputs_.Holds(look) || (recording_ && look.identity.SameFileAs(*recording_)));
}

std::string TapeOutputNames::Next(const std::string &programName)
{
    const std::string safe = SafeFileName(programName);
    const std::string stem = safe.empty() ? recordingBase_ : safe;
    for (int number = safe.empty() ? 1 : 0;; ++number) {
        const std::string name = directory_ + NumberedName(stem, number, ".bin");
        // The lower-cased name decides, so that NAME and name never overwrite each other on Windows.
        const std::string key = AsciiLowerCase(name);
        if (used_.count(key) || Taken(name))
            continue;
        if (number == 1 && !safe.empty())
            continue; // numbering of a taken name starts at 2
        used_.insert(key);
        return name;
    }
}

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// Writes the program as a BK-BIN file.
WholeOutputResult WriteBkBin(const std::string &path, const tape::TapeProgram &program, const WholeOutputRules &rules)
{
    return WriteWholeOutput(path, rules, BkBinHeader(program.address, program.data.size()), program.data);
}

class RecordingReport {
public:
    RecordingReport(const std::string &path, const UnwavLine &options, RunOutputs &outputs, JsonOutput &json,
                    Diagnostics &diagnostics)
        : path_(path), options_(options), outputs_(outputs), json_(json), diagnostics_(diagnostics),
          names_(DirectoryPart(path), BaseName(path), options.force, outputs)
    {
    }

    // The recording as it was read: its outputs never go over it.
    void Recording(const std::optional<FileIdentity> &identity)
    {
        recording_ = identity;
        names_.Recording(identity);
    }

    // Reports and (when it is good, or --keep-bad) writes one program; true when all went well.
    bool Program(const tape::DecodedProgram &decoded)
    {
        const tape::TapeProgram &program = decoded.program;
        const std::string name = tape::DecodeBkName(program.name);
        std::string output;
        std::string shown; // the output as the log names it
        std::string problem;
        if (decoded.checksumGood || options_.keepBad) {
            output = names_.Next(name);
            try {
                const WholeOutputResult written =
                    WriteBkBin(output, program, outputs_.Rules(options_.force, recording_));
                outputs_.WrittenFrom(path_);
                shown = OutputShown(output, written.look);
                if (written.ending != WholeOutput::Written) {
                    problem = UnwrittenOutputReason(written, output, outputs_.SourceOf(written.look.identity));
                    output.clear();
                }
            } catch (const EInOutError &error) {
                problem = "output " + output + ": " + IoFailureReason(error.ErrorCode(), error.SystemError());
                output.clear();
            }
            // Written whole, but too large for every other command to read back.
            const std::uint64_t written = kBkBinHeaderSize + program.data.size();
            if (!output.empty() && written >= kReadLimit)
                diagnostics_.Warning(path_, ResultTooLargeWarning(output, written));
        }
        if (!decoded.checksumGood)
            problem = "at " + Seconds(decoded.positionSeconds) + " s: \"" + name + "\" has a bad checksum (stored " +
                      OctalDisplay(decoded.storedChecksum) + ", computed " +
                      OctalDisplay(tape::TapeChecksum(program.data)) + ")" +
                      (output.empty() ? "; not written, --keep-bad writes it" : "; written all the same");
        if (json_.Active()) {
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
            json_.Add(object.Text());
        } else {
            diagnostics_.Log() << path_ << ": " << Seconds(decoded.positionSeconds) << " s: \"" << name << "\", address "
                 << OctalDisplay(program.address) << ", length " << OctalDisplay(program.data.size()) << " ("
                 << program.data.size() << " bytes), checksum " << (decoded.checksumGood ? "good" : "bad")
                 << (output.empty() ? "" : " -> " + shown) << '\n';
        }
        outputs_.WarnOfReplacements(diagnostics_);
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
        json_.Add(JsonObject().AddString("file", path_).AddString("error", text).Text());
        diagnostics_.Problem(path_, text);
    }

private:
    std::string path_;
    const UnwavLine &options_;
    RunOutputs &outputs_;
    JsonOutput &json_;
    Diagnostics &diagnostics_;
    TapeOutputNames names_;
    std::optional<FileIdentity> recording_;
};

bool ReadOneRecording(const std::string &path, const UnwavLine &options, RunOutputs &outputs, JsonOutput &json,
                      Diagnostics &diagnostics)
{
    RecordingReport report(path, options, outputs, json, diagnostics);
    tape::TapeRecording recording;
    try {
        const InputLook look = LookAtInput(path);
        if (look.kind != InputKind::Regular) {
            report.Problem(InputKindReason(look.kind, look.systemError));
            return false;
        }
        recording = tape::ReadTapeWav(path, options.channel);
        report.Recording(recording.identity);
    } catch (const EInOutError &error) {
        report.Problem(IoFailureReason(error.ErrorCode(), error.SystemError()));
        return false;
    } catch (const std::runtime_error &error) { // a WavError: no readable WAV file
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

int RunUnwavCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    UnwavLine line;
    const OptionSpec options[] = {
        FlagOption("force", line.force),
        FlagOption("quiet", line.quiet),
        FlagOption("keep-bad", line.keepBad),
        {"channel", [&](const std::string &channel) { return TakeChannel(channel, line.channel); }},
    };
    std::vector<OptionSpec> allOptions(std::begin(options), std::end(options));
    for (OptionSpec &json : JsonOptions(line.json))
        allOptions.push_back(std::move(json));
    const ScannedLine scanned = ScanCommandLine(args, allOptions, [&](const Arguments &) {
        return line.json != JsonForm::None && line.quiet ? JsonAndQuietError("unwav") : std::string();
    });
    if (scanned.end != LineEnd::Run)
        return FinishWithoutRunning(scanned, out, err);
    Diagnostics diagnostics(out, err, line.quiet);
    RunOutputs outputs;
    JsonOutput json(out, line.json);
    for (const std::string &path : scanned.files)
        ReadOneRecording(path, line, outputs, json, diagnostics);
    json.Finish();
    out.flush();
    return diagnostics.Status();
}
