// Folders copied onto a disk with `disk add -r`, `--update`, and images that
// come out byte for byte the same from the same inputs.
#include "bkbin.h"
#include "disk_command_run.h"

#include "date_of_writing.h"
#include "disk_image.h"
#include "disk_systems.h"
#include "disk_test_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using disk_test::Pattern;
using disk_test::ReadUtf8File;
using disk_test::WriteUtf8File;

namespace {

namespace fs = std::filesystem;

// SOURCE_DATE_EPOCH set for the life of the object, as it was afterwards.
class SourceDateEpochSet {
public:
    explicit SourceDateEpochSet(const char *value)
    {
        // The old value is copied into a string before the variable changes, because the pointer
        // from getenv may not outlive the change.
        if (const char *old = std::getenv("SOURCE_DATE_EPOCH"))
            old_ = old;
        Set(value);
    }
    // Objects in one scope are destroyed in reverse order, so a second one puts back the first
    // one's value and the first then restores what the process started with.
    ~SourceDateEpochSet() { Set(old_ ? old_->c_str() : nullptr); }

private:
    static void Set(const char *value)
    {
#ifdef _WIN32
        // On Windows an empty value removes the variable, so null and "" have the same effect
        // there; elsewhere they differ.
        _putenv_s("SOURCE_DATE_EPOCH", value ? value : "");
#else
        if (value)
            setenv("SOURCE_DATE_EPOCH", value, 1);
        else
            unsetenv("SOURCE_DATE_EPOCH");
#endif
    }
    // Empty when the variable was not set at all, which makes the destructor unset it again.
    std::optional<std::string> old_;
};

struct DiskFile {
    std::string path;
    bool directory;
    std::optional<std::uint16_t> address;
    disk_test::Bytes data;
};

// Reads an image through the library instead of the command, so that what `disk add` wrote is
// checked by another route. The result is sorted by path because the tests pick files by index,
// and the order of the records may differ between systems.
std::vector<DiskFile> ReadBack(const std::string &image)
{
    const disk::DiskImage read = disk::LoadDiskImage(image);
    const std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(read);
    EXPECT_TRUE(catalogue);
    std::vector<DiskFile> files;
    // A failed read falls back to an empty list, so the caller sees a failed expectation and no
    // files rather than a crash. ASSERT_TRUE cannot be used here, as it needs a function returning
    // void.
    for (const disk::DiskEntry &entry : catalogue ? catalogue->entries : std::vector<disk::DiskEntry>{}) {
        const bool directory = entry.type == disk::EntryType::Directory;
        std::vector<std::uint8_t> data;
        if (!directory)
            data = disk::ReadFileData(read, entry);
        files.push_back({entry.path, directory, entry.address, disk_test::Bytes(data.begin(), data.end())});
    }
    std::sort(files.begin(), files.end(), [](const DiskFile &a, const DiskFile &b) { return a.path < b.path; });
    return files;
}

class AddFolder : public testing::TestWithParam<const char *> {
protected:
    // Makes the input tree but no image, since some tests build several images of their own. The
    // tree has a nested file, an empty folder and a file that brings its own load address.
    AddFolder() : image_(dir_.file("disk.img")), data_(dir_.file("data"))
    {
        fs::create_directories(fs::path(data_) / "sub");
        fs::create_directories(fs::path(data_) / "empty");
        WriteUtf8File(data_ + "/a.txt", Pattern(300, 1));
        // The first two words are little-endian: bytes 0 and 4 give 1024, which is 02000 octal,
        // and 3 and 0 give the length of the three bytes that follow.
        disk_test::Bytes program = {0, 04, 3, 0, 'x', 'y', 'z'}; // BK-BIN at 2000
        WriteUtf8File(data_ + "/PROG.bin", program);
        WriteUtf8File(data_ + "/sub/deep", Pattern(2000, 2));
    }
    // Kept out of the constructor because ASSERT_EQ returns from its function, which a constructor
    // does not allow. A failure here ends Create but not the test that called it.
    void Create()
    {
        const CommandRun create = Disk({"create", "--system", GetParam(), image_});
        ASSERT_EQ(create.status, 0) << create.err;
    }

