// Whole outputs of the tape commands: an existing file is replaced only when
// asked, also when it appears while the new file is being written.
#include "temp_dir.h"
#include "whole_output.h"

#include <gtest/gtest.h>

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
    });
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
    EXPECT_EQ(WriteWholeOutput(path, false, kNew, kOther), WholeOutput::Written);
    Bytes both = kNew;
    both.insert(both.end(), kOther.begin(), kOther.end());
    EXPECT_EQ(ReadBytes(path), both);
    EXPECT_EQ(WriteWholeOutput(path, false, kOther), WholeOutput::Exists);
    EXPECT_EQ(ReadBytes(path), both);
    EXPECT_EQ(WriteWholeOutput(path, true, kOther), WholeOutput::Written);
    EXPECT_EQ(ReadBytes(path), kOther);
}

} // namespace
