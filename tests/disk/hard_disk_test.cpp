// BK hard disks: the container, the partition table, the logical disks read
// as ordinary volumes, `IMAGE@N` names, and writing into one logical disk
// without touching a byte outside it.

#include "andos.h"
#include "disk/altpro_partitions.h"
#include "disk/disk_systems.h"
#include "disk/hard_disk.h"
#include "disk/hard_disk_edit.h"
#include "disk/hdd_container.h"
#include "disk/logical_disk_name.h"
#include "mkdos.h"

#include "disk_test_images.h"
#include "hard_disk_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using namespace disk;
using disk_test::BuildHardDisk;
using disk_test::HardDiskSpec;

std::optional<HardDiskLayout> LayoutOf(const disk_test::Bytes &file)
{
    const std::size_t head = std::min(file.size(), kHardDiskHeadSize);
    return HardDiskLayoutOf(std::span<const std::uint8_t>(file.data(), head), file.size());
}

std::string ProblemTexts(const std::vector<DiskProblem> &problems)
{
    std::string text;
    for (const DiskProblem &problem : problems)
        text += "[" + problem.path + "] " + problem.text + "\n";
    return text;
}

std::optional<DiskCatalogue> CatalogueOf(const std::string &path, unsigned number)
{
    InputFile input(path);
    const std::optional<HardDiskLayout> layout = ReadHardDiskLayout(input);
    if (!layout || number >= layout->disks.size())
        return std::nullopt;
    return ReadCatalogue(ReadLogicalDisk(input, layout->disks[number]));
}

bool HasEntry(const DiskCatalogue &catalogue, const std::string &path)
{
    return std::any_of(catalogue.entries.begin(), catalogue.entries.end(),
                       [&](const DiskEntry &entry) { return entry.path == path; });
}

TEST(HardDiskLayout, SampleDiskShowsContainerTableAndCutLogicalDisk)
{
    const disk_test::Bytes file = BuildHardDisk(disk_test::SampleHardDiskSpec());
    const std::optional<HardDiskLayout> layout = LayoutOf(file);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->container.kind, ContainerKind::Hdi);
    EXPECT_TRUE(layout->container.integrityKept);
    EXPECT_EQ(layout->container.model, "TEST IDE DISK");
    EXPECT_EQ(layout->table.geometry, (DriveGeometry{6, 16, 40}));
    EXPECT_EQ(layout->table.bootDrive, 1u);
    EXPECT_TRUE(layout->Truncated());
    EXPECT_TRUE(layout->problems.empty()) << ProblemTexts(layout->problems);
    ASSERT_EQ(layout->disks.size(), 3u);
    const bool protectedness[] = {false, true, false};
    const bool cut[] = {false, false, true};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout->disks[i].entry.firstBlock, disk_test::kSampleFirstBlocks[i]);
        EXPECT_EQ(layout->disks[i].offset, kIdentificationSize + disk_test::kSampleFirstBlocks[i] * kBlockSize);
        EXPECT_EQ(layout->disks[i].entry.writeProtected, protectedness[i]);
        EXPECT_EQ(layout->disks[i].Cut(), cut[i]);
    }
    EXPECT_EQ(layout->disks[2].readable, 300u * kBlockSize);
}

TEST(HardDiskLayout, LogicalDisksReadAsTheirVolumesAndACutOneKeepsWhatLiesInside)
{
    TempDir dir;
    const std::string path = dir.file("disk.hdi");
    WriteBytes(path, BuildHardDisk(disk_test::SampleHardDiskSpec()));
    const struct {
        unsigned number;
        const DiskSystem *system;
        const char *file;
    } kRows[] = {{0, &kMkDosSystem, "ALPHA"}, {1, &kAndosSystem, "BETA.TXT"}, {2, &kAndosSystem, "FIRST.TXT"}};
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.number);
        const std::optional<DiskCatalogue> catalogue = CatalogueOf(path, row.number);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->system, row.system);
        EXPECT_TRUE(HasEntry(*catalogue, row.file));
    }
    const std::optional<DiskCatalogue> cut = CatalogueOf(path, 2);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(HasEntry(*cut, "LAST.TXT"));
    EXPECT_TRUE(std::any_of(cut->problems.begin(), cut->problems.end(), [](const DiskProblem &problem) {
        return problem.path == "LAST.TXT" && problem.kind == ProblemKind::OutsideImage;
    })) << disk_test::Problems(*cut);
    EXPECT_FALSE(std::any_of(cut->problems.begin(), cut->problems.end(),
                             [](const DiskProblem &problem) { return problem.path == "FIRST.TXT"; }));
}

