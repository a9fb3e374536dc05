// Whole outputs of the tape commands: an existing file is replaced only when
// asked, also when it appears while the new file is being written.
#include "temp_dir.h"
#include "whole_output.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const Bytes kNew = {'n', 'e', 'w'};
const Bytes kOther = {'o', 't', 'h', 'e', 'r'};

struct WholeOutputCase {
    const char *name;
    bool existsBefore;       // a file is at the path before the write starts
    bool appearsWhileWritten; // another program creates it while the contents are written
    bool replace;
    WholeOutput ending;
    Bytes left; // what the path holds afterwards
};

class WholeOutputTest : public testing::TestWithParam<WholeOutputCase> {};

TEST_P(WholeOutputTest, ReplacesOnlyWhenAsked)
{
    const WholeOutputCase &row = GetParam();
    TempDir dir;
    const std::string path = dir.file("game.wav");
    if (row.existsBefore)
        WriteBytes(path, kOther);
    const WholeOutput ending = WriteWholeOutputWith(path, row.replace, [&](OutputFile &file) {
        if (row.appearsWhileWritten)
            WriteBytes(path, kOther);
        file.Write(kNew.data(), kNew.size());
    }).ending;
    EXPECT_EQ(ending, row.ending);
    EXPECT_EQ(ReadBytes(path), row.left);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.wav"}) << "nothing else is left beside it";
}

INSTANTIATE_TEST_SUITE_P(Table, WholeOutputTest,
                         testing::Values(WholeOutputCase{"new_file", false, false, false, WholeOutput::Written, kNew},
                                         WholeOutputCase{"existing_kept", true, false, false, WholeOutput::Exists, kOther},
                                         WholeOutputCase{"existing_replaced", true, false, true, WholeOutput::Written, kNew},
                                         WholeOutputCase{"appeared_kept", false, true, false, WholeOutput::Exists, kOther},
                                         WholeOutputCase{"appeared_replaced", false, true, true, WholeOutput::Written, kNew}),
                         [](const testing::TestParamInfo<WholeOutputCase> &info) { return info.param.name; });

// The bytes form writes the head and then the data, and leaves a file that
// is there alone without replace.
TEST(WholeOutputTest, TheBytesFormWritesHeadThenData)
{
    TempDir dir;
    const std::string path = dir.file("game.bin");
    EXPECT_EQ(WriteWholeOutput(path, false, kNew, kOther).ending, WholeOutput::Written);
    Bytes both = kNew;
    both.insert(both.end(), kOther.begin(), kOther.end());
    EXPECT_EQ(ReadBytes(path), both);
    EXPECT_EQ(WriteWholeOutput(path, false, kOther).ending, WholeOutput::Exists);
    EXPECT_EQ(ReadBytes(path), both);
    EXPECT_EQ(WriteWholeOutput(path, true, kOther).ending, WholeOutput::Written);
    EXPECT_EQ(ReadBytes(path), kOther);
}

// What a replacement never writes over, -f or not: the file being read, and
// (when asked) an output this process put in place. A file from before the
// run is replaced as usual. Whatever is refused is left as it was.
TEST(WholeOutputTest, NeverReplacesTheInputNorAnOutputOfThisRun)
{
    TempDir dir;
    const std::string path = dir.file("game.bin");
    WriteBytes(path, kOther);
    WholeOutputRules keepRun(true);
    keepRun.keepOutputsPlacedSince = OutputsPlacedSoFar().size();
    WholeOutputRules keepInput(true);
    keepInput.input = InputFile(path).Identity();
    EXPECT_EQ(WriteWholeOutput(path, keepInput, kNew).ending, WholeOutput::IsInput);
    EXPECT_EQ(ReadBytes(path), kOther);
    EXPECT_EQ(WriteWholeOutput(path, keepRun, kNew).ending, WholeOutput::Written) << "a file from before the run";
    EXPECT_EQ(WriteWholeOutput(path, keepRun, kOther).ending, WholeOutput::WrittenThisRun);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(WriteWholeOutput(path, true, kOther).ending, WholeOutput::Written) << "only when asked";
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.bin"});
}

