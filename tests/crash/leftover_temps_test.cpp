// Temporary files that a killed writer left beside an output are removed by
// the next write of the same output; anything else is left alone.
#include "file_layer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

TEST(LeftoverTemps, NextWriteRemovesOnlyLeftoversOfEndedWritersOfTheSameFile)
{
    TempDir dir;
    const std::string ended = std::to_string(EndedProcessId());
    const std::string running = std::to_string(::getppid());
    struct Row {
        std::string name;
        bool removed;
    };
    const Row rows[] = {
        {".game.bin." + ended + ".123456.tmp", true},
        {".game.bin." + ended + ".7.tmp", true},
        {".game.bin." + running + ".123456.tmp", false}, // its writer may still be at work
        {".other.bin." + ended + ".123456.tmp", false},  // another file's
        {".game.bin.notes.tmp", false},
        {".game.bin." + ended + ".tmp", false},
        {".game.bin." + ended + ".12x.tmp", false},
        {".game.bin.x." + ended + ".1.tmp", false},
        {"game.bin." + ended + ".1.tmp", false},
    };
    for (const Row &row : rows)
        WriteBytes(dir.file(row.name), {1});
    WriteBytes(dir.file("game.bin"), {0, 0, 0, 0});

    OutputFile output(dir.file("game.bin"));
    output.Write("\x01\x02\x00\x00", 4);
    output.Close();

    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::filesystem::exists(dir.file(row.name)), !row.removed);
    }
    EXPECT_EQ(ReadBytes(dir.file("game.bin")), (Bytes{1, 2, 0, 0}));
}

TEST(LeftoverTemps, LeftoverOfAnotherNameIsKeptWhenItsOwnTargetIsNotWritten)
{
    TempDir dir;
    const std::string leftover = ".a.5." + std::to_string(EndedProcessId()) + ".99.tmp"; // a leftover of "a.5"
    WriteBytes(dir.file(leftover), {1});
    OutputFile output(dir.file("a"));
    output.Close();
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{leftover, "a"}));
}

TEST(LeftoverTemps, NamesUpToTheSystemLimitCanBeReplaced)
{
    TempDir dir;
    const std::string longest(255, 'n');
    WriteBytes(dir.file(longest), {1});
    const std::string leftover = "." + longest.substr(0, 200) + "." + std::to_string(EndedProcessId()) + ".5.tmp";
    WriteBytes(dir.file(leftover), {2});
    OutputFile output(dir.file(longest));
    output.Write("\x03", 1);
    output.Close();
    EXPECT_EQ(ReadBytes(dir.file(longest)), (Bytes{3}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{longest}));
}

} // namespace
