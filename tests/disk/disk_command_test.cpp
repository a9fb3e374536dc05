/*
 * Runs the `bkbin disk` commands in process and checks their exit status, printed text and effect
 * on the image file. Most tests start from a small MK-DOS image that the fixture writes to a
 * temporary folder, and some resize it, damage it or replace it with one of their own. Later
 * commands in a test work on what earlier ones left in the file, so their order matters. Across
 * the tests, status 0 means success, 1 a problem with an image or file, and 2 wrong usage.
 */
#include "bkbin.h"
#include "disk_command_run.h"
#include "json_text.h"

#include "disk/microdos.h"
#include "disk_test_images.h"
#include "microdos_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using disk_test::MicroDosImageBuilder;
using disk_test::Pattern;

namespace {

class DiskCommand : public testing::Test {
protected:
    // Records are numbered in the order they are added: 0 is GAMES, 1 is PAC and 2 is ЧИТАЙ. PAC's
    // 700 bytes fill the first two file blocks, so ЧИТАЙ starts at kFirstFileBlock + 2. The tests
    // that call Damage depend on these numbers.
    DiskCommand() : image_(dir_.file("game.img"))
    {
        MicroDosImageBuilder builder;
        builder.AddDirectory("GAMES", 1, 0);
        builder.AddFile("PAC", 1, 01000, Pattern(700, 1), disk::microdos::kStatusProtected);
        builder.AddFile("ЧИТАЙ", 0, 0160000, Pattern(20, 2));
        bytes_ = builder.Finish();
        WriteBytes(image_, Bytes(bytes_.begin(), bytes_.end()));
    }

    // Points a record at another first block and writes the whole image again. The change stays in
    // bytes_, so several calls add up, while anything a command has changed in the file since then
    // is lost.
    void Damage(std::size_t record, std::uint16_t firstBlock)
    {
        disk_test::PutWord(bytes_, MicroDosImageBuilder::FieldOffset(record, 020), firstBlock);
        WriteBytes(image_, Bytes(bytes_.begin(), bytes_.end()));
    }

