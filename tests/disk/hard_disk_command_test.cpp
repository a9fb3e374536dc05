// bkbin disk on hard-disk images: info and list over the whole disk, and
// every subcommand on one logical disk named IMAGE@N.

#include "bkbin.h"
#include "disk_command_run.h"
#include "json_text.h"

#include "file_layer.h"
#include "hard_disk_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <sstream>

namespace {

// A plain substring search. The texts looked for therefore carry a leading space or a newline
// where a match inside a longer name must be ruled out.
bool Has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Each test gets its own temporary directory with a fresh copy of the sample drive, so a test that
// writes cannot disturb another.
class HardDiskCommand : public testing::Test {
protected:
    HardDiskCommand() : image_(dir_.file("drive.hdi")), bytes_(disk_test::BuildHardDisk(disk_test::SampleHardDiskSpec()))
    {
        WriteBytes(image_, Bytes(bytes_.begin(), bytes_.end()));
    }
    // Gives the IMAGE@N form that names one logical disk. Inside the fixture this member hides the
    // free function of the same name, which is why the tests write ::Disk to run a command.
    std::string Disk(unsigned number) const { return image_ + "@" + std::to_string(number); }

    // Must stay the first member: members are initialised in the order they are declared, and the
    // image's path is made from this directory.
    TempDir dir_;
    std::string image_;
    disk_test::Bytes bytes_;
};

TEST_F(HardDiskCommand, InfoGivesContainerGeometryAndEveryLogicalDisk)
{
    const CommandRun text = ::Disk({"info", image_});
    EXPECT_EQ(text.status, 0) << text.err;
    // The numbers hang together: 6 x 16 x 40 is 3840 blocks. Disk 0 covers 40 to 1639, disk 1
    // covers 1640 to 2439, and disk 2 starts at 2440, so an image ending after 2740 blocks cuts it
    // short.
    for (const char *line : {": hard disk, .hdi image of \"TEST IDE DISK\"\n",
                             "  geometry: 6 cylinders, 16 heads, 40 sectors (3840 blocks)\n",
                             "  the image ends after 2740 of them\n", "  logical disks: 3, boot drive 1\n",
                             "    0       40   1600  no   no   MK-DOS           1\n",
                             "    1     1640    800  yes  no   ANDOS",
                             "    2     2440    800  no   yes  ANDOS"})
        EXPECT_TRUE(Has(text.out, line)) << line << " in\n" << text.out;
    const CommandRun json = ::Disk({"info", "--json", image_});
    EXPECT_EQ(json.status, 0) << json.err;
    // Block 1640 is cylinder 2, head 9: 2 cylinders of 640 blocks make 1280, and the other 360 are
    // 9 tracks of 40. Of disk 2, 2740 - 2440 = 300 blocks are present.
    for (const char *member : {"\"container\": \"hdi\"", "\"truncated\": true", "\"boot_drive\": 1",
                               "{\"number\": 1, \"start_block\": 1640, \"cylinder\": 2, \"head\": 9, \"blocks\": 800, "
                               "\"protected\": true, \"cut\": false, \"blocks_in_image\": 800",
                               "\"cut\": true, \"blocks_in_image\": 300, \"system\": \"ANDOS", "\"problems\": []"})
        EXPECT_TRUE(Has(json.out, member)) << member << " in " << json.out;
}

TEST_F(HardDiskCommand, ListOfTheWholeDiskPrefixesPathsAndNamesTheCutDisk)
{
    const CommandRun run = ::Disk({"list", image_});
    // The status is 1 because of the cut disk, yet the listing is complete: LAST.TXT is still
    // shown and its loss is reported on the error stream.
    EXPECT_EQ(run.status, 1);
    for (const char *path : {" 0/ALPHA\n", " 1/BETA.TXT\n", " 2/FIRST.TXT\n", " 2/LAST.TXT\n"})
        EXPECT_TRUE(Has(run.out, path)) << path << " in\n" << run.out;
    EXPECT_TRUE(Has(run.err, "bkbin: " + Disk(2) + ": LAST.TXT: ")) << run.err;
    EXPECT_TRUE(Has(run.err, "bkbin: " + Disk(2) + ": cut short by the end of the image: 300 of 800 blocks are in it\n"))
        << run.err;
    EXPECT_FALSE(Has(run.err, "FIRST.TXT")) << run.err;
    const CommandRun json = ::Disk({"list", "--json", image_});
    // In JSON the image member names the logical disk as IMAGE@N, so an entry can be passed on to
    // another command as it stands.
    EXPECT_TRUE(Has(json.out, "{\"image\": " + JsonString(Disk(1)) + ", \"path\": \"1/BETA.TXT\"")) << json.out;
}

TEST_F(HardDiskCommand, LongListAndDiffTakeLogicalDisks)
{
    const CommandRun list = ::Disk({"list", "--long", image_});
    EXPECT_EQ(list.status, 1) << "the cut disk's last file is lost";
    const std::size_t alpha = list.out.find(" 0/ALPHA\n"), beta = list.out.find(" 1/BETA.TXT\n"),
                      first = list.out.find(" 2/FIRST.TXT\n");
    // A failed search gives npos, the largest value, so the rising order with a last position that
    // is not npos proves that all three were found.
    EXPECT_TRUE(alpha < beta && beta < first && first != std::string::npos) << list.out;
    // The logical disk's own line, its path under "1/".
    std::string line = ::Disk({"list", "-l", Disk(1)}).out;
    // Puts "1/" between the space and the name, which turns the single disk's line into the one
    // expected in the listing of the whole drive.
    line.insert(line.rfind(" BETA.TXT\n") + 1, "1/");
    EXPECT_TRUE(Has(list.out, line)) << line << " in\n" << list.out;

    // The exit status tells three results apart: 0 for equal disks, 1 for differences, and 2 when
    // a side cannot be compared.
    const CommandRun same = ::Disk({"diff", Disk(1), Disk(1)});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");
    const CommandRun differ = ::Disk({"diff", Disk(0), Disk(1)});
    EXPECT_EQ(differ.status, 1) << differ.err;
    EXPECT_TRUE(Has(differ.out, "- file ") && Has(differ.out, " ALPHA\n")) << differ.out;
    EXPECT_TRUE(Has(differ.out, "+ file ") && Has(differ.out, " BETA.TXT\n")) << differ.out;
    // Neither a whole drive nor a cut disk can be compared. Nothing may be printed as a difference
    // then, and the message must name the side at fault.
    for (const std::string &unreadable : {image_, Disk(2)}) {
        SCOPED_TRACE(unreadable);
        const CommandRun trouble = ::Disk({"diff", Disk(1), unreadable});
        EXPECT_EQ(trouble.status, 2);
        EXPECT_EQ(trouble.out, "");
        EXPECT_TRUE(Has(trouble.err, "bkbin: " + unreadable + ": ")) << trouble.err;
    }
}

TEST_F(HardDiskCommand, OneLogicalDiskListsExtractsAndChecksAsAnImage)
{
    const CommandRun list = ::Disk({"list", Disk(1)});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_TRUE(Has(list.out, " BETA.TXT\n")) << list.out;
    EXPECT_FALSE(Has(list.out, "ALPHA"));
    const std::string out = dir_.file("out");
    std::filesystem::create_directory(out);
    // The cut disk's files that lie inside the image are extracted; the
    // rest are named as lost, as on any damaged image.
    const CommandRun extract = ::Disk({"extract", "-q", "--raw", "-C", out, Disk(2), "FIRST.TXT"});
    // FIRST.TXT itself is extracted whole, but the command still ends with 1 because the disk it
    // came from is cut short.
    EXPECT_EQ(extract.status, 1);
    EXPECT_TRUE(Has(extract.err, Disk(2) + ": cut short by the end of the image")) << extract.err;
    EXPECT_EQ(ReadBytes(out + "/FIRST.TXT").size(), 1000u);
    const CommandRun check = ::Disk({"check", Disk(0)});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, Disk(0) + ": MK-DOS, no problems found\n");
    const CommandRun all = ::Disk({"check", image_});
    EXPECT_EQ(all.status, 1);
    // Compares the first line alone, its newline included, since the lines for the other disks
    // follow it.
    EXPECT_EQ(all.out.substr(0, all.out.find('\n') + 1), Disk(0) + ": MK-DOS, no problems found\n");
    EXPECT_TRUE(Has(all.err, "bkbin: " + Disk(2) + ": cut short by the end of the image")) << all.err;
    const CommandRun whole = ::Disk({"extract", "-C", out, image_});
    EXPECT_EQ(whole.status, 1);
    EXPECT_EQ(whole.err, "bkbin: " + image_ + ": a hard-disk image: name one of its logical disks as " + image_ + "@N\n");
    // Disks are numbered from 0, so a table of 3 has the numbers 0 to 2.
    const CommandRun missing = ::Disk({"list", Disk(7)});
    EXPECT_EQ(missing.err, "bkbin: " + Disk(7) + ": the partition table has no logical disk 7 (it has 3)\n");
}

