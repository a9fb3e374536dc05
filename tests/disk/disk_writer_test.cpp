// Writing MK-DOS and ANDOS images: blank images made here, files added,
// removed and put in directories, then read back by the readers and passed
// by check. Every refusal leaves the image byte for byte as it was.

#include "andos.h"
#include "disk/andos.h"
#include "disk/andos_writer.h"
#include "disk/disk_check.h"
#include "disk/disk_edit.h"
#include "disk/disk_systems.h"
#include "disk/fat12.h"
#include "disk/microdos.h"
#include "disk/mkdos_writer.h"
#include "mkdos.h"
#include "rt11.h"

#include "disk_test_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace disk;
using disk_test::Bytes;
using disk_test::Pattern;

// Builds a fresh image in memory through BlankImage. A refusal is recorded as a test failure with
// its reason, and an empty image is returned instead of reading an optional that holds nothing, so
// the caller goes on and fails in its own checks.
DiskImage Blank(const DiskSystem *system, std::size_t size = kImageSize800, const std::string &label = "")
{
    CreateResult refusal;
    std::optional<DiskImage> image = BlankImage({system, size, label}, refusal);
    EXPECT_TRUE(image) << CreateOutcomeText(refusal);
    return image ? *image : DiskImage(ImageBytes{});
}

// The defaults describe a plain add: load address 01000 (octal, 512), the root directory as an
// empty path, and no replacing. The data is taken by value and moved into the step, so callers can
// pass a temporary without a second copy.
EditStep AddStep(const std::string &name, Bytes data, std::uint16_t address = 01000, const std::string &directory = "",
                 bool replace = false)
{
    return {EditStepKind::Add, directory, {name, address, std::move(data)}, replace};
}

// The last value in the braces is the same member that AddStep fills with its replace flag; for a
// deletion it carries force, which is what lets a protected file go.
EditStep DeleteStep(const std::string &path, bool force = false) { return {EditStepKind::Delete, path, {}, force}; }
EditStep MkdirStep(const std::string &path) { return {EditStepKind::MakeDirectory, path, {}, false}; }
// The change is assigned after the braces, because they fill the step's leading members by
// position. Callers name the fields they want changed, as in {.address = 02000}, and the others
// keep their default, which is how a step can alter one field and leave the rest of the entry
// alone.
EditStep ChangeStep(const std::string &path, EntryChange change)
{
    EditStep step{EditStepKind::Change, path, {}, false};
    step.change = std::move(change);
    return step;
}

// Reads the catalogue anew from the image's bytes at each call, so a test sees what an edit really
// stored. An unreadable image fails the test and yields an empty catalogue. The result is a value:
// a pointer taken from it lives no longer than it does.
DiskCatalogue Catalogue(const DiskImage &image)
{
    std::optional<DiskCatalogue> catalogue = ReadCatalogue(image);
    EXPECT_TRUE(catalogue);
    return catalogue ? *catalogue : DiskCatalogue{};
}

// Compares the whole path, directories and letter case included, and returns null when nothing
// matches. The pointer leads into the given catalogue's entries, so with a temporary catalogue it
// may be used within that same expression and not kept.
const DiskEntry *Find(const DiskCatalogue &catalogue, const std::string &path)
{
    for (const DiskEntry &entry : catalogue.entries)
        if (entry.path == path)
            return &entry;
    return nullptr;
}

// Applies the steps, which must all be done, and checks the result.
void EditAll(DiskImage &image, const std::vector<EditStep> &steps)
{
    // The steps run as one batch on the caller's image, in the order given, so a later step may
    // rely on what an earlier one made.
    const EditResult result = EditInMemory(image, steps);
    // An otherwise empty catalogue that carries the edit's problems, because the printing helper
    // takes a catalogue and not a list of problems.
    DiskCatalogue found;
    found.problems = result.problems;
    // A fatal assertion in a helper leaves the helper and not the test that called it, so the
    // test's later lines still run after a failure here.
    ASSERT_EQ(result.outcome, EditOutcome::Written) << EditOutcomeText(result) << disk_test::Problems(found);
    for (std::size_t i = 0; i < result.steps.size(); ++i)
        EXPECT_EQ(result.steps[i].outcome, StepOutcome::Done) << "step " << i << ": " << StepText(result.steps[i]);
    // Checks the image from the outside as well: the catalogue is read back by the reader and must
    // pass the disk check, whatever the edit itself reported.
    EXPECT_TRUE(CheckDisk(Catalogue(image)).empty()) << disk_test::Problems(Catalogue(image));
}

// One step that must be refused with the outcome, leaving the image as it was.
void ExpectRefused(DiskImage &image, const EditStep &step, StepOutcome outcome)
{
    // The bytes must be copied before the edit, since EditInMemory is handed the caller's image by
    // reference and there would be nothing left to compare with.
    const Bytes before(image.All().begin(), image.All().end());
    const EditResult result = EditInMemory(image, {step});
    EXPECT_EQ(result.outcome, EditOutcome::NothingChanged) << EditOutcomeText(result);
    // A refused step still gets its own result. The count is asserted first because the lines
    // below index element 0.
    ASSERT_EQ(result.steps.size(), 1u);
    EXPECT_EQ(result.steps[0].outcome, outcome) << StepText(result.steps[0]);
    EXPECT_FALSE(StepText(result.steps[0]).empty());
    // The form of std::equal with four iterators also compares the lengths, so an image that grew
    // or shrank fails too.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.All().begin(), image.All().end()));
}

// Takes the layout from a new ANDOS image of the default size, so the offsets hold for images made
// by Blank with that size and not for the smaller one.
Fat12Layout Fat12ImageOffsets()
{
    return *ReadFat12Layout(Blank(&kAndosSystem));
}

