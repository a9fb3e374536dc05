// Files that merely look like the temporary files of a writer - a user's own
// file, a link, the temporary file of a writer that still works, in another
// container or on another machine - survive any number of writes beside them.
#include "child_process.h"
#include "file_layer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended (and been reaped), so no process has it now.
pid_t EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(LookalikeFiles, SurviveEveryWriteBesideThem)
{
    TempDir dir;
    const std::string ended = std::to_string(EndedProcessId());
    const std::vector<std::string> lookalikes = {
        ".game.bin." + ended + ".123456.tmp", // a user's file, or a writer's elsewhere whose id means nothing here
        ".game.bin." + ended + ".7.tmp",
        ".game.bin." + std::to_string(::getpid()) + ".1.tmp", // even with this very process's id
        ".prog.bin." + ended + ".99.tmp",
        ".game." + ended + ".5.tmp",
    };
    for (std::size_t i = 0; i < lookalikes.size(); ++i)
        WriteBytes(dir.file(lookalikes[i]), {static_cast<unsigned char>(i)});
    fs::create_symlink("game.bin", dir.file(".game.bin." + ended + ".8.tmp"));
    WriteBytes(dir.file("game.bin"), BkBinImage(01000, {1, 2}));
    WriteBytes(dir.file("prog.txt"), {3});
    const std::vector<std::string> before = dir.entries();

    for (int round = 0; round < 20; ++round) {
        char address[8];
        std::snprintf(address, sizeof address, "%o", 01000 + round);
        ASSERT_EQ(RunProgram({BKBIN_PATH, "set-address", "-a", address, dir.file("game.bin")}).exitStatus, 0);
        ASSERT_EQ(RunProgram({BKBIN_PATH, "convert", "-f", dir.file("game.bin"), dir.file("prog.txt")}).exitStatus, 0);
        fs::remove(dir.file("game"));
        fs::remove(dir.file("prog.bin"));
    }
    EXPECT_EQ(dir.entries(), before);
    for (std::size_t i = 0; i < lookalikes.size(); ++i)
        EXPECT_EQ(ReadBytes(dir.file(lookalikes[i])), Bytes{static_cast<unsigned char>(i)}) << lookalikes[i];
    EXPECT_TRUE(fs::is_symlink(dir.file(".game.bin." + ended + ".8.tmp")));
}

TEST(LookalikeFiles, NamesUpToTheSystemLimitCanBeReplaced)
{
    TempDir dir;
    const std::string longest(255, 'n');
    WriteBytes(dir.file(longest), {1});
    const OutputLook look = LookAtOutput(dir.file(longest));
    OutputFile output(look);
    output.Write("\x03", 1);
    EXPECT_EQ(output.PutInPlace(look), Placement::Placed);
    EXPECT_EQ(ReadBytes(dir.file(longest)), (Bytes{3}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{longest}));
}

} // namespace
