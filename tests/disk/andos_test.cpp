/*
 * Checks the ANDOS reader on disk images built in memory: RecogniseAndos has to tell such disks
 * from others, and ReadAndos has to turn one into a catalogue of entries, space counts and
 * problems. The tests fill a Fat12ImageBuilder with root entries, stored cluster chains and raw
 * bytes, build a DiskImage from it and read that. Sound disks are compared entry by entry and
 * their files read back. Damaged ones come from a table of cases, all made on the same two files,
 * and from a sweep over the bytes ahead of the data area.
 */
#include "disk/andos.h"

#include "andos.h"
#include "disk_test_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using disk::DiskCatalogue;
using disk::DiskEntry;
using disk::EntryType;
using disk::ProblemKind;
using disk_test::Bytes;
using disk_test::Fat12ImageBuilder;
using disk_test::HasProblem;
using disk_test::Pattern;
using disk_test::Problems;

namespace {

// Attribute bits of a FAT directory entry. The reader is expected to report the first as a
// protected file and the second as a hidden one, which stays in the listing.
constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kHidden = 0x02;

// Gives the first entry with exactly this full path, or null when there is none. The pointer leads
// into the catalogue's own list, so it is good only while that catalogue lives.
const DiskEntry *Find(const DiskCatalogue &catalogue, const std::string &path)
{
    const auto found = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
                                    [&](const DiskEntry &entry) { return entry.path == path; });
    return found == catalogue.entries.end() ? nullptr : &*found;
}

// A disk with nested directories, Cyrillic names, a deleted entry, a
// protected and a hidden file, a scattered file, files that end on a block
// and on a cluster boundary, and an empty file.
struct SampleDisk {
    Fat12ImageBuilder builder;
    // The sizes differ in how they fill clusters of 2048 bytes: 100 uses part of one, 2048 fills
    // one exactly, 5000 takes two and 904 bytes of a third, and 512 ends on a block inside a
    // cluster. The seeds differ too, so that one file's data cannot pass for another's.
    Bytes readme = Pattern(100, 1), game = Pattern(2048, 2), tetris = Pattern(5000, 3), block = Pattern(512, 4);

    SampleDisk()
    {
        // The two numbers are the directory's own and its parent's, with 0 for the root. Files
        // name their directory by the same number, so ИГРА, given 1, lies in Игры.
        builder.SetRootEntry(0, Fat12ImageBuilder::Directory("Игры", 1, 0));
        builder.SetRootEntry(1, Fat12ImageBuilder::File("README", "TXT", 0, 01000, builder.Store(readme, {2}), 100));
        auto protectedGame = Fat12ImageBuilder::File("ИГРА", "BIN", 1, 0400, builder.Store(game, {3}), 2048);
        protectedGame.attributes = kReadOnly;
        builder.SetRootEntry(2, protectedGame);
        builder.SetRootEntry(3, Fat12ImageBuilder::Directory("Старые игры", 2, 1));
        // The chain goes 10, 4, 7, down and then up, so a reader that took clusters in disk order
        // or as one run would give the wrong bytes.
        auto hiddenTetris = Fat12ImageBuilder::File("TETRIS", "", 2, 037000, builder.Store(tetris, {10, 4, 7}), 5000);
        hiddenTetris.attributes = kHidden;
        builder.SetRootEntry(4, hiddenTetris);
        // No data is stored for this file, so cluster 20 stays free in the FAT, as it would after
        // a deletion.
        auto deleted = Fat12ImageBuilder::File("GONE", "BIN", 0, 01000, 20, 700);
        // 0xE5 as the first byte of the name is how FAT marks a deleted entry.
        deleted.name[0] = 0xE5;
        builder.SetRootEntry(5, deleted);
        builder.SetRootEntry(6, Fat12ImageBuilder::File("EMPTY", "", 1, 01000, 0, 0));
        builder.SetRootEntry(7, Fat12ImageBuilder::File("BLOCK", "DAT", 0, 0160000, builder.Store(block, {5}), 512));
        // A directory numbered 0 stands for the disk's label here: it takes up a root slot but
        // must not appear among the entries.
        auto label = Fat12ImageBuilder::Directory("MY DISK", 0, 0);
        builder.SetRootEntry(8, label);
    }
};

