// bkbin: the conversions of the window program for scripts and Makefiles.
#include "command_line.h"
#include "exit_status.h"
#include "info_command.h"
#include "process_command.h"
#include "usage_text.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "bkbin: " << parsed.error << "\nTry 'bkbin --help' for more information.\n";
        return kExitUsage;
    }
    switch (parsed.line.command) {
    case CliCommand::Help:
        std::cout << UsageText();
        return kExitSuccess;
    case CliCommand::Version:
        std::cout << VersionText();
        return kExitSuccess;
    case CliCommand::Info:
        return RunInfoCommand(parsed.line, std::cout, std::cerr);
    case CliCommand::Convert:
    case CliCommand::SetAddress:
        break;
    }
    return RunProcessCommand(parsed.line, std::cout, std::cerr);
}
