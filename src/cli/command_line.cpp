#include "command_line.h"

#include "address_argument.h"

#include <optional>

namespace {

// -h/--help and --version win over everything else on the line, as long as
// they come before "--" (after it they would be file names).
std::optional<CliCommand> InformationRequest(const std::vector<std::string> &args)
{
    for (const std::string &arg : args) {
        if (arg == "--")
            break;
        if (arg == "-h" || arg == "--help")
            return CliCommand::Help;
        if (arg == "--version")
            return CliCommand::Version;
    }
    return std::nullopt;
}

std::optional<CliCommand> CommandNamed(const std::string &name)
{
    if (name == "convert")
        return CliCommand::Convert;
    if (name == "set-address")
        return CliCommand::SetAddress;
    if (name == "info")
        return CliCommand::Info;
    return std::nullopt;
}

// The options as they were written, before the per-command checks.
struct RawOptions {
    std::optional<std::string> address;
    bool force = false;
    bool json = false;
    std::vector<std::string> files;
};

// Reads options and file names after the command; returns a usage error or "".
std::string ReadOptions(const std::vector<std::string> &args, RawOptions &options)
{
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.files.push_back(arg); // "-" alone is a file name too
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-f" || arg == "--force") {
            options.force = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "-a" || arg == "--address") {
            if (i + 1 >= args.size())
                return "option " + arg + " needs an octal address";
            options.address = args[++i];
        } else if (arg.rfind("--address=", 0) == 0) {
            options.address = arg.substr(10);
        } else if (arg.rfind("-a", 0) == 0) {
            options.address = arg.substr(2);
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    return "";
}

// Which options make sense for which command; returns a usage error or "".
std::string CheckOptionsFit(CliCommand command, const RawOptions &options)
{
    if (command == CliCommand::SetAddress && !options.address)
        return "set-address needs the new address: -a ADDR";
    if (command == CliCommand::SetAddress && options.force)
        return "set-address rewrites files in place and takes no -f";
    if (command == CliCommand::Info && (options.address || options.force))
        return "info only reads files and takes neither -a nor -f";
    if (command != CliCommand::Info && options.json)
        return "--json is an option of info only";
    if (options.files.empty())
        return "no files given";
    return "";
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string> &args)
{
    ParsedCommandLine parsed;
    if (const auto request = InformationRequest(args)) {
        parsed.line.command = *request;
        return parsed;
    }
    if (args.empty()) {
        parsed.error = "no command given";
        return parsed;
    }
    const auto command = CommandNamed(args[0]);
    if (!command) {
        parsed.error = "unknown command '" + args[0] + "'";
        return parsed;
    }
    RawOptions options;
    parsed.error = ReadOptions(args, options);
    if (parsed.error.empty())
        parsed.error = CheckOptionsFit(*command, options);
    if (parsed.error.empty() && options.address) {
        const AddressArgument address = CheckAddressArgument(*options.address);
        parsed.error = address.error;
        parsed.line.address = *options.address;
    }
    if (!parsed.error.empty())
        return parsed;
    parsed.line.command = *command;
    parsed.line.force = options.force;
    parsed.line.json = options.json;
    parsed.line.files = std::move(options.files);
    return parsed;
}
