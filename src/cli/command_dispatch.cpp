#include "command_dispatch.h"

#include "command_table.h"
#include "diagnostics.h"
#include "exit_status.h"
#include "getopt_arguments.h"
#include "usage_text.h"

#include <getopt.h>
#include <ostream>

namespace {

enum : int { kVersionOption = 256 };

const option kProgramOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

} // namespace

int RunBkbin(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // Before the command only --help and --version; "+" stops at the command,
    // whose options are its own.
    GetoptArguments arguments(args);
    opterr = 1;
    int option;
    while ((option = getopt_long(arguments.Argc(), arguments.Values(), "+h", kProgramOptions, nullptr)) != -1) {
        switch (option) {
        case 'h': out << UsageText(); return kExitSuccess;
        case kVersionOption: out << VersionText(); return kExitSuccess;
        default: return ReportUsageError(err, "");
        }
    }
    const std::vector<std::string> operands = arguments.Operands();
    if (operands.empty())
        return ReportUsageError(err, "missing command");
    const CommandEntry *command = FindCommand(operands[0]);
    if (!command)
        return ReportUsageError(err, "unknown command '" + operands[0] + "'");
    return command->run(std::vector<std::string>(operands.begin() + 1, operands.end()), out, err);
}
