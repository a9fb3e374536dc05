// The disk commands against hostile inputs and situations: each test is a
// shape that once lost, misplaced or misreported data, run through the same
// commands and core calls a user meets.

#include "bkbin.h"
#include "disk_command_run.h"

#include "disk/disk_systems.h"

#include "disk/microdos.h"
#include "disk_test_images.h"
#include "microdos_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using disk_test::Pattern;

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// A fresh blank image of the system in its own temporary directory.
class HostileDisk : public testing::TestWithParam<const char *> {
protected:
    HostileDisk()
    {
        const CommandRun created = Disk({"create", "-q", "--system", GetParam(), image_});
        EXPECT_EQ(created.status, 0) << created.err;
    }

    std::string Host(const std::string &name, const Bytes &bytes)
    {
        const std::string path = dir_.file(name);
        fs::create_directories(fs::path(path).parent_path());
        WriteBytes(path, bytes);
        return path;
    }

    TempDir dir_;
    std::string image_ = dir_.file("disk.bin");
};

// Extracting next to the image a file whose output name is the image's own:
// refused even with -f, as convert refuses, and the image stays whole.
TEST_P(HostileDisk, ExtractNeverWritesOverItsOwnImage)
{
    ASSERT_EQ(Disk({"add", "-q", "-n", "disk", image_, Host("p", Pattern(5, 1))}).status, 0);
    const Bytes before = ReadBytes(image_);
    const CommandRun run = Disk({"extract", "-f", "-C", dir_.path().string(), image_});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "is the input itself, which is never written over")) << run.err;
    EXPECT_EQ(ReadBytes(image_), before);
}

// Two files of one name in one call: -f replaces what was on the disk before
// the call, never the file the same call has just added.
TEST_P(HostileDisk, ForceNeverReplacesAFileAddedInTheSameCall)
{
    ASSERT_EQ(Disk({"add", "-q", image_, Host("old/x", {'O', 'L', 'D'})}).status, 0);
    const CommandRun run = Disk({"add", "-f", image_, Host("a/x", {'F', 'I', 'R', 'S', 'T'}), Host("b/x", {'S', 'E', 'C'})});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "b/x -> x (3 bytes at 1000): a file of that name was added earlier in this call")) << run.err;
    EXPECT_TRUE(Contains(run.out, "a/x -> x (5 bytes at 1000)")) << run.out;
    const std::string out = dir_.file("out");
    fs::create_directory(out);
    ASSERT_EQ(Disk({"extract", "-q", "--raw", "-C", out, image_}).status, 0);
    EXPECT_EQ(ReadBytes(out + "/x"), Bytes({'F', 'I', 'R', 'S', 'T'}));
}