TEST(HardDiskLayout, RawDiskIsFoundByItsTableAndFloppiesAreNot)
{
    HardDiskSpec spec = disk_test::SampleHardDiskSpec();
    spec.hdi = false;
    const std::optional<HardDiskLayout> raw = LayoutOf(BuildHardDisk(spec));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->container.kind, ContainerKind::Raw);
    EXPECT_EQ(raw->disks.size(), 3u);
    EXPECT_EQ(raw->disks[0].offset, 40u * kBlockSize);

    TempDir dir;
    const std::string floppy = dir.file("floppy.img");
    CreateResult refusal;
    const std::optional<DiskImage> blank = BlankImage({&kAndosSystem, kImageSize800, ""}, refusal);
    ASSERT_TRUE(blank);
    WriteBytes(floppy, disk_test::Bytes(blank->All().begin(), blank->All().end()));
    InputFile input(floppy);
    EXPECT_FALSE(ReadHardDiskLayout(input));
}

TEST(HardDiskLayout, IdentificationBlockIsCheckedButNeverRefusesTheDisk)
{
    disk_test::Bytes file = BuildHardDisk(disk_test::SampleHardDiskSpec());
    file[511] ^= 1; // the integrity byte; the geometry still agrees with the sector count
    std::optional<HardDiskLayout> layout = LayoutOf(file);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->container.kind, ContainerKind::Hdi);
    EXPECT_FALSE(layout->container.integrityKept);
    EXPECT_NE(ProblemTexts(layout->problems).find("integrity byte"), std::string::npos);
    EXPECT_EQ(layout->disks.size(), 3u);

    file[2 * 61] = 1; // the sector count disagrees with the geometry, the integrity byte kept: said, and still read
    file[511] = static_cast<std::uint8_t>(-std::accumulate(file.begin(), file.begin() + 511, 0u) & 0xFF);
    layout = LayoutOf(file);
    ASSERT_TRUE(layout);
    EXPECT_NE(ProblemTexts(layout->problems).find("its sector count (69376) differs from its geometry's (3840)"),
              std::string::npos)
        << ProblemTexts(layout->problems);

    file[2 * 61] = 0;
    file[2 * 60] ^= 1; // and now the sector count disagrees too, and the signature is gone: no identification block
    file[510] = 0;
    EXPECT_FALSE(ReadHdiHeader(file));
}

// A table of logical disks given as {start, blocks}.
HardDiskSpec TableSpec(DriveGeometry geometry, std::vector<std::pair<std::uint16_t, std::uint16_t>> disks,
                       std::optional<unsigned> count = std::nullopt)
{
    HardDiskSpec spec;
    spec.geometry = geometry;
    for (const auto &[start, blocks] : disks) {
        disk_test::LogicalDiskSpec logical;
        logical.start = start;
        logical.blocks = blocks;
        spec.disks.push_back(logical);
    }
    spec.count = count;
    return spec;
}