    // Declared before the two paths, which the constructor derives from it.
    TempDir dir_;
    std::string image_;
    std::string data_;
};

TEST_P(AddFolder, CopiesTheTreeAndUpdateReplacesOnlyWhatDiffers)
{
    Create();
    const CommandRun add = Disk({"add", "-r", image_, data_});
    ASSERT_EQ(add.status, 0) << add.err;
    const std::vector<DiskFile> files = ReadBack(image_);
    ASSERT_EQ(files.size(), 6u);
    // Byte order puts capitals first, so PROG comes before a.txt. The folder given on the command
    // line becomes a directory itself, which makes six entries out of three files and two
    // subfolders.
    const std::vector<std::string> paths = {"data", "data/PROG", "data/a.txt", "data/empty", "data/sub", "data/sub/deep"};
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(files[i].path, paths[i]);
    EXPECT_TRUE(files[0].directory && files[3].directory && files[4].directory);
    EXPECT_EQ(files[1].address, std::optional<std::uint16_t>(02000)); // a BK-BIN file brings its address
    EXPECT_EQ(files[1].data, (disk_test::Bytes{'x', 'y', 'z'}));
    EXPECT_EQ(files[2].data, Pattern(300, 1));
    EXPECT_EQ(files[5].data, Pattern(2000, 2));
    EXPECT_EQ(Disk({"check", image_}).status, 0);

    // Without --update the same files are refused, and the image stays as it is.
    const disk_test::Bytes built = ReadUtf8File(image_);
    const CommandRun again = Disk({"add", "-r", image_, data_});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("-> data/a.txt (300 bytes at 1000): a file of that name is on the disk"), std::string::npos) << again.err;
    EXPECT_EQ(ReadUtf8File(image_), built);

    // --update with nothing changed writes nothing; with one file changed, that file alone.
    const CommandRun same = Disk({"add", "-r", "--update", image_, data_});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(ReadUtf8File(image_), built);
    // Both the length and the contents change, but the set of paths does not, so index 2 below is
    // still a.txt.
    WriteUtf8File(data_ + "/a.txt", Pattern(310, 9));
    const CommandRun changed = Disk({"add", "-r", "--update", image_, data_});
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_NE(changed.out.find("a.txt -> data/a.txt (310 bytes"), std::string::npos) << changed.out;
    EXPECT_EQ(changed.out.find("deep -> data/sub/deep"), std::string::npos) << changed.out;
    const std::vector<DiskFile> updated = ReadBack(image_);
    EXPECT_EQ(updated[2].data, Pattern(310, 9));
    EXPECT_EQ(updated[5].data, Pattern(2000, 2));
    EXPECT_EQ(Disk({"check", image_}).status, 0);
}

TEST_P(AddFolder, EveryNameTheDiskCannotHoldIsListedAndNothingIsWritten)
{
    Create();
    const std::string bad = dir_.file("bad");
    fs::create_directory(bad);
    WriteUtf8File(bad + "/" + std::string(30, 'L'), {1});
    WriteUtf8File(bad + "/PRICE\xE2\x82\xAC", {2}); // the euro sign has no KOI-8 code
    WriteUtf8File(bad + "/X", {3});
    // A valid header for one byte at 01000. The .bin ending is dropped on the disk, so this file
    // collides with the plain X written just before it.
    WriteUtf8File(bad + "/X.bin", {0, 02, 1, 0, 4}); // becomes X as well
    const disk_test::Bytes before = ReadUtf8File(image_);

    // The good folder data_ is passed along with the bad one, so the unchanged image shows that
    // one unusable name holds back the whole run, not just its own folder.
    const CommandRun add = Disk({"add", "-r", image_, bad, data_});

    EXPECT_EQ(add.status, 1);
    // Three different faults are expected from a single run, so the command has to go on looking
    // after the first one.
    for (const std::string &said : {std::string(30, 'L') + " (1 bytes at 1000): the name is too long",
                                    std::string("PRICE\xE2\x82\xAC (1 bytes at 1000): the name holds a character"),
                                    std::string("X.bin: becomes bad/X on the disk, as ")})
        EXPECT_NE(add.err.find(said), std::string::npos) << said << "\n" << add.err;
    EXPECT_EQ(ReadUtf8File(image_), before);
}