// The number a directory's entry holds, found by its name.
int DirectoryNumber(const DiskImage &image, const std::string &name)
{
    // Reads the raw records and not the DiskEntry list, so the number is seen as it lies on the
    // disk. The MK-DOS walk has no bound of its own: it relies on the end mark that closes the
    // catalogue.
    if (ReadCatalogue(image)->system == &kMkDosSystem) {
        for (std::uint64_t at = microdos::kCatalogueOffset;; at += microdos::kEntrySize) {
            const auto record = *image.Bytes(at, microdos::kEntrySize);
            if (IsEndMark(record))
                return -1;
            std::optional<std::uint8_t> undecodable;
            // A directory is told from a file by the mark in its first name byte. Its status byte
            // then holds the directory's number, while in a file's record the same byte carries
            // the protection status.
            if (record[microdos::kNameOffset] == microdos::kDirectoryMark && CatalogueRecordName(record, undecodable) == name)
                return record[microdos::kStatusOffset];
        }
    }
    const Fat12Layout layout = *ReadFat12Layout(image);
    // The ANDOS root has a fixed number of slots, so all of them are looked at. Deleted ones must
    // be skipped because their old attributes and name may still be there.
    for (std::uint32_t i = 0; i < layout.rootEntries; ++i) {
        const auto entry = *image.Bytes(layout.rootOffset + i * kFatEntrySize, kFatEntrySize);
        // An ANDOS directory is an entry with the volume label attribute. The name is decoded as a
        // directory's, by the second argument, before it is compared.
        if (entry[0] != fat12::kDeleted && (entry[fat12::kAttributesAt] & kFatVolumeLabel) && AndosEntryName(entry, true).text == name)
            return entry[andos::kDirectoryNumberAt];
    }
    // A stored number is one byte, 0 to 255, so -1 cannot be mistaken for one.
    return -1;
}

// The parameter is the system under test. Each body below runs once per writable system and asks
// GetParam() where the two formats differ in limits or offsets.
class DiskWriterTest : public testing::TestWithParam<const DiskSystem *> {};

TEST_P(DiskWriterTest, BlankImageIsConsistentEmptyAndNotBootable)
{
    // Both sizes are tried because the free space and the layout depend on the size; the trace
    // tells which of them failed.
    for (const std::size_t size : {kImageSize800, kImageSize400}) {
        SCOPED_TRACE(size);
        const DiskImage image = Blank(GetParam(), size);
        const DiskCatalogue catalogue = Catalogue(image);
        EXPECT_EQ(catalogue.system, GetParam());
        EXPECT_TRUE(catalogue.entries.empty());
        EXPECT_FALSE(catalogue.bootable);
        EXPECT_TRUE(CheckDisk(catalogue).empty()) << disk_test::Problems(catalogue);
        // A loose lower bound, since each system keeps a different number of blocks for itself.
        // The arithmetic runs left to right in whole blocks: an image of 1600 blocks must have
        // more than 1440 free.
        EXPECT_GT(catalogue.freeBlocks, size / kBlockSize * 9 / 10);
    }
}

TEST_P(DiskWriterTest, FilesOfEverySizeComeBackExactly)
{
    DiskImage image = Blank(GetParam());
    // The sizes sit on the edges: no data at all, one byte, one less than, exactly and one more
    // than 512 bytes, and the largest length that fits in 16 bits.
    const std::vector<std::size_t> sizes = {0, 1, 511, 512, 513, 65535};
    std::vector<EditStep> steps;
    // Name, contents and address all depend on the index, so files whose data or fields were
    // swapped would not pass. The addresses go up by two: the sixth file gets 01000 + 10, which is
    // 01012 in octal.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        steps.push_back(AddStep("F" + std::to_string(sizes[i]), Pattern(sizes[i], static_cast<unsigned>(i)),
                                static_cast<std::uint16_t>(01000 + 2 * i)));
    // One file with each byte value from 0 to 255, to show that no value is treated specially on
    // the way in or out. Its address, 0177776, is the highest even one in 16 bits.
    Bytes everyByte(256);
    for (std::size_t i = 0; i < everyByte.size(); ++i)
        everyByte[i] = static_cast<std::uint8_t>(i);
    steps.push_back(AddStep("ALL.DAT", everyByte, 0177776));
    EditAll(image, steps);
    const DiskCatalogue catalogue = Catalogue(image);
    ASSERT_EQ(catalogue.entries.size(), steps.size());
    for (const EditStep &step : steps) {
        SCOPED_TRACE(step.file.name);
        const DiskEntry *entry = Find(catalogue, step.file.name);
        // Asserted and not merely expected, because the next lines read through the pointer.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->size, step.file.data.size());
        EXPECT_EQ(entry->address, step.file.address);
        EXPECT_EQ(ReadFileData(image, *entry), step.file.data);
    }
}

TEST_P(DiskWriterTest, LatinAndCyrillicNamesInNestedDirectories)
{
    DiskImage image = Blank(GetParam());
    // A directory is made before anything is put in it, as the steps are done in order and a
    // missing parent is refused with NotFound. The mixed-case names must come back letter for
    // letter, since Find compares exactly.
    EditAll(image, {MkdirStep("ИГРЫ"), MkdirStep("ИГРЫ/Новые"), MkdirStep("Tools"),
                    AddStep("ТЕТРИС", Pattern(3000, 1), 01000, "ИГРЫ/Новые"), AddStep("Asm.Ovl", Pattern(10, 2), 0200, "Tools"),
                    AddStep("ель", Pattern(5, 3))});
    const DiskCatalogue catalogue = Catalogue(image);
    for (const char *path : {"ИГРЫ", "ИГРЫ/Новые", "Tools"})
        ASSERT_TRUE(Find(catalogue, path) && Find(catalogue, path)->type == EntryType::Directory) << path;
    const DiskEntry *nested = Find(catalogue, "ИГРЫ/Новые/ТЕТРИС");
    ASSERT_TRUE(nested);
    EXPECT_EQ(ReadFileData(image, *nested), Pattern(3000, 1));
    ASSERT_TRUE(Find(catalogue, "Tools/Asm.Ovl"));
    ASSERT_TRUE(Find(catalogue, "ель"));
}

