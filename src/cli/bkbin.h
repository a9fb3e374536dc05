#pragma once

// bkbin's one internal header: the command table, the option layer every
// command declares its options in, the diagnostics every command reports
// through, and the reasons they share.

#include "bkbin_format.h"
#include "json_text.h"
#include "process_result.h"
#include "whole_output.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The name every message of the program starts with.
inline constexpr const char *kProgramName = "bkbin";

// What bkbin returns to the shell.
inline constexpr int kExitSuccess = 0;
// Some file was refused, skipped, unreadable or, for info, not a valid BK-BIN
// file; or standard output or standard error could not be written.
inline constexpr int kExitFileProblem = 1;
// The command line itself was wrong; no file was touched.
inline constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

// ---- The commands (bkbin.cpp holds the table, each command a file of its own)

// Runs one command: args are what follows its name on the command line; log
// lines and products go to out, messages to err. Returns the exit status.
using CommandRunner = int (*)(const Arguments &args, std::ostream &out, std::ostream &err);

// One command of bkbin, or one subcommand of a family such as disk: adding
// a command is adding one of these to the table, adding a subcommand one to
// its family's table.
struct CommandEntry {
    const char *name;
    const char *synopsis;    // what follows "bkbin NAME" in --help's usage lines; "" for a subcommand
    const char *description; // --help's lines about it, joined by "\n"; a family's names its subcommands
    CommandRunner run;       // nullptr for a family
    // A family's subcommands: the word after the family's name picks one,
    // found as a command is found, and runs it with the rest of the line.
    std::span<const CommandEntry> (*subcommands)() = nullptr;
};

std::span<const CommandEntry> CommandTable();
// The entry called name in table (the commands when not given), or nullptr.
const CommandEntry *FindCommand(const std::string &name, std::span<const CommandEntry> table = CommandTable());
// Runs entry with args, what follows its name on the command line: a
// family reads its subcommand first (only --help and --version before it).
int RunCommand(const CommandEntry &entry, const Arguments &args, std::ostream &out, std::ostream &err);

// Runs bkbin with the arguments after the program's name: --help or
// --version, or a command of the command table with its own arguments.
int RunBkbin(const Arguments &args, std::ostream &out, std::ostream &err);
std::string UsageText();
// A help text with the disk systems' names put in from the list of systems:
// {writable systems} "MK-DOS and ANDOS", {bootable systems} "MK-DOS, ANDOS",
// {system values} "mkdos|andos", {system choices} "mkdos (the default) or andos".
std::string WithSystemNames(std::string_view text);

int RunConvertCommand(const Arguments &args, std::ostream &out, std::ostream &err);
int RunSetAddressCommand(const Arguments &args, std::ostream &out, std::ostream &err);
int RunInfoCommand(const Arguments &args, std::ostream &out, std::ostream &err);
int RunWavCommand(const Arguments &args, std::ostream &out, std::ostream &err);
int RunUnwavCommand(const Arguments &args, std::ostream &out, std::ostream &err);
// bkbin disk: args begin with the subcommand (disk_command.cpp).
int RunDiskCommand(const Arguments &args, std::ostream &out, std::ostream &err);
// disk's subcommands in the order they are named: disk_command.cpp joins the
// tables each group of them keeps beside its code.
std::span<const CommandEntry> DiskSubcommands();
int RunViewCommand(const Arguments &args, std::ostream &out, std::ostream &err);
int RunTextCommand(const Arguments &args, std::ostream &out, std::ostream &err);
int RunBasicCommand(const Arguments &args, std::ostream &out, std::ostream &err);

// ---- The option layer (options.cpp)

// --help's "Options:" lines, made from the option table (options.cpp), where
// each option of bkbin is described once: names, argument, help lines.
std::string OptionHelpLines();

// One option as a command takes it: which option of the table, and what
// taking it does. --help and --version are added to every command's options.
struct OptionSpec {
    const char *longName; // as in the table
    // Takes the option (and its argument); returns a usage error or "".
    std::function<std::string(const std::string &argument)> take;
    // Checked once the whole line is read, when the option was given; returns a usage error or "".
    std::function<std::string()> check = {};
};

OptionSpec FlagOption(const char *longName, bool &target);
// --json (one document) and --json-lines (an object a line), into form.
std::vector<OptionSpec> JsonOptions(JsonForm &form);
// An option whose argument is kept in target as it is; check, when given,
// judges it once the line is read.
OptionSpec TextOption(const char *longName, std::string &target, std::function<std::string()> check = {});
// -a/--address: octal, at most 177777; text keeps the checked digits as given.
OptionSpec AddressOption(std::string &text, bool &given);

enum class LineEnd { Run, Help, Version, UsageError };

