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
    bool placed;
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
    const bool placed = WriteWholeOutput(path, row.replace, [&](OutputFile &file) {
        if (row.appearsWhileWritten)
            WriteBytes(path, kOther);
        file.Write(kNew.data(), kNew.size());
    });
    EXPECT_EQ(placed, row.placed);
    EXPECT_EQ(ReadBytes(path), row.left);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.wav"}) << "nothing else is left beside it";
}

INSTANTIATE_TEST_SUITE_P(Table, WholeOutputTest,
                         testing::Values(WholeOutputCase{"new_file", false, false, false, true, kNew},
                                         WholeOutputCase{"existing_kept", true, false, false, false, kOther},
                                         WholeOutputCase{"existing_replaced", true, false, true, true, kNew},
                                         WholeOutputCase{"appeared_kept", false, true, false, false, kOther},
                                         WholeOutputCase{"appeared_replaced", false, true, true, true, kNew}),
                         [](const testing::TestParamInfo<WholeOutputCase> &info) { return info.param.name; });

} // namespace
