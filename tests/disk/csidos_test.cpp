/*
 * Checks the CSIDOS reader against a small disk with nested directories, first intact and then
 * damaged. SampleDisk builds the image and remembers where each record landed, so that a damage
 * case can overwrite a single field of a chosen record. Each case then runs through one
 * parameterized test, which compares the paths still read and looks for the expected problem.
 * Build has to run before the offsets are used, as they are zero until then.
 */
#include "csidos.h"
#include "disk/csidos.h"
#include "disk/disk_check.h"
#include "disk/disk_systems.h"

#include "csidos_images.h"
#include "disk_test_images.h"

#include <gtest/gtest.h>

#include <functional>

using disk::DiskCatalogue;
using disk::DiskImage;
using disk::EntryType;
using disk::ProblemKind;
using disk_test::Bytes;
using disk_test::CsiDosImageBuilder;
using disk_test::Pattern;
using disk_test::Problems;
using disk_test::PutWord;
namespace csidos = disk::csidos;

namespace {

// Records: 0 the system file (hidden, protected), 1 СЛОВАРЬ (directory 2),
// 2 СЛОВАРЬ/а.red, 3 СЛОВАРЬ/СТАРОЕ (directory 3), 4 СЛОВАРЬ/СТАРОЕ/б.red, 5 1dict.exe.
struct SampleDisk {
    Bytes system = Pattern(31744, 1), a = Pattern(10342, 2), b = Pattern(30, 3), dict = Pattern(2112, 4);
    // Filled by Build in the order of the records listed above; index 5, for example, is the
    // record of 1dict.exe.
    std::size_t recordOffsets[6] = {};

    Bytes Build(const std::string &bootText = "CSIDOS v3.30")
    {
        CsiDosImageBuilder builder(bootText);
        // Data goes down in call order from block 10: the system file takes blocks 10-71, а.red
        // 72-92, б.red 93 and 1dict.exe 94-98. The overlap case relies on this, as block 20 falls
        // inside the system file.
        recordOffsets[0] = builder.AddFile("CSIDOS3.", "EXE", 1, 0, system, 0306, 0200);
        recordOffsets[1] = builder.AddDirectory("СЛОВАРЬ", 2, 1);
        recordOffsets[2] = builder.AddFile("а", "red", 2, 030000, a);
        recordOffsets[3] = builder.AddDirectory("СТАРОЕ", 3, 2);
        recordOffsets[4] = builder.AddFile("б", "red", 3, 030000, b);
        recordOffsets[5] = builder.AddFile("1dict", "exe", 1, 01000, dict);
        return builder.Finish();
    }
};

TEST(CsiDosReader, ReadsSubdirectoriesAndTheSystemFilesMarks)
{
    SampleDisk sample;
    const DiskImage image(sample.Build());
    const std::optional<DiskCatalogue> catalogue = disk::ReadCatalogue(image);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->system, &disk::kCsiDosSystem);
    EXPECT_EQ(catalogue->systemName, "CSIDOS 3.30");
    EXPECT_TRUE(catalogue->problems.empty()) << Problems(*catalogue);
    const disk_test::ExpectedEntry expected[] = {
        {"CSIDOS3.EXE", EntryType::File, 31744, 0, 62, true, true},
        {"СЛОВАРЬ", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"СЛОВАРЬ/а.red", EntryType::File, 10342, 030000, 21, false, false},
        {"СЛОВАРЬ/СТАРОЕ", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"СЛОВАРЬ/СТАРОЕ/б.red", EntryType::File, 30, 030000, 1, false, false},
        {"1dict.exe", EntryType::File, 2112, 01000, 5, false, false},
    };
    disk_test::ExpectEntries(*catalogue, expected);
    EXPECT_EQ(disk::ReadFileData(image, catalogue->entries[0]), sample.system);
    EXPECT_EQ(disk::ReadFileData(image, catalogue->entries[4]), sample.b);
    // The first 10 blocks, boot and catalogue included, count as used although no entry owns them.
    // The rest are the files' sizes rounded up, such as 21 blocks for 10342 bytes.
    EXPECT_EQ(catalogue->usedBlocks, 10u + 62 + 21 + 1 + 5);
    EXPECT_EQ(catalogue->freeBlocks, 1600u - catalogue->usedBlocks);
    // Seven slots are taken: the six sample records and the end record.
    EXPECT_EQ(catalogue->freeEntries, 8u * 25 - 7);
    EXPECT_TRUE(catalogue->bootable);
}

TEST(CsiDosReader, WithoutItsMarkTheDiskIsNotCsiDos)
{
    SampleDisk sample;
    // An empty boot text leaves no version to find, so the name falls back to the plain "CSIDOS 3"
    // while the disk is still recognised by its mark.
    Bytes bytes = sample.Build("");
    EXPECT_EQ(disk::ReadCatalogue(DiskImage(bytes))->systemName, "CSIDOS 3");
    // Clears the second of the three mark words; one wrong word is enough for the disk to be
    // rejected.
    PutWord(bytes, 2 * 512 + csidos::kMarkOffset + 2, 0);
    EXPECT_FALSE(disk::ReadCatalogue(DiskImage(bytes)));
}