TEST(AndosTest, ReadsEveryEntryOfABuiltDisk)
{
    SampleDisk sample;
    const disk::DiskImage image = sample.builder.Build();
    ASSERT_TRUE(disk::RecogniseAndos(image));
    const DiskCatalogue catalogue = disk::ReadAndos(image);
    EXPECT_TRUE(catalogue.problems.empty()) << Problems(catalogue);
    EXPECT_EQ(catalogue.system, &disk::kAndosSystem);
    EXPECT_EQ(catalogue.systemName, "ANDOS 3.30");

    // The columns after the type are size, load address, blocks, protected and hidden. Blocks
    // count whole clusters of four, so README.TXT with 100 bytes takes 4 and TETRIS with 5000
    // takes 12. A directory has no address and takes no blocks.
    const disk_test::ExpectedEntry expected[] = {
        {"Игры", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"Игры/ИГРА.BIN", EntryType::File, 2048, 0400, 4, true, false},
        {"Игры/Старые игры", EntryType::Directory, 0, std::nullopt, 0, false, false},
        {"Игры/Старые игры/TETRIS", EntryType::File, 5000, 037000, 12, false, true},
        {"Игры/EMPTY", EntryType::File, 0, 01000, 0, false, false},
        {"README.TXT", EntryType::File, 100, 01000, 4, false, false},
        {"BLOCK.DAT", EntryType::File, 512, 0160000, 4, false, false},
    };
    disk_test::ExpectEntries(catalogue, expected);
    EXPECT_EQ(disk::ReadFileData(image, *Find(catalogue, "README.TXT")), sample.readme);
    EXPECT_EQ(disk::ReadFileData(image, *Find(catalogue, "Игры/ИГРА.BIN")), sample.game);
    EXPECT_EQ(disk::ReadFileData(image, *Find(catalogue, "Игры/Старые игры/TETRIS")), sample.tetris);
    EXPECT_EQ(disk::ReadFileData(image, *Find(catalogue, "BLOCK.DAT")), sample.block);
    EXPECT_TRUE(disk::ReadFileData(image, *Find(catalogue, "Игры/EMPTY")).empty());
    EXPECT_EQ(Find(catalogue, "Игры/Старые игры/TETRIS")->data.size(), 3u) << "three scattered clusters";

    // README, ИГРА and BLOCK take one cluster each and TETRIS three; EMPTY and the deleted file
    // take none.
    const std::uint32_t usedClusters = 6;
    EXPECT_EQ(catalogue.totalBlocks, 1600u);
    EXPECT_EQ(catalogue.freeBlocks, (Fat12ImageBuilder::kClusterCount - usedClusters) * 4u);
    EXPECT_EQ(catalogue.usedBlocks, 1600u - catalogue.freeBlocks);
    // Nine slots were filled, the label's among them, and the deleted one is given back.
    EXPECT_EQ(catalogue.freeEntries, Fat12ImageBuilder::kRootEntries - 9 + 1) << "the deleted entry is free";
    EXPECT_FALSE(catalogue.bootable) << "no system file";
}

TEST(AndosTest, ReadsAnEmptyDisk)
{
    // Nothing but the builder's own boot sector and tables: the reader must find no entries and
    // count every cluster and root slot as free.
    const Fat12ImageBuilder builder;
    const DiskCatalogue catalogue = disk::ReadAndos(builder.Build());
    EXPECT_TRUE(catalogue.entries.empty());
    EXPECT_TRUE(catalogue.problems.empty()) << Problems(catalogue);
    EXPECT_EQ(catalogue.freeBlocks, Fat12ImageBuilder::kClusterCount * 4u);
    EXPECT_EQ(catalogue.freeEntries, Fat12ImageBuilder::kRootEntries);
    EXPECT_FALSE(catalogue.bootable);
}