// Fills every free block, then refuses a byte more and leaves the image as it was.
TEST_P(DiskWriterTest, FillsTheDiskToTheLastBlockAndRefusesOneByteMore)
{
    DiskImage image = Blank(GetParam());
    // Widened to 64 bits before the multiplication, so the byte count does not depend on the width
    // of the block counter.
    const std::uint64_t freeBytes = std::uint64_t{Catalogue(image).freeBlocks} * kBlockSize;
    // MK-DOS refuses files over 65535 bytes, so there the disk is filled with several files. On
    // ANDOS one file takes all the free space.
    const std::uint64_t largest = GetParam() == &kMkDosSystem ? 65535 : freeBytes;
    std::vector<EditStep> steps;
    for (std::uint64_t rest = freeBytes; rest > 0;) {
        const std::uint64_t size = std::min(rest, largest);
        steps.push_back(AddStep("P" + std::to_string(steps.size()), Pattern(static_cast<std::size_t>(size), static_cast<unsigned>(steps.size()))));
        // Takes off the whole blocks a file occupies, not its length. With blocks of 512 bytes, a
        // file of 65535 bytes uses 128 of them, so 65536 is subtracted. The outer min keeps the
        // unsigned remainder from wrapping below zero.
        rest -= std::min(rest, (size + kBlockSize - 1) / kBlockSize * kBlockSize);
    }
    EditAll(image, steps);
    EXPECT_EQ(Catalogue(image).freeBlocks, 0u);
    // With no block free even a single byte has nowhere to go, while the catalogue still has room,
    // so the refusal must name the space and not the entries.
    ExpectRefused(image, AddStep("ONE", {1}), StepOutcome::NoSpace);
}

// As many entries as the catalogue holds, then one more is refused.
TEST_P(DiskWriterTest, FillsTheCatalogueToTheLastEntry)
{
    DiskImage image = Blank(GetParam());
    // For MK-DOS the catalogue runs from its offset to the end of the system blocks, and the
    // division drops a partial record at the end. ANDOS has 112 root entries, which files and
    // directories share.
    const std::size_t entries = GetParam() == &kMkDosSystem
                                    ? (kMkDosSystemBlocks * kBlockSize - microdos::kCatalogueOffset) / microdos::kEntrySize
                                    : 112;
    std::vector<EditStep> steps;
    // Sizes go round 0, 1 and 2 bytes, so the entries run out before the space does, and empty
    // files are shown to use an entry like others.
    for (std::size_t i = 0; i < entries; ++i)
        steps.push_back(AddStep("E" + std::to_string(i), Pattern(i % 3, static_cast<unsigned>(i))));
    EditAll(image, steps);
    EXPECT_EQ(Catalogue(image).entries.size(), entries);
    EXPECT_EQ(Catalogue(image).freeEntries, 0u);
    // The refused file is empty and needs no block, which leaves the catalogue as the one thing
    // that can stop it. A directory needs an entry too and must be refused in the same way.
    ExpectRefused(image, AddStep("LAST", {}), StepOutcome::CatalogueFull);
    ExpectRefused(image, MkdirStep("DIR"), StepOutcome::CatalogueFull);
}

// One refused step and the outcome it must give. The step is applied to the small disk that the
// test below sets up, so its paths refer to GAME, DIR and DIR/INNER.
struct RefusalCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char *name;
    const DiskSystem *system;
    EditStep step;
    StepOutcome outcome;
};

// Kept apart from DiskWriterTest because each case brings its own system: the limits on names and
// sizes differ, and many rows make sense for one system alone.
class WriterRefusalTest : public testing::TestWithParam<RefusalCase> {};

// A disk with a file "GAME", a directory "DIR" holding "INNER", to be refused on.
TEST_P(WriterRefusalTest, LeavesTheImageAsItWas)
{
    DiskImage image = Blank(GetParam().system);
    // The set-up must succeed completely, or a refusal such as Exists or DirectoryNotEmpty would
    // have nothing to refer to.
    EditAll(image, {AddStep("GAME", Pattern(700, 1)), MkdirStep("DIR"), AddStep("INNER", Pattern(10, 2), 01000, "DIR")});
    ExpectRefused(image, GetParam().step, GetParam().outcome);
}

