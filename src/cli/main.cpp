// bkbin: the conversions of the window program for scripts and Makefiles.
// The entry point: the arguments as UTF-8, run with checked standard streams.
#include "bkbin.h"
#include "standard_streams.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

namespace {

std::string Utf8FromWide(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back(); // the terminating NUL
    return utf8;
}

} // namespace

// The arguments after the program's name, as UTF-8 texts. On Windows they are
// taken from the wide command line, so names outside the ANSI code page
// survive; elsewhere they are argv as it is.
std::vector<std::string> ProgramArguments(int /*argc*/, char ** /*argv*/)
{
    // Split the way the C runtime splits argv, but without the lossy ANSI step.
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i)
        args.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return args;
}

void PrepareConsoleOutput()
{
    SetConsoleOutputCP(CP_UTF8);
}

#else

std::vector<std::string> ProgramArguments(int argc, char **argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareConsoleOutput()
{
}

#endif

int main(int argc, char **argv)
{
    PrepareConsoleOutput();
    StandardStreams streams;
    const int status = RunBkbin(ProgramArguments(argc, argv), streams.Out(), streams.Err());
    return streams.Finish(status);
}
