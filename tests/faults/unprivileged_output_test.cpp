// Outputs in a directory the user may not write into, tried through bkbin as
// an ordinary user (the tests may run as root, who may write anywhere): they
// are refused as protected at the protection test, before any address is
// asked for, even where the file itself may be written, and nothing in the
// directory changes.
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string output;
};

// Runs a shell command line, output and errors together.
Result RunShell(const std::string &command)
{
    Result result;
    FILE *pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs bkbin as an ordinary user: as root through setpriv with the id of
// "nobody", otherwise as the user who runs the tests.
std::string AsOrdinaryUser(const std::string &arguments)
{
    const std::string bkbin = BKBIN_PATH;
    if (::geteuid() != 0)
        return bkbin + " " + arguments;
    return "setpriv --reuid=65534 --regid=65534 --clear-groups " + bkbin + " " + arguments;
}

TEST(UnwritableDirectory, OutputsAreRefusedWithTheReasonAndNothingChanges)
{
    TempDir dir;
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    WriteBytes((locked / "prog.txt").string(), {1, 2, 3});
    WriteBytes((locked / "game.bin").string(), BkBinImage(01000, {4, 5}));
    if (::geteuid() == 0) {
        // The files belong to the ordinary user, so only the directory stops the writes.
        for (const char *name : {"prog.txt", "game.bin"})
            ASSERT_EQ(::chown((locked / name).c_str(), 65534, 65534), 0);
    }
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::map<std::string, Bytes> before{{"game.bin", ReadBytes((locked / "game.bin").string())},
                                              {"prog.txt", ReadBytes((locked / "prog.txt").string())}};

    const std::string protectionLines = "Ошибка записи выходного файла.\nФайл защищён или нет доступа\n"
                                        "... Операция прервана ...\n";
    const struct {
        const char *label;
        std::string arguments;
        std::string lineBeforeProtection;
    } rows[] = {
        {"new output of a conversion", "convert -a 1000 " + (locked / "prog.txt").string(),
         "Имя выходного файла: prog.bin\n"},
        {"writable file rewritten in place", "set-address -a 2000 " + (locked / "game.bin").string(),
         "Длина файла БК-BIN: 2\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        const Result result = RunShell(AsOrdinaryUser(row.arguments));
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find(row.lineBeforeProtection + protectionLines), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("Ввод адреса"), std::string::npos) << "no address question: " << result.output;
        std::map<std::string, Bytes> after;
        for (const auto &entry : fs::directory_iterator(locked))
            after[entry.path().filename().string()] = ReadBytes(entry.path().string());
        EXPECT_EQ(after, before);
    }
}

} // namespace
