// The pager, as git uses one: text for a terminal goes through $PAGER
// (default "less -FRX": quit at once when it fits, keep colours, leave the
// screen as it was); never when standard output is no terminal.
#include "bkbin.h"
#include "standard_streams.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// The pager's command, or "" when none is wanted.
std::string PagerCommand()
{
    const char *pager = std::getenv("PAGER");
    if (!pager)
        return "less -FRX";
    const std::string command = pager;
    return command == "cat" ? std::string() : command;
}

// Runs the pager with text on its standard input; false when it could not start.
bool RunPager(const std::string &command, const std::string &text)
{
    // As git does: less's own options, unless the user keeps other ones.
    setenv("LESS", "FRX", 0);
    FILE *pipe = popen(command.c_str(), "w");
    if (!pipe)
        return false;
    // A pager quit before the end closes the pipe: a failed write, not a signal.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::fwrite(text.data(), 1, text.size(), pipe);
    pclose(pipe);
    std::signal(SIGPIPE, previous);
    return true;
}
#endif

} // namespace

void ShowText(const std::string &text, std::ostream &out)
{
#ifndef _WIN32
    if (IsProcessStandardOutput(out) && isatty(STDOUT_FILENO)) {
        const std::string command = PagerCommand();
        out.flush();
        if (!command.empty() && RunPager(command, text))
            return;
    }
#endif
    out << text;
}

bool OutputIsTerminal(const std::ostream &out)
{
#ifdef _WIN32
    return IsProcessStandardOutput(out) && _isatty(1);
#else
    return IsProcessStandardOutput(out) && isatty(STDOUT_FILENO);
#endif
}
