#include "command_line.h"

#include "address_argument.h"
#include "getopt_arguments.h"

#include <getopt.h>

namespace {

// Long options without a short form get codes above any character.
enum : int { kJsonOption = 256, kVersionOption };

const option kLongOptions[] = {
    {"address", required_argument, nullptr, 'a'},
    {"force", no_argument, nullptr, 'f'},
    {"quiet", no_argument, nullptr, 'q'},
    {"json", no_argument, nullptr, kJsonOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// Which options make sense for which command; returns a usage error or "".
std::string CheckOptionsFit(CliCommand command, const CommandLine &line)
{
    const std::string name = CommandName(command);
    if (command == CliCommand::SetAddress && !line.addressGiven)
        return "set-address needs the new address: -a ADDR";
    if (command == CliCommand::SetAddress && line.force)
        return "set-address rewrites files in place and takes no -f";
    if (command == CliCommand::Info && (line.addressGiven || line.force))
        return "info only reads files and takes neither -a nor -f";
    if (command != CliCommand::Info && line.json)
        return "--json is an option of info only";
    if (line.json && line.quiet)
        return "info takes either --json or -q, not both";
    if (line.files.empty())
        return "missing file operand";
    for (const std::string &file : line.files) {
        if (file == "-" && command != CliCommand::Info)
            return name + " names its outputs after its inputs, so it cannot take standard input ('-');"
                          " write ./- for a file named -";
    }
    return "";
}

} // namespace

const char *CommandName(CliCommand command)
{
    switch (command) {
    case CliCommand::Convert: return "convert";
    case CliCommand::SetAddress: return "set-address";
    case CliCommand::Info: return "info";
    case CliCommand::Help: return "--help";
    case CliCommand::Version: return "--version";
    }
    return "";
}

ParsedCommandLine ParseCommandLine(CliCommand command, const std::vector<std::string> &args)
{
    ParsedCommandLine parsed;
    CommandLine &line = parsed.line;
    GetoptArguments arguments(args);
    opterr = 1; // getopt_long prints the standard messages itself
    int option;
    while ((option = getopt_long(arguments.Argc(), arguments.Values(), "a:fqh", kLongOptions, nullptr)) != -1) {
        switch (option) {
        case 'a':
            line.address = optarg;
            line.addressGiven = true;
            break;
        case 'f': line.force = true; break;
        case 'q': line.quiet = true; break;
        case kJsonOption: line.json = true; break;
        case 'h': line.command = CliCommand::Help; return parsed;
        case kVersionOption: line.command = CliCommand::Version; return parsed;
        default: parsed.usable = false; return parsed;
        }
    }
    line.files = arguments.Operands();
    parsed.error = CheckOptionsFit(command, line);
    if (parsed.error.empty() && line.addressGiven)
        parsed.error = CheckAddressArgument(line.address).error;
    if (!parsed.error.empty()) {
        parsed.usable = false;
        return parsed;
    }
    line.command = command;
    return parsed;
}
