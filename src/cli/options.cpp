// The option layer: every command declares its options as OptionSpec rows;
// getopt_long reads them, and --help, --version, "missing file operand" and
// usage errors are handled the same way for all.
#include "bkbin.h"

#include "version.h"

#include <algorithm>
#include <getopt.h>
#include <stdexcept>
#include <string_view>

namespace {

// One option of bkbin, described once for every command that takes it.
struct OptionInfo {
    const char *longName;
    char shortName;           // 0 for a long option only
    const char *argumentName; // nullptr for an option without an argument
    const char *help;         // --help's lines about it, joined by "\n"
};

// Every option of every command, in the order --help lists them.
const OptionInfo kOptions[] = {
    {"address", 'a', "ADDR",
     "load address in octal, at most 177777 (convert, disk add:\n"
     "1000)"},
    {"force", 'f', nullptr,
     "convert, wav, unwav, disk extract, create, add: replace\n"
     "outputs, images or files on the disk that existed before\n"
     "the run (never one this run wrote, nor an input); disk\n"
     "delete: remove protected files too"},
    {"quiet", 'q', nullptr, "print no log lines; problems still go to standard error"},
    {"json", 0, nullptr,
     "info, unwav, disk info, list, check, diff: print one JSON\n"
     "document, an array of objects: one per file (info), per\n"
     "program (unwav), per image (disk info, check), per\n"
     "entry (disk list) or per change (disk diff); what could\n"
     "not be read is an object {\"file\" or \"image\": ...,\n"
     "\"error\": ...} in it as well"},
    {"json-lines", 0, nullptr, "the same objects, one per line as they come (for streams)"},
    {"raw", 0, nullptr,
     "disk extract: write the data alone, without a BK-BIN\n"
     "header and without adding .bin; disk add: take every\n"
     "file as it is, a .bin file's header and all"},
    {"partial", 0, nullptr,
     "disk extract: write a file cut by the image's end as far\n"
     "as it goes (without it, such a file is refused)"},
    {"all", 0, nullptr,
     "disk list: also the records the DOS does not show,\n"
     "marked deleted"},
    {"long", 'l', nullptr,
     "disk list: one stable line per entry, sorted by path:\n"
     "type, size, address, flags and the SHA-1 of its data"},
    {"directory", 'C', "DIR",
     "disk extract: write under DIR (default: the current one),\n"
     "made with the folders above it when missing"},
    {"recursive", 'r', nullptr,
     "disk delete: delete a directory with everything it\n"
     "holds; disk add: copy each folder named, with\n"
     "everything in it, making directories as needed"},
    {"update", 0, nullptr,
     "disk add: replace a file on the disk only when the file\n"
     "added differs from it (data or address); leave it\n"
     "otherwise"},
    {"name", 'n', "NAME",
     "wav: the name on tape, at most 16 characters (Latin,\n"
     "digits, punctuation, Cyrillic); default: the base name;\n"
     "disk add: the name on the disk of its one FILE"},
    {"dir", 0, "DIR", "disk add: put the files into the disk's directory DIR"},
    {"system", 0, "SYSTEM", "disk create: {system choices}"},
    {"size", 0, "KB", "disk create: 800 (the default) or 400"},
    {"label", 0, "TEXT",
     "disk create: the ANDOS disk's label, at most 11\n"
     "characters (a boot disk's: the system disk's by default)"},
    {"boot", 0, nullptr,
     "disk create: make IMAGE bootable from SYSTEM-DISK, with\n"
     "its boot block and system files and nothing else"},
    {"rate", 'r', "RATE", "wav: samples a second, 22050 to 96000 (default 44100)"},
    {"keep-bad", 0, nullptr, "unwav: write programs whose checksum is wrong too"},
    {"channel", 0, "L|R",
     "unwav: read one channel of a stereo recording instead\n"
     "of both mixed"},
    {"as", 0, "KIND",
     "view: show the program as text, basic, picture or code\n"
     "instead of what it most likely is"},
    {"mode", 0, "MODE",
     "view: a picture's screen mode, mono (512x256) or colour\n"
     "(256x256, four colours); default: guessed from the data"},
    {"guess", 0, nullptr, "view: say what the program most likely is, and why"},
    {"output", 'o', "FILE",
     "view, text, basic: write to FILE (a picture as PNG)\n"
     "instead of standard output"},
    {"to-bk", 0, nullptr,
     "text: turn UTF-8 text into BK text; basic: turn a\n"
     "listing into the BASIC's stored form (a BK-BIN file)"},
    {"help", 'h', nullptr, "display this help and exit"},
    {"version", 0, nullptr, "output version information and exit"},
};

// Where the help text starts in --help's option lines.
constexpr std::size_t kHelpColumn = 22;

// Codes of long options without a short letter: above any character.
constexpr int kFirstLongOnlyCode = 256;
constexpr int kHelpCode = 'h';
constexpr int kVersionCode = kFirstLongOnlyCode - 1;

const OptionInfo &InfoFor(const char *longName)
{
    for (const OptionInfo &info : kOptions) {
        if (std::string_view(info.longName) == longName)
            return info;
    }
    throw std::logic_error(std::string("option --") + longName + " is not in the option table");
}

// A command's arguments in the form getopt_long scans. The program name in
// front is "bkbin", so getopt_long's own messages start the way ours do.
// Creating one resets getopt_long for a fresh scan; it permutes Values() as
// it goes, as GNU tools do.
class GetoptArguments {
public:
    explicit GetoptArguments(const Arguments &args)
    {
        storage_.reserve(args.size() + 1);
        storage_.emplace_back(kProgramName);
        storage_.insert(storage_.end(), args.begin(), args.end());
        for (std::string &arg : storage_)
            argv_.push_back(arg.data());
        argv_.push_back(nullptr);
        optind = 0; // 0 rather than 1: getopt_long starts over, permutation state included
    }
    GetoptArguments(const GetoptArguments &) = delete;
    GetoptArguments &operator=(const GetoptArguments &) = delete;