// Name limits are tested per system: fifteen letters are too many for MK-DOS, nine before the dot
// or four after it for ANDOS. A name with no KOI-8 code is refused and not altered. Replace does
// not let a file take a directory's place. Making a directory where a file stands gives
// NotDirectory, where a directory stands IsDirectory. Moving a directory below itself is refused,
// because it would cut its contents off from the root.
const RefusalCase kRefusals[] = {
    {"MkDosNameTooLong", &kMkDosSystem, AddStep("FIFTEEN_LETTERS", {1}), StepOutcome::NameTooLong},
    {"AndosNameTooLong", &kAndosSystem, AddStep("NINELONGS", {1}), StepOutcome::NameTooLong},
    {"AndosExtensionTooLong", &kAndosSystem, AddStep("A.TEXT", {1}), StepOutcome::NameTooLong},
    {"AndosTwoDots", &kAndosSystem, AddStep("A.B.C", {1}), StepOutcome::NameInvalid},
    {"MkDosNoKoi8Code", &kMkDosSystem, AddStep("€URO", {1}), StepOutcome::NameHasNoCode},
    {"AndosNoKoi8Code", &kAndosSystem, AddStep("Ё", {1}), StepOutcome::NameHasNoCode},
    {"MkDosEmptyName", &kMkDosSystem, AddStep("", {1}), StepOutcome::NameInvalid},
    {"MkDosExists", &kMkDosSystem, AddStep("GAME", {1}), StepOutcome::Exists},
    {"AndosExists", &kAndosSystem, AddStep("GAME", {1}), StepOutcome::Exists},
    {"MkDosOverDirectory", &kMkDosSystem, AddStep("DIR", {1}, 01000, "", true), StepOutcome::IsDirectory},
    {"AndosOverDirectory", &kAndosSystem, AddStep("DIR", {1}, 01000, "", true), StepOutcome::IsDirectory},
    {"MkDosOver64K", &kMkDosSystem, AddStep("BIG", Bytes(65536)), StepOutcome::TooLargeForSystem},
    {"MkDosNoSuchDirectory", &kMkDosSystem, AddStep("X", {1}, 01000, "NONE"), StepOutcome::NotFound},
    {"AndosFileAsDirectory", &kAndosSystem, AddStep("X", {1}, 01000, "GAME"), StepOutcome::NotDirectory},
    {"MkDosDeleteMissing", &kMkDosSystem, DeleteStep("NONE"), StepOutcome::NotFound},
    {"AndosDeleteMissing", &kAndosSystem, DeleteStep("DIR/NONE"), StepOutcome::NotFound},
    {"MkDosDirectoryNotEmpty", &kMkDosSystem, DeleteStep("DIR"), StepOutcome::DirectoryNotEmpty},
    {"AndosDirectoryNotEmpty", &kAndosSystem, DeleteStep("DIR"), StepOutcome::DirectoryNotEmpty},
    {"MkDosMkdirOverFile", &kMkDosSystem, MkdirStep("GAME"), StepOutcome::NotDirectory},
    {"AndosMkdirOverFile", &kAndosSystem, MkdirStep("GAME"), StepOutcome::NotDirectory},
    {"MkDosMkdirExists", &kMkDosSystem, MkdirStep("DIR"), StepOutcome::IsDirectory},
    {"AndosMkdirExists", &kAndosSystem, MkdirStep("DIR"), StepOutcome::IsDirectory},
    {"AndosMkdirTooLong", &kAndosSystem, MkdirStep("TWELVE_CHARS"), StepOutcome::NameTooLong},
    {"MkDosRenameOntoAFile", &kMkDosSystem, ChangeStep("DIR/INNER", {.newPath = "GAME"}), StepOutcome::NameTaken},
    {"AndosRenameOntoAFile", &kAndosSystem, ChangeStep("GAME", {.newPath = "DIR/INNER"}), StepOutcome::NameTaken},
    {"MkDosRenameOntoADirectory", &kMkDosSystem, ChangeStep("GAME", {.newPath = "DIR"}), StepOutcome::IsDirectory},
    {"AndosRenameTooLong", &kAndosSystem, ChangeStep("GAME", {.newPath = "NINELONGS"}), StepOutcome::NameTooLong},
    {"MkDosRenameNoCode", &kMkDosSystem, ChangeStep("GAME", {.newPath = "€"}), StepOutcome::NameHasNoCode},
    {"MkDosMoveIntoItself", &kMkDosSystem, ChangeStep("DIR", {.newPath = "DIR/DIR"}), StepOutcome::IntoItself},
    {"AndosMoveIntoItself", &kAndosSystem, ChangeStep("DIR", {.newPath = "DIR/SUB"}), StepOutcome::IntoItself},
    {"AndosMoveIntoMissing", &kAndosSystem, ChangeStep("GAME", {.newPath = "NONE/GAME"}), StepOutcome::NotFound},
    {"MkDosChangeMissing", &kMkDosSystem, ChangeStep("NONE", {.address = 02000}), StepOutcome::NotFound},
    {"MkDosAddressOfADirectory", &kMkDosSystem, ChangeStep("DIR", {.address = 02000}), StepOutcome::IsDirectory},
    {"MkDosHiddenFlag", &kMkDosSystem, ChangeStep("GAME", {.hidden = true}), StepOutcome::FlagNotKept},
    {"MkDosProtectADirectory", &kMkDosSystem, ChangeStep("DIR", {.isProtected = true}), StepOutcome::FlagNotKept},
    {"AndosProtectADirectory", &kAndosSystem, ChangeStep("DIR", {.isProtected = true}), StepOutcome::FlagNotKept},
    // A refused part refuses the whole change: the address is not set either.
    {"MkDosHalfAChange", &kMkDosSystem, ChangeStep("GAME", {.newPath = "DIR", .address = 02000}),
     StepOutcome::IsDirectory},
};