struct ScannedLine {
    LineEnd end = LineEnd::Run;
    std::string error; // for UsageError; empty when getopt_long has already said it
    Arguments files;
};

// Reads options with getopt_long (clustering, abbreviations, "--"), each
// given to its take, --help and --version added; the operands are left in
// files. stopAtFirstOperand: the options end at the first operand.
ScannedLine ScanOptions(const Arguments &args, std::span<const OptionSpec> options, bool stopAtFirstOperand = false);
// Reads a command's line with getopt_long (clustering, abbreviations, "--"):
// the options, then fits (what the options mean together; a usage error or
// ""), then at least one file, then each given option's own check.
ScannedLine ScanCommandLine(const Arguments &args, std::span<const OptionSpec> options,
                            const std::function<std::string(const Arguments &files)> &fits = {});
// The usage error of a command given both --json and -q.
std::string JsonAndQuietError(const std::string &command);
// What every command does with a line that is not to be run: --help,
// --version or the usage error. Returns the exit status.
int FinishWithoutRunning(const ScannedLine &line, std::ostream &out, std::ostream &err);

// convert, set-address and info share one set of options (convert_command.cpp).
enum class FileCommand { Convert, SetAddress, Info };
struct FileCommandLine {
    std::string address = "1000"; // octal digits, checked
    bool addressGiven = false;    // -a was on the line
    bool force = false;           // -f: existing outputs may be overwritten
    bool quiet = false;           // -q: no log lines on standard output
    JsonForm json = JsonForm::None; // --json, --json-lines: info prints a JSON object per file
};
// Reads the line of one of them into line; the files come back in the result.
ScannedLine ScanFileCommandLine(FileCommand command, const Arguments &args, FileCommandLine &line);

struct AddressArgument {
    bool valid = false;
    std::uint16_t value = 0;
    std::string error; // why the text is not an address
};
// The strict check of an octal address: digits 0 to 7 only, at most 177777.
AddressArgument CheckAddressArgument(const std::string &text);

// ---- Diagnostics (diagnostics.cpp)

// What a command says besides its product: log lines for people on standard
// output (none under -q), and on standard error one line per problem file
// and per warning, each naming its file. Shared by all commands.
class Diagnostics {
public:
    Diagnostics(std::ostream &out, std::ostream &err, bool quiet);
    Diagnostics(const Diagnostics &) = delete;
    Diagnostics &operator=(const Diagnostics &) = delete;

    // Where log lines go: standard output, or nowhere under -q.
    std::ostream &Log() { return quiet_ ? silent_ : out_; }
    // Where products (JSON lines) go: standard output whatever -q says.
    std::ostream &Out() { return out_; }
    bool Quiet() const { return quiet_; }

    // Starts a file's part of the log with "==> PATH <==", as head does when
    // it shows several files; a blank line sets it off from the file before.
    void FileHeader(const std::string &path);
    // "bkbin: PATH: REASON" for a file that was refused, skipped or failed.
    void Problem(const std::string &path, const std::string &reason);
    // A problem that the command's own JSON object already carries (check's
    // findings): said on standard error only, counted like any other.
    void Finding(const std::string &path, const std::string &reason);
    // From now on each Problem is also an object {KEY: PATH, "error": REASON}
    // in json, so that a script reading the JSON sees what failed.
    void EchoProblemsInto(JsonOutput &json, const char *key);
    // "bkbin: PATH: warning: TEXT" for something done as asked but likely unwanted.
    void Warning(const std::string &path, const std::string &text);
    // The exit status of a run: success only when no problem was reported.
    int Status() const { return problems_ ? kExitFileProblem : kExitSuccess; }

private:
    void ErrorLine(const std::string &text);

    std::ostream &out_;
    std::ostream &err_;
    std::ostream silent_{nullptr};
    bool quiet_;
    bool headerWritten_ = false;
    bool problems_ = false;
    JsonOutput *json_ = nullptr;
    const char *jsonKey_ = "file";
};

// Reports a usage error ("bkbin: MESSAGE" and where to find help) and returns
// the usage exit status. An empty message adds only the hint, after a message
// getopt_long has already printed.
int ReportUsageError(std::ostream &err, const std::string &message);

// ---- Reasons (reasons.cpp): the plain English texts every command shares

// Why a path is no input: "No such file or directory", "is a directory", ...
std::string InputKindReason(InputKind kind, int systemError);
// "N bytes", or "at least N bytes" for an input not read to its end.
std::string ByteCount(std::uint64_t size, bool sizeKnown = true);
// Why a file fails the BK-BIN header test, from its size and length field;
// sizeKnown false: fileSize bytes were read, and more followed.
std::string HeaderProblemReason(HeaderProblem problem, std::uint64_t fileSize, std::uint16_t lengthField,
                                bool sizeKnown = true);
