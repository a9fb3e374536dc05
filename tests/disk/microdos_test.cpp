/*
 * Checks how MK-DOS and MicroDOS catalogues are read from disks assembled in memory, and which
 * system ReadCatalogue picks from an image's contents. MK-DOS tests draw mainly on two disks:
 * SampleDisk, a sound one with varied records, and SmallDisk, four records that the parameterised
 * tests alter before reading. Each altered case is a table row holding a lambda that edits the
 * bytes and the paths still expected, so a new case needs only a new row. Record numbers, block
 * numbers and message texts in those rows follow from SmallDisk's layout, so its files cannot
 * change without them.
 */
#include "andos.h"
#include "disk/disk_systems.h"
#include "disk/microdos.h"
#include "microdos.h"
#include "mkdos.h"
#include "rt11.h"

#include "disk_test_images.h"
#include "microdos_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using disk::DiskCatalogue;
using disk::DiskEntry;
using disk::DiskImage;
using disk::EntryType;
using disk::ProblemKind;
using disk_test::Bytes;
using disk_test::HasProblem;
using disk_test::Problems;
using disk_test::MicroDosImageBuilder;
using disk_test::Pattern;
using disk_test::PutWord;
namespace microdos = disk::microdos;

namespace {

// Keeps the catalogue's own order instead of sorting, so one comparison of the result checks
// names, nesting and listing order together.
std::vector<std::string> Paths(const DiskCatalogue &catalogue)
{
    std::vector<std::string> paths;
    for (const DiskEntry &entry : catalogue.entries)
        paths.push_back(entry.path);
    return paths;
}

// Every kind of record MK-DOS keeps: nested directories with Cyrillic
// names, a deleted record and bad blocks (holes), a protected file, a
// logical disk, a file that ends exactly on a block, an empty file, a name
// padded to eight places before its dot, and a file past 64 KB.
struct SampleDisk {
    // Every file has a different size and its own second argument to Pattern, so data taken from
    // another file's blocks does not pass for the right data.
    Bytes readme = Pattern(100, 1), game = Pattern(2048, 2), tetris = Pattern(5000, 3), block = Pattern(512, 4),
          record = Pattern(33, 5), logical = Pattern(1024, 6), big = Pattern(70000, 7);
    // Build adds to this member, so a second Build on the same SampleDisk would append all the
    // records again; each test makes its own.
    MicroDosImageBuilder builder;