// Names each test after its row, so a failure shows the case and not an index.
INSTANTIATE_TEST_SUITE_P(Cases, WriterRefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

TEST_P(DiskWriterTest, ReplacesOnlyWhenAsked)
{
    // The second file is shorter and has another address and pattern, so a length, address or data
    // left over from the first would show. Adding over a file without the flag is covered by the
    // Exists rows above.
    DiskImage image = Blank(GetParam());
    EditAll(image, {AddStep("GAME", Pattern(2000, 1), 01000)});
    EditAll(image, {AddStep("GAME", Pattern(600, 2), 02000, "", true)});
    const DiskCatalogue catalogue = Catalogue(image);
    // One entry means that the old one was replaced and not left beside the new one. It also makes
    // the index below valid.
    ASSERT_EQ(catalogue.entries.size(), 1u);
    EXPECT_EQ(ReadFileData(image, catalogue.entries[0]), Pattern(600, 2));
    EXPECT_EQ(catalogue.entries[0].address, 02000);
}

// A protected file goes only when forced.
TEST_P(DiskWriterTest, ProtectedFileIsRemovedOnlyWhenForced)
{
    DiskImage image = Blank(GetParam());
    EditAll(image, {AddStep("KEEP", Pattern(100, 1))});
    // The mark is put straight into the image's bytes, so this test does not depend on the
    // writer's own way of setting it. KEEP is the only file, so its record is the first in the
    // catalogue.
    if (GetParam() == &kMkDosSystem)
        image.SetByte(microdos::kCatalogueOffset + microdos::kStatusOffset, microdos::kStatusProtected);
    else
        image.SetByte(Fat12ImageOffsets().rootOffset + fat12::kAttributesAt, kFatReadOnly);
    // Shows that the reader takes the byte just set for protection; otherwise the refusal below
    // would be tested on an ordinary file.
    ASSERT_TRUE(Catalogue(image).entries[0].isProtected);
    ExpectRefused(image, DeleteStep("KEEP"), StepOutcome::Protected);
    EditAll(image, {DeleteStep("KEEP", true)});
    EXPECT_TRUE(Catalogue(image).entries.empty());
}

// The DOS's own rule: a new file takes the first hole that fits; what is
// left of the hole stays free for the next.
TEST_P(DiskWriterTest, DeletedSpaceIsReusedFirstFit)
{
    DiskImage image = Blank(GetParam());
    const std::size_t unit = GetParam() == &kMkDosSystem ? kBlockSize : 2048; // a block, or a cluster
    // The files fill 3, 2 and 1 units in a row from the start of the free space, so deleting A
    // leaves a hole of 3 units with used space behind it.
    EditAll(image, {AddStep("A", Pattern(3 * unit, 1)), AddStep("B", Pattern(2 * unit, 2)), AddStep("C", Pattern(unit, 3))});
    const std::uint64_t holeStart = Find(Catalogue(image), "A")->data.front().offset;
    const std::uint32_t freeBefore = Catalogue(image).freeBlocks;
    EditAll(image, {DeleteStep("A")});
    // Free space is counted in blocks on both systems. For ANDOS, 3 clusters of 2048 bytes give
    // back 12 blocks of 512; for MK-DOS the 3 units are 3 blocks.
    EXPECT_EQ(Catalogue(image).freeBlocks, freeBefore + 3 * unit / kBlockSize);
    // D takes the first unit of the hole although much more space is free after C. The 2 units
    // left are exactly what E needs next.
    EditAll(image, {AddStep("D", Pattern(unit, 4))});
    EXPECT_EQ(Find(Catalogue(image), "D")->data.front().offset, holeStart);
    EditAll(image, {AddStep("E", Pattern(2 * unit, 5))});
    // E starts one unit in, right behind D. If the rest of the hole had been lost or skipped, E
    // would lie after C instead.
    EXPECT_EQ(Find(Catalogue(image), "E")->data.front().offset, holeStart + unit);
    const DiskCatalogue catalogue = Catalogue(image);
    for (const char *name : {"B", "C", "D", "E"})
        EXPECT_EQ(ReadFileData(image, *Find(catalogue, name)).size(), Find(catalogue, name)->size) << name;
    // B is the neighbour right behind the hole, so it is the first to suffer if a file placed in
    // the hole ran over its end.
    EXPECT_EQ(ReadFileData(image, *Find(catalogue, "B")), Pattern(2 * unit, 2));
    // 3 units were freed and 1 + 2 taken again, so the count must be back where it was before A
    // was deleted.
    EXPECT_EQ(catalogue.freeBlocks, freeBefore);
}

// Renames, moves between directories, new addresses and flags, read back
// through the reader; the data stays where it was.
TEST_P(DiskWriterTest, EntriesAreRenamedMovedAndTheirFieldsChanged)
{
    DiskImage image = Blank(GetParam());
    EditAll(image, {AddStep("GAME", Pattern(700, 1)), MkdirStep("DIR"), MkdirStep("DIR/SUB"),
                    AddStep("NOTE", Pattern(10, 2), 01000, "DIR")});
    // Remembered before the changes, to show afterwards that moving an entry does not move its
    // data.
    const std::uint64_t dataAt = Find(Catalogue(image), "GAME")->data.front().offset;
    const bool andos = GetParam() == &kAndosSystem;
    // Each step uses the path that the one before it left. GAME moves to DIR/SUB, then SUB itself
    // moves to the root as TOP, and the file inside goes with it without a step of its own, ending
    // as TOP/ИГРА.
    EditAll(image, {ChangeStep("GAME", {.newPath = "DIR/SUB/ИГРА"}), ChangeStep("DIR/SUB/ИГРА", {.address = 0160000}),
                    ChangeStep("DIR/SUB/ИГРА", {.isProtected = true}), ChangeStep("DIR/SUB", {.newPath = "TOP"}),
                    ChangeStep("DIR/NOTE", {.newPath = "DIR/NOTE"})}); // a name onto itself changes nothing
    // MK-DOS has no place for a hidden flag and refuses it with FlagNotKept, so the step is tried
    // on ANDOS alone.
    if (andos)
        EditAll(image, {ChangeStep("TOP/ИГРА", {.hidden = true})});
    const DiskCatalogue catalogue = Catalogue(image);
    const DiskEntry *game = Find(catalogue, "TOP/ИГРА");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->address, 0160000);
    EXPECT_TRUE(game->isProtected);
    // True on ANDOS, where the flag was set above, and false on MK-DOS, where it was not.
    EXPECT_EQ(game->hidden, andos);
    EXPECT_EQ(game->data.front().offset, dataAt);
    EXPECT_EQ(ReadFileData(image, *game), Pattern(700, 1));
    EXPECT_TRUE(Find(catalogue, "DIR/NOTE"));
    EXPECT_FALSE(Find(catalogue, "GAME"));
    EXPECT_FALSE(Find(catalogue, "DIR/SUB"));
    // Unprotected, the file is deleted again without force.
    EditAll(image, {ChangeStep("TOP/ИГРА", {.isProtected = false}), DeleteStep("TOP/ИГРА")});
    EXPECT_FALSE(Find(Catalogue(image), "TOP/ИГРА"));
}