TEST(AndosTest, ABootBlockAndTheSystemFileMakeTheDiskBootable)
{
    Fat12ImageBuilder builder;
    builder.SetRootEntry(0, Fat12ImageBuilder::Directory("SYSTEM", 1, 0));
    builder.SetRootEntry(1, Fat12ImageBuilder::File("ANDOS", "SYS", 1, 0177777, builder.Store(Pattern(3000, 5), {2, 3}), 3000));
    // The builder's boot block is accepted as it is, so with the system file present the disk
    // boots. The next step changes the first word alone, which shows that the file is not enough
    // by itself.
    EXPECT_TRUE(disk::ReadAndos(builder.Build()).bootable);
    disk_test::PutWord(builder.Image(), 0, 0x3CEB); // a PC's jump: no BK code to run
    EXPECT_FALSE(disk::ReadAndos(builder.Build()).bootable);
}

TEST(AndosTest, SystemNameCarriesTheVersionOnlyWhereTheDiskGivesIt)
{
    // The version comes from the label: "ANDOS V3.10" gives "ANDOS 3.10", while a label without
    // one leaves the bare system name.
    EXPECT_EQ(disk::ReadAndos(Fat12ImageBuilder("ANDOS V3.10").Build()).systemName, "ANDOS 3.10");
    EXPECT_EQ(disk::ReadAndos(Fat12ImageBuilder("NO NAME").Build()).systemName, "ANDOS");
}

TEST(AndosTest, RecognisesOnlyFat12DisksWithTheSystemsMark)
{
    // The label says nothing of ANDOS here, so recognition has to rest on the name field at offset
    // 4. Overwriting that field next takes the last mark away.
    Fat12ImageBuilder builder("NO NAME");
    EXPECT_TRUE(disk::RecogniseAndos(builder.Build())) << "the mark in the name field";
    disk_test::PutBytes(builder.Image(), 4, disk_test::BkName("MSDOS", 5));
    EXPECT_FALSE(disk::RecogniseAndos(builder.Build()));
    EXPECT_FALSE(disk::RecogniseAndos(disk::DiskImage(Bytes(disk::kImageSize800))));
    EXPECT_FALSE(disk::RecogniseAndos(disk::DiskImage(Bytes(40, 0xFF))));
    Fat12ImageBuilder noClusters;
    // Offset 0x13 of a FAT parameter block holds the volume's count of sectors. The data area
    // begins at block 12, so a count of 12 leaves no room for even one cluster.
    disk_test::PutWord(noClusters.Image(), 0x13, 12); // the volume ends before its data
    EXPECT_FALSE(disk::RecogniseAndos(noClusters.Build()));
}

// A damaged disk: what is wrong is told, and nothing is read from outside the image.
struct DamageCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores only.
    const char *name;
    std::function<void(Fat12ImageBuilder &)> damage;
    ProblemKind kind;
    // A piece of the message is enough, as in "at cluster 1".
    const char *text;
};

// The ground each case damages: FIRST in clusters 2, 3, 4 and SECOND in 5, 6, in root slots 0 and
// 1. Cases that add entries therefore start at slot 2, and changing these chains changes the
// numbers expected in the messages.
void StoreTwoFiles(Fat12ImageBuilder &builder)
{
    builder.SetRootEntry(0, Fat12ImageBuilder::File("FIRST", "", 0, 01000, builder.Store(Pattern(5000, 1), {2, 3, 4}), 5000));
    builder.SetRootEntry(1, Fat12ImageBuilder::File("SECOND", "", 0, 01000, builder.Store(Pattern(3000, 2), {5, 6}), 3000));
}