    int Argc() const { return static_cast<int>(argv_.size()) - 1; }
    char **Values() { return argv_.data(); }
    // What getopt_long left once it returned -1: the operands, in order.
    Arguments Operands() const
    {
        Arguments operands;
        for (int i = optind; i < Argc(); ++i)
            operands.emplace_back(argv_[static_cast<std::size_t>(i)]);
        return operands;
    }

private:
    Arguments storage_;
    std::vector<char *> argv_; // ends in a null pointer, as argv does
};

int CodeOf(const OptionSpec &spec, std::size_t index)
{
    const OptionInfo &info = InfoFor(spec.longName);
    return info.shortName ? info.shortName : kFirstLongOnlyCode + static_cast<int>(index);
}

// getopt_long's two tables made from the specs, --help and --version added.
struct GetoptTables {
    std::string shortOptions;
    std::vector<option> longOptions;
};

GetoptTables TablesFor(std::span<const OptionSpec> options, bool stopAtFirstOperand)
{
    GetoptTables tables;
    tables.shortOptions = stopAtFirstOperand ? "+" : "";
    for (std::size_t i = 0; i < options.size(); ++i) {
        const OptionInfo &info = InfoFor(options[i].longName);
        const int hasArgument = info.argumentName ? required_argument : no_argument;
        if (info.shortName)
            tables.shortOptions += std::string(1, info.shortName) + (info.argumentName ? ":" : "");
        tables.longOptions.push_back({info.longName, hasArgument, nullptr, CodeOf(options[i], i)});
    }
    tables.shortOptions += static_cast<char>(kHelpCode);
    tables.longOptions.push_back({InfoFor("help").longName, no_argument, nullptr, kHelpCode});
    tables.longOptions.push_back({InfoFor("version").longName, no_argument, nullptr, kVersionCode});
    tables.longOptions.push_back({nullptr, 0, nullptr, 0});
    return tables;
}

const OptionSpec *SpecFor(std::span<const OptionSpec> options, int code)
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (CodeOf(options[i], i) == code)
            return &options[i];
    }
    return nullptr;
}

} // namespace

std::string OptionHelpLines()
{
    std::string text;
    for (const OptionInfo &info : kOptions) {
        std::string names = info.shortName ? std::string("  -") + info.shortName + ", " : std::string(6, ' ');
        names += std::string("--") + info.longName + (info.argumentName ? std::string("=") + info.argumentName : "");
        const std::string expanded = WithSystemNames(info.help);
        std::string_view help = expanded;
        for (std::size_t end; !help.empty(); help.remove_prefix(end == help.size() ? end : end + 1)) {
            end = std::min(help.find('\n'), help.size());
            names.resize(std::max(kHelpColumn, names.size() + 1), ' ');
            text += names + std::string(help.substr(0, end)) + "\n";
            names.clear();
        }
    }
    return text;
}