// A hostile catalogue: what is still read, and the problem it gives.
struct Damage {
    const char *name;
    std::function<void(Bytes &, const SampleDisk &)> apply;
    ProblemKind kind;
    const char *text;
    std::vector<std::string> paths;
};

class DamagedCsiDos : public testing::TestWithParam<Damage> {};

TEST_P(DamagedCsiDos, ReadsWhatItCanAndSaysWhatIsWrong)
{
    SampleDisk sample;
    Bytes bytes = sample.Build();
    GetParam().apply(bytes, sample);
    const DiskImage image(bytes);
    // Calls the CSIDOS reader itself rather than ReadCatalogue, so that even a badly damaged disk
    // yields a catalogue with its problems instead of an empty optional.
    const DiskCatalogue catalogue = disk::ReadCsiDos(image);
    disk_test::ExpectExtentsInside(image, catalogue);
    std::vector<std::string> paths;
    for (const disk::DiskEntry &entry : catalogue.entries)
        paths.push_back(entry.path);
    EXPECT_EQ(paths, GetParam().paths);
    bool found = false;
    // Other problems may turn up beside the expected one, so a single match of kind and text
    // fragment is enough.
    for (const disk::DiskProblem &problem : disk::CheckDisk(catalogue))
        found = found || (problem.kind == GetParam().kind && problem.text.find(GetParam().text) != std::string::npos);
    EXPECT_TRUE(found) << Problems(catalogue);
}

// What is left once the top directory's record is moved into directory 3. That directory lies in
// 2, which now lies in 3, so neither is reachable from the top, and the files а.red and б.red drop
// out with them.
const std::vector<std::string> kTop{"CSIDOS3.EXE", "1dict.exe"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCsiDos,
    testing::Values(
        Damage{"directory_cycle",
               [](Bytes &b, const SampleDisk &s) { b[s.recordOffsets[1] + csidos::kPlaceOffset] = 3; },
               ProblemKind::DirectoryLoop, "lies inside itself", kTop},
        Damage{"entry_past_the_end",
               [](Bytes &b, const SampleDisk &s) { PutWord(b, s.recordOffsets[5] + csidos::kFirstBlockOffset, 0xFFF0); },
               ProblemKind::OutsideImage, "extends past the end of the image",
               {"CSIDOS3.EXE", "СЛОВАРЬ", "СЛОВАРЬ/а.red", "СЛОВАРЬ/СТАРОЕ", "СЛОВАРЬ/СТАРОЕ/б.red"}},
        Damage{"overlap",
               [](Bytes &b, const SampleDisk &s) { PutWord(b, s.recordOffsets[5] + csidos::kFirstBlockOffset, 20); },
               ProblemKind::Overlap, "shares blocks with CSIDOS3.EXE",
               {"CSIDOS3.EXE", "СЛОВАРЬ", "СЛОВАРЬ/а.red", "СЛОВАРЬ/СТАРОЕ", "СЛОВАРЬ/СТАРОЕ/б.red", "1dict.exe"}},
        Damage{"huge_count_without_end",
               [](Bytes &b, const SampleDisk &) {
                   for (std::size_t block = 2; block < 10; ++block)
                       for (std::size_t i = 0; i < 25; ++i) {
                           const std::size_t at = block * 512 + 014 + i * 024;
                           // Both the unused slots and the end record are overwritten, 194 of the
                           // 200, so a reader that waits for the end mark has to stop at the last
                           // catalogue block. The six sample records keep their places and are
                           // still listed.
                           if (b[at] == 0 || b[at] == csidos::kEndMark)
                               b[at] = 040; // a record in a directory nobody defines, in every free slot
                       }
               },
               ProblemKind::Unreadable, "no end mark",
               {"CSIDOS3.EXE", "СЛОВАРЬ", "СЛОВАРЬ/а.red", "СЛОВАРЬ/СТАРОЕ", "СЛОВАРЬ/СТАРОЕ/б.red", "1dict.exe"}},
        Damage{"missing_directory",
               [](Bytes &b, const SampleDisk &s) { b[s.recordOffsets[5] + csidos::kPlaceOffset] = 9; },
               ProblemKind::Unreadable, "lies in directory 9",
               {"CSIDOS3.EXE", "СЛОВАРЬ", "СЛОВАРЬ/а.red", "СЛОВАРЬ/СТАРОЕ", "СЛОВАРЬ/СТАРОЕ/б.red"}},
        Damage{"catalogue_block_without_its_number",
               [](Bytes &b, const SampleDisk &) { PutWord(b, 2 * 512, 7); },
               ProblemKind::Unreadable, "catalogue block 2 does not carry its number", {}}),
    [](const testing::TestParamInfo<Damage> &info) { return std::string(info.param.name); });

} // namespace