// Directories get the lowest number no directory has, as the DOS numbers them.
TEST_P(DiskWriterTest, DirectoryNumbersAreTheLowestFree)
{
    DiskImage image = Blank(GetParam());
    // ONE, TWO and THREE get 1, 2 and 3. Deleting TWO frees the 2, so FOUR must get 2 and not 4,
    // while THREE keeps its number.
    EditAll(image, {MkdirStep("ONE"), MkdirStep("TWO"), MkdirStep("THREE"), DeleteStep("TWO"), MkdirStep("FOUR")});
    EXPECT_FALSE(Find(Catalogue(image), "TWO"));
    EXPECT_EQ(DirectoryNumber(image, "FOUR"), 2);
    EXPECT_EQ(DirectoryNumber(image, "THREE"), 3);
}

// Every system that is written, from the one list of systems.
INSTANTIATE_TEST_SUITE_P(Systems, DiskWriterTest, testing::ValuesIn(WritableSystems()),
                         [](const testing::TestParamInfo<const DiskSystem *> &info) {
                             // The test is named by the system's command-line option name, which
                             // therefore must be a valid and unique test name.
                             return std::string(info.param->writing->optionName);
                         });

// A blank image is what the DOS's own formatter leaves: the areas it writes
// are zero where no field is set, every other byte holds its format fill.
// A file written later ends its last sector in zeros and, as the DOS does,
// leaves the sectors after that one (the rest of an ANDOS cluster) and the
// free blocks as they were.
TEST(DiskEditTest, BlankImageHoldsTheFormattersFillOutsideWhatItInitialises)
{
    // A system with an image size. A plain loop is used here and not the parameterised fixture,
    // because the offsets and fill values are worked out per system in the body.
    struct Row {
        const DiskSystem *system;
        std::size_t size;
    };
    for (const Row row : {Row{&kMkDosSystem, kImageSize800}, Row{&kMkDosSystem, kImageSize400},
                          Row{&kAndosSystem, kImageSize800}, Row{&kAndosSystem, kImageSize400}}) {
        SCOPED_TRACE(DiskSystemName(row.system) + std::string(" ") + std::to_string(row.size));
        DiskImage image = Blank(row.system, row.size);
        std::uint64_t zeroFrom = 0;
        std::uint64_t fillFrom = 0;
        std::uint8_t fill = 0;
        if (row.system == &kMkDosSystem) {
            // The first record of an empty catalogue is the end entry and may hold set fields, so
            // the zeros are looked for from the record after it.
            zeroFrom = microdos::kCatalogueOffset + microdos::kEntrySize; // after the end entry
            fillFrom = std::uint64_t{kMkDosInitialisedBlocks} * kBlockSize;
            fill = kMkDosFormatFill;
        } else {
            const Fat12Layout layout = *ReadFat12Layout(image);
            // On ANDOS the zero area is the whole root directory, which ends where the data area
            // begins. The tables before it hold set fields and are not compared.
            zeroFrom = layout.rootOffset;
            fillFrom = layout.dataOffset;
            fill = kAndosFormatFill;
        }
        const auto all = image.All();
        ASSERT_EQ(all.size(), row.size);
        // If the fill were zero, the two comparisons below could not tell an initialised area from
        // one left alone.
        EXPECT_NE(fill, 0);
        EXPECT_TRUE(std::all_of(all.begin() + static_cast<std::ptrdiff_t>(zeroFrom),
                                all.begin() + static_cast<std::ptrdiff_t>(fillFrom), [](std::uint8_t b) { return b == 0; }));
        EXPECT_TRUE(std::all_of(all.begin() + static_cast<std::ptrdiff_t>(fillFrom), all.end(),
                                [fill](std::uint8_t b) { return b == fill; }));

        // A file of 100 bytes uses part of one sector, which leaves both a tail to be zeroed and,
        // on ANDOS, further sectors in the same cluster.
        EditAll(image, {AddStep("GAME", Pattern(100, 1))});
        const DiskCatalogue written = Catalogue(image);
        const DiskEntry *game = Find(written, "GAME");
        ASSERT_TRUE(game);
        // The bytes are asked for again after the edit, and the view taken before it is not
        // reused, since the edit may have replaced the image's storage.
        const auto start = image.All().begin() + static_cast<std::ptrdiff_t>(game->data.front().offset);
        // With sectors of 512 bytes, bytes 100 to 511 of the file's first sector must be zero.
        EXPECT_TRUE(std::all_of(start + 100, start + kBlockSize, [](std::uint8_t b) { return b == 0; }));
        // The file is the first on the disk, so from its second sector to the end of the image
        // nothing has been written and the format fill must still be there.
        EXPECT_TRUE(std::all_of(start + kBlockSize, image.All().end(), [fill](std::uint8_t b) { return b == fill; }));
    }
}

TEST(DiskEditTest, InconsistentImageIsRefusedWithItsProblems)
{
    DiskImage image = Blank(&kMkDosSystem);
    EditAll(image, {AddStep("GAME", Pattern(700, 1))});
    // Spoils the stored count of used blocks and nothing else, so the files stay readable and
    // exactly one kind of problem is found.
    image.SetWord(microdos::kUsedBlocksOffset, 999);
    const Bytes before(image.All().begin(), image.All().end());
    const EditResult result = EditInMemory(image, {AddStep("MORE", {1})});
    EXPECT_EQ(result.outcome, EditOutcome::Inconsistent);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].kind, ProblemKind::FreeSpaceMismatch);
    // The check comes before the steps: on an inconsistent image none is tried, so there are no
    // step results at all.
    EXPECT_TRUE(result.steps.empty());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.All().begin(), image.All().end()));
}