    // Blocks are handed out in the order of the calls: README at 20, ИГРА.BIN at 21-24, the
    // deleted hole at 25-27, ТЕТРИС at 28-37, bad blocks at 38-39, BLOCK at 40, ZAPISIN at 41,
    // LD.DSK at 42-43 and BIG at 44-180. The second argument of AddFile is the number of the
    // directory the file lies in, 0 being the top.
    Bytes Build()
    {
        builder.AddDirectory("Игры", 1, 0);
        builder.AddFile("README", 0, 01000, readme);
        builder.AddFile("ИГРА.BIN", 1, 0400, game, microdos::kStatusProtected);
        builder.AddDirectory("Старые", 2, 1);
        // The hole comes before ТЕТРИС on purpose of layout: a reader that passed over the record
        // would still have to find the next file at block 28, from that file's own first block.
        builder.AddHole(microdos::kStatusDeleted, 3);
        builder.AddFile("ТЕТРИС", 2, 02000, tetris);
        builder.AddHole(microdos::kStatusBadBlocks, 2);
        builder.AddFile("BLOCK", 0, 0160000, block);
        builder.AddFile("EMPTY", 0, 01000, {});
        builder.AddFile("ZAPISIN .DAT", 0, 0126000, record);
        builder.AddFile("LD.DSK", 0, 0, logical, microdos::kStatusLogicalDisk);
        // A record's length word has 16 bits, so 70000 does not fit: it leaves 4464, and the
        // missing 65536 can only come from the block count of 137.
        builder.AddFile("BIG", 0, 0, big);
        return builder.Finish();
    }
};

TEST(MkDosReader, ReadsEveryKindOfRecordInTreeOrder)
{
    SampleDisk sample;
    const DiskImage image(sample.Build());
    ASSERT_TRUE(disk::RecogniseMkDos(image));
    const DiskCatalogue catalogue = disk::ReadMkDos(image);
    EXPECT_EQ(catalogue.problems.size(), 0u) << Problems(catalogue);

    // Tree order puts a directory's whole contents right after it, each level in record order. So
    // ТЕТРИС, the sixth record, comes before README, the second, and neither hole appears. The
    // third value is the size in bytes, the fourth the load address, the fifth the blocks taken:
    // 5000 bytes need 10 blocks.
    const disk_test::ExpectedEntry expected[] = {
        {"Игры", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"Игры/ИГРА.BIN", EntryType::File, 2048, 0400, 4, true, false},
        {"Игры/Старые", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"Игры/Старые/ТЕТРИС", EntryType::File, 5000, 02000, 10, false, false},
        {"README", EntryType::File, 100, 01000, 1, false, false},
        {"BLOCK", EntryType::File, 512, 0160000, 1, false, false},
        {"EMPTY", EntryType::File, 0, 01000, 0, false, false},
        {"ZAPISIN.DAT", EntryType::File, 33, 0126000, 1, false, false},
        {"LD.DSK", EntryType::File, 1024, 0, 2, false, false},
        {"BIG", EntryType::File, 70000, 0, 137, false, false},
    };
    disk_test::ExpectEntries(catalogue, expected);
    // Stops the test here on a wrong count, because the loop below indexes the catalogue by the
    // expected table's positions.
    ASSERT_EQ(catalogue.entries.size(), std::size(expected)) << testing::PrintToString(Paths(catalogue));
    const Bytes none;
    // In the order of the expected table, not of the records; directories and the empty file must
    // give no data.
    const Bytes *data[] = {&none, &sample.game, &none, &sample.tetris, &sample.readme, &sample.block, &none,
                           &sample.record, &sample.logical, &sample.big};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(disk::ReadFileData(image, catalogue.entries[i]), *data[i]) << expected[i].path;
        EXPECT_EQ(catalogue.entries[i].logicalDisk, expected[i].path == std::string("LD.DSK")) << expected[i].path;
    }
    // The names are checked as separate parts too, from the top directory down to the file.
    EXPECT_EQ(disk::EntryNames(catalogue.entries[3]), (std::vector<std::string>{"Игры", "Старые", "ТЕТРИС"}));
}

TEST(MkDosReader, CountsBlocksAndCatalogueEntries)
{
    SampleDisk sample;
    const DiskCatalogue catalogue = disk::ReadMkDos(DiskImage(sample.Build()));
    // Files 1+4+10+1+0+1+2+137 blocks and 2 bad ones; the deleted record's 3 are free.
    const std::uint32_t used = MicroDosImageBuilder::kFirstFileBlock + 156 + 2;
    EXPECT_EQ(catalogue.totalBlocks, 1600u);
    EXPECT_EQ(catalogue.usedBlocks, used);
    EXPECT_EQ(catalogue.freeBlocks, 1600u - used);
    // Records start at byte 0500 (320) and take 030 (24) bytes each: (20 * 512 - 320) / 24 = 413
    // whole records.
    const std::uint32_t capacity = (MicroDosImageBuilder::kFirstFileBlock * 512 - 0500) / 030;
    // Holes and directories take a record like files do, so all 12 records added by Build count:
    // 413 - 12 = 401.
    EXPECT_EQ(catalogue.freeEntries, capacity - 12);
    EXPECT_FALSE(catalogue.bootable) << "a boot block without the DOS's files";
    // The boot block alone is not enough: the reason given must name the first thing lacking, here
    // the file MONITOR.
    EXPECT_EQ(catalogue.whyNotBootable.fault, disk::BootFault::SystemFileMissing);
    EXPECT_EQ(catalogue.whyNotBootable.file, "MONITOR");
    EXPECT_EQ(catalogue.systemName, "MK-DOS");
}

