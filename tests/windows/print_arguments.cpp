// Writes this process's arguments to standard output as UTF-8, each followed
// by a NUL, so that a test can start it with a command line of its choosing.
#include "command_line_split.h"

#include <cstdio>

int main()
{
    for (const std::string &argument : CommandLineArguments()) {
        std::fwrite(argument.data(), 1, argument.size(), stdout);
        std::fputc('\0', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