// A cluster marked in use that no file owns is left as it is: not reused, not freed.
TEST(DiskEditTest, LostClustersAreLeftAloneAndDoNotBlockWriting)
{
    DiskImage image = Blank(&kAndosSystem);
    const Fat12Layout layout = *ReadFat12Layout(image);
    // Cluster 2 is the first data cluster in FAT numbering. It is marked in both copies of the
    // table, so that they still agree and the lost cluster is the one oddity.
    for (std::uint32_t copy = 0; copy < 2; ++copy)
        SetFat12TableEntry(image, layout.fatOffset + copy * layout.fatBytes, 2, fat12::kEndOfChain);
    // Called directly and not through EditAll, which demands a check without any problem; here the
    // lost cluster must still be there after the edit.
    const EditResult result = EditInMemory(image, {AddStep("GAME", Pattern(5000, 1))});
    ASSERT_EQ(result.outcome, EditOutcome::Written) << EditOutcomeText(result);
    ASSERT_EQ(result.leftAlone.size(), 1u);
    EXPECT_EQ(result.leftAlone[0].kind, ProblemKind::LostSpace);
    EXPECT_EQ(Fat12TableEntry(image, layout.fatOffset, 2), fat12::kEndOfChain);
    const DiskCatalogue catalogue = Catalogue(image);
    const DiskEntry *game = Find(catalogue, "GAME");
    ASSERT_TRUE(game);
    // The first data cluster is number 2, so cluster 3 starts one cluster after the data offset.
    // The file begins there because cluster 2 counts as used.
    EXPECT_EQ(game->data.front().offset, layout.dataOffset + layout.ClusterBytes()); // cluster 3
}

// A writer that leaves the counters wrong: check after the change must catch it.
class CounterBreakingWriter final : public DiskWriter {
public:
    // Wraps the real MK-DOS writer on the same image, so the inner changes and the false counter
    // end up in the same bytes.
    explicit CounterBreakingWriter(DiskImage &image) : image_(image), inner_(OpenDiskWriter(&kMkDosSystem, image)) {}
    // Does a proper add, then overwrites the entry count with 77 and returns the inner writer's
    // result unchanged. The step thus reports success, and nothing but a check of the finished
    // image can notice the fault.
    StepResult Add(const std::string &directory, const FileToAdd &file, bool replace) override
    {
        const StepResult result = inner_->Add(directory, file, replace);
        image_.SetWord(microdos::kEntryCountOffset, 77);
        return result;
    }
    StepResult Delete(const std::string &path, bool force) override { return inner_->Delete(path, force); }
    StepResult MakeDirectory(const std::string &path) override { return inner_->MakeDirectory(path); }
    StepResult Change(const std::string &path, const EntryChange &change) override { return inner_->Change(path, change); }

private:
    // Not owned: the image must outlive this writer.
    DiskImage &image_;
    std::unique_ptr<DiskWriter> inner_;
};

TEST(DiskEditTest, AFaultTheChangeMadeIsCaughtAndNothingIsWritten)
{
    DiskImage image = Blank(&kMkDosSystem);
    const Bytes before(image.All().begin(), image.All().end());
    // The third argument takes the place of the usual choice of writer. It must build its writer
    // on the image it is handed, as that is the one being edited. The lambda returns a pointer to
    // the base class, the type the edit works with.
    const EditResult result = EditInMemory(image, {AddStep("GAME", {1, 2, 3})}, [](const DiskSystem *, DiskImage &changed) {
        return std::unique_ptr<DiskWriter>(new CounterBreakingWriter(changed));
    });
    EXPECT_EQ(result.outcome, EditOutcome::FaultAfterChange);
    ASSERT_FALSE(result.problems.empty());
    EXPECT_EQ(result.problems[0].kind, ProblemKind::CountMismatch);
    // The faulty change was already made when the check found it, so the caller's image must come
    // out without any trace of it.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.All().begin(), image.All().end()));
}

TEST(DiskEditTest, OtherSystemsAreOnlyRead)
{
    DiskImage image = Blank(&kMkDosSystem);
    // Without its own label the MK-DOS image is read as plain MicroDOS, a system that can be read
    // but has no writer.
    image.SetWord(microdos::kMkDosLabelOffset, 0); // the MicroDOS label alone
    const EditResult result = EditInMemory(image, {AddStep("GAME", {1})});
    EXPECT_EQ(result.outcome, EditOutcome::ReadOnlySystem);
    EXPECT_NE(EditOutcomeText(result).find("MicroDOS"), std::string::npos);
    CreateResult refusal;
    // The same limit holds for making images: RT-11 is refused before any image exists, with a
    // reason of its own.
    EXPECT_FALSE(BlankImage({&kRt11System, kImageSize800, ""}, refusal));
    EXPECT_EQ(refusal.outcome, CreateOutcome::NotWritable);
}

