// Reading and writing at offsets, and a replacement that starts as a clone
// of the file it replaces (a copy where the file system cannot clone).
#include "file_layer.h"
#include "in_out_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(FileLayerPositional, ReadAtReadsThereAndLeavesTheReadPosition)
{
    TempDir dir;
    const std::string path = dir.file("data");
    const Bytes data = PatternBytes(5000, 3);
    WriteBytes(path, data);
    InputFile input(path);
    unsigned char first[10];
    input.Read(first, sizeof first);
    unsigned char middle[100];
    input.ReadAt(4000, middle, sizeof middle);
    EXPECT_TRUE(std::equal(middle, middle + sizeof middle, data.begin() + 4000));
    unsigned char next[10];
    input.Read(next, sizeof next);
    EXPECT_TRUE(std::equal(next, next + sizeof next, data.begin() + 10));
    EXPECT_THROW(input.ReadAt(4990, middle, 20), EInOutError);
}

TEST(FileLayerPositional, ReplacementFromACloneOrACopyWithChangedBytesWrittenAt)
{
    TempDir dir;
    const std::string path = dir.file("image");
    const Bytes old = PatternBytes(3 * 65536, 5);
    WriteBytes(path, old);
    Bytes wanted = old;
    const Bytes patch = PatternBytes(512, 9);
    std::copy(patch.begin(), patch.end(), wanted.begin() + 70000);

    InputFile input(path);
    const OutputLook look = LookAtOutput(path);
    OutputFile output(look, DiskWrites::BeforeNaming);
    if (!output.CloneOf(input))
        output.Write(old.data(), old.size()); // no cloning here: the copy stands in for it
    output.WriteAt(70000, patch.data(), patch.size());
    const FileIdentity asRead = input.Identity();
    input.Close(); // as the edits do: Windows renames nothing over a file held open
    ASSERT_EQ(output.PutInPlace(look, asRead), Placement::Placed);
    EXPECT_EQ(ReadBytes(path), wanted);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"image"});
}