// A group names nothing before Finish, then names each output as a single
// write would: a file at the name (there before, or appeared meanwhile) stays
// without replace, and two outputs for one name give the second the ending of
// a name this run wrote.
TEST(WholeOutputGroupTest, NamesEveryOutputOnlyAtFinishAndKeepsWhatAppeared)
{
    TempDir dir;
    const std::string there = dir.file("there.bin");
    const std::string appears = dir.file("appears.bin");
    WriteBytes(there, kOther);
    WholeOutputRules rules(false);
    WholeOutputGroup group;
    const auto decided = group.Add(there, rules, {}, kNew);
    ASSERT_TRUE(decided);
    EXPECT_EQ(decided->ending, WholeOutput::Exists);
    for (const char *name : {"a.bin", "b.bin", "appears.bin"})
        EXPECT_FALSE(group.Add(dir.file(name), rules, kNew, kOther)) << name << " waits for Finish";
    WholeOutputRules keepRun(true);
    keepRun.keepOutputsPlacedSince = OutputsPlacedSoFar().size();
    EXPECT_FALSE(group.Add(dir.file("a.bin"), keepRun, {}, kNew));
    for (const char *name : {"a.bin", "b.bin", "appears.bin"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name << " is not named before Finish";
    WriteBytes(appears, kOther);

    const std::vector<WholeOutputGroup::Ending> endings = group.Finish();
    ASSERT_EQ(endings.size(), 4u);
    const WholeOutput expected[] = {WholeOutput::Written, WholeOutput::Written, WholeOutput::Exists,
                                    WholeOutput::WrittenThisRun};
    for (std::size_t i = 0; i < endings.size(); ++i) {
        EXPECT_EQ(endings[i].whole.ending, expected[i]) << i;
        EXPECT_EQ(endings[i].failure.ioCode, 0) << i;
    }
    Bytes both = kNew;
    both.insert(both.end(), kOther.begin(), kOther.end());
    EXPECT_EQ(ReadBytes(dir.file("a.bin")), both);
    EXPECT_EQ(ReadBytes(dir.file("b.bin")), both);
    EXPECT_EQ(ReadBytes(appears), kOther);
    EXPECT_EQ(ReadBytes(there), kOther);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.bin", "appears.bin", "b.bin", "there.bin"}))
        << "nothing else is left beside them";
}

// A group dropped before Finish leaves nothing behind.
TEST(WholeOutputGroupTest, UnfinishedOutputsLeaveNothing)
{
    TempDir dir;
    {
        WholeOutputGroup group;
        EXPECT_FALSE(group.Add(dir.file("a.bin"), false, kNew, kOther));
        EXPECT_FALSE(group.Add(dir.file("b.bin"), false, {}, kNew));
    }
    EXPECT_TRUE(dir.entries().empty());
}

#ifndef _WIN32 // symbolic links
// A link at the name: followed to its real path, which the result gives; a
// dangling one to another directory only with replace.
TEST(WholeOutputTest, GivesTheRealPathOfAFollowedLink)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "elsewhere");
    std::filesystem::create_symlink("elsewhere/real.bin", dir.path() / "game.bin");
    const std::string path = dir.file("game.bin");
    const std::string real = std::filesystem::canonical(dir.path()).string() + "/elsewhere/real.bin";

    const WholeOutputResult refused = WriteWholeOutput(path, false, kNew);
    EXPECT_EQ(refused.ending, WholeOutput::DanglingElsewhere);
    EXPECT_EQ(refused.look.target, real);
    EXPECT_FALSE(std::filesystem::exists(real));

    const WholeOutputResult made = WriteWholeOutput(path, true, kNew);
    EXPECT_EQ(made.ending, WholeOutput::Written);
    EXPECT_EQ(ReadBytes(real), kNew);

    const WholeOutputResult replaced = WriteWholeOutput(path, true, kOther);
    EXPECT_EQ(replaced.ending, WholeOutput::Written);
    EXPECT_EQ(replaced.look.link, OutputLink::Followed);
    EXPECT_EQ(replaced.look.target, real);
    EXPECT_EQ(ReadBytes(real), kOther);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "game.bin"));
}
#endif

} // namespace