// Each fault of the table is a clear problem, and the logical disks it
// concerns are not sound (never written).
TEST(AltProTable, FaultsAreClearProblems)
{
    const struct {
        const char *name;
        HardDiskSpec spec;
        const char *text;
        std::vector<bool> sound;
    } kRows[] = {
        {"zero geometry", TableSpec({0, 16, 40}, {{1, 100}}), "a geometry of zero", {}},
        {"no disks", TableSpec({6, 16, 40}, {}), "no logical disks", {}},
        {"count beyond the table", TableSpec({6, 16, 40}, {{1, 100}}, 200), "200 logical disks counted", {}},
        {"start past the end", TableSpec({6, 16, 40}, {{1, 100}, {100, 10}}), "logical disk 1 starts past the end", {true, false}},
        {"end past the end", TableSpec({6, 16, 40}, {{90, 1000}}), "logical disk 0 ends past the end", {false}},
        {"head the drive lacks", TableSpec({6, 4, 40}, {{9, 10}}), "starts at head 9 of a drive with 4 heads", {false}},
        {"overlapping disks", TableSpec({6, 16, 40}, {{1, 100}, {2, 100}, {5, 40}}), "logical disk 1 overlaps logical disk 0",
         {false, false, true}},
        {"over the table", TableSpec({6, 16, 40}, {{0, 100}}), "covers the partition table", {false}},
    };
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.name);
        const AltProTable table = ReadAltProTable(disk_test::AltProTableBlock(row.spec));
        EXPECT_NE(ProblemTexts(table.problems).find(row.text), std::string::npos) << ProblemTexts(table.problems);
        EXPECT_FALSE(IsPlausibleAltProTable(table));
        if (!row.sound.empty()) {
            ASSERT_EQ(table.disks.size(), row.sound.size());
            for (std::size_t i = 0; i < row.sound.size(); ++i)
                EXPECT_EQ(table.disks[i].sound, row.sound[i]) << i;
        }
    }
    const HardDiskSpec many = TableSpec({6, 16, 40}, {{1, 10}}, 200);
    EXPECT_TRUE(ReadAltProTable(disk_test::AltProTableBlock(many)).disks.empty());
}

TEST(LogicalDiskName, AnExistingFileOfThatExactNameWins)
{
    TempDir dir;
    WriteBytes(dir.file("disk.hdi"), {1});
    WriteBytes(dir.file("odd@2"), {1});
    const struct {
        std::string operand;
        std::string path;
        std::optional<unsigned> number;
    } kRows[] = {
        {dir.file("disk.hdi@3"), dir.file("disk.hdi"), 3u},
        {dir.file("disk.hdi@0"), dir.file("disk.hdi"), 0u},
        {dir.file("odd@2"), dir.file("odd@2"), std::nullopt},
        {dir.file("disk.hdi@x"), dir.file("disk.hdi@x"), std::nullopt},
        {dir.file("disk.hdi@"), dir.file("disk.hdi@"), std::nullopt},
        {dir.file("disk.hdi@124"), dir.file("disk.hdi@124"), std::nullopt},
    };
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.operand);
        const ImageOperand operand = SplitImageOperand(row.operand);
        EXPECT_EQ(operand.path, row.path);
        EXPECT_EQ(operand.logicalDisk, row.number);
    }
}

class LogicalDiskEdit : public ::testing::TestWithParam<ImageReplacement> {
protected:
    void SetUp() override
    {
        path = dir.file("disk.hdi");
        original = BuildHardDisk(disk_test::SampleHardDiskSpec());
        WriteBytes(path, original);
    }
    TempDir dir;
    std::string path;
    disk_test::Bytes original;
};

TEST_P(LogicalDiskEdit, ChangesOnlyTheLogicalDisksBytes)
{
    const disk_test::Bytes data = disk_test::Pattern(5000, 7);
    const EditResult result =
        EditLogicalDisk(path, 0, {{EditStepKind::Add, "", {"GAMMA", 01000, data}, false}}, GetParam());
    ASSERT_EQ(result.outcome, EditOutcome::Written) << EditOutcomeText(result);
    if (GetParam() == ImageReplacement::Copy) {
        EXPECT_FALSE(result.cloned);
    }
    const disk_test::Bytes changed = ReadBytes(path);
    ASSERT_EQ(changed.size(), original.size());
    const std::size_t from = kIdentificationSize + 40 * kBlockSize;
    const std::size_t to = from + 1600 * kBlockSize;
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + from, changed.begin()));
    EXPECT_TRUE(std::equal(original.begin() + to, original.end(), changed.begin() + to));
    EXPECT_FALSE(std::equal(original.begin() + from, original.begin() + to, changed.begin() + from));
    const std::optional<DiskCatalogue> catalogue = CatalogueOf(path, 0);
    ASSERT_TRUE(catalogue);
    ASSERT_TRUE(HasEntry(*catalogue, "GAMMA"));
    EXPECT_TRUE(HasEntry(*catalogue, "ALPHA"));
    InputFile input(path);
    const DiskImage volume = ReadLogicalDisk(input, ReadHardDiskLayout(input)->disks[0]);
    const auto gamma = std::find_if(catalogue->entries.begin(), catalogue->entries.end(),
                                    [](const DiskEntry &entry) { return entry.path == "GAMMA"; });
    EXPECT_EQ(ReadFileData(volume, *gamma), data);
    EXPECT_TRUE(dir.entries() == std::vector<std::string>{"disk.hdi"});
}

