// ANDOS disks made by mtools, an independent FAT writer, with the system's
// marks put into the boot sector: what the reader finds must be what mtools
// was told to store. And the other way round: disks written here are listed
// by mdir, copied out byte for byte by mcopy and passed by fsck.fat.

#include "andos.h"
#include "disk/andos.h"
#include "disk/disk_edit.h"

#include "disk_test_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using disk_test::Bytes;
using disk_test::Pattern;

bool HaveMtools()
{
    return std::system("command -v mformat >/dev/null 2>&1 && command -v mcopy >/dev/null 2>&1") == 0;
}

std::string Quoted(const std::string &text) { return "'" + text + "'"; }

// mtools run with UTC times and without its geometry check.
std::string Mtools(const std::string &command) { return "TZ=UTC MTOOLS_SKIP_CHECK=1 " + command + " >/dev/null"; }

std::string Output(const std::string &command)
{
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    return text;
}

// ANDOS reads the DOS time word as the load address: the time of day that
// gives an address, for the addresses whose fields are a valid time.
std::string TimeOfAddress(std::uint16_t address)
{
    char text[32];
    std::snprintf(text, sizeof text, "2001-02-03 %02d:%02d:%02d", address >> 11, (address >> 5) & 077, (address & 037) * 2);
    return text;
}

struct StoredFile {
    std::string diskPath; // as mtools names it, '/' between directories
    Bytes data;
    std::uint16_t address;
};

class AndosMtoolsTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveMtools())
            GTEST_SKIP() << "mtools is not installed";
        ASSERT_EQ(std::system(Mtools("mformat -C -i " + Quoted(image_) + " -t 80 -h 2 -s 10 -c 4 -r 7 -L 2 -v ANDOS ::").c_str()), 0);
        // The BK's boot code mark and the system's name in the boot sector.
        Bytes bytes = ReadBytes(image_);
        disk_test::PutWord(bytes, 0, 0240);
        disk_test::PutBytes(bytes, 3, {0x01, 'A', 'N', 'D', 'O', 'S', ' ', ' '});
        WriteBytes(image_, bytes);
    }

    void Run(const std::string &command) { ASSERT_EQ(std::system(Mtools(command).c_str()), 0) << command; }

    void Copy(const StoredFile &file)
    {
        const std::string local = directory_.file("f" + std::to_string(count_++));
        WriteBytes(local, file.data);
        ASSERT_EQ(std::system(("TZ=UTC touch -d " + Quoted(TimeOfAddress(file.address)) + " " + Quoted(local)).c_str()), 0);
        Run("mcopy -m -i " + Quoted(image_) + " " + Quoted(local) + " " + Quoted("::" + file.diskPath));
    }

    TempDir directory_;
    std::string image_ = directory_.file("andos.img");
    int count_ = 0;
};

TEST_F(AndosMtoolsTest, ReadsWhatMtoolsStored)
{
    const StoredFile files[] = {
        {"README.TXT", Pattern(100, 1), 01000},
        {"GAMES/TETRIS.BIN", Pattern(2048, 2), 0400},          // ends on a cluster boundary
        {"GAMES/OLD/KLAD.BIN", Pattern(9000, 3), 037000},
        {"GAMES/OLD/ONEBLOCK", Pattern(512, 4), 0100000},      // ends on a block boundary
        {"EMPTY", Bytes(), 01000},
        {"GONE.BIN", Pattern(3000, 5), 01000},
    };
    Run("mmd -i " + Quoted(image_) + " ::GAMES ::GAMES/OLD");
    for (const StoredFile &file : files)
        Copy(file);
    Run("mdel -i " + Quoted(image_) + " ::GONE.BIN");
    Run("mattrib -i " + Quoted(image_) + " +r ::GAMES/TETRIS.BIN");
    Run("mattrib -i " + Quoted(image_) + " +h ::GAMES/OLD/KLAD.BIN");

    const disk::DiskImage image(ReadBytes(image_));
    ASSERT_TRUE(disk::RecogniseAndos(image));
    const disk::DiskCatalogue catalogue = disk::ReadAndos(image);
    for (const disk::DiskProblem &problem : catalogue.problems)
        ADD_FAILURE() << problem.path << ": " << problem.text;

    std::vector<std::string> paths;
    for (const disk::DiskEntry &entry : catalogue.entries)
        paths.push_back(entry.path);
    const std::vector<std::string> expectedPaths = {"GAMES", "GAMES/OLD", "GAMES/OLD/KLAD.BIN", "GAMES/OLD/ONEBLOCK",
                                                    "GAMES/TETRIS.BIN", "README.TXT", "EMPTY"};
    EXPECT_EQ(paths, expectedPaths);
    for (const StoredFile &file : files) {
        SCOPED_TRACE(file.diskPath);
        const auto entry = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
                                        [&](const disk::DiskEntry &e) { return e.path == file.diskPath; });
        if (file.diskPath == "GONE.BIN") {
            EXPECT_EQ(entry, catalogue.entries.end()) << "a deleted file is not listed";
            continue;
        }
        ASSERT_NE(entry, catalogue.entries.end());
        EXPECT_EQ(entry->size, file.data.size());
        EXPECT_EQ(entry->address, file.address);
        EXPECT_EQ(disk::ReadFileData(image, *entry), file.data);
        EXPECT_EQ(entry->isProtected, file.diskPath == "GAMES/TETRIS.BIN");
        EXPECT_EQ(entry->hidden, file.diskPath == "GAMES/OLD/KLAD.BIN");
    }
    EXPECT_FALSE(catalogue.bootable) << "no system file";

    // mdir's count of free bytes, "806 912 bytes free", against the free blocks.
    std::string listing = Output("TZ=UTC MTOOLS_SKIP_CHECK=1 mdir -i " + Quoted(image_) + " ::");
    const std::size_t freeAt = listing.find(" bytes free");
    ASSERT_NE(freeAt, std::string::npos) << listing;
    const std::size_t lineStart = listing.rfind('\n', freeAt) + 1;
    std::string digits;
    for (const char c : listing.substr(lineStart, freeAt - lineStart))
        if (c >= '0' && c <= '9')
            digits += c;
    EXPECT_EQ(std::uint64_t{catalogue.freeBlocks} * 512, std::stoull(digits)) << listing;
}

