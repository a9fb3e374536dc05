// bkbin: the conversions of the window program for scripts and Makefiles.
#include "command_line.h"
#include "exit_status.h"
#include "info_command.h"
#include "process_command.h"
#include "program_arguments.h"
#include "unwav_command.h"
#include "usage_text.h"
#include "wav_command.h"

#include <iostream>

int main(int argc, char **argv)
{
    PrepareConsoleOutput();
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    if (!args.empty() && args[0] == "wav")
        return RunWavCommand(args, std::cout, std::cerr);
    if (!args.empty() && args[0] == "unwav")
        return RunUnwavCommand(args, std::cout, std::cerr);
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
