/*
 * Checks the reading of RT-11 directories, chains of segments whose entries give only a length, so
 * that each file's place follows from the lengths before it. SampleDisk builds a sound volume with
 * two chained segments, and the tests read it as it is or change single words through the
 * builder's Image before Build. The damage table expects a certain problem for each change. The
 * last test sweeps the home block and the directory and asks only that no extent leaves the image.
 */
#include "disk/rt11.h"

#include "disk_test_images.h"
#include "rt11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using disk::DiskCatalogue;
using disk::DiskEntry;
using disk::ProblemKind;
using disk_test::Bytes;
using disk_test::HasProblem;
using disk_test::Problems;
using disk_test::Rt11ImageBuilder;

namespace {

// Status words of directory entries. They are separate bits, so a protected permanent file has
// 02000 and 0100000 set together.
constexpr std::uint16_t kTentative = 0400;
constexpr std::uint16_t kEmpty = 01000;
constexpr std::uint16_t kPermanent = 02000;
constexpr std::uint16_t kProtected = 0100000;
constexpr std::uint16_t kSegments = 4;
// Each segment takes two blocks, and the files start right behind the last of the four, whether in
// use or not.
constexpr std::uint16_t kDataStart = Rt11ImageBuilder::kFirstSegmentBlock + 2 * kSegments;
constexpr std::uint16_t kDiskBlocks = 1600;

// Two segments in use of four: files, a hole, a tentative file, a protected
// file and one of no blocks.
Rt11ImageBuilder SampleDisk()
{
    Rt11ImageBuilder builder(kSegments);
    // The arguments are the segment's number, the next segment (0 ends the chain) and the block
    // where its first entry starts.
    builder.BeginSegment(1, 2, kDataStart);
    // From kDataStart the entries begin at +0, +3, +8, +18 and +20. The hole and the tentative
    // file are not listed, but their lengths must still be added or GAME.BIN and all after it
    // would be misplaced.
    builder.AddEntry(kPermanent, "HELLO.SAV", 3);
    builder.AddEntry(kEmpty, "", 5);
    builder.AddEntry(kPermanent | kProtected, "GAME.BIN", 10);
    builder.AddEntry(kTentative, "NEW.TMP", 2);
    builder.AddEntry(kPermanent, "NOTHIN.DAT", 0);
    builder.EndSegment();
    // Starts where the first segment stopped: 3 + 5 + 10 + 2 + 0 = 20 blocks.
    builder.BeginSegment(2, 0, kDataStart + 20);
    builder.AddEntry(kPermanent, "SYS$.A", 4);
    // Fills the rest of the disk: 20 blocks from the first segment and 4 of SYS$.A are already
    // taken, hence 24.
    builder.AddEntry(kEmpty, "", kDiskBlocks - kDataStart - 24);
    builder.EndSegment();
    return builder;
}

TEST(Rt11Test, ReadsPermanentFilesAndSkipsHolesAndTentativeFiles)
{
    Rt11ImageBuilder builder = SampleDisk();
    const Bytes pattern = disk_test::Pattern(10 * 512, 7);
    // GAME.BIN's data, 8 blocks in: 3 of HELLO.SAV and 5 of the hole.
    disk_test::PutBytes(builder.Image(), (kDataStart + 8) * 512, pattern);
    const disk::DiskImage image = builder.Build();
    ASSERT_TRUE(disk::RecogniseRt11(image));
    const DiskCatalogue catalogue = disk::ReadRt11(image);
    EXPECT_TRUE(catalogue.problems.empty()) << Problems(catalogue);
    EXPECT_EQ(catalogue.system, &disk::kRt11System);
    EXPECT_EQ(catalogue.systemName, "RT-11");

    struct Expected {
        const char *path;
        std::uint32_t block;
        std::uint32_t blocks;
        bool isProtected;
    };
    const Expected expected[] = {
        {"HELLO.SAV", kDataStart, 3, false},
        {"GAME.BIN", kDataStart + 8, 10, true},
        {"NOTHIN.DAT", kDataStart + 20, 0, false},
        {"SYS$.A", kDataStart + 20, 4, false},
    };
    ASSERT_EQ(catalogue.entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].path);
        const DiskEntry &entry = catalogue.entries[i];
        EXPECT_EQ(entry.path, expected[i].path);
        EXPECT_EQ(entry.type, disk::EntryType::File);
        EXPECT_EQ(entry.blocks, expected[i].blocks);
        // The directory stores no byte length, so a size is a whole number of blocks: 3 blocks
        // give 1536.
        EXPECT_EQ(entry.size, expected[i].blocks * 512) << "files end on a block";
        EXPECT_FALSE(entry.address.has_value());
        EXPECT_EQ(entry.isProtected, expected[i].isProtected);
        // A file of no blocks must have no extent at all, not one of zero length; the other files
        // are a single run.
        if (expected[i].blocks == 0) {
            EXPECT_TRUE(entry.data.empty());
        } else {
            ASSERT_EQ(entry.data.size(), 1u);
            EXPECT_EQ(entry.data[0].offset, expected[i].block * 512u);
        }
    }
    EXPECT_EQ(disk::ReadFileData(image, catalogue.entries[1]), pattern);
    // Both holes count as free, the tentative file's 2 blocks do not.
    EXPECT_EQ(catalogue.freeBlocks, 5u + kDiskBlocks - kDataStart - 24);
    EXPECT_EQ(catalogue.totalBlocks, kDiskBlocks);
    EXPECT_EQ(catalogue.usedBlocks, kDiskBlocks - catalogue.freeBlocks);
    // A segment is 1024 bytes with a 10-byte header and a 2-byte end mark, which leaves room for
    // 72 entries of 14 bytes.
    const std::uint32_t slotsPerSegment = (1024 - 10 - 2) / 14;
    // The two unused segments count as well. Holes and the tentative file take a slot each, so 288
    // - 5 - 2 = 281.
    EXPECT_EQ(catalogue.freeEntries, 4 * slotsPerSegment - 5 - 2);
}