    // Comes before image_ because the members are initialized in this order and the path is taken
    // from the folder.
    TempDir dir_;
    std::string image_;
    disk_test::Bytes bytes_;
};

TEST_F(DiskCommand, ListsEveryEntryWithFlagsSizeAddressAndBlocks)
{
    const CommandRun run = Disk({"list", image_});
    EXPECT_EQ(run.status, 0) << run.err;
    // Sizes and block counts are decimal but addresses are octal, so 01000 is printed as 1000.
    EXPECT_EQ(run.out, "d--        0      -     0 GAMES\n"
                       "-p-      700   1000     2 GAMES/PAC\n"
                       "---       20 160000     1 ЧИТАЙ\n");
    // With a directory given, the entries below it are listed and the directory itself is left
    // out. In JSON the address is the decimal number 512, with the octal form beside it as text.
    const CommandRun below = Disk({"list", "--json-lines", image_, "GAMES"});
    EXPECT_EQ(below.out, "{\"image\": " + JsonString(image_) +
                             ", \"path\": \"GAMES/PAC\", \"type\": \"file\", \"size\": 700, \"address\": 512, "
                             "\"address_octal\": \"1000\", \"blocks\": 2, \"protected\": true, \"hidden\": false}\n");
}

TEST_F(DiskCommand, JsonIsOneDocumentWithWhatCouldNotBeRead)
{
    const std::string missing = dir_.file("missing.img");
    // One readable and one missing image in the same run: the array must still be closed properly,
    // and the failure has to show in the JSON, on the error stream and in the status.
    const CommandRun run = Disk({"info", "--json", image_, missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.substr(0, 15), "[\n  {\"image\": \"") << run.out;
    EXPECT_NE(run.out.find("},\n  {\"image\": " + JsonString(missing) + ", \"error\": \"No such file or directory\"}\n]\n"),
              std::string::npos) << run.out;
    EXPECT_EQ(run.err, "bkbin: " + missing + ": No such file or directory\n");
    // A list that cannot be made is still a document, and check's findings stay inside its object.
    EXPECT_EQ(Disk({"list", "--json", missing}).out,
              "[\n  {\"image\": " + JsonString(missing) + ", \"error\": \"No such file or directory\"}\n]\n");
    // Moves ЧИТАЙ onto PAC's second block. This is a finding about an image that could be read, so
    // the "error" member must not appear.
    Damage(2, MicroDosImageBuilder::kFirstFileBlock + 1);
    const CommandRun check = Disk({"check", "--json", image_});
    EXPECT_EQ(check.out.find("\"error\""), std::string::npos) << check.out;
    EXPECT_EQ(check.out.back(), '\n');
}

TEST_F(DiskCommand, InfoGivesTheSystemCountsAndSpace)
{
    const CommandRun run = Disk({"info", "--json", image_});
    EXPECT_EQ(run.status, 0) << run.err;
    // The three file blocks and the 1577 free ones leave 20 of the 1600 blocks, which count as
    // used outside the files.
    for (const char *member : {"\"system\": \"MK-DOS\"", "\"size\": 819200", "\"files\": 2", "\"directories\": 1",
                               "\"free_blocks\": 1577", "\"free_entries\": 410", "\"bootable\": false",
                               "\"not_bootable_because\": \"the system file MONITOR is missing\"",
                               "\"problems\": []"})
        EXPECT_NE(run.out.find(member), std::string::npos) << member << " in " << run.out;
}

TEST_F(DiskCommand, ExtractWritesBkBinFilesAndRefusesToReplaceWithoutForce)
{
    // Neither "made" nor "out" exists yet, so the checks below can tell whether a folder was
    // created too early or not at all.
    const std::string out = dir_.file("made/out");
    disk_test::WriteUtf8File(dir_.file("plain"), {0x78});
    const CommandRun onAFile = Disk({"extract", "-C", dir_.file("plain"), image_});
    EXPECT_EQ(onAFile.status, 1);
    EXPECT_EQ(onAFile.err, "bkbin: " + dir_.file("plain") + ": not a directory\n");
    // The image has to be read before the target folder is made; in the other order a failed run
    // would leave an empty folder behind.
    const CommandRun badImage = Disk({"extract", "-C", out, dir_.file("plain")});
    EXPECT_EQ(badImage.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("made"))) << "a folder made for an image that cannot be read";
    // A missing -C folder is made, with the folders above it, as unzip -d does.
    const CommandRun first = Disk({"extract", "-q", "-C", out, image_});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "");
    // Each .bin file is 4 bytes longer than its data, for the header with address and length: 700
    // becomes 704 and 20 becomes 24.
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/GAMES/PAC.bin").size(), 704u);
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/ЧИТАЙ.bin").size(), 24u);