// Names that differ only in blanks before the dot are one name to the DOS,
// and names FAT tools reject are refused, with the reason.
TEST(HostileNames, AndosAddRefusesNamesTheDosOrFatToolsCannotTellApart)
{
    TempDir dir;
    const std::string image = dir.file("disk.bin");
    ASSERT_EQ(Disk({"create", "-q", "--system", "andos", image}).status, 0);
    WriteBytes(dir.file("p"), Pattern(5, 1));
    ASSERT_EQ(Disk({"add", "-q", "-n", "A.B", image, dir.file("p")}).status, 0);
    struct Case {
        const char *name;
        std::vector<std::string> args;
        const char *reason;
    };
    const Case cases[] = {
        {"blank before the dot", {"add", "-n", "A .B", image, dir.file("p")}, "a file of that name is on the disk"},
        {"two blanks before the dot", {"add", "-f", "-n", "A  .B", image, dir.file("p")}, ""},
        {"star", {"add", "-n", "A*.B", image, dir.file("p")}, "'*' is a character FAT tools reject"},
        {"question mark", {"add", "-n", "A?", image, dir.file("p")}, "'?' is a character FAT tools reject"},
        {"colon", {"add", "-n", "C:", image, dir.file("p")}, "':' is a character FAT tools reject"},
        {"backslash", {"add", "-n", "A\\B", image, dir.file("p")}, "'\\' is a character FAT tools reject"},
        {"quote", {"add", "-n", "A\"", image, dir.file("p")}, "'\"' is a character FAT tools reject"},
        {"folder with a star", {"mkdir", image, "DIR*"}, "'*' is a character FAT tools reject"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = Disk(c.args);
        if (*c.reason == '\0') { // -f replaces the one file, which stays one
            EXPECT_EQ(run.status, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    }
    const CommandRun listed = Disk({"list", image});
    EXPECT_EQ(listed.out, "---        5   1000     4 A.B\n");
    EXPECT_EQ(Disk({"check", image}).status, 0);
}

// Hostile names already on an ANDOS disk: check reports each, and
// extraction keeps every file in its own place below -C.
TEST(HostileNames, CheckReportsThemAndExtractionMakesThemSafe)
{
    struct Case {
        const char *name;
        std::string base;
        std::string extension;
        const char *problem;
        const char *extracted;
    };
    const Case cases[] = {
        {"slash", "A/B", "", "A/B: the name holds '/', which FAT tools reject", "A_B.bin"},
        {"dot dot", "..", "", "..: the name is '..', which names a folder itself or its parent", "_.bin"},
        {"star", "A*", "TXT", "A*.TXT: the name holds '*', which FAT tools reject", "A_.TXT.bin"},
        {"same name twice", "SAME", "", "SAME: another entry of the same directory has this name", "SAME-2.bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        disk_test::Fat12ImageBuilder builder;
        const std::uint16_t first = builder.Store(Pattern(10, 1), {2});
        builder.SetRootEntry(0, disk_test::Fat12ImageBuilder::File(c.base, c.extension, 0, 01000, first, 10));
        if (std::string(c.name) == "same name twice") {
            const std::uint16_t second = builder.Store(Pattern(10, 2), {3});
            builder.SetRootEntry(1, disk_test::Fat12ImageBuilder::File(c.base, c.extension, 0, 01000, second, 10));
        }
        const std::string image = dir.file("disk.img");
        WriteBytes(image, builder.Image());
        const CommandRun checked = Disk({"check", image});
        EXPECT_EQ(checked.status, 1);
        EXPECT_TRUE(Contains(checked.err, c.problem)) << checked.err;
        const std::string out = dir.file("out");
        fs::create_directory(out);
        Disk({"extract", "-q", "-C", out, image});
        EXPECT_TRUE(fs::is_regular_file(out + "/" + c.extracted)) << c.extracted;
        std::size_t written = 0;
        for (const auto &item : fs::recursive_directory_iterator(out))
            written += item.is_regular_file() ? 1 : 0;
        EXPECT_EQ(written, std::string(c.name) == "same name twice" ? 2u : 1u);
        // Found on a disk as it came (real system disks hold such names), the
        // name is reported and left as it is: the disk still takes new files.
        WriteBytes(dir.file("NEW.TXT"), Pattern(5, 3));
        const CommandRun added = Disk({"add", "-a", "1000", image, dir.file("NEW.TXT")});
        EXPECT_EQ(added.status, 0) << added.err;
        EXPECT_TRUE(Contains(added.err, std::string("warning: ") + c.problem)) << added.err;
        EXPECT_TRUE(Contains(added.err, "(left as it is)")) << added.err;
        EXPECT_TRUE(Contains(Disk({"list", image}).out, "NEW.TXT"));
    }
}

// A ".bin" file whose header does not fit it is refused with the reason
// info gives, and taken as it is only when --raw says so.
TEST_P(HostileDisk, InvalidBkBinFilesAreRefusedUnlessRawIsAsked)
{
    Bytes halfThere = BkBinImage(02000, Pattern(100, 1));
    halfThere.resize(54);
    struct Case {
        const char *name;
        Bytes bytes;
        const char *reason;
    };
    const Case cases[] = {
        {"data cut short", halfThere, "not a BK-BIN file (header says 104 bytes, file holds 54)"},
        {"shorter than a header", {1, 2, 3}, "not a BK-BIN file (3 bytes, too short for the 4-byte header)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Host("x.bin", c.bytes);
        const Bytes before = ReadBytes(image_);
        const CommandRun refused = Disk({"add", image_, file});
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(Contains(refused.err, std::string(c.reason) + " (use --raw to add it as it is)")) << refused.err;
        EXPECT_EQ(ReadBytes(image_), before);
        const CommandRun raw = Disk({"add", "-f", "--raw", "-a", "3000", image_, file});
        EXPECT_EQ(raw.status, 0) << raw.err;
        EXPECT_TRUE(Contains(Disk({"list", image_}).out, " " + std::to_string(c.bytes.size()) + "   3000 ")) << Disk({"list", image_}).out;
    }
}

// Damage that once passed check, or that list and extract passed over in
// silence: check reports it, every command that reads the catalogue says
// what cannot be read, and add refuses with the image's problem, never
// blaming itself.
TEST(HostileCatalogues, DamageIsReportedAndNothingIsWrittenOverIt)
{
    using disk_test::MicroDosImageBuilder;
    const auto name = [](const char *text) { return disk_test::BkName(text, 14); };
    const auto mkdos = [&](const std::function<void(MicroDosImageBuilder &)> &more) {
        MicroDosImageBuilder builder;
        builder.AddFile("A", 0, 01000, Pattern(1000, 1)); // blocks 20 and 21
        more(builder);
        return builder.Finish();
    };
    constexpr std::uint8_t kDeleted = disk::microdos::kStatusDeleted;
    struct Case {
        const char *name;
        Bytes image;
        const char *problem;
        bool lostOnListing; // list and extract say it too
    };
    Bytes strayEnd = mkdos([](MicroDosImageBuilder &b) {
        b.AddFile("B", 0, 01000, Pattern(10, 2));
        b.AddFile("C", 0, 01000, Pattern(10, 3));
    });
    std::fill_n(strayEnd.begin() + static_cast<std::ptrdiff_t>(MicroDosImageBuilder::FieldOffset(1, 0)), 030, 0);
    disk_test::Fat12ImageBuilder andosTruncated;
    Bytes truncated = andosTruncated.Image();
    truncated.resize(200 * 1024);
    disk_test::Fat12ImageBuilder andosEnd;
    andosEnd.SetRootEntry(0, disk_test::Fat12ImageBuilder::File("A", "", 0, 01000, andosEnd.Store(Pattern(10, 1), {2}), 10));
    andosEnd.SetRootEntry(2, disk_test::Fat12ImageBuilder::File("B", "", 0, 01000, andosEnd.Store(Pattern(10, 2), {3}), 10));
    const Case cases[] = {
        {"hole over a file", mkdos([&](MicroDosImageBuilder &b) { b.AddRecord(kDeleted, 0, name("OLD"), 21, 2, 0, 0); }),
         "the free space of a deleted file (blocks 21 to 22) overlaps A", false},
        {"hole over the catalogue", mkdos([&](MicroDosImageBuilder &b) { b.AddRecord(kDeleted, 0, name("OLD"), 2, 2, 0, 0); }),
         "overlaps the catalogue", false},
        {"hole past the end", mkdos([&](MicroDosImageBuilder &b) { b.AddRecord(kDeleted, 0, name("OLD"), 1598, 5, 0, 0); }),
         "(blocks 1598 to 1602) extends past the end of the image", false},
        {"stray end mark", strayEnd, "an entry in use (entry 3) follows the end of the catalogue", true},
        {"ANDOS cut to 200 KB", truncated, "the header counts 1600 sectors on the disk, the catalogue holds 400", false},
        {"ANDOS entry after the end entry", andosEnd.Image(), "an entry in use (entry 3) follows the end of the root directory", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string image = dir.file("disk.img");
        WriteBytes(image, c.image);
        const CommandRun checked = Disk({"check", image});
        EXPECT_EQ(checked.status, 1);
        EXPECT_TRUE(Contains(checked.err, c.problem)) << checked.err;
        for (const char *command : {"list", "info"}) {
            const CommandRun run = Disk({command, image});
            EXPECT_EQ(Contains(run.err, c.problem), c.lostOnListing) << command << ": " << run.err;
        }
        const std::string out = dir.file("out");
        fs::create_directory(out);
        const CommandRun extracted = Disk({"extract", "-q", "-C", out, image});
        EXPECT_EQ(extracted.status, c.lostOnListing ? 1 : 0);
        WriteBytes(dir.file("new"), Pattern(100, 9));
        const CommandRun added = Disk({"add", image, dir.file("new")});
        EXPECT_EQ(added.status, 1);
        EXPECT_TRUE(Contains(added.err, "check finds problems on the disk; not written")) << added.err;
        EXPECT_TRUE(Contains(added.err, c.problem)) << added.err;
        EXPECT_EQ(ReadBytes(image), c.image);
    }
}

// A directory record's first-block word means nothing to the DOS: a huge one
// neither fails check nor leaves add without free space.
TEST(HostileCatalogues, DirectoryWithAHugeFirstBlockLeavesTheFreeSpaceAlone)
{
    using disk_test::MicroDosImageBuilder;
    MicroDosImageBuilder builder;
    const std::size_t directory = builder.AddDirectory("DIR", 1, 0);
    Bytes bytes = builder.Finish();
    disk_test::PutWord(bytes, MicroDosImageBuilder::FieldOffset(directory, 020), 0xFFF0);
    TempDir dir;
    const std::string image = dir.file("disk.img");
    WriteBytes(image, bytes);
    EXPECT_EQ(Disk({"check", image}).status, 0);
    WriteBytes(dir.file("new"), Pattern(100, 9));
    const CommandRun added = Disk({"add", "--dir", "DIR", image, dir.file("new")});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(Disk({"check", image}).status, 0);
}

#ifndef _WIN32
// Every command that writes the image warns, as convert does, when the new
// image leaves behind the old one under the image's other names.
TEST_P(HostileDisk, EditsWarnWhenTheyLeaveHardLinksWithTheOldImage)
{
    ASSERT_EQ(Disk({"add", "-q", image_, Host("x", Pattern(5, 1))}).status, 0);
    const std::vector<std::vector<std::string>> edits = {
        {"add", "-q", image_, Host("y", Pattern(5, 2))}, {"mkdir", "-q", image_, "DIR"}, {"delete", "-q", image_, "x"}};
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit[0]);
        const std::string other = dir_.file("other-name");
        fs::remove(other);
        fs::create_hard_link(image_, other);
        const CommandRun run = Disk(edit);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "bkbin: " + image_ +
                               ": warning: replaced by a new file; its other names (hard links) keep the old contents\n");
    }
}
#endif

// A deletion is planned whole and done whole: whatever stands in the way of
// any part of it, nothing is deleted.
TEST(WholeDeletion, NothingIsDeletedUnlessAllOfItCanBe)
{
    disk_test::MicroDosImageBuilder builder;
    builder.AddDirectory("USER", 1, 0);
    builder.AddFile("P1", 1, 01000, Pattern(600, 1), disk::microdos::kStatusProtected);
    builder.AddFile("F", 1, 01000, Pattern(600, 2));
    builder.AddDirectory("SUB", 2, 1);
    builder.AddFile("P2", 2, 01000, Pattern(600, 3), disk::microdos::kStatusProtected);
    builder.AddFile("TOP", 0, 01000, Pattern(600, 4));
    const Bytes image = builder.Finish();
    TempDir dir;
    const std::string path = dir.file("disk.img");
    struct Case {
        const char *name;
        std::vector<std::string> options;
        std::vector<std::string> paths;
        const char *refusal;
    };
    const Case cases[] = {
        {"folder without -r", {}, {"USER"}, "USER: the directory is not empty (use -r to delete it with what it holds)"},
        {"protected files below", {"-r"}, {"USER"}, "USER holds 2 protected files (use -f to delete them too)"},
        {"a protected file", {}, {"TOP", "USER/P1"}, "USER/P1: the file is protected (use -f to remove it)"},
        {"one name missing", {"-r", "-f"}, {"TOP", "NOPE", "USER"}, "NOPE: no such file or directory on the disk"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, image);
        std::vector<std::string> args{"delete"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(path);
        args.insert(args.end(), c.paths.begin(), c.paths.end());
        const CommandRun run = Disk(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.err, c.refusal)) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadBytes(path), image);
    }
    WriteBytes(path, image);
    const CommandRun whole = Disk({"delete", "-r", "-f", path, "USER"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(Disk({"list", path}).out, "---      600   1000     2 TOP\n");
    EXPECT_EQ(Disk({"check", path}).status, 0);
}

// A valid but hostile MK-DOS catalogue: the whole image is catalogue, 254
// directories nested one in the next with the longest names, and every
// record left over an empty file in the deepest. Its listing must stay
// within a small multiple of the image's size, and say what it leaves out.
TEST(HostileCatalogues, DeepNestingStaysWithinAFewTimesTheImagesSize)
{
    using disk_test::MicroDosImageBuilder;
    Bytes image = MicroDosImageBuilder().Finish();
    namespace md = disk::microdos;
    const std::uint16_t firstFileBlock = 1599;
    disk_test::PutWord(image, md::kFirstFileBlockOffset, firstFileBlock);
    const std::size_t capacity = (firstFileBlock * 512 - md::kCatalogueOffset) / md::kEntrySize;
    std::size_t records = 0;
    for (unsigned level = 1; level <= 254; ++level, ++records) {
        const std::size_t at = MicroDosImageBuilder::FieldOffset(records, 0);
        image[at] = static_cast<std::uint8_t>(level);          // its number
        image[at + 1] = static_cast<std::uint8_t>(level - 1);  // inside the one before
        image[at + 2] = 0177;
        disk_test::PutBytes(image, at + 3, disk_test::BkName("DIRECTORY" + std::to_string(1000 + level), 13));
    }
    for (; records + 1 < capacity; ++records) {
        const std::size_t at = MicroDosImageBuilder::FieldOffset(records, 0);
        image[at + 1] = 254;
        disk_test::PutBytes(image, at + 2, disk_test::BkName("F" + std::to_string(records), 14));
    }
    disk_test::PutWord(image, md::kEntryCountOffset, static_cast<std::uint16_t>(records));
    const std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(disk::DiskImage(image));
    ASSERT_TRUE(catalogue);
    std::size_t held = 0;
    for (const disk::DiskEntry &entry : catalogue->entries) {
        held += sizeof entry + entry.path.capacity();
        for (const std::string &name : entry.names)
            held += sizeof name + name.capacity();
    }
    EXPECT_LT(held, 32 * image.size()) << catalogue->entries.size() << " entries";
    EXPECT_TRUE(disk_test::HasProblem(*catalogue, disk::ProblemKind::DirectoryLoop, "directories nest deeper than 32 levels"))
        << disk_test::Problems(*catalogue);
}

INSTANTIATE_TEST_SUITE_P(Systems, HostileDisk, testing::Values("mkdos", "andos"));

} // namespace