TEST(Rt11Test, ReadsAnEmptyDisk)
{
    Rt11ImageBuilder builder(kSegments);
    builder.BeginSegment(1, 0, kDataStart);
    // Free space is itself an entry, so even an empty disk has one, covering everything behind the
    // directory.
    builder.AddEntry(kEmpty, "", kDiskBlocks - kDataStart);
    builder.EndSegment();
    const DiskCatalogue catalogue = disk::ReadRt11(builder.Build());
    EXPECT_TRUE(catalogue.entries.empty());
    EXPECT_TRUE(catalogue.problems.empty()) << Problems(catalogue);
    EXPECT_EQ(catalogue.freeBlocks, static_cast<std::uint32_t>(kDiskBlocks - kDataStart));
}

TEST(Rt11Test, ExtraBytesInEntriesAreSkipped)
{
    // Four extra bytes make each entry 18 bytes long instead of 14. A reader stepping by 14 would
    // take the second entry's status from the middle of the first; the right step finds SECOND.TXT
    // at block 8 + 2 = 10.
    Rt11ImageBuilder builder(1, 4);
    builder.BeginSegment(1, 0, 8);
    builder.AddEntry(kPermanent, "FIRST", 2);
    builder.AddEntry(kPermanent, "SECOND.TXT", 1);
    builder.EndSegment();
    const DiskCatalogue catalogue = disk::ReadRt11(builder.Build());
    ASSERT_EQ(catalogue.entries.size(), 2u) << Problems(catalogue);
    EXPECT_EQ(catalogue.entries[1].path, "SECOND.TXT");
    EXPECT_EQ(catalogue.entries[1].data.at(0).offset, 10u * 512);
}

TEST(Rt11Test, BootableOnlyWithBootCode)
{
    Rt11ImageBuilder builder = SampleDisk();
    EXPECT_TRUE(disk::ReadRt11(builder.Build()).bootable);
    // A boot block that holds this message only prints it, so the volume must not count as
    // bootable although block 0 is not empty.
    disk_test::PutBytes(builder.Image(), 0100, Bytes{'N', 'o', ' ', 'b', 'o', 'o', 't', ' ', 'o', 'n', ' ', 'v', 'o', 'l', 'u', 'm', 'e'});
    EXPECT_FALSE(disk::ReadRt11(builder.Build()).bootable);
}

TEST(Rt11Test, RecognisesMarkedOrConsistentDirectories)
{
    Rt11ImageBuilder builder = SampleDisk();
    EXPECT_TRUE(disk::RecogniseRt11(builder.Build()));
    // Blanks two 12-byte fields of the home block, block 1, so that only the directory itself can
    // still identify the volume.
    disk_test::PutBytes(builder.Image(), 512 + 0730, Bytes(12, ' '));
    disk_test::PutBytes(builder.Image(), 512 + 0760, Bytes(12, ' '));
    EXPECT_TRUE(disk::RecogniseRt11(builder.Build())) << "files begin right after the directory";
    // Moves the first segment's data start away from the directory's end. With the home block
    // blanked too, nothing is left to recognise the volume by.
    disk_test::PutWord(builder.Image(), builder.SegmentOffset(1) + 8, 40);
    EXPECT_FALSE(disk::RecogniseRt11(builder.Build()));
    EXPECT_FALSE(disk::RecogniseRt11(disk::DiskImage(Bytes(disk::kImageSize800))));
    // Shorter than one block, so there is neither a home block nor a directory to look at.
    EXPECT_FALSE(disk::RecogniseRt11(disk::DiskImage(Bytes(100, 1))));
}