TEST(DiskEditTest, AnImageFileIsReplacedWholeOrLeftAsItWas)
{
    TempDir directory;
    const std::string path = directory.file("disk.img");
    // The last argument says whether a file already there may be replaced. With false, the first
    // call writes the image and the second must answer Exists.
    ASSERT_EQ(CreateImage(path, {&kAndosSystem, kImageSize800, "WORK"}, false).outcome, CreateOutcome::Written);
    EXPECT_EQ(CreateImage(path, {&kAndosSystem, kImageSize800, ""}, false).outcome, CreateOutcome::Exists);
    const Bytes blank = ReadBytes(path);
    // The name has nine letters, too many for ANDOS, so its one step is refused and the file on
    // the host must keep its bytes.
    EXPECT_EQ(EditImage(path, {AddStep("NINELONGS", {1})}).outcome, EditOutcome::NothingChanged);
    EXPECT_EQ(ReadBytes(path), blank);
    const EditResult written = EditImage(path, {AddStep("GAME", Pattern(3000, 7), 0200)});
    ASSERT_EQ(written.outcome, EditOutcome::Written) << EditOutcomeText(written);
    // Loaded again from the host file, to see what was stored there and not what the edit held in
    // memory.
    const DiskImage image = LoadDiskImage(path);
    const DiskCatalogue catalogue = Catalogue(image);
    const DiskEntry *game = Find(catalogue, "GAME");
    ASSERT_TRUE(game);
    EXPECT_EQ(ReadFileData(image, *game), Pattern(3000, 7));
    EXPECT_EQ(directory.entries().size(), 1u); // nothing left beside it
}

TEST(DiskEditTest, BkBinInputBringsItsAddressAndLeavesItsHeader)
{
    TempDir directory;
    // A BK-BIN header is two little-endian words, address and length: 00 02 is 0x0200, or 01000 in
    // octal, and 3 0 is a length of 3, matching the three letters behind it.
    Bytes bin = {0x00, 0x02, 3, 0, 'a', 'b', 'c'};
    WriteBytes(directory.file("game.ovl.bin"), bin);
    WriteBytes(directory.file("plain.bin"), {1, 2, 3}); // no valid header: stored as it is only when raw is asked
    const HostFile game = LoadFileToAdd(directory.file("game.ovl.bin"), 01000, "");
    ASSERT_TRUE(game.loaded);
    EXPECT_TRUE(game.bkBin);
    // With no name given, the host file's name is used and just the final .bin is dropped, so an
    // inner extension stays.
    EXPECT_EQ(game.file.name, "game.ovl");
    EXPECT_EQ(game.file.address, 01000);
    EXPECT_EQ(game.file.data, (Bytes{'a', 'b', 'c'}));
    // Three bytes cannot hold the four-byte header. A .bin file that fails this way is refused and
    // not quietly stored as plain data.
    const HostFile refused = LoadFileToAdd(directory.file("plain.bin"), 040000, "NAMED");
    EXPECT_FALSE(refused.loaded);
    EXPECT_EQ(refused.invalidBkBin, HeaderProblem::TooShort);
    // With raw set the header is not looked for: all three bytes are data, and the address and
    // name come from the arguments.
    const HostFile plain = LoadFileToAdd(directory.file("plain.bin"), 040000, "NAMED", true);
    ASSERT_TRUE(plain.loaded);
    EXPECT_FALSE(plain.bkBin);
    EXPECT_EQ(plain.file.name, "NAMED");
    EXPECT_EQ(plain.file.address, 040000);
    EXPECT_EQ(plain.file.data, (Bytes{1, 2, 3}));
    EXPECT_FALSE(LoadFileToAdd(directory.file("none"), 01000, "").loaded);
}

// A BK-BIN file is read under the one size rule of every command; a plain file
// (and any file with raw) as large as a disk may hold, so that a file of 64 KB
// or more that ANDOS keeps copies from disk to disk.
TEST(DiskEditTest, FilesToAddFollowTheSizeRuleOfTheirForm)
{
    // One host file per row. The form is decided by the .bin extension together with the raw flag,
    // and the form decides which size rule applies.
    const struct {
        const char *row;
        const char *name;
        std::size_t size;
        bool raw;
        bool loaded;
        // Set when the BK-BIN rule is what refused the file. An oversized .bin is reported here
        // and leaves tooLarge false.
        HeaderProblem invalidBkBin;
        // Set for a plain file that no disk could hold; its header member then stays None.
        bool tooLarge;
    } rows[] = {
        {"BK-BIN of 65539 bytes", "big.bin", 65539, false, false, HeaderProblem::TooLarge, false},
        {"BK-BIN beyond any disk: still the BK-BIN rule", "huge.bin", kLargestImage, false, false,
         HeaderProblem::TooLarge, false},
        {"plain file of 67571 bytes", "big.dat", 67571, false, true, HeaderProblem::None, false},
        {"raw .bin of 67571 bytes", "big.bin", 67571, true, true, HeaderProblem::None, false},
        {"plain file as large as the largest image", "huge.dat", kLargestImage, false, false, HeaderProblem::None,
         true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        TempDir directory;
        // A header whose length field fits the size where it can.
        Bytes bytes = Pattern(row.size, 3);
        // Writes the low 16 bits of the size without the header. For 65539 that is 65535, an exact
        // fit. For 67571 it is 67567, which does not fit in 16 bits, so 2031 is stored.
        bytes[2] = static_cast<std::uint8_t>((row.size - 4) & 0xFF);
        bytes[3] = static_cast<std::uint8_t>(((row.size - 4) >> 8) & 0xFF);
        WriteBytes(directory.file(row.name), bytes);
        const HostFile host = LoadFileToAdd(directory.file(row.name), 01000, "", row.raw);
        EXPECT_EQ(host.loaded, row.loaded);
        EXPECT_EQ(host.invalidBkBin, row.invalidBkBin);
        EXPECT_EQ(host.tooLarge, row.tooLarge);
        // The size is reported for refused files too, so that a message can state it.
        EXPECT_EQ(host.size, row.size);
        if (row.loaded) {
            // Both rows that load are taken as plain data, so the name keeps its extension, even
            // .bin, and the header bytes written above remain part of the contents.
            EXPECT_FALSE(host.bkBin);
            EXPECT_EQ(host.file.name, row.name);
            EXPECT_EQ(host.file.data, bytes);
        }
    }
}

} // namespace