TEST_P(LogicalDiskEdit, RefusalsLeaveTheImageAsItWas)
{
    WriteBytes(dir.file("floppy.img"), disk_test::Bytes(kImageSize800, 0));
    const EditStep add{EditStepKind::Add, "", {"NEW", 01000, {1, 2, 3}}, false};
    const struct {
        const char *name;
        std::string image;
        unsigned number;
        EditOutcome outcome;
        const char *text;
    } kRows[] = {
        {"protected", path, 1, EditOutcome::LogicalDiskProtected, "logical disk 1 is write-protected"},
        {"cut short", path, 2, EditOutcome::LogicalDiskCut, "logical disk 2 is cut short"},
        {"no such disk", path, 3, EditOutcome::NoSuchLogicalDisk, "no logical disk 3"},
        {"a floppy", dir.file("floppy.img"), 0, EditOutcome::NotAHardDisk, "not a hard-disk image"},
    };
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.name);
        const EditResult result = EditLogicalDisk(row.image, row.number, {add}, GetParam());
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_NE(EditOutcomeText(result).find(row.text), std::string::npos) << EditOutcomeText(result);
    }
    EXPECT_EQ(ReadBytes(path), original);
}

// The window's view names entries "N/PATH": a call goes to one logical disk.
TEST(HardDiskViewEdit, PathsNameTheLogicalDiskAndOneCallChangesOne)
{
    TempDir dir;
    const std::string path = dir.file("disk.hdi");
    WriteBytes(path, BuildHardDisk(disk_test::SampleHardDiskSpec()));
    const EditStep add{EditStepKind::Add, "0", {"NEW", 01000, {1, 2, 3}}, false};
    EditStep other = add;
    other.path = "2";
    const struct {
        const char *name;
        std::vector<EditStep> steps;
        EditOutcome outcome;
    } kRows[] = {
        {"the image's top", {{EditStepKind::MakeDirectory, "DIR", {}, false}}, EditOutcome::NoSuchLogicalDisk},
        {"a logical disk itself", {{EditStepKind::Delete, "0", {}, true}}, EditOutcome::NoSuchLogicalDisk},
        {"two logical disks", {add, other}, EditOutcome::NoSuchLogicalDisk},
        {"a protected one", {{EditStepKind::Delete, "1/BETA.TXT", {}, true}}, EditOutcome::LogicalDiskProtected},
    };
    const disk_test::Bytes before = ReadBytes(path);
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EditHardDiskView(path, row.steps).outcome, row.outcome);
    }
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_EQ(EditHardDiskView(path, {add, {EditStepKind::Delete, "0/ALPHA", {}, false}}).outcome, EditOutcome::Written);
    const std::optional<DiskCatalogue> catalogue = CatalogueOf(path, 0);
    ASSERT_TRUE(catalogue);
    EXPECT_TRUE(HasEntry(*catalogue, "NEW"));
    EXPECT_FALSE(HasEntry(*catalogue, "ALPHA"));
}

INSTANTIATE_TEST_SUITE_P(Replacements, LogicalDiskEdit,
                         ::testing::Values(ImageReplacement::CloneWhereSupported, ImageReplacement::Copy),
                         [](const auto &info) { return info.param == ImageReplacement::Copy ? "Copy" : "Clone"; });

} // namespace
