// The arguments a program started with a given command line takes in, read
// from the system's own wide command line.
#include "windows_files.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Starts print_arguments.exe with the command line and collects what it printed.
Arguments ArgumentsTakenFrom(std::wstring commandLine)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        throw std::runtime_error("no pipe");
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const std::wstring program = ProgramDirectory() + L"print_arguments.exe";
    const bool started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(writeEnd);
    if (!started) {
        ::CloseHandle(readEnd);
        throw std::runtime_error("print_arguments.exe did not start");
    }
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    ::CloseHandle(readEnd);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    if (exitCode != 0)
        throw std::runtime_error("print_arguments.exe failed");

    Arguments arguments;
    for (std::size_t start = 0, end; (end = output.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(output.substr(start, end - start));
    return arguments;
}

struct StartCase {
    const char *name;
    const wchar_t *commandLine;
    Arguments arguments;
};

class CommandLineArgumentsTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(CommandLineArgumentsTest, AreSplitFromTheWideCommandLine)
{
    EXPECT_EQ(ArgumentsTakenFrom(GetParam().commandLine), GetParam().arguments);
}

const StartCase kStarts[] = {
    {"NoArguments", L"C:\\tools\\prog.exe", {}},
    {"QuotedProgramPathIsNotAnArgument", L"\"C:\\Program Files\\prog.exe\" a.bin", {"a.bin"}},
    {"DroppedPathsWithBlanks", L"prog \"C:\\My Files\\demo.bin\" \"D:\\x y\\z.txt\"",
     {"C:\\My Files\\demo.bin", "D:\\x y\\z.txt"}},
    {"QuotesInsideAnArgumentJoin", L"prog C:\\a\" b\"\\c.bin", {"C:\\a b\\c.bin"}},
    {"EmptyQuotesAreSkipped", L"prog \"\" a \"\"b \"\"", {"a", "b"}},
    {"ControlCharactersSeparate", L"prog a\tb\x01" L"c\x1f" L"d\r\ne", {"a", "b", "c", "d", "e"}},
    {"ControlCharactersInQuotesStay", L"prog \"a\tb\"", {"a\tb"}},
    {"NonAsciiNamesArriveAsUtf8", L"prog \x0438\x043c\x044f.bin \"\x20ac \x4e2d.txt\"",
     {"\xd0\xb8\xd0\xbc\xd1\x8f.bin", "\xe2\x82\xac \xe4\xb8\xad.txt"}},
};

INSTANTIATE_TEST_SUITE_P(Starts, CommandLineArgumentsTest, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });

} // namespace
