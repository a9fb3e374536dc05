// Outputs in a directory the user may not write into, tried through bkbin as
// an ordinary user (the tests may run as root, who may write anywhere): they
// are refused as protected at the protection test, before any address is
// asked for, even where the file itself may be written, and nothing in the
// directory changes. Links at an output's name are followed only where the
// kernel's own rule for shared directories would follow them, and a dangling
// one that would make a file in another directory only with -f.
#include "log_texts.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/stat.h>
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

const std::string kProtectionLines = "Ошибка записи выходного файла.\nФайл защищён или нет доступа\n"
                                     "... Операция прервана ...\n";

// A link planted by another user in a sticky directory that everyone may
// write into (as /tmp) is not followed, not even by root with -f: the output
// is refused as protected and nothing appears where the link points.
TEST(OutputLinks, LinkPlantedByAnotherUserInASharedDirectoryIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a link as another user needs root";
    TempDir dir;
    const fs::path shared = dir.path() / "shared";
    const fs::path kept = dir.path() / "kept";
    fs::create_directory(shared);
    fs::create_directory(kept);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(kept.c_str(), 0700), 0);
    WriteBytes((shared / "prog.txt").string(), {1, 2, 3});
    fs::create_symlink(kept / "prog.bin", shared / "prog.bin");
    fs::create_symlink("made.bin", shared / "game.bin");
    fs::create_symlink(kept / "prog.wav", shared / "prog.wav");
    for (const char *link : {"prog.bin", "game.bin", "prog.wav"})
        ASSERT_EQ(::lchown((shared / link).c_str(), 65534, 65534), 0);
    WriteBytes((shared / "game").string(), {4, 5});

    const struct {
        const char *command;
        const char *input;
        const char *output;
        bool logged; // the window's log lines: convert's only
    } rows[] = {{"convert", "prog.txt", "prog.bin", true},
                {"convert", "game", "game.bin", true},
                {"wav", "prog.txt", "prog.wav", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.input);
        const std::string input = (shared / row.input).string();
        const Result result = RunShell(std::string(BKBIN_PATH) + " " + row.command + " -f -a 1000 " + input);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_EQ(result.output.find(kProtectionLines) != std::string::npos, row.logged) << result.output;
        EXPECT_NE(result.output.find("bkbin: " + input + ": output " + (shared / row.output).string() +
                                     " is a link planted by another user in a shared directory; not followed\n"),
                  std::string::npos)
            << result.output;
    }
    EXPECT_TRUE(fs::is_empty(kept));
    EXPECT_FALSE(fs::exists(shared / "made.bin"));
}

// A dangling link whose file would appear in another directory is written
// through only with -f, as an existing output is replaced; the link stays.
TEST(OutputLinks, DanglingLinkIntoAnotherDirectoryNeedsForce)
{
    TempDir dir;
    fs::create_directory(dir.path() / "in");
    fs::create_directory(dir.path() / "outside");
    WriteBytes((dir.path() / "in" / "p.img").string(), {'d', 'a', 't', 'a'});
    fs::create_symlink("../outside/p_out.bin", dir.path() / "in" / "p.bin");
    const std::string convert = std::string(BKBIN_PATH) + " convert -a 1000 " + (dir.path() / "in" / "p.img").string();

    const std::string real = (fs::canonical(dir.path()) / "outside" / "p_out.bin").string();

    const Result refused = RunShell(convert);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_TRUE(refused.output.find(LogText::Abort) != std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("bkbin: " + (dir.path() / "in" / "p.img").string() + ": output " +
                                  (dir.path() / "in" / "p.bin").string() + " is a dangling link to " + real +
                                  " outside its directory (use -f to create it)\n"),
              std::string::npos)
        << refused.output;
    EXPECT_TRUE(fs::is_empty(dir.path() / "outside"));

    const Result forced = RunShell(std::string(BKBIN_PATH) + " convert -f -a 1000 " +
                                   (dir.path() / "in" / "p.img").string());
    EXPECT_EQ(forced.status, 0) << forced.output;
    EXPECT_NE(forced.output.find(LogText::LinkTarget + real + "\n"), std::string::npos) << forced.output;
    EXPECT_EQ(ReadBytes((dir.path() / "outside" / "p_out.bin").string()), BkBinImage(01000, {'d', 'a', 't', 'a'}));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "in" / "p.bin"));
}

// A replacement by a user who may not give files away (anyone but root):
// done, and the file is named in a warning, since the new file is that
// user's and no longer its old owner's.
TEST(Replacement, AnOwnerThatCannotBeKeptIsWarnedOf)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner needs root";
    TempDir dir;
    const fs::path shared = dir.path() / "shared";
    fs::create_directory(shared);
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(shared, fs::perms::all);
    const std::string output = (shared / "p.bin").string();
    WriteBytes((shared / "p.img").string(), {1, 2});
    WriteBytes(output, {'o', 'l', 'd'});
    fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);

    const Result result = RunShell(AsOrdinaryUser("convert -f -q -a 1000 " + (shared / "p.img").string()));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output,
              "bkbin: " + output + ": warning: replaced by a new file, whose owner or group could not be kept\n");
    EXPECT_EQ(ReadBytes(output), BkBinImage(01000, {1, 2}));
}

} // namespace