INSTANTIATE_TEST_SUITE_P(Systems, AddFolder, testing::Values("mkdos", "andos"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

#ifndef _WIN32
TEST(AddFolderLinks, ALinkInTheFolderIsNotFollowedAndNothingIsWritten)
{
    TempDir dir;
    const std::string image = dir.file("disk.img");
    ASSERT_EQ(Disk({"create", image}).status, 0);
    fs::create_directory(dir.path() / "data");
    WriteUtf8File(dir.file("data/real"), {1});
    // The link points at a real file in the same folder, so nothing but its being a link can cause
    // the refusal. data/real, good by itself, is not written either.
    fs::create_symlink(dir.path() / "data" / "real", dir.path() / "data" / "link");
    const disk_test::Bytes before = ReadUtf8File(image);
    const CommandRun add = Disk({"add", "-r", image, dir.file("data")});
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("data/link: a symbolic link, which is not followed"), std::string::npos) << add.err;
    EXPECT_EQ(ReadUtf8File(image), before);
}
#endif

// The same inputs in the same order give the same bytes, whatever the day
// and the inputs' timestamps; SOURCE_DATE_EPOCH is the date files get.
TEST_P(AddFolder, TheSameInputsGiveTheSameBytes)
{
    // Uses EXPECT_EQ because a lambda that returns the bytes cannot hold an ASSERT. The image's
    // name differs from call to call, so it must leave no trace in the contents.
    const auto build = [&](const std::string &image) {
        EXPECT_EQ(Disk({"create", "--system", GetParam(), image}).status, 0);
        const CommandRun add = Disk({"add", "-r", image, data_});
        EXPECT_EQ(add.status, 0) << add.err;
        return ReadUtf8File(image);
    };
    SourceDateEpochSet epoch("1700000000");
    const disk_test::Bytes first = build(dir_.file("first.img"));
    // Moves two inputs back by 50000 hours, well over five years, so a file time leaking into the
    // image would show as a difference.
    for (const char *name : {"/a.txt", "/sub/deep"})
        fs::last_write_time(fs::path(data_ + name), fs::file_time_type::clock::now() - std::chrono::hours(50000));
    EXPECT_EQ(build(dir_.file("second.img")), first);
    // Another day gives another image only where the system keeps dates.
    SourceDateEpochSet later("1800000000");
    // One comparison covers both systems: for andos the images have to differ, and for mkdos they
    // have to be equal.
    EXPECT_EQ(build(dir_.file("third.img")) != first, std::string(GetParam()) == "andos");
}

TEST(SourceDateEpoch, AValueThatIsNoDateIsRefusedBeforeTheImageIsTouched)
{
    TempDir dir;
    const std::string image = dir.file("disk.img");
    ASSERT_EQ(Disk({"create", "--system", "andos", image}).status, 0);
    WriteUtf8File(dir.file("FILE"), {1});
    const disk_test::Bytes before = ReadUtf8File(image);
    // Set after the image has been created, so that `disk add` is the first command to meet the
    // bad value. The andos image is used because that system stores dates.
    SourceDateEpochSet epoch("yesterday");
    const CommandRun add = Disk({"add", image, dir.file("FILE")});
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("SOURCE_DATE_EPOCH is not a whole number of seconds since 1970: 'yesterday'"),
              std::string::npos)
        << add.err;
    EXPECT_EQ(ReadUtf8File(image), before);
}

TEST(SourceDateEpoch, ValuesAreDaysInUtc)
{
    struct Case {
        const char *text;
        std::optional<CalendarDate> date;
    };
    // The pairs sit on the edges: 86399 is the last second of the first day and 86400 the first of
    // the next, while 253402300800 would need a five-digit year. The row of twenty nines does not
    // fit in 64 bits, so it has to be refused rather than wrap.
    const Case cases[] = {
        {"0", CalendarDate{1970, 1, 1}},          {"86399", CalendarDate{1970, 1, 1}},
        {"86400", CalendarDate{1970, 1, 2}},      {"1700000000", CalendarDate{2023, 11, 14}},
        {"951782400", CalendarDate{2000, 2, 29}}, {"253402300799", CalendarDate{9999, 12, 31}},
        {"253402300800", std::nullopt},           {"", std::nullopt},
        {"-1", std::nullopt},                     {"1.5", std::nullopt},
        {" 10", std::nullopt},                    {"99999999999999999999", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SourceDateEpochDate(c.text), c.date);
    }
}

} // namespace
