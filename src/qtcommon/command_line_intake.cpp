#include "command_line_intake.h"

#include "version.h"

#include <cstdio>

#ifdef _WIN32
#include "command_line_split.h"
#endif

std::vector<std::string> RawProgramArguments(int argc, char **argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    return CommandLineArguments();
#else
    if (argc < 2)
        return {};
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

StartAction ChooseStartAction(const std::vector<std::string> &arguments)
{
    if (arguments.size() == 1 && arguments.front() == "--help")
        return StartAction::PrintHelp;
    if (arguments.size() == 1 && arguments.front() == "--version")
        return StartAction::PrintVersion;
    return StartAction::OpenWindow;
}

int PrintAndExit(const std::string &text)
{
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

std::string WindowProgramHelpText()
{
    return "Usage: tresmolvadin [FILE]...\n"
           "  or:  tresmolvadin OPTION\n"
           "Prepare program files for the BK home computer in a window.\n"
           "\n"
           "The FILEs, and files dropped onto the window later, are queued and\n"
           "processed one per 600 ms; every step is logged in the window.\n"
           "In conversion mode NAME.bin becomes the plain file NAME, and any other\n"
           "file becomes NAME.bin (a BK-BIN file) at a load address asked for.\n"
           "In address-setting mode the load address of each NAME.bin file is\n"
           "rewritten in place. Outputs are written beside their input.\n"
           "Every argument is a file name; a file named --help is given as ./--help.\n"
           "\n"
           "      --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "\n"
           "Report bugs to: tresmolvadin@example.invalid\n";
}

std::string WindowProgramVersionText()
{
    return ProgramVersionText("tresmolvadin");
}