    const CommandRun again = Disk({"extract", "-C", out, image_, "GAMES"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "bkbin: " + image_ + ": GAMES/PAC: output " + out + "/GAMES/PAC.bin exists (use -f to replace it)\n");
    // With --raw the header and the .bin ending are both left out, so this writes a new 20-byte
    // file beside the ЧИТАЙ.bin from before.
    const CommandRun forced = Disk({"extract", "-f", "--raw", "-C", out, image_, "ЧИТАЙ"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, image_ + ": ЧИТАЙ -> " + out + "/ЧИТАЙ\n");
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/ЧИТАЙ").size(), 20u);
}

TEST_F(DiskCommand, DamagedImageGivesWhatCanBeReadAndNamesTheRest)
{
    // Block 1600 is the first one past the end of a 1600-block image. It starts at byte 819200, so
    // PAC's 700 bytes would reach 819900, the number in the message.
    Damage(1, 1600);
    const CommandRun list = Disk({"list", image_});
    EXPECT_EQ(list.status, 1);
    // The broken file is missing from the list, but its directory and the other file are still
    // printed; the status alone tells a script that something was left out.
    EXPECT_EQ(list.out, "d--        0      -     0 GAMES\n---       20 160000     1 ЧИТАЙ\n");
    EXPECT_EQ(list.err, "bkbin: " + image_ + ": GAMES/PAC: extends past the end of the image (to byte 819900 of 819200)\n");
    const CommandRun check = Disk({"check", image_});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find(": GAMES/PAC: extends past the end of the image"), std::string::npos);
}

TEST_F(DiskCommand, CheckFindsFilesThatShareBlocks)
{
    // PAC holds the first two file blocks, so starting ЧИТАЙ in the second makes them share one.
    // The later call with + 2 puts it back where the builder had it, and the same image then
    // passes.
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
    // The blank image has a valid size, 80 * 2 * 10 * 512 bytes, so it gets as far as the search
    // for a system. 1000 bytes are one sector and 488 bytes more, so that file is turned down by
    // its size.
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
    // The image is cut first and then extended with zeros, as bytes_ carries over from one round
    // to the next. The files lie near the start, so they survive both.
    for (const std::size_t size : {disk::kImageSize400, std::size_t{1000 * 512}}) {
        SCOPED_TRACE(size);
        bytes_.resize(size);
        WriteBytes(image_, Bytes(bytes_.begin(), bytes_.end()));
        const CommandRun run = Disk({"list", image_});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("GAMES/PAC"), std::string::npos);
        const std::string warning =
            "bkbin: " + image_ + ": warning: not a standard floppy size: 512000 bytes: 1000 sectors of 512 bytes\n";
        // The warning goes to the error stream without changing the status, so scripts can still
        // use the listing.
        EXPECT_EQ(run.err, size == disk::kImageSize400 ? "" : warning);
    }
}

TEST(DiskCommandLine, WrongUsageStopsBeforeAnyImageIsRead)
{
    // None of these images exists, so a command that tried to open one before checking its
    // arguments would end with status 1 instead of 2. The addresses are octal, which makes "9" no
    // number and "200000" one more than the highest 16-bit address.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {}, {"format", "x.img"}, {"list"}, {"list", "a.img", "DIR", "more"}, {"info", "-f", "x.img"},
             {"add", "a.img"}, {"add", "-n", "X", "a.img", "f1", "f2"}, {"add", "-a", "200000", "a.img", "f"},
             {"create", "--system", "rt11", "a.img"}, {"create", "--size", "720", "a.img"}, {"create", "a.img", "b.img"},
             {"mkdir", "a.img"}, {"delete", "--raw", "a.img", "X"}, {"rename", "a.img", "X"},
             {"rename", "a.img", "X", "Y", "Z"}, {"set-address", "a.img", "X"}, {"set-address", "a.img", "X", "9"},
             {"protect", "a.img"}, {"unprotect", "-f", "a.img", "X"}, {"diff", "a.img"}, {"diff", "a.img", "b.img", "c.img"},
             {"diff", "-q", "a.img", "b.img"}, {"list", "-l", "--json", "a.img"}, {"list", "--long", "--all", "a.img"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(Disk(args).status, 2);
    }
}