// With no records the catalogue area is still in use: 20 blocks used, 1580 free, and all 413
// records free. The end mark written by Finish must not be counted as an entry.
TEST(MkDosReader, EmptyDiskHasNoEntriesAndEverythingFree)
{
    MicroDosImageBuilder builder;
    const DiskCatalogue catalogue = disk::ReadMkDos(DiskImage(builder.Finish()));
    EXPECT_TRUE(catalogue.entries.empty());
    EXPECT_TRUE(catalogue.problems.empty()) << Problems(catalogue);
    EXPECT_EQ(catalogue.usedBlocks, MicroDosImageBuilder::kFirstFileBlock);
    EXPECT_EQ(catalogue.freeBlocks, 1600u - MicroDosImageBuilder::kFirstFileBlock);
    EXPECT_EQ(catalogue.freeEntries, (MicroDosImageBuilder::kFirstFileBlock * 512 - 0500) / 030);
}

TEST(MkDosReader, VersionComesFromTheSystemFileAndBootMarkFromBlockZero)
{
    MicroDosImageBuilder builder;
    builder.AddDirectory("DOS", 1, 0);
    // The version is taken from this file's name, even inside a directory; SampleDisk, which has
    // no such file, is named plain "MK-DOS".
    builder.AddFile("MKDOS V3.15", 1, 0120000, Pattern(600, 8), microdos::kStatusProtected);
    Bytes bytes = builder.Finish();
    EXPECT_EQ(disk::ReadMkDos(DiskImage(bytes)).systemName, "MK-DOS 3.15");
    PutWord(bytes, 0, 0);
    EXPECT_FALSE(disk::ReadMkDos(DiskImage(bytes)).bootable);
}

TEST(MicroDosReader, KeepsEveryFileAtTheTopAndIgnoresDirectoryBytes)
{
    // Passing false leaves out MK-DOS's second label, which is what makes RecogniseMkDos refuse
    // the disk below while RecogniseMicroDos accepts it.
    MicroDosImageBuilder builder(false);
    builder.AddFile("ONE", 0, 01000, Pattern(10, 1));
    builder.AddFile("TWO", 3, 01000, Pattern(10, 2)); // MicroDOS has no directories: the byte means nothing
    // The 0177 mark at the start of the name makes the record drop out of a MicroDOS listing
    // instead of showing as a file or a directory.
    builder.AddDirectory("NOTADIR", 4, 0);
    const DiskImage image(builder.Finish());
    ASSERT_FALSE(disk::RecogniseMkDos(image));
    ASSERT_TRUE(disk::RecogniseMicroDos(image));
    const DiskCatalogue catalogue = disk::ReadMicroDos(image);
    EXPECT_EQ(catalogue.systemName, "MicroDOS");
    EXPECT_EQ(Paths(catalogue), (std::vector<std::string>{"ONE", "TWO"}));
}