// SetFat(3, 2) turns FIRST's chain into 2, 3, 2, a loop at 2; SetFat(5, 3) leads SECOND into a
// cluster FIRST holds. In ImageEndsEarly the image keeps clusters 2 to 5 whole and 100 bytes of
// cluster 6, where SECOND still needs 3000 - 2048 = 952. SetFatCopy counts copies from 0, the
// message from 1.
const DamageCase kDamageCases[] = {
    {"ChainLoops", [](Fat12ImageBuilder &b) { b.SetFat(3, 2); }, ProblemKind::ChainLoop, "FAT chain loops at cluster 2"},
    {"ChainsCross", [](Fat12ImageBuilder &b) { b.SetFat(5, 3); }, ProblemKind::ChainCrossed,
     "FAT chain crosses that of FIRST at cluster 3"},
    {"ChainEndsEarly", [](Fat12ImageBuilder &b) { b.SetFat(3, 0xFFF); }, ProblemKind::ChainEndsEarly,
     "FAT chain ends at cluster 3 after 2 of 3 clusters"},
    {"ChainRunsIntoAFreeCluster", [](Fat12ImageBuilder &b) { b.SetFat(3, 30); }, ProblemKind::ChainEndsEarly,
     "FAT chain runs into a free cluster"},
    {"ChainRunsPastTheSize", [](Fat12ImageBuilder &b) { b.SetFat(6, 7); b.SetFat(7, 0xFFF); }, ProblemKind::CountMismatch,
     "FAT chain runs past the file's size, on to cluster 7"},
    {"ChainLeavesTheVolume", [](Fat12ImageBuilder &b) { b.SetFat(2, 4000); }, ProblemKind::OutsideImage,
     "FAT chain points outside the volume, at cluster 4000"},
    {"ChainPointsAtAReservedValue", [](Fat12ImageBuilder &b) { b.SetFat(2, 1); }, ProblemKind::OutsideImage,
     "at cluster 1"},
    {"ImageEndsEarly", [](Fat12ImageBuilder &b) { b.Image().resize(Fat12ImageBuilder::kDataOffset + 4 * 2048 + 100); },
     ProblemKind::OutsideImage, "cluster 6 extends past the end of the image"},
    {"FatCopiesDisagree", [](Fat12ImageBuilder &b) { b.SetFatCopy(1, 40, 0xFFF); }, ProblemKind::FreeSpaceMismatch,
     "FAT copy 2 differs from the first at 1 cluster"},
    {"ClusterBelongsToNoFile", [](Fat12ImageBuilder &b) { b.SetFat(50, 0xFFF); }, ProblemKind::LostSpace,
     "1 cluster marked in use in the FAT belongs to no file, from cluster 50 on"},
    {"EmptyFileWithACluster",
     [](Fat12ImageBuilder &b) { b.SetRootEntry(2, Fat12ImageBuilder::File("NOUGHT", "", 0, 01000, 9, 0)); },
     ProblemKind::CountMismatch, "an empty file points at cluster 9"},
    {"DirectoriesFormALoop",
     [](Fat12ImageBuilder &b) {
         // Each directory names the other as its parent, so following parents never gets to the
         // root.
         b.SetRootEntry(2, Fat12ImageBuilder::Directory("ONE", 1, 2));
         b.SetRootEntry(3, Fat12ImageBuilder::Directory("TWO", 2, 1));
     },
     ProblemKind::DirectoryLoop, "lies in a loop of directories"},
    {"ParentDirectoryMissing",
     [](Fat12ImageBuilder &b) { b.SetRootEntry(2, Fat12ImageBuilder::File("ORPHAN", "", 7, 01000, 0, 0)); },
     ProblemKind::Unreadable, "belongs to directory number 7, which is not on the disk"},
    {"NameHasAnUndecodableCode",
     [](Fat12ImageBuilder &b) {
         auto entry = Fat12ImageBuilder::File("BAD", "", 0, 01000, 0, 0);
         entry.name[1] = 0201;
         b.SetRootEntry(2, entry);
     },
     ProblemKind::UndecodableName, "the name holds code 0201, which has no character"},
    {"FatSubdirectoryHoldsItself",
     [](Fat12ImageBuilder &b) {
         // A directory in the plain FAT manner, marked by attribute 0x10 and holding its entries
         // in a cluster of its own.
         auto directory = Fat12ImageBuilder::File("SELF", "", 0, 0, 20, 0);
         directory.attributes = 0x10;
         b.SetRootEntry(2, directory);
         b.SetFat(20, 0xFFF);
         // Data clusters are numbered from 2, so cluster 20 lies 18 clusters into the data area.
         const std::size_t at = Fat12ImageBuilder::kDataOffset + 18 * Fat12ImageBuilder::kClusterBytes;
         disk_test::PutBytes(b.Image(), at, disk_test::BkName("AGAIN", 11));
         // In a FAT directory entry the attributes are at 0x0B and the first cluster at 0x1A.
         // AGAIN points back to cluster 20, the one it is written in, so a reader that went down
         // without remembering would never stop.
         b.Image()[at + 0x0B] = 0x10;
         disk_test::PutWord(b.Image(), at + 0x1A, 20);
     },
     ProblemKind::DirectoryLoop, "leads back to a directory already read, at cluster 20"},
};

class AndosDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(AndosDamageTest, TellsTheDamageAndStaysInsideTheImage)
{
    Fat12ImageBuilder builder;
    StoreTwoFiles(builder);
    // The damage comes after the files are stored, since it changes links that Store has made.
    GetParam().damage(builder);
    const disk::DiskImage image = builder.Build();
    const DiskCatalogue catalogue = disk::ReadAndos(image);
    EXPECT_TRUE(HasProblem(catalogue, GetParam().kind, GetParam().text)) << Problems(catalogue);
    disk_test::ExpectExtentsInside(image, catalogue);
}

INSTANTIATE_TEST_SUITE_P(Damage, AndosDamageTest, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

TEST(AndosTest, AnyDamagedSystemByteLeavesEveryExtentInsideTheImage)
{
    SampleDisk sample;
    // The disk up to the last cluster in use: enough for every chain, and quick to copy.
    const Bytes original(sample.builder.Image().begin(),
                         sample.builder.Image().begin() + Fat12ImageBuilder::kDataOffset + 12 * Fat12ImageBuilder::kClusterBytes);
    // Every byte of the boot sector, the tables and the root, set to two values in turn.
    for (std::size_t at = 0; at < Fat12ImageBuilder::kDataOffset; ++at) {
        // The values pull FAT links, sizes and parameter fields towards very large and very small
        // numbers.
        for (const std::uint8_t value : {std::uint8_t{0xFF}, std::uint8_t{0x03}}) {
            Bytes damaged = original;
            damaged[at] = value;
            const disk::DiskImage image(damaged);
            const DiskCatalogue catalogue = disk::ReadAndos(image);
            for (const DiskEntry &entry : catalogue.entries) {
                // Summed in 64 bits, so that bad lengths cannot wrap round and pass the check
                // against the file's size.
                std::uint64_t length = 0;
                for (const disk::Extent &extent : entry.data) {
                    ASSERT_TRUE(image.Contains(extent.offset, extent.length)) << "byte " << at << ": " << entry.path;
                    length += extent.length;
                }
                ASSERT_LE(length, entry.size) << "byte " << at << ": " << entry.path;
            }
        }
    }
}

TEST(AndosTest, ReadsAnUnusableParameterBlockAsAProblem)
{
    // ReadAndos is called without asking RecogniseAndos first: a block of zeros has to end in a
    // reported problem and an empty catalogue.
    const DiskCatalogue catalogue = disk::ReadAndos(disk::DiskImage(Bytes(1024)));
    EXPECT_TRUE(catalogue.entries.empty());
    EXPECT_TRUE(HasProblem(catalogue, ProblemKind::Unreadable, "no FAT12 parameter block"));
}

} // namespace