TEST_F(HardDiskCommand, WritesGoIntoSoundLogicalDisksOnly)
{
    const std::string file = dir_.file("NEW.TXT");
    WriteBytes(file, PatternBytes(900));
    const CommandRun added = ::Disk({"add", "-q", Disk(0), file});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(Has(::Disk({"list", Disk(0)}).out, " NEW.TXT\n"));
    // Taken after the successful add, so the comparison below covers the refused commands alone.
    const Bytes afterAdd = ReadBytes(image_);
    const struct {
        unsigned number;
        const char *reason;
    } kRefused[] = {{1, "logical disk 1 is write-protected in the partition table; not written"},
                    {2, "logical disk 2 is cut short by the end of the image; it is only read, never written"}};
    for (const auto &row : kRefused) {
        SCOPED_TRACE(row.number);
        const CommandRun run = ::Disk({"add", Disk(row.number), file});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "bkbin: " + Disk(row.number) + ": " + row.reason + "\n");
        // A second kind of write, to show that the refusal belongs to the disk and not to one
        // subcommand.
        EXPECT_EQ(::Disk({"mkdir", Disk(row.number), "D"}).status, 1);
    }
    EXPECT_EQ(ReadBytes(image_), afterAdd);
    EXPECT_EQ(::Disk({"delete", "-q", Disk(0), "NEW.TXT"}).status, 0);
}

