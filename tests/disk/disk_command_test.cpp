#include "disk_command.h"
#include "json_text.h"

#include "disk/microdos.h"
#include "disk_test_images.h"
#include "microdos_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

using disk_test::MicroDosImageBuilder;
using disk_test::Pattern;

namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun Disk(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    const int status = RunDiskCommand(args, out, err);
    return {status, out.str(), err.str()};
}

class DiskCommand : public testing::Test {
protected:
    DiskCommand() : image_(dir_.file("game.img"))
    {
        MicroDosImageBuilder builder;
        builder.AddDirectory("GAMES", 1, 0);
        builder.AddFile("PAC", 1, 01000, Pattern(700, 1), disk::microdos::kStatusProtected);
        builder.AddFile("ЧИТАЙ", 0, 0160000, Pattern(20, 2));
        bytes_ = builder.Finish();
        WriteBytes(image_, Bytes(bytes_.begin(), bytes_.end()));
    }

    void Damage(std::size_t record, std::uint16_t firstBlock)
    {
        disk_test::PutWord(bytes_, MicroDosImageBuilder::FieldOffset(record, 020), firstBlock);
        WriteBytes(image_, Bytes(bytes_.begin(), bytes_.end()));
    }

    TempDir dir_;
    std::string image_;
    disk_test::Bytes bytes_;
};

TEST_F(DiskCommand, ListsEveryEntryWithFlagsSizeAddressAndBlocks)
{
    const CommandRun run = Disk({"list", image_});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "d--        0      -     0 GAMES\n"
                       "-p-      700   1000     2 GAMES/PAC\n"
                       "---       20 160000     1 ЧИТАЙ\n");
    const CommandRun below = Disk({"list", "--json", image_, "GAMES"});
    EXPECT_EQ(below.out, "{\"image\": " + JsonString(image_) +
                             ", \"path\": \"GAMES/PAC\", \"type\": \"file\", \"size\": 700, \"address\": 512, "
                             "\"address_octal\": \"1000\", \"blocks\": 2, \"protected\": true, \"hidden\": false}\n");
}

TEST_F(DiskCommand, InfoGivesTheSystemCountsAndSpace)
{
    const CommandRun run = Disk({"info", "--json", image_});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char *member : {"\"system\": \"MK-DOS\"", "\"size\": 819200", "\"files\": 2", "\"directories\": 1",
                               "\"free_blocks\": 1577", "\"free_entries\": 410", "\"bootable\": true",
                               "\"problems\": []"})
        EXPECT_NE(run.out.find(member), std::string::npos) << member << " in " << run.out;
}

TEST_F(DiskCommand, ExtractWritesBkBinFilesAndRefusesToReplaceWithoutForce)
{
    const std::string out = dir_.file("out");
    const CommandRun nowhere = Disk({"extract", "-C", out, image_});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "bkbin: " + out + ": not a directory\n");
    std::filesystem::create_directory(out);
    const CommandRun first = Disk({"extract", "-q", "-C", out, image_});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/GAMES/PAC.bin").size(), 704u);
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/ЧИТАЙ.bin").size(), 24u);

    const CommandRun again = Disk({"extract", "-C", out, image_, "GAMES"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "bkbin: " + image_ + ": GAMES/PAC: output " + out + "/GAMES/PAC.bin exists (use -f to replace it)\n");
    const CommandRun forced = Disk({"extract", "-f", "--raw", "-C", out, image_, "ЧИТАЙ"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, image_ + ": ЧИТАЙ -> " + out + "/ЧИТАЙ\n");
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/ЧИТАЙ").size(), 20u);
}

TEST_F(DiskCommand, DamagedImageGivesWhatCanBeReadAndNamesTheRest)
{
    Damage(1, 1600);
    const CommandRun list = Disk({"list", image_});
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(list.out, "d--        0      -     0 GAMES\n---       20 160000     1 ЧИТАЙ\n");
    EXPECT_EQ(list.err, "bkbin: " + image_ + ": GAMES/PAC: extends past the end of the image (to byte 819900 of 819200)\n");
    const CommandRun check = Disk({"check", image_});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find(": GAMES/PAC: extends past the end of the image"), std::string::npos);
}

TEST_F(DiskCommand, CheckFindsFilesThatShareBlocks)
{
    Damage(2, MicroDosImageBuilder::kFirstFileBlock + 1);
    const CommandRun run = Disk({"check", "--json", image_});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"kind\": \"overlap\""), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("bkbin: " + image_ + ": ЧИТАЙ: shares blocks with GAMES/PAC\n"), std::string::npos) << run.err;
    Damage(2, MicroDosImageBuilder::kFirstFileBlock + 2);
    const CommandRun clean = Disk({"check", image_});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, image_ + ": MK-DOS, no problems found\n");
}

TEST_F(DiskCommand, ImagesThatCannotBeReadSaySoWithTheirGeometry)
{
    struct Case {
        const char *name;
        std::size_t size;
        const char *reason;
    };
    const Case cases[] = {
        {"blank.img", disk::kImageSize800, "no known disk system on it (819200 bytes: 80 tracks, 2 sides, 10 sectors of 512 bytes)"},
        {"odd.img", 1000, "not a disk image: 1000 bytes, not a whole number of 512-byte sectors"},
        {"empty.img", 0, "not a disk image: empty (0 bytes)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir_.file(c.name), Bytes(c.size));
        const CommandRun run = Disk({"info", dir_.file(c.name)});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "bkbin: " + dir_.file(c.name) + ": " + c.reason + "\n");
    }
}

TEST_F(DiskCommand, OtherSizesAreReadWithAWarning)
{
    for (const std::size_t size : {disk::kImageSize400, std::size_t{1000 * 512}}) {
        SCOPED_TRACE(size);
        bytes_.resize(size);
        WriteBytes(image_, Bytes(bytes_.begin(), bytes_.end()));
        const CommandRun run = Disk({"list", image_});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("GAMES/PAC"), std::string::npos);
        const std::string warning =
            "bkbin: " + image_ + ": warning: not a standard floppy size: 512000 bytes: 1000 sectors of 512 bytes\n";
        EXPECT_EQ(run.err, size == disk::kImageSize400 ? "" : warning);
    }
}

TEST(DiskCommandLine, WrongUsageStopsBeforeAnyImageIsRead)
{
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {}, {"format", "x.img"}, {"list"}, {"list", "a.img", "DIR", "more"}, {"info", "-f", "x.img"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(Disk(args).status, 2);
    }
}

} // namespace