TEST(DiskDetector, FindsTheSystemFromTheContentsAlone)
{
    struct Case {
        const char *name;
        Bytes bytes;
        // Null means that no system may claim the image. Systems are compared by address, so each
        // must be a single shared object.
        const disk::DiskSystem *system;
    };
    disk_test::Fat12ImageBuilder andos;
    disk_test::Rt11ImageBuilder rt11(1);
    rt11.BeginSegment(1, 0, 14);
    rt11.EndSegment();
    // An MK-DOS disk carries the label shared with MicroDOS plus its own, so the first two rows
    // check that the more specific system wins. The last row is a single 512-byte sector, which
    // the recognisers must turn down without needing the blocks a full disk would have.
    const Case cases[] = {
        {"mk-dos labels", MicroDosImageBuilder(true).Finish(), &disk::kMkDosSystem},
        {"microdos label alone", MicroDosImageBuilder(false).Finish(), &disk::kMicroDosSystem},
        {"fat12 parameter block", andos.Image(), &disk::kAndosSystem},
        {"rt-11 home block", rt11.Image(), &disk::kRt11System},
        {"blank disk", Bytes(disk::kImageSize800), nullptr},
        {"one zero sector", Bytes(512), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DiskCatalogue> catalogue = disk::ReadCatalogue(DiskImage(c.bytes));
        // A wrong claim or a missed one ends the test here; the check below only runs when there
        // is a catalogue to look into.
        ASSERT_EQ(catalogue.has_value(), c.system != nullptr);
        if (catalogue) {
            EXPECT_EQ(catalogue->system, c.system);
        }
    }
}

// A damaged catalogue: what is still read, and what is reported.
struct Damage {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    std::function<void(Bytes &)> apply;
    ProblemKind kind;
    const char *text;
    std::vector<std::string> paths; // what is still listed
};

class DamagedMkDos : public testing::TestWithParam<Damage> {};

// Records: 0 DIR (directory 1), 1 DIR/A, 2 B, 3 C.
Bytes SmallDisk()
{
    // A takes blocks 20-21 (700 bytes), B block 22 and C block 23, so the files end at 24 and 1600
    // - 24 = 1576 blocks stay free. Record 4 is the end mark, which stores those two numbers at
    // 020 and 022.
    MicroDosImageBuilder builder;
    builder.AddDirectory("DIR", 1, 0);
    builder.AddFile("A", 1, 01000, Pattern(700, 1));
    builder.AddFile("B", 0, 01000, Pattern(300, 2));
    builder.AddFile("C", 0, 01000, Pattern(10, 3));
    return builder.Finish();
}

// Shortens the rows below. Record 2's status, for example, lies at 0500 + 2 * 030 = 0560, and its
// first block 020 bytes further on.
std::size_t Field(std::size_t record, std::size_t field)
{
    return MicroDosImageBuilder::FieldOffset(record, field);
}

TEST_P(DamagedMkDos, ReadsWhatItCanAndSaysWhatIsWrong)
{
    Bytes bytes = SmallDisk();
    GetParam().apply(bytes);
    const DiskCatalogue catalogue = disk::ReadMkDos(DiskImage(bytes));
    // The paths must match exactly, while the problem need only be among those reported, since one
    // damaged word may lead to several.
    EXPECT_EQ(Paths(catalogue), GetParam().paths);
    EXPECT_TRUE(HasProblem(catalogue, GetParam().kind, GetParam().text)) << Problems(catalogue);
}

// The listing of an undamaged SmallDisk. Rows that expect it describe damage which must be
// reported but must not hide a file.
const std::vector<std::string> kAll{"DIR", "DIR/A", "B", "C"};

// Wrong counts leave the listing whole. A file is dropped when its blocks start outside the image,
// 1600 being the first block past the end, but stays when it merely overlaps the catalogue, as at
// block 3. A directory that is its own parent is lost together with A inside it, and a name that
// cannot be shown is listed as "_".
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMkDos,
    testing::Values(
        Damage{"header_counts_more_entries", [](Bytes &b) { PutWord(b, microdos::kEntryCountOffset, 9); },
               ProblemKind::CountMismatch, "counts 9 catalogue entries, the catalogue holds 4", kAll},
        Damage{"header_counts_other_used_blocks",
               [](Bytes &b) { PutWord(b, microdos::kUsedBlocksOffset, 30); }, ProblemKind::FreeSpaceMismatch,
               "records 30 used blocks; the files make it 24", kAll},
        Damage{"end_mark_with_another_first_free_block", [](Bytes &b) { PutWord(b, Field(4, 020), 40); },
               ProblemKind::FreeSpaceMismatch, "records 40 as the first free block; the files make it 24", kAll},
        Damage{"end_mark_with_other_free_blocks", [](Bytes &b) { PutWord(b, Field(4, 022), 7); },
               ProblemKind::FreeSpaceMismatch, "records 7 free blocks after the last file; the files make it 1576",
               kAll},
        Damage{"file_past_the_end_of_the_image", [](Bytes &b) { PutWord(b, Field(2, 020), 1600); },
               ProblemKind::OutsideImage, "extends past the end of the image", {"DIR", "DIR/A", "C"}},
        Damage{"file_starting_far_outside", [](Bytes &b) { PutWord(b, Field(3, 020), 0xFFFF); },
               ProblemKind::OutsideImage, "extends past the end of the image", {"DIR", "DIR/A", "B"}},
        Damage{"file_over_the_catalogue", [](Bytes &b) { PutWord(b, Field(3, 020), 3); }, ProblemKind::Overlap,
               "shares blocks with the catalogue", kAll},
        Damage{"directory_inside_itself", [](Bytes &b) { b[Field(0, 1)] = 1; }, ProblemKind::DirectoryLoop,
               "directory 1 lies inside itself", {"B", "C"}},
        Damage{"directory_number_taken_twice",
               [](Bytes &b) {
                   b[Field(3, 2)] = 0177; // C becomes a second directory 1
                   // A directory record keeps its number where a file keeps its status, so this 1
                   // clashes with DIR's. The first definition holds: DIR and DIR/A stay, and C
                   // disappears.
                   b[Field(3, 0)] = 1;
               },
               ProblemKind::Unreadable, "defines directory 1 again", {"DIR", "DIR/A", "B"}},
        Damage{"file_in_a_missing_directory", [](Bytes &b) { b[Field(2, 1)] = 9; }, ProblemKind::Unreadable,
               "lies in directory 9", {"DIR", "DIR/A", "C"}},
        Damage{"name_with_a_control_code", [](Bytes &b) { b[Field(3, 2)] = 0x01; }, ProblemKind::UndecodableName,
               "the name holds code 01, which has no character", {"DIR", "DIR/A", "B", "_"}},
        Damage{"blank_name", [](Bytes &b) { b[Field(3, 2)] = ' '; }, ProblemKind::UndecodableName,
               "the name is blank", {"DIR", "DIR/A", "B", "_"}},
        Damage{"catalogue_without_end_mark",
               [](Bytes &b) {
                   // The catalogue now ends with block 0: (512 - 0500) / 030 = 192 / 24 = 8
                   // records.
                   PutWord(b, microdos::kFirstFileBlockOffset, 1); // room for 8 records, 4 end marks short
                   PutWord(b, microdos::kEntryCountOffset, 12);
                   // Record 4 was the end mark. Giving it and the next three a name fills all 8
                   // places, so reading must stop at the edge of the area and still list what it
                   // found.
                   for (std::size_t record = 4; record < 8; ++record)
                       b[Field(record, 2)] = 'X';
               },
               ProblemKind::Unreadable, "no end mark", {"DIR", "DIR/A", "B", "C", "X", "X", "X", "X"}}),
    [](const testing::TestParamInfo<Damage> &info) { return std::string(info.param.name); });