std::vector<OptionSpec> JsonOptions(JsonForm &form)
{
    const auto take = [&form](JsonForm chosen) {
        return [&form, chosen](const std::string &) {
            if (form != JsonForm::None && form != chosen)
                return std::string("--json and --json-lines do not go together");
            form = chosen;
            return std::string();
        };
    };
    return {{"json", take(JsonForm::Document)}, {"json-lines", take(JsonForm::Lines)}};
}

OptionSpec FlagOption(const char *longName, bool &target)
{
    return {longName, [&target](const std::string &) {
                target = true;
                return std::string();
            }};
}

OptionSpec TextOption(const char *longName, std::string &target, std::function<std::string()> check)
{
    return {longName,
            [&target](const std::string &argument) {
                target = argument;
                return std::string();
            },
            std::move(check)};
}

OptionSpec AddressOption(std::string &text, bool &given)
{
    // Checked once the line is read, so that --help after a bad -a still helps.
    return {"address",
            [&text, &given](const std::string &argument) {
                text = argument;
                given = true;
                return std::string();
            },
            [&text] { return CheckAddressArgument(text).error; }};
}

ScannedLine ScanOptions(const Arguments &args, std::span<const OptionSpec> options, bool stopAtFirstOperand)
{
    ScannedLine line;
    const GetoptTables tables = TablesFor(options, stopAtFirstOperand);
    GetoptArguments arguments(args);
    opterr = 1; // getopt_long prints the standard messages itself
    int code;
    while ((code = getopt_long(arguments.Argc(), arguments.Values(), tables.shortOptions.c_str(),
                               tables.longOptions.data(), nullptr)) != -1) {
        if (code == kHelpCode || code == kVersionCode) {
            line.end = code == kHelpCode ? LineEnd::Help : LineEnd::Version;
            return line;
        }
        const OptionSpec *spec = SpecFor(options, code);
        if (!spec) {
            line.end = LineEnd::UsageError;
            return line;
        }
        line.error = spec->take(optarg ? std::string(optarg) : std::string());
        if (!line.error.empty()) {
            line.end = LineEnd::UsageError;
            return line;
        }
    }
    line.files = arguments.Operands();
    return line;
}

ScannedLine ScanCommandLine(const Arguments &args, std::span<const OptionSpec> options,
                            const std::function<std::string(const Arguments &files)> &fits)
{
    // Which options were given, for their checks after the scan.
    std::vector<bool> given(options.size(), false);
    std::vector<OptionSpec> noted(options.begin(), options.end());
    for (std::size_t i = 0; i < noted.size(); ++i) {
        noted[i].take = [&given, i, take = options[i].take](const std::string &argument) {
            given[i] = true;
            return take(argument);
        };
    }
    ScannedLine line = ScanOptions(args, noted);
    if (line.end != LineEnd::Run)
        return line;
    if (fits)
        line.error = fits(line.files);
    if (line.error.empty() && line.files.empty())
        line.error = "missing file operand";
    for (std::size_t i = 0; line.error.empty() && i < options.size(); ++i) {
        if (given[i] && options[i].check)
            line.error = options[i].check();
    }
    if (!line.error.empty())
        line.end = LineEnd::UsageError;
    return line;
}

std::string JsonAndQuietError(const std::string &command)
{
    return command + " takes either --json or -q, not both";
}

int FinishWithoutRunning(const ScannedLine &line, std::ostream &out, std::ostream &err)
{
    switch (line.end) {
    case LineEnd::Help: out << UsageText(); break;
    case LineEnd::Version: out << ProgramVersionText(kProgramName); break;
    case LineEnd::UsageError: return ReportUsageError(err, line.error);
    case LineEnd::Run: return kExitSuccess;
    }
    out.flush();
    return kExitSuccess;
}

AddressArgument CheckAddressArgument(const std::string &text)
{
    AddressArgument result;
    if (text.empty()) {
        result.error = "the address is empty; give it in octal, for example -a 1000";
        return result;
    }
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '7') {
            result.error = "the address '" + text + "' is not octal; use only the digits 0 to 7";
            return result;
        }
        // Capped just above the limit so that long digit runs cannot wrap around.
        value = value * 8 + static_cast<std::uint32_t>(c - '0');
        if (value > static_cast<std::uint32_t>(kMaxLoadAddress))
            value = static_cast<std::uint32_t>(kMaxLoadAddress) + 1;
    }
    if (value > static_cast<std::uint32_t>(kMaxLoadAddress)) {
        result.error = "the address " + text + " is too large; the highest address is 177777";
        return result;
    }
    result.valid = true;
    result.value = static_cast<std::uint16_t>(value);
    return result;
}