struct DamageCase {
    const char *name;
    std::function<void(Rt11ImageBuilder &)> damage;
    ProblemKind kind;
    const char *text;
};

// Offsets within a segment: 0 is the total of segments, 2 the next segment, 6 the extra bytes per
// entry, 8 the data start, and the entries follow from 10. In an entry the status is at 0, the
// name at 2 and the length at 8. So + 10 + 8 is HELLO.SAV's length, and + 10 + 14 the status of
// the hole after it.
const DamageCase kDamageCases[] = {
    {"SegmentsLoop", [](Rt11ImageBuilder &b) { disk_test::PutWord(b.Image(), b.SegmentOffset(2) + 2, 1); },
     ProblemKind::DirectoryLoop, "the directory segments loop at segment 1"},
    {"NextSegmentBeyondTheTotal", [](Rt11ImageBuilder &b) { disk_test::PutWord(b.Image(), b.SegmentOffset(1) + 2, 9); },
     ProblemKind::OutsideImage, "the directory goes on to segment 9 of 4"},
    {"FileBeyondTheImage", [](Rt11ImageBuilder &b) { disk_test::PutWord(b.Image(), b.SegmentOffset(1) + 10 + 8, 3000); },
     ProblemKind::OutsideImage, "extends past the end of the image"},
    {"UnknownStatus", [](Rt11ImageBuilder &b) { disk_test::PutWord(b.Image(), b.SegmentOffset(1) + 10 + 14, 0); },
     ProblemKind::Unreadable, "directory segment 1 holds an entry of unknown status 0"},
    {"NoSegments", [](Rt11ImageBuilder &b) { disk_test::PutWord(b.Image(), b.SegmentOffset(1), 0); },
     ProblemKind::Unreadable, "the first directory segment's header is not valid"},
    {"OddExtraBytes", [](Rt11ImageBuilder &b) { disk_test::PutWord(b.Image(), b.SegmentOffset(1) + 6, 3); },
     ProblemKind::Unreadable, "the first directory segment's header is not valid"},
    {"NameWithoutCharacters", [](Rt11ImageBuilder &b) { disk_test::PutWord(b.Image(), b.SegmentOffset(1) + 10 + 2, 0xFFFF); },
     ProblemKind::UndecodableName, "the RAD-50 name holds a code with no character"},
    {"FileOverTheDirectory", [](Rt11ImageBuilder &b) { disk_test::PutWord(b.Image(), b.SegmentOffset(1) + 8, 2); },
     ProblemKind::Overlap, "lies over the directory's blocks"},
    {"ImageEndsInTheDirectory", [](Rt11ImageBuilder &b) { b.Image().resize(b.SegmentOffset(2) + 100); },
     ProblemKind::OutsideImage, "directory segment 2 extends past the end of the image"},
};

class Rt11DamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(Rt11DamageTest, TellsTheDamageAndStaysInsideTheImage)
{
    Rt11ImageBuilder builder = SampleDisk();
    GetParam().damage(builder);
    const disk::DiskImage image = builder.Build();
    const DiskCatalogue catalogue = disk::ReadRt11(image);
    EXPECT_TRUE(HasProblem(catalogue, GetParam().kind, GetParam().text)) << Problems(catalogue);
    // Reporting the damage is not enough: whatever is still listed must point inside the image.
    disk_test::ExpectExtentsInside(image, catalogue);
}

INSTANTIATE_TEST_SUITE_P(Damage, Rt11DamageTest, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

TEST(Rt11Test, AnyDamagedDirectoryWordLeavesEveryExtentInsideTheImage)
{
    const Bytes original = SampleDisk().Image();
    // Starts at the home block, leaving block 0 alone, and ends where the files begin.
    const std::size_t from = 512, to = (kDataStart) * 512;
    for (std::size_t at = from; at < to; at += 2) {
        // The largest word gives lengths and starts far outside, 2 is a small valid number that
        // can point back into the system area or chain to segment 2, and 04000 is RT-11's
        // end-of-segment status, which cuts a directory short.
        for (const std::uint16_t value : {std::uint16_t{0xFFFF}, std::uint16_t{2}, std::uint16_t{04000}}) {
            // A fresh copy each time keeps the damage to one word. It holds only the first 40
            // blocks, 20480 bytes, so a start or length needs to be only slightly too large to
            // leave the image.
            Bytes damaged(original.begin(), original.begin() + 40 * 512);
            disk_test::PutWord(damaged, at, value);
            const disk::DiskImage image(damaged);
            const DiskCatalogue catalogue = disk::ReadRt11(image);
            for (const DiskEntry &entry : catalogue.entries) {
                for (const disk::Extent &extent : entry.data)
                    ASSERT_TRUE(image.Contains(extent.offset, extent.length)) << "word " << at << ": " << entry.path;
            }
        }
    }
}

} // namespace
