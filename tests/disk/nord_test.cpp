/*
 * Checks the reading of NORD disks, which share MicroDOS's record layout but leave the header's
 * first file block at 0 and keep a second copy of the catalogue. NordDisk builds one nested
 * catalogue with a chosen boot text. One test reads it in full through ReadCatalogue; the other
 * removes the boot name, the copy or both, to see by which of them the system is known.
 */
#include "disk/disk_systems.h"
#include "disk/nord.h"
#include "nord.h"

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

// Nested directories, a file with NORD's status 4, and the catalogue's copy.
Bytes NordDisk(const std::string &bootText)
{
    // The last argument of AddDirectory is the parent's number, which nests the three directories:
    // 1 at the top, 2 in 1, 3 in 2. The files are added out of tree order, so the reader has to do
    // the ordering.
    MicroDosImageBuilder builder(MicroDosFlavour::Nord(bootText));
    builder.AddDirectory("БК-11", 1, 0);
    builder.AddDirectory("BASE", 2, 1);
    builder.AddDirectory("ДИСК_СТРУК.F:", 3, 2);
    builder.AddFile("NORD-10-11v3.5", 0, 01000, Pattern(1024, 1), 4);
    builder.AddFile("HELP      ....", 3, 040000, Pattern(2000, 2));
    builder.AddFile("NEWMAX    .STR", 3, 010400, Pattern(469, 3));
    builder.AddFile("BASIC", 1, 01000, Pattern(600, 4));
    return builder.Finish();
}

TEST(NordReader, ReadsNestedDirectoriesAndNamesTheRelease)
{
    const DiskImage image(NordDisk("NORD v2.11, somewhere"));
    const std::optional<DiskCatalogue> catalogue = disk::ReadCatalogue(image);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->system, &disk::kNordSystem);
    // The release comes from the boot text, not from the file NORD-10-11v3.5, whose name carries
    // another number.
    EXPECT_EQ(catalogue->systemName, "NORD 2.11");
    EXPECT_TRUE(catalogue->problems.empty()) << Problems(*catalogue);
    // "NEWMAX    .STR" loses the padding before its dot, but "HELP      ....", with nothing but
    // dots after it, keeps its spaces. Status 4 must not make NORD-10-11v3.5 a protected file.
    const disk_test::ExpectedEntry expected[] = {
        {"БК-11", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"БК-11/BASE", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"БК-11/BASE/ДИСК_СТРУК.F:", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"БК-11/BASE/ДИСК_СТРУК.F:/HELP      ....", EntryType::File, 2000, 040000, 4, false, false},
        {"БК-11/BASE/ДИСК_СТРУК.F:/NEWMAX.STR", EntryType::File, 469, 010400, 1, false, false},
        {"БК-11/BASIC", EntryType::File, 600, 01000, 2, false, false},
        {"NORD-10-11v3.5", EntryType::File, 1024, 01000, 2, false, false},
    };
    disk_test::ExpectEntries(*catalogue, expected);
    EXPECT_EQ(disk::ReadFileData(image, catalogue->entries[3]), Pattern(2000, 2));
    // 98 blocks count as used before any file; 1024, 2000, 469 and 600 bytes add 2, 4, 1 and 2,
    // which makes 107.
    EXPECT_EQ(catalogue->usedBlocks, 98u + 2 + 4 + 1 + 2);
    // The catalogue has only blocks 0-9, since its copy starts at block 10: (5120 - 320) / 24 =
    // 200 records, less the 7 in use.
    EXPECT_EQ(catalogue->freeEntries, (10u * 512 - 0500) / 030 - 7);
}

TEST(NordReader, IsKnownByItsBootNameOrItsCopiedCatalogueAndNeverReadAsAnEmptyDisk)
{
    struct Case {
        const char *name;
        std::string bootText;
        bool breakCopy;
        std::optional<std::string> systemName; // none: no system reads it
    };
    // Either sign is enough alone, but only the boot text gives a release: the copy by itself
    // yields plain "NORD".
    const Case cases[] = {
        {"boot_name_and_copy", "NORD v3.5", false, "NORD 3.5"},
        {"copy_alone", "", false, "NORD"},
        {"boot_name_alone", "NORD v3.5", true, "NORD 3.5"},
        {"neither", "", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = NordDisk(c.bootText);
        // The first name byte of record 0 in the copy, at block 10. Flipping all its bits is sure
        // to make the copy differ from the original, while the catalogue that is read stays
        // intact.
        if (c.breakCopy)
            bytes[10 * 512 + 0500 + 2] ^= 0xFF;
        const DiskImage image(bytes);
        const std::optional<DiskCatalogue> catalogue = disk::ReadCatalogue(image);
        ASSERT_EQ(catalogue.has_value(), c.systemName.has_value());
        if (catalogue) {
            EXPECT_EQ(catalogue->systemName, *c.systemName);
            EXPECT_EQ(catalogue->entries.size(), 7u);
        } else {
            // Taken for plain MicroDOS by its label, whose catalogue it cannot hold.
            EXPECT_EQ(disk::WhyNoSystemReads(image), "MicroDOS: the header leaves no room for a catalogue (first file block 0)");
        }
    }
}

} // namespace
