#include "command_line_split.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

bool IsArgumentSeparator(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// Reads the argument that starts at or after position, leaving position just
// behind it. Returns an empty text at the end of the line.
std::string NextArgument(std::string_view line, std::size_t &position)
{
    for (;;) {
        while (position < line.size() && IsArgumentSeparator(line[position]))
            ++position;
        if (line.substr(position, 2) != "\"\"")
            break;
        position += 2;
    }
    std::string argument;
    while (position < line.size() && !IsArgumentSeparator(line[position])) {
        if (line[position] != '"') {
            argument += line[position++];
            continue;
        }
        const std::size_t closing = line.find('"', position + 1);
        const std::size_t end = closing == std::string_view::npos ? line.size() : closing;
        argument.append(line.substr(position + 1, end - position - 1));
        position = closing == std::string_view::npos ? end : closing + 1;
    }
    return argument;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    commandLine = commandLine.substr(0, commandLine.find('\0'));
    std::size_t position = 0;
    NextArgument(commandLine, position); // the program's own path
    std::vector<std::string> arguments;
    for (std::string argument = NextArgument(commandLine, position); !argument.empty();
         argument = NextArgument(commandLine, position))
        arguments.push_back(std::move(argument));
    return arguments;
}

#ifdef _WIN32
std::vector<std::string> CommandLineArguments()
{
    const wchar_t *wide = ::GetCommandLineW();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size) - 1); // without the terminating NUL
    return SplitCommandLine(utf8);
}
#endif