bool HaveFsckFat()
{
    return std::system("command -v fsck.fat >/dev/null 2>&1") == 0;
}

// Made, filled, emptied in part and filled again here; mtools and fsck.fat judge.
TEST(AndosWrittenHere, MtoolsReadsItAndFsckFindsNothingWrong)
{
    if (!HaveMtools() || !HaveFsckFat())
        GTEST_SKIP() << "mtools or dosfstools is not installed";
    TempDir directory;
    const std::string image = directory.file("written.img");
    ASSERT_EQ(disk::CreateImage(image, {&disk::kAndosSystem, disk::kImageSize800, "BK DISK"}, false).outcome,
              disk::CreateOutcome::Written);
    const std::vector<std::pair<std::string, Bytes>> kept = {
        {"README.TXT", Pattern(100, 1)}, {"GAME.BIN", Pattern(2048, 2)}, {"BIG", Pattern(70000, 3)},
        {"EMPTY", Bytes()},              {"TAIL.DAT", Pattern(513, 4)},
    };
    std::vector<disk::EditStep> steps;
    for (const auto &[name, data] : kept)
        steps.push_back({disk::EditStepKind::Add, "", {name, 01000, data}, false});
    steps.push_back({disk::EditStepKind::Add, "", {"GONE", 01000, Pattern(9000, 5)}, false});
    steps.push_back({disk::EditStepKind::MakeDirectory, "GAMES", {}, false});
    steps.push_back({disk::EditStepKind::Add, "GAMES", {"INNER.OVL", 0200, Pattern(5000, 6)}, false});
    ASSERT_EQ(disk::EditImage(image, steps).outcome, disk::EditOutcome::Written);
    ASSERT_EQ(disk::EditImage(image, {{disk::EditStepKind::Delete, "GONE", {}, false}}).outcome, disk::EditOutcome::Written);
    ASSERT_EQ(disk::EditImage(image, {{disk::EditStepKind::Add, "", {"AFTER", 01000, Pattern(3000, 7)}, false}}).outcome,
              disk::EditOutcome::Written);

    // Every ANDOS entry lies in the root: mtools lists the directory's file there too.
    const std::string listing = Output("MTOOLS_SKIP_CHECK=1 mdir -b -i " + Quoted(image) + " ::");
    std::vector<std::pair<std::string, Bytes>> expected = kept;
    expected.push_back({"INNER.OVL", Pattern(5000, 6)});
    expected.push_back({"AFTER", Pattern(3000, 7)});
    for (const auto &[name, data] : expected) {
        SCOPED_TRACE(name);
        EXPECT_NE(listing.find("::/" + name + "\n"), std::string::npos) << listing;
        const std::string copy = directory.file("out-" + name);
        ASSERT_EQ(std::system(Mtools("mcopy -n -i " + Quoted(image) + " " + Quoted("::" + name) + " " + Quoted(copy)).c_str()), 0);
        EXPECT_EQ(ReadBytes(copy), data);
    }
    EXPECT_EQ(listing.find("GONE"), std::string::npos) << listing;
    const std::string fsck = Output("fsck.fat -n " + Quoted(image) + " 2>&1; echo status=$?");
    EXPECT_NE(fsck.find("status=0"), std::string::npos) << fsck;
}

// Directories that DOS tools made are read, but nothing is written into
// them, nor over their names: each step is refused with its reason and the
// image stays as it was.
TEST_F(AndosMtoolsTest, DirectoriesOfDosToolsAreReadButNotWritten)
{
    Run("mmd -i " + Quoted(image_) + " ::GAMES");
    Copy({"GAMES/TETRIS.BIN", Pattern(700, 1), 01000});
    const Bytes before = ReadBytes(image_);
    const struct {
        disk::EditStep step;
        disk::StepOutcome outcome;
    } cases[] = {
        {{disk::EditStepKind::Add, "GAMES", {"NEW", 01000, Pattern(10, 2)}, false}, disk::StepOutcome::DosDirectory},
        {{disk::EditStepKind::Delete, "GAMES/TETRIS.BIN", {}, true}, disk::StepOutcome::DosDirectory},
        {{disk::EditStepKind::Delete, "GAMES", {}, true}, disk::StepOutcome::DosDirectory},
        {{disk::EditStepKind::MakeDirectory, "GAMES/SUB", {}, false}, disk::StepOutcome::DosDirectory},
        {{disk::EditStepKind::MakeDirectory, "GAMES", {}, false}, disk::StepOutcome::IsDirectory},
        {{disk::EditStepKind::Add, "", {"GAMES", 01000, Pattern(10, 3)}, true}, disk::StepOutcome::IsDirectory},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.step.path + " " + row.step.file.name);
        const disk::EditResult result = disk::EditImage(image_, {row.step});
        EXPECT_EQ(result.outcome, disk::EditOutcome::NothingChanged);
        ASSERT_EQ(result.steps.size(), 1u);
        EXPECT_EQ(result.steps[0].outcome, row.outcome);
        EXPECT_EQ(ReadBytes(image_), before);
    }
}

} // namespace