// An input of fileSize bytes, at or over the limit it must stay below: the
// one every input of a BK-BIN file must stay below, unless a command says another.
std::string InputTooLargeReason(std::uint64_t fileSize, std::uint64_t limit = kReadLimit);
std::string OutputExistsReason(const std::string &outputPath);
// WholeOutput's endings other than Written; earlierInput names the source of
// an output of this run.
std::string UnwrittenOutputReason(const WholeOutputResult &result, const std::string &outputPath,
                                  const std::string &earlierInput = "");
// An I/O error: the system's own words where it gave an error number.
std::string IoFailureReason(int ioCode, int systemError);
// Why a ProcessFile call did not succeed; earlierInput as above.
std::string ProcessReason(const ProcessResult &result, const std::string &earlierInput = "");
// The warning for a written BK-BIN file of kReadLimit bytes or more.
std::string ResultTooLargeWarning(const std::string &outputPath, std::uint64_t size);
// The warnings for a replacement that could not keep all of the old file.
std::vector<std::string> PlacementWarnings(const PlacementReport &report);
// An output as the log names it: the path, and the real path of the file
// written when a link at it was followed.
std::string OutputShown(const std::string &outputPath, const OutputLook &look);

// ---- The outputs of one run (run_outputs.cpp)

// The outputs one run of a command puts in place, told apart from files
// that were there before it, and the inputs they were written from. -f
// replaces files from before the run, never one of these.
class RunOutputs {
public:
    RunOutputs();
    // The rules of a whole output of this run: replace as -f says, never the
    // input being read (when given) nor an output of this run.
    WholeOutputRules Rules(bool force, const std::optional<FileIdentity> &input = std::nullopt) const;
    // The look found an output of this run.
    bool Holds(const OutputLook &look) const;
    // The outputs put in place since the last call came from input.
    void WrittenFrom(const std::string &input);
    // The input this run's output with that identity was written from; "" when unknown.
    std::string SourceOf(const FileIdentity &output) const;
    // Warns, naming each output, of what the replacements since the last
    // call could not keep of the files they replaced.
    void WarnOfReplacements(Diagnostics &diagnostics);

private:
    std::size_t start_;  // the first of OutputsPlacedSoFar() that is this run's
    std::size_t warned_; // the first not yet looked at for warnings
    std::vector<std::string> sources_; // of this run's outputs, in order
};

// ---- Programs to look at (program_source.cpp) and their outputs

// A program's data and load address.
struct ProgramSource {
    std::vector<std::uint8_t> data;
    std::uint16_t address = 0;
};
// The program name names: IMAGE:PATH, a file on a disk image (as disk list
// shows its path); a .wav tape recording (its first program read whole); a
// BK-BIN file; any other file, loaded at plainAddress. Raises
// std::runtime_error (EInOutError among them) with the reason.
ProgramSource ReadProgramSource(const std::string &name, std::uint16_t plainAddress);
// What a command that turns one file into the BK's form (--to-bk) and back
// (text, basic) was asked: the line both read alike.
struct ConversionLine {
    bool toBk = false;
    std::string addressText;
    bool addressGiven = false;
    std::string output; // -o; "" for standard output
    bool force = false;
};
using ConversionRunner = int (*)(const std::string &file, const ConversionLine &line, std::ostream &out,
                                 Diagnostics &diagnostics);
// Reads such a command's line (one FILE; plain files load at defaultAddress
// unless -a is given) and runs toBk or fromBk on its file.
int RunConversionCommand(const char *command, const char *defaultAddress, const Arguments &args, std::ostream &out,
                         std::ostream &err, ConversionRunner toBk, ConversionRunner fromBk);
// The program a name means, loaded at the line's address when plain; nothing
// once the reason has been said.
std::optional<ProgramSource> ReadProgramOrSay(const std::string &name, const ConversionLine &line,
                                              Diagnostics &diagnostics);
// A text to turn into a BK file: a regular file smaller than any BK-BIN
// file, read whole; nothing once the reason has been said.
std::optional<std::string> ReadTextOrSay(const std::string &path, Diagnostics &diagnostics);
// Writes bytes to out (path "" or "-") or whole to path, replacing a file
// there only with force; false after reporting why it was not written.
bool WriteProduct(const std::string &path, std::span<const std::uint8_t> bytes, bool force, std::ostream &out,
                  Diagnostics &diagnostics);
// Text for people: through the pager when out is standard output on a
// terminal (pager.cpp), else to out as it is.
void ShowText(const std::string &text, std::ostream &out);
// Standard output is a terminal, where binary data is not written.
bool OutputIsTerminal(const std::ostream &out);