// A write into a logical disk waits its turn behind another writer of the
// image, as a floppy's does, so each builds on the other's image.
TEST_F(HardDiskCommand, AWriteIntoALogicalDiskWaitsForTheImagesOtherWriter)
{
    const std::string file = dir_.file("NEW.TXT");
    WriteBytes(file, PatternBytes(100));
    std::atomic<bool> released = false;
    // Held through a pointer so that the other thread can release it at a chosen moment. The test
    // is skipped before that thread starts when the system grants no lock.
    auto lock = std::make_unique<WriterLock>(image_);
    if (!lock->Held())
        GTEST_SKIP() << "this system keeps no writers' lock";
    std::thread otherWriter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Set before the lock is let go. A command that waited for the lock must then find it
        // true; the other order would leave a gap in which it could still read false.
        released = true;
        lock.reset();
    });
    const CommandRun added = ::Disk({"add", "-q", Disk(0), file});
    // Read before the join, because once the thread has ended the flag is true whether the command
    // waited or not.
    const bool waited = released;
    otherWriter.join();
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(waited) << "the write did not wait for the lock";
    EXPECT_TRUE(Has(::Disk({"list", Disk(0)}).out, " NEW.TXT\n"));
}

TEST_F(HardDiskCommand, AFileWhoseWholeNameHasTheAtSignIsThatFile)
{
    // A name that by its form could mean disk 1 of drive.hdi. As a file of exactly this name
    // exists, it is taken as a whole drive.
    const std::string odd = dir_.file("drive.hdi@1");
    std::filesystem::copy_file(image_, odd);
    const CommandRun run = ::Disk({"info", odd});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, odd + ": hard disk")) << run.out;
    // With one more @1 the last part is the disk number and all before it the file name.
    EXPECT_TRUE(Has(::Disk({"list", odd + "@1"}).out, " BETA.TXT\n"));
}

} // namespace