// The option layer's rules read as they do for every command.
TEST(DiskCommandLine, UsageErrorsAreTheOnesEveryCommandGives)
{
    // Each message is compared in full, together with the hint line that follows it, so a change
    // in the wording of the shared option code shows up here.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } rows[] = {
        {{"extract"}, "missing file operand"},
        {{"info", "--json"}, "missing file operand"},
        {{"add", "-a", "18", "a.img", "f"}, "the address '18' is not octal; use only the digits 0 to 7"},
        {{"add", "-a", "200000", "a.img", "f"}, "the address 200000 is too large; the highest address is 177777"},
        {{"create", "--system", "rt11", "a.img"}, "disk create: --system is mkdos or andos, not 'rt11'"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const CommandRun run = Disk(row.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "bkbin: " + row.message + "\nTry 'bkbin --help' for more information.\n");
    }
    const CommandRun help = Disk({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, UsageText());
    // The bad size comes first on the line, so the arguments cannot be judged one by one as they
    // are read: --help has to win wherever it stands.
    const CommandRun laterHelp = Disk({"create", "--size", "720", "--help"});
    EXPECT_EQ(laterHelp.status, 0) << "a bad value before --help still gets the help";
    EXPECT_EQ(laterHelp.out, UsageText());
}

TEST_F(DiskCommand, DeletesAProtectedFileOnlyWithForceThenAddsIntoTheHole)
{
    const CommandRun refused = Disk({"delete", image_, "GAMES/PAC"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "bkbin: " + image_ + ": GAMES/PAC: the file is protected (use -f to remove it)\n");
    // bytes_ still holds the image as the fixture wrote it, so this comparison proves that the
    // refused command changed nothing.
    EXPECT_EQ(ReadBytes(image_), Bytes(bytes_.begin(), bytes_.end()));
    const CommandRun deleted = Disk({"delete", "-f", image_, "GAMES/PAC"});
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, image_ + ": deleted GAMES/PAC\n");
    WriteBytes(dir_.file("new.dat"), Pattern(300, 9));
    // PAC leaves two free blocks between the start of the file area and ЧИТАЙ, and 300 bytes need
    // one of them. The check at the end confirms that the new file does not run into its
    // neighbour.
    const CommandRun added = Disk({"add", "-a", "2000", "-n", "NEW", "--dir", "GAMES", image_, dir_.file("new.dat")});
    EXPECT_EQ(added.status, 0) << added.err;
    const CommandRun listed = Disk({"list", image_});
    EXPECT_EQ(listed.out, "d--        0      -     0 GAMES\n"
                          "---      300   2000     1 GAMES/NEW\n"
                          "---       20 160000     1 ЧИТАЙ\n");
    EXPECT_EQ(Disk({"check", image_}).status, 0);
}

TEST_F(DiskCommand, RenamesMovesSetsAddressesAndProtectsEntries)
{
    const CommandRun changed = Disk({"unprotect", image_, "GAMES/PAC"});
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(changed.out, image_ + ": unprotected GAMES/PAC\n");
    // The new name is a full path on the disk, so leaving out GAMES/ moves the file to the top
    // directory as well as renaming it. The commands after this one have to use the new path.
    EXPECT_EQ(Disk({"rename", "-q", image_, "GAMES/PAC", "PACMAN"}).status, 0);
    EXPECT_EQ(Disk({"set-address", image_, "PACMAN", "2000"}).out, image_ + ": PACMAN now loads at 2000\n");
    EXPECT_EQ(Disk({"protect", "-q", image_, "ЧИТАЙ", "PACMAN"}).status, 0);
    EXPECT_EQ(Disk({"list", image_}).out, "d--        0      -     0 GAMES\n"
                                          "-p-      700   2000     2 PACMAN\n"
                                          "-p-       20 160000     1 ЧИТАЙ\n");
    // One refused change leaves the image byte for byte, and says why.
    const Bytes before = ReadBytes(image_);
    const CommandRun refused = Disk({"rename", image_, "PACMAN", "ЧИТАЙ"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "bkbin: " + image_ + ": PACMAN: another file of that name is in the directory\n");
    EXPECT_EQ(Disk({"protect", image_, "GAMES"}).err,
              "bkbin: " + image_ + ": GAMES: MK-DOS directories have no protected flag\n");
    EXPECT_EQ(ReadBytes(image_), before);
    EXPECT_EQ(Disk({"check", image_}).status, 0);
}

class DiskWriteCommands : public testing::TestWithParam<const char *> {
protected:
    TempDir dir_;
    // Just a path: unlike DiskCommand, this fixture writes no image, and the test makes it with
    // `disk create`.
    std::string image_ = dir_.file("new.img");
};

// Made, filled and read back through the commands alone.
TEST_P(DiskWriteCommands, CreateAddListExtract)
{
    const CommandRun created = Disk({"create", "--system", GetParam(), image_});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_NE(created.out.find("not bootable"), std::string::npos);
    EXPECT_EQ(Disk({"create", "--system", GetParam(), image_}).status, 1) << "an existing image is kept without -f";
    // Carries its own load address, 0200, which the listing has to show as 200; notes.txt has no
    // header and gets 01000.
    WriteBytes(dir_.file("game.bin"), BkBinImage(0200, Pattern(1000, 1)));
    WriteBytes(dir_.file("notes.txt"), Pattern(513, 2));
    WriteBytes(dir_.file("a-name-far-too-long.txt"), Pattern(5, 3));
    EXPECT_EQ(Disk({"mkdir", image_, "ИГРЫ"}).status, 0);
    // The file with the long name stands between two good ones. Status 1 reports it, yet both
    // others are added, unlike `add -r`, where one bad name holds everything back.
    const CommandRun added = Disk({"add", "--dir", "ИГРЫ", image_, dir_.file("game.bin"),
                                   dir_.file("a-name-far-too-long.txt"), dir_.file("notes.txt")});
    EXPECT_EQ(added.status, 1);
    EXPECT_NE(added.err.find("a-name-far-too-long.txt (5 bytes at 1000): the name is too long for the disk"), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("(use -n to give another)"), std::string::npos) << added.err;
    const CommandRun listed = Disk({"list", image_});
    EXPECT_NE(listed.out.find("  1000    200 "), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(" ИГРЫ/game\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(" ИГРЫ/notes.txt\n"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("far-too-long"), std::string::npos) << listed.out;
    EXPECT_EQ(Disk({"check", image_}).status, 0);
    const std::string out = dir_.file("out");
    std::filesystem::create_directory(out);
    ASSERT_EQ(Disk({"extract", "-q", "-C", out, image_}).status, 0);
    // The extracted file equals the original with its header, so the address has passed through
    // the disk unchanged. notes.txt gains the header and a second ending, because extract adds
    // .bin after the whole name.
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/ИГРЫ/game.bin"), BkBinImage(0200, Pattern(1000, 1)));
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/ИГРЫ/notes.txt.bin"), BkBinImage(01000, Pattern(513, 2)));
}

INSTANTIATE_TEST_SUITE_P(Systems, DiskWriteCommands, testing::Values("mkdos", "andos"));

} // namespace

namespace {

// Sizes real images come in: 1,406 sectors, 81 tracks, 851,968 bytes, and
// one that ends 280 bytes into its last sector. All are read, with a warning.
TEST_F(DiskCommand, OddSizesOfRealImagesAreReadWithAWarning)
{
    for (const std::size_t size : {std::size_t{719872}, std::size_t{829440}, std::size_t{851968}, std::size_t{818968}}) {
        SCOPED_TRACE(size);
        // The size goes down, up twice and down again, with zeros in the added part. The smallest
        // size still covers the files at the front, so each round lists them.
        bytes_.resize(size);
        WriteBytes(image_, Bytes(bytes_.begin(), bytes_.end()));
        const CommandRun run = Disk({"list", image_});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("GAMES/PAC"), std::string::npos);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix and leaves the rest of the warning open.
        EXPECT_EQ(run.err.rfind("bkbin: " + image_ + ": warning: not a standard floppy size: " + std::to_string(size) + " bytes", 0), 0u)
            << run.err;
    }
}

TEST_F(DiskCommand, AFileCutByTheImagesEndIsMarkedAndExtractedOnlyWhenAskedFor)
{
    MicroDosImageBuilder builder;
    // Fills the file area up to block 1597, which pushes the next file into the last two blocks of
    // the image.
    builder.AddFile("FILLER", 0, 01000, Bytes((1598 - MicroDosImageBuilder::kFirstFileBlock) * 512, 1));
    builder.AddFile("LAST", 0, 01000, Pattern(1024, 3)); // blocks 1598-1599
    Bytes bytes = builder.Finish();
    // LAST starts at byte 1598 * 512 = 818176, so 818968 - 818176 = 792 of its bytes remain: one
    // whole block and 280 bytes of the next.
    bytes.resize(818968);
    WriteBytes(image_, bytes);

    const CommandRun list = Disk({"list", image_});
    EXPECT_NE(list.out.find(" LAST [cut]\n"), std::string::npos) << list.out;
    EXPECT_NE(list.err.find(": LAST: cut by the image's end: 792 of its 1024 bytes are there"), std::string::npos) << list.err;
    const CommandRun json = Disk({"list", "--json", image_});
    // The size stays the one in the catalogue, 1024, and the separate "cut" member tells that
    // fewer bytes are there.
    EXPECT_NE(json.out.find("\"path\": \"LAST\", \"type\": \"file\", \"size\": 1024"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"cut\": true"), std::string::npos) << json.out;
    const CommandRun check = Disk({"check", image_});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find(": LAST: cut by the image's end"), std::string::npos) << check.err;

    const std::string out = dir_.file("out");
    std::filesystem::create_directory(out);
    const CommandRun refused = Disk({"extract", "--raw", "-C", out, image_, "LAST"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(": LAST: cut by the image's end: 792 of its 1024 bytes are there (--partial writes them)"),
              std::string::npos)
        << refused.err;
    // The refusal has to come before the output is opened, so that not even an empty file is left.
    EXPECT_FALSE(std::filesystem::exists(out + "/LAST"));
    const CommandRun partial = Disk({"extract", "--raw", "--partial", "-C", out, image_, "LAST"});
    const Bytes whole = Pattern(1024, 3);
    // The partial file is exactly the part that exists, without zeros to fill it up to the size in
    // the catalogue.
    EXPECT_EQ(disk_test::ReadUtf8File(out + "/LAST"), Bytes(whole.begin(), whole.begin() + 792)) << partial.err;

    // Reading an image with a broken last sector is allowed but changing it is not, even for a
    // directory that needs no file blocks.
    const CommandRun add = Disk({"mkdir", image_, "NEW"});
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("only read, never changed: 818968 bytes"), std::string::npos) << add.err;
}

TEST_F(DiskCommand, ListAllAddsWhatTheDosDoesNotShowMarkedDeleted)
{
    MicroDosImageBuilder builder;
    builder.AddFile("KEPT", 0, 01000, Pattern(10, 1));
    // The second argument is a count of blocks: 2 blocks appear as 1024 bytes in the listing.
    builder.AddDeleted("GONE", 2);
    WriteBytes(image_, builder.Finish());
    EXPECT_EQ(Disk({"list", image_}).out, "---       10   1000     1 KEPT\n");
    // The plain list must not mention the deleted entry at all; --all adds it with a mark, and
    // JSON gives the same fact as a member.
    EXPECT_EQ(Disk({"list", "--all", image_}).out, "---       10   1000     1 KEPT\n"
                                                    "---     1024   1000     2 GONE [deleted]\n");
    EXPECT_NE(Disk({"list", "--all", "--json", image_}).out.find("\"path\": \"GONE\"") , std::string::npos);
    EXPECT_NE(Disk({"list", "--all", "--json", image_}).out.find("\"deleted\": true"), std::string::npos);
}

TEST_F(DiskCommand, ACatalogueThatCannotBeReadIsNoKnownSystemWithTheReason)
{
    MicroDosImageBuilder builder(false);
    Bytes bytes = builder.Finish();
    // The rest of the header is left as built, so the disk is still taken for MicroDOS before the
    // zero makes its catalogue impossible.
    disk_test::PutWord(bytes, disk::microdos::kFirstFileBlockOffset, 0);
    WriteBytes(image_, bytes);
    const CommandRun run = Disk({"info", image_});
    EXPECT_EQ(run.status, 1);
    // The usual text for an unknown disk comes first and the reason is added behind it, so the
    // user learns which system was tried and why it was given up.
    EXPECT_EQ(run.err, "bkbin: " + image_ +
                           ": no known disk system on it (819200 bytes: 80 tracks, 2 sides, 10 sectors of 512 bytes): "
                           "taken for MicroDOS: the header leaves no room for a catalogue (first file block 0)\n");
}

} // namespace
