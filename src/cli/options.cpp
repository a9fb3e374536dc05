// The option layer: every command declares its options as OptionSpec rows;
// getopt_long reads them, and --help, --version, "missing file operand" and
// usage errors are handled the same way for all.
#include "bkbin.h"

#include "version.h"

#include <getopt.h>

namespace {

// Codes of long options without a short letter: above any character.
constexpr int kFirstLongOnlyCode = 256;
constexpr int kHelpCode = 'h';
constexpr int kVersionCode = kFirstLongOnlyCode - 1;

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
    return spec.shortName ? spec.shortName : kFirstLongOnlyCode + static_cast<int>(index);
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
        const OptionSpec &spec = options[i];
        const int hasArgument = spec.argumentName ? required_argument : no_argument;
        if (spec.shortName)
            tables.shortOptions += std::string(1, spec.shortName) + (spec.argumentName ? ":" : "");
        tables.longOptions.push_back({spec.longName, hasArgument, nullptr, CodeOf(spec, i)});
    }
    tables.shortOptions += "h";
    tables.longOptions.push_back({"help", no_argument, nullptr, kHelpCode});
    tables.longOptions.push_back({"version", no_argument, nullptr, kVersionCode});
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

OptionSpec FlagOption(const char *longName, char shortName, bool &target)
{
    return {longName, shortName, nullptr, [&target](const std::string &) {
                target = true;
                return std::string();
            }};
}

OptionSpec AddressOption(std::string &text, bool &given)
{
    // Checked once the line is read, so that --help after a bad -a still helps.
    return {"address", 'a', "ADDR",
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
