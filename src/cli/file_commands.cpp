#include "file_commands.h"

#include "command_line.h"
#include "diagnostics.h"
#include "exit_status.h"
#include "info_command.h"
#include "process_command.h"
#include "usage_text.h"

#include <ostream>

namespace {

int RunParsedCommand(CliCommand command, const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const ParsedCommandLine parsed = ParseCommandLine(command, args);
    if (!parsed.usable)
        return ReportUsageError(err, parsed.error);
    switch (parsed.line.command) {
    case CliCommand::Help: out << UsageText(); return kExitSuccess;
    case CliCommand::Version: out << VersionText(); return kExitSuccess;
    case CliCommand::Info: return RunInfoCommand(parsed.line, out, err);
    case CliCommand::Convert:
    case CliCommand::SetAddress: break;
    }
    return RunProcessCommand(parsed.line, out, err);
}

} // namespace

int RunConvertCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunParsedCommand(CliCommand::Convert, args, out, err);
}

int RunSetAddressCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunParsedCommand(CliCommand::SetAddress, args, out, err);
}

int RunInfoCommandLine(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return RunParsedCommand(CliCommand::Info, args, out, err);
}