TEST(MkDosReader, ShortImagesAreReadWithoutTouchingBytesTheyLack)
{
    // SmallDisk's four records and its end mark end at byte 320 + 5 * 24 = 440, so the catalogue
    // survives even in 512 bytes. The files start at block 20, beyond the longest of these images,
    // so there is always a problem to report, and no extent may reach outside.
    for (const std::size_t size : {std::size_t{512}, std::size_t{1024}, std::size_t{10 * 512}}) {
        SCOPED_TRACE(size);
        Bytes bytes = SmallDisk();
        bytes.resize(size);
        const DiskImage image(bytes);
        const DiskCatalogue catalogue = disk::ReadMkDos(image);
        disk_test::ExpectExtentsInside(image, catalogue);
        EXPECT_FALSE(catalogue.problems.empty());
    }
}

} // namespace

namespace {

// What MK-DOS 3.15 shows of a record, as its own file panel showed on test
// disks: each case changes record 2 (B) or 0 (DIR) of SmallDisk.
struct Shown {
    const char *name;
    std::function<void(Bytes &)> apply;
    std::vector<std::string> paths;   // what list shows
    std::vector<std::string> deleted; // what list --all adds, marked deleted
};

class MkDosShows : public testing::TestWithParam<Shown> {};

TEST_P(MkDosShows, WhatTheDosShowsAndNothingElse)
{
    // Each run starts from a fresh SmallDisk, so one row's change cannot reach another.
    Bytes bytes = SmallDisk();
    GetParam().apply(bytes);
    const DiskCatalogue catalogue = disk::ReadMkDos(DiskImage(bytes));
    EXPECT_EQ(Paths(catalogue), GetParam().paths);
    std::vector<std::string> deleted;
    // Records the DOS hides are kept in a list of their own, and each must carry the deleted flag
    // as well.
    for (const DiskEntry &entry : catalogue.deletedEntries) {
        EXPECT_TRUE(entry.deleted);
        deleted.push_back(entry.path);
    }
    EXPECT_EQ(deleted, GetParam().deleted);
}

// B is hidden by its status (0377 or 0200) or by a directory byte of 0377 or of a directory that
// does not exist. When DIR's own parent byte is 0377, A is listed as deleted under its bare name,
// without DIR. A cleared name in the middle, with C after it, does not end the catalogue, whereas
// a header count of 3 makes record 3, C, a deleted one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MkDosShows,
    testing::Values(
        Shown{"status_0377_deleted", [](Bytes &b) { b[Field(2, 0)] = 0377; }, {"DIR", "DIR/A", "C"}, {"B"}},
        Shown{"status_0200_bad_blocks", [](Bytes &b) { b[Field(2, 0)] = 0200; }, {"DIR", "DIR/A", "C"}, {"B"}},
        Shown{"directory_byte_0377", [](Bytes &b) { b[Field(2, 1)] = 0377; }, {"DIR", "DIR/A", "C"}, {"B"}},
        Shown{"directory_that_is_not_there", [](Bytes &b) { b[Field(2, 1)] = 050; }, {"DIR", "DIR/A", "C"}, {"B"}},
        Shown{"directory_whose_parent_is_0377", [](Bytes &b) { b[Field(0, 1)] = 0377; }, {"B", "C"}, {"A"}},
        Shown{"status_3_shown_unprotected", [](Bytes &b) { b[Field(2, 0)] = 3; }, kAll, {}},
        Shown{"nameless_record_before_the_count",
              [](Bytes &b) { std::fill(b.begin() + Field(2, 2), b.begin() + Field(2, 020), std::uint8_t{0}); },
              {"DIR", "DIR/A", "_", "C"}, {}},
        Shown{"record_after_the_count", [](Bytes &b) { PutWord(b, microdos::kEntryCountOffset, 3); },
              {"DIR", "DIR/A", "B"}, {"C"}}),
    [](const testing::TestParamInfo<Shown> &info) { return std::string(info.param.name); });

