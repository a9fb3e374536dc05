#include "aodos.h"
#include "disk/aodos.h"
#include "disk/disk_systems.h"
#include "disk/microdos.h"
#include "mkdos.h"

#include "disk_test_images.h"
#include "microdos_images.h"

#include <gtest/gtest.h>

using disk::DiskCatalogue;
using disk::DiskImage;
using disk::EntryType;
using disk_test::Bytes;
using disk_test::MicroDosFlavour;
using disk_test::MicroDosImageBuilder;
using disk_test::Pattern;
using disk_test::Problems;

namespace {

// Directories first, then files in them and at the top, a deleted file
// between them, a protected one, and a directory made after the files.
Bytes AoDosDisk(const MicroDosFlavour &flavour)
{
    MicroDosImageBuilder builder(flavour);
    builder.AddDirectory("PASCAL", 1, 0);
    builder.AddDirectory("ДОК", 2, 0);
    builder.AddFile("PASCAL.SAV", 1, 01000, Pattern(3000, 1));
    builder.AddDeleted("OLD.TXT", 3);
    builder.AddFile("ВВЕДЕНИЕ.DOC", 2, 0760, Pattern(1200, 2));
    builder.AddFile("VorteX!", 0, 0760, Pattern(700, 3), disk::microdos::kStatusProtected);
    builder.AddDirectory("LATER", 3, 0);
    builder.AddFile("K.PAS", 3, 04244, Pattern(107, 4));
    return builder.Finish();
}

TEST(AoDosReader, ReadsTheTreeAndKeepsDeletedRecordsAside)
{
    const DiskImage image(AoDosDisk(MicroDosFlavour::AoDos()));
    const std::optional<DiskCatalogue> catalogue = disk::ReadCatalogue(image);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->system, &disk::kAoDosSystem);
    EXPECT_EQ(catalogue->systemName, "AO-DOS");
    EXPECT_TRUE(catalogue->problems.empty()) << Problems(*catalogue);
    const disk_test::ExpectedEntry expected[] = {
        {"PASCAL", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"PASCAL/PASCAL.SAV", EntryType::File, 3000, 01000, 6, false, false},
        {"ДОК", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"ДОК/ВВЕДЕНИЕ.DOC", EntryType::File, 1200, 0760, 3, false, false},
        {"VorteX!", EntryType::File, 700, 0760, 2, true, false},
        {"LATER", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"LATER/K.PAS", EntryType::File, 107, 04244, 1, false, false},
    };
    disk_test::ExpectEntries(*catalogue, expected);
    EXPECT_EQ(disk::ReadFileData(image, catalogue->entries[3]), Pattern(1200, 2));
    ASSERT_EQ(catalogue->deletedEntries.size(), 1u);
    EXPECT_EQ(catalogue->deletedEntries[0].path, "OLD.TXT");
    EXPECT_TRUE(catalogue->deletedEntries[0].deleted);
    // The deleted file's 3 blocks are free; the header counts the rest.
    EXPECT_EQ(catalogue->usedBlocks, MicroDosImageBuilder::kFirstFileBlock + 6 + 3 + 2 + 1);
}

TEST(AoDosReader, IsToldFromMkDosByHowItFillsItsRecords)
{
    struct Case {
        const char *name;
        MicroDosFlavour flavour;
        const disk::DiskSystem *system;
        std::size_t entries;
    };
    // A directory made after the files that points past the first file block
    // is MK-DOS's, whatever the count: MK-DOS then reads as many records as
    // it says, and the last one is left out.
    MicroDosFlavour countOnly = MicroDosFlavour::AoDos();
    countOnly.directoriesAtFirstFileBlock = false;
    MicroDosFlavour directoriesOnly = MicroDosFlavour::AoDos();
    directoriesOnly.countLiveRecordsOnly = false;  // a header that counts every record, as MK-DOS's
    const Case cases[] = {
        {"ao-dos", MicroDosFlavour::AoDos(), &disk::kAoDosSystem, 7},
        {"mk-dos_directories_with_a_count_of_live_records", countOnly, &disk::kMkDosSystem, 6},
        {"directory_after_files_at_the_first_block", directoriesOnly, &disk::kAoDosSystem, 7},
        {"mk-dos", MicroDosFlavour{}, &disk::kMkDosSystem, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DiskCatalogue> catalogue = disk::ReadCatalogue(DiskImage(AoDosDisk(c.flavour)));
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->system, c.system);
        EXPECT_EQ(catalogue->entries.size(), c.entries);
    }
}

} // namespace