TEST(MkDosReader, AFileCutByTheImagesEndIsListedWithThePartThereIs)
{
    Bytes bytes = SmallDisk(); // B: 300 bytes at block 22; C: 10 bytes at block 23
    // Leaves 100 bytes of block 22: A is whole, B loses its last 200 bytes, and C's block 23 is
    // gone altogether.
    bytes.resize(22 * 512 + 100);
    const DiskImage image(bytes);
    EXPECT_EQ(disk::ShapeOfSize(bytes.size()), disk::ImageShape::NotBlocks); // too small to be read from a file
    const DiskCatalogue catalogue = disk::ReadMkDos(image);
    EXPECT_EQ(Paths(catalogue), (std::vector<std::string>{"DIR", "DIR/A", "B"}));
    // A file with at least some bytes in the image stays listed and flagged as cut, unlike C,
    // which has none and is only reported.
    const DiskEntry &cut = catalogue.entries[2];
    EXPECT_TRUE(cut.cut);
    // The size stays the one in the record; only the data that ReadFileData returns is shortened
    // to the 100 bytes present.
    EXPECT_EQ(cut.size, 300u);
    const Bytes whole = Pattern(300, 2);
    EXPECT_EQ(disk::ReadFileData(image, cut), Bytes(whole.begin(), whole.begin() + 100));
    // Two separate reports are expected: this one for B, with both byte counts, and the one below
    // for C.
    EXPECT_TRUE(HasProblem(catalogue, ProblemKind::OutsideImage, "cut by the image's end: 100 of its 300 bytes are there"))
        << Problems(catalogue);
    EXPECT_TRUE(HasProblem(catalogue, ProblemKind::OutsideImage, "extends past the end of the image")) << Problems(catalogue);
    EXPECT_FALSE(catalogue.entries[1].cut);
}

} // namespace
