// Boot disks made from system disks the tests build themselves: a boot block
// that starts with the BK's NOP and the files the system needs, beside files
// that must not come over.
#include "andos.h"
#include "bkbin.h"
#include "disk_command_run.h"

#include "boot_disk_images.h"
#include "csidos_images.h"
#include "disk/boot_disk.h"
#include "disk/disk_check.h"
#include "disk/disk_systems.h"
#include "disk/microdos.h"
#include "disk_test_images.h"
#include "hard_disk_images.h"
#include "microdos_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using disk::DiskCatalogue;
using disk::DiskImage;
using disk_test::Fat12ImageBuilder;
using disk_test::MicroDosFlavour;
using disk_test::MicroDosImageBuilder;
using disk_test::Pattern;
using disk_test::Problems;
using disk_test::PutBytes;
using disk_test::PutWord;

using disk_test::AndosSystemDisk;
using disk_test::MkDosSystemDisk;

namespace {

using ByteRanges = std::vector<std::pair<std::size_t, std::size_t>>;

// Offset and length pairs, in octal. Bytes 030 to 033 are left out because they hold the header's
// counts, which differ on a new disk with fewer files; the area stops at 0400, where the label
// begins.
const ByteRanges kMkDosBootArea = {{0, 030}, {034, 0400 - 034}};
// Leaves out 0x0B to 0x3D, the FAT parameter block, which describes the new disk and may carry
// another label.
const ByteRanges kAndosBootArea = {{0, 0x0B}, {0x3E, 512 - 0x3E}};

// Returns null when no entry has this full path. The pointer belongs to the catalogue and must not
// outlive it.
const disk::DiskEntry *Find(const DiskCatalogue &catalogue, const std::string &path)
{
    const auto found = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
                                    [&](const disk::DiskEntry &entry) { return entry.path == path; });
    return found == catalogue.entries.end() ? nullptr : &*found;
}

// Keeps the catalogue's order, so comparing the result checks the order of the entries as well as
// which ones are there.
std::vector<std::string> Paths(const DiskCatalogue &catalogue)
{
    std::vector<std::string> paths;
    for (const disk::DiskEntry &entry : catalogue.entries)
        paths.push_back(entry.path);
    return paths;
}

struct BootCase {
    const char *name;
    // A plain function pointer without parameters. The builders take a bool with a default, which
    // a pointer cannot carry, so the cases wrap them in lambdas that capture nothing.
    disk_test::Bytes (*systemDisk)();
    ByteRanges bootArea;
    std::vector<std::string> copied; // the new disk's entries, directories included
    std::uint32_t systemAreaBlocks;  // blocks in use on a blank disk: the catalogue, or the FATs and the root
};

class BootImageTest : public testing::TestWithParam<BootCase> {};

// Only the boot area and the system files come over, byte for byte and at
// the blocks they held; the result reads clean and boots.
TEST_P(BootImageTest, TakesTheBootAreaAndSystemFilesAlone)
{
    const DiskImage systemDisk(GetParam().systemDisk());
    const std::optional<DiskCatalogue> source = disk::ReadCatalogue(systemDisk);
    ASSERT_TRUE(source);
    // The source has to boot to begin with; otherwise a refusal below would say nothing about the
    // copying.
    ASSERT_TRUE(source->bootable) << disk::BootFaultText(source->whyNotBootable);
    disk::CreateResult refusal;
    std::vector<std::string> copied;
    // An empty request leaves the size and label to the defaults. When no image comes back,
    // refusal holds the reason; copied receives the paths of the files taken over.
    const std::optional<DiskImage> made = disk::BootImage(systemDisk, *source, {}, refusal, &copied);
    ASSERT_TRUE(made) << disk::CreateOutcomeText(refusal);
    const std::optional<DiskCatalogue> catalogue = disk::ReadCatalogue(*made);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->system, source->system);
    EXPECT_TRUE(catalogue->bootable) << disk::BootFaultText(catalogue->whyNotBootable);
    EXPECT_TRUE(disk::CheckDisk(*catalogue).empty()) << Problems(*catalogue);
    // The exact list also proves what stayed behind: VD.SYS, though it lies in the same directory
    // as MONITOR, and the user's README.
    EXPECT_EQ(Paths(*catalogue), GetParam().copied);
    for (const disk::DiskEntry &entry : catalogue->entries) {
        SCOPED_TRACE(entry.path);
        // Found by path and not by position, since the source has entries between these that were
        // not copied.
        const disk::DiskEntry *original = Find(*source, entry.path);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(disk::ReadFileData(*made, entry), disk::ReadFileData(systemDisk, *original));
        EXPECT_EQ(entry.address, original->address);
        EXPECT_EQ(entry.isProtected, original->isProtected);
        // Directories are made on the new disk as needed but are not reported in copied, so only
        // files are looked for there.
        if (entry.type == disk::EntryType::File) {
            EXPECT_NE(std::find(copied.begin(), copied.end(), entry.path), copied.end());
        }
    }
    // Compared at the same offsets on both disks, with the gap between the ranges left unchecked.
    for (const auto &[offset, length] : GetParam().bootArea)
        EXPECT_TRUE(std::equal(made->All().begin() + offset, made->All().begin() + offset + length,
                               systemDisk.All().begin() + offset))
            << "boot area at " << offset;
    // Every other block is free: nothing else came over.
    std::uint32_t systemBlocks = 0;
    for (const disk::DiskEntry &entry : catalogue->entries)
        systemBlocks += entry.blocks;
    // For MK-DOS, MONITOR takes 16 blocks, the DOS 13 and the shell 6, which with 20 for the
    // catalogue makes 55. A block left over from any other file would break the sum.
    EXPECT_EQ(catalogue->usedBlocks, GetParam().systemAreaBlocks + systemBlocks);
}

// The case names end up in the test names, so they have no hyphens or spaces.
INSTANTIATE_TEST_SUITE_P(
    Systems, BootImageTest,
    testing::Values(BootCase{"mkdos", [] { return MkDosSystemDisk(); }, kMkDosBootArea,
                             {"DOS", "DOS/MONITOR", "DOS/MKDOS V3.15", "MC", "MC/MC"}, 20},
                    BootCase{"andos", [] { return AndosSystemDisk(); }, kAndosBootArea, {"SYSTEM", "SYSTEM/ANDOS.SYS"}, 12}),
    [](const testing::TestParamInfo<BootCase> &info) { return std::string(info.param.name); });

// MK-DOS's boot block loads MONITOR and the DOS from the first file block: a
// new disk keeps them there, on a 400 KB disk too.
TEST(BootImage, MkDosSystemFilesKeepTheirBlocksOnEitherSize)
{
    const DiskImage systemDisk(MkDosSystemDisk());
    const DiskCatalogue source = *disk::ReadCatalogue(systemDisk);
    disk::CreateResult refusal;
    disk::BootImageRequest request;
    // The source is an 800 KB disk, so this asks for a new disk of another size than the one it is
    // made from.
    request.imageSize = disk::kImageSize400;
    const std::optional<DiskImage> made = disk::BootImage(systemDisk, source, request, refusal);
    ASSERT_TRUE(made) << disk::CreateOutcomeText(refusal);
    EXPECT_EQ(made->Size(), disk::kImageSize400);
    const DiskCatalogue catalogue = *disk::ReadCatalogue(*made);
    for (const char *path : {"DOS/MONITOR", "DOS/MKDOS V3.15"}) {
        SCOPED_TRACE(path);
        ASSERT_NE(Find(catalogue, path), nullptr);
        // Only the start is compared: the boot block finds these files by place and not by name,
        // so moving either would leave a disk that looks right but does not start.
        EXPECT_EQ(Find(catalogue, path)->data.front().offset, Find(source, path)->data.front().offset);
    }
}

// The DOS finds its shell by the name MC in any directory; a file only
// beginning so is not it.
TEST(BootImage, MkDosShellIsTheFileNamedMcWherever)
{
    MicroDosImageBuilder builder;
    // MONITOR and the DOS lie in the root this time, which shows that their directory does not
    // matter either.
    builder.AddFile("MONITOR", 0, 0177777, Pattern(1024, 1));
    builder.AddFile("MKDOS V3.15", 0, 0120000, Pattern(1024, 2));
    // Placed ahead of the real shell, so a search by the beginning of the name would take this
    // file first.
    builder.AddFile("MC.X", 0, 01000, Pattern(100, 3));
    builder.AddDirectory("TOOLS", 1, 0);
    builder.AddFile("MC", 1, 01000, Pattern(2000, 4));
    const DiskImage systemDisk(builder.Finish());
    const DiskCatalogue source = *disk::ReadCatalogue(systemDisk);
    disk::CreateResult refusal;
    std::vector<std::string> copied;
    ASSERT_TRUE(disk::BootImage(systemDisk, source, {}, refusal, &copied)) << disk::CreateOutcomeText(refusal);
    // MC.X is absent and the shell is given by its full path. TOOLS itself is not listed, since
    // only files are.
    EXPECT_EQ(copied, (std::vector<std::string>{"MONITOR", "MKDOS V3.15", "TOOLS/MC"}));
}

// Why a disk does not boot, from the system's own knowledge.
TEST(BootReadiness, NamesWhatKeepsTheDiskFromStarting)
{
    // Only the first word is cleared and the rest of the boot code stays, so the verdict has to
    // come from how the block starts.
    disk_test::Bytes noBootCode = MkDosSystemDisk();
    PutWord(noBootCode, 0, 0);
    disk_test::Bytes andosNoBootCode = AndosSystemDisk();
    PutWord(andosNoBootCode, 0, 0x3CEB); // a PC's jump
    // The builder's boot block is good as it stands, so this disk lacks nothing but ANDOS.SYS.
    Fat12ImageBuilder noSystemFile;
    // Each row has a single thing wrong with it, so the reported fault does not depend on which
    // check runs first. In the last row ANDOS.SYS starts at cluster 4, that is block 12 + (4 - 2)
    // * 4 = 20, and not at block 12 where the boot block looks.
    const struct {
        const char *name;
        disk_test::Bytes image;
        disk::BootFault fault;
        std::string text;
    } rows[] = {
        {"mkdos_boots", MkDosSystemDisk(), disk::BootFault::None, ""},
        {"mkdos_without_boot_code", noBootCode, disk::BootFault::NoBootBlock,
         "no boot block"},
        {"mkdos_without_monitor", MkDosSystemDisk(false), disk::BootFault::SystemFileMissing,
         "the system file MONITOR is missing"},
        {"andos_boots", AndosSystemDisk(), disk::BootFault::None, ""},
        {"andos_without_boot_code", andosNoBootCode, disk::BootFault::NoBootBlock,
         "no boot block"},
        {"andos_without_system_file", noSystemFile.Image(), disk::BootFault::SystemFileMissing,
         "the system file ANDOS.SYS is missing"},
        {"andos_system_file_after_another", AndosSystemDisk(false), disk::BootFault::SystemFileMisplaced,
         "SYSTEM/ANDOS.SYS is not where the boot block loads it from (block 12 on, in one piece)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<DiskCatalogue> catalogue = disk::ReadCatalogue(DiskImage(row.image));
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->bootable, row.fault == disk::BootFault::None);
        // The fault and its text are compared only for disks that do not boot; the empty texts in
        // the table are just fillers.
        if (!catalogue->bootable) {
            EXPECT_EQ(catalogue->whyNotBootable.fault, row.fault);
            EXPECT_EQ(disk::BootFaultText(catalogue->whyNotBootable), row.text);
        }
    }
}

class CreateBootCommand : public testing::Test {
protected:
    // Puts an image into the test's own directory and returns its path, ready to be used as a
    // command argument.
    std::string Write(const std::string &name, const disk_test::Bytes &bytes)
    {
        const std::string path = dir_.file(name);
        WriteBytes(path, bytes);
        return path;
    }

    // Must stay declared before made_, whose initial value calls dir_.file: members are
    // initialised in the order they are declared.
    TempDir dir_;
    // A path only. No file is there until a command writes one, and the tests of refusals rely on
    // that.
    std::string made_ = dir_.file("boot.img");
};

TEST_F(CreateBootCommand, WritesABootableImageAndInfoSaysSo)
{
    const std::string systemDisk = Write("mkdos.img", MkDosSystemDisk());
    const CommandRun run = Disk({"create", "--boot", systemDisk, made_});
    ASSERT_EQ(run.status, 0) << run.err;
    // The message names the files brought over with their directories, in the order they have on
    // the disk.
    EXPECT_EQ(run.out, made_ + ": bootable MK-DOS 3.15 disk of 800 KB, with the boot block and DOS/MONITOR, "
                               "DOS/MKDOS V3.15, MC/MC from " + systemDisk + "\n");
    EXPECT_EQ(Disk({"check", made_}).status, 0);
    const CommandRun info = Disk({"info", made_});
    EXPECT_NE(info.out.find("\n  bootable: yes\n"), std::string::npos) << info.out;
    // The JSON form keeps the reason's key even when the disk boots, with null for its value.
    EXPECT_NE(Disk({"info", "--json", made_}).out.find("\"bootable\": true, \"not_bootable_because\": null"),
              std::string::npos);
    // Never over an existing image without -f, and with it, whole.
    const Bytes first = ReadBytes(made_);
    // Write also leaves andos.img in the directory, and the command with -f below uses it again.
    const CommandRun again = Disk({"create", "--boot", Write("andos.img", AndosSystemDisk()), made_});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("exists (use -f to replace it)"), std::string::npos) << again.err;
    // A refusal has to leave the old image as it was, byte for byte, and not merely present.
    EXPECT_EQ(ReadBytes(made_), first);
    ASSERT_EQ(Disk({"create", "-f", "-q", "--boot", dir_.file("andos.img"), made_}).status, 0);
    // The system has changed from MK-DOS to ANDOS, so the old image really was replaced.
    EXPECT_EQ(disk::ReadCatalogue(DiskImage(ReadBytes(made_)))->system, &disk::kAndosSystem);
    // The system disk itself is never the output.
    const CommandRun ontoItself = Disk({"create", "-f", "--boot", systemDisk, systemDisk});
    // With -f given, the refusal cannot come from the file already existing; it has to come from
    // both paths being the same.
    EXPECT_EQ(ontoItself.status, 1);
    // The builder gives the same bytes on every call, so a fresh image serves as the copy to
    // compare with.
    EXPECT_EQ(ReadBytes(systemDisk), MkDosSystemDisk());
}

TEST_F(CreateBootCommand, InfoGivesTheReasonADiskDoesNotBoot)
{
    // A disk that does not boot is still a good disk to look at: info gives the same reason in its
    // text and in its JSON.
    const std::string noMonitor = Write("nomonitor.img", MkDosSystemDisk(false));
    EXPECT_NE(Disk({"info", noMonitor}).out.find("\n  bootable: no, the system file MONITOR is missing\n"),
              std::string::npos);
    EXPECT_NE(Disk({"info", "--json", noMonitor})
                  .out.find("\"bootable\": false, \"not_bootable_because\": \"the system file MONITOR is missing\""),
              std::string::npos);
}

// An ANDOS disk keeps the system disk's label in its parameter block unless
// given one; --system must be the system disk's.
TEST_F(CreateBootCommand, TakesTheLabelAndChecksTheSystem)
{
    const std::string systemDisk = Write("andos.img", AndosSystemDisk());
    ASSERT_EQ(Disk({"create", "-q", "--boot", systemDisk, made_}).status, 0);
    // The version is read from the label, so finding 3.30 here shows that the label came over with
    // no --label given.
    EXPECT_EQ(disk::ReadCatalogue(DiskImage(ReadBytes(made_)))->systemName, "ANDOS 3.30");
    // Here --system names the system the disk really holds, which must be accepted, and -f is
    // needed because made_ exists by now.
    ASSERT_EQ(Disk({"create", "-f", "-q", "--boot", "--system", "andos", "--label", "ИГРЫ", systemDisk, made_}).status, 0);
    const Bytes labelled = ReadBytes(made_);
    // The volume label of a FAT parameter block is 11 bytes at 0x2B. The whole field is compared,
    // so nothing of the longer old label may remain behind the four new letters.
    EXPECT_EQ(Bytes(labelled.begin() + 0x2B, labelled.begin() + 0x2B + 11), disk_test::BkName("ИГРЫ", 11));
    // Even with -f, the systems must be compared before anything is written; the check on labelled
    // below would fail if the output were opened first.
    const CommandRun mismatch = Disk({"create", "-f", "--boot", "--system", "mkdos", systemDisk, made_});
    EXPECT_EQ(mismatch.status, 1);
    EXPECT_EQ(mismatch.err, "bkbin: " + systemDisk + ": --system does not match the system disk: it holds ANDOS 3.30, not MK-DOS\n");
    EXPECT_EQ(ReadBytes(made_), labelled);
    // Here the message names the new image and not the system disk, as the label was meant for the
    // new one.
    const CommandRun mkDosLabel = Disk({"create", "--boot", "--label", "X", Write("mkdos.img", MkDosSystemDisk()), dir_.file("m.img")});
    EXPECT_EQ(mkDosLabel.err, "bkbin: " + dir_.file("m.img") + ": MK-DOS keeps no disk label\n");
}

TEST_F(CreateBootCommand, RefusesOtherSystemsByNameAndDisksThatDoNotBoot)
{
    // One small disk for each system that can be read but not made bootable, each with just enough
    // on it to be recognised.
    disk_test::Rt11ImageBuilder rt11(1);
    rt11.BeginSegment(1, 0, 8);
    rt11.AddEntry(02000, "HELLO.SAV", 3);
    rt11.EndSegment();
    MicroDosImageBuilder microDos(false);
    microDos.AddFile("GAME", 0, 01000, Pattern(100, 1));
    // AO-DOS told from MK-DOS by how it fills its records: directories at the
    // first file block, deleted records left out of the count.
    MicroDosImageBuilder aoDos(MicroDosFlavour::AoDos());
    aoDos.AddDirectory("PASCAL", 1, 0);
    aoDos.AddFile("PASCAL.SAV", 1, 01000, Pattern(3000, 1));
    aoDos.AddDeleted("OLD.TXT", 3);
    aoDos.AddFile("VorteX!", 0, 0760, Pattern(700, 3), disk::microdos::kStatusProtected);
    MicroDosImageBuilder nord(MicroDosFlavour::Nord("NORD v3.5"));
    nord.AddFile("NORD-10-11v3.5", 0, 01000, Pattern(1024, 1), 4);
    disk_test::CsiDosImageBuilder csiDos;
    csiDos.AddFile("GAME", "BIN", 1, 01000, Pattern(500, 1));
    // One file serves two rows: the drive as a whole, and with "@0" a logical disk inside it. Both
    // must be refused as a hard disk.
    const std::string hardDisk = Write("drive.hdi", disk_test::BuildHardDisk(disk_test::SampleHardDiskSpec()));
    // The reasons come in three kinds: the system is not supported, the source does not boot
    // itself, or the new disk would not start. The 400 KB row is of the last kind: files begin at
    // block 10 on the smaller disk, while the boot block copied from the larger one loads from
    // block 12.
    const struct {
        const char *name;
        std::string systemDisk;
        std::string reason;
    } rows[] = {
        {"ao-dos", Write("aodos.img", aoDos.Finish()), "AO-DOS disks cannot be made bootable; MK-DOS and ANDOS disks can"},
        {"nord", Write("nord.img", nord.Finish()), "NORD disks cannot be made bootable; MK-DOS and ANDOS disks can"},
        {"csidos", Write("csidos.img", csiDos.Finish()), "CSIDOS 3 disks cannot be made bootable; MK-DOS and ANDOS disks can"},
        {"microdos", Write("microdos.img", microDos.Finish()), "MicroDOS disks cannot be made bootable; MK-DOS and ANDOS disks can"},
        {"rt-11", Write("rt11.img", rt11.Image()), "RT-11 disks cannot be made bootable; MK-DOS and ANDOS disks can"},
        {"hard_disk", hardDisk, "a hard disk cannot be made bootable; MK-DOS and ANDOS disks can"},
        {"logical_disk", hardDisk + "@0", "a hard disk cannot be made bootable; MK-DOS and ANDOS disks can"},
        {"mkdos_without_monitor", Write("nomonitor.img", MkDosSystemDisk(false)),
         "not a system disk: the system file MONITOR is missing"},
        {"andos_system_file_misplaced", Write("misplaced.img", AndosSystemDisk(false)),
         "not a system disk: SYSTEM/ANDOS.SYS is not where the boot block loads it from (block 12 on, in one piece)"},
        {"andos_on_400_kb", Write("andos.img", AndosSystemDisk()),
         "the new disk would not start: SYSTEM/ANDOS.SYS would lie at block 10, not at block 12 where the system "
         "disk's boot block loads it from"},
    };
    // All rows share made_ and none uses -f, so an image left by one row would change the error of
    // the next.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"create", "--boot", row.systemDisk, made_};
        // The option goes in right after "create", giving create --size 400 --boot and then the
        // two paths.
        if (std::string(row.name) == "andos_on_400_kb")
            args.insert(args.begin() + 1, {"--size", "400"});
        const CommandRun run = Disk(args);
        EXPECT_EQ(run.status, 1);
        // In this row the system disk is good and the fault lies in the disk to be made, so the
        // error starts with the new image's path.
        const bool ofNewDisk = std::string(row.name) == "andos_on_400_kb";
        EXPECT_EQ(run.err, "bkbin: " + (ofNewDisk ? made_ : row.systemDisk) + ": " + row.reason + "\n");
        EXPECT_FALSE(std::filesystem::exists(made_)) << "nothing written";
    }
}

// One path is too few and three are too many. The files need not exist, because the count is
// checked before any is opened.
TEST(CreateBootCommandLine, NeedsTheSystemDiskAndTheNewImage)
{
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"create", "--boot", "a.img"}, {"create", "--boot", "a.img", "b.img", "c.img"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const CommandRun run = Disk(args);
        // Status 2 marks a command line that is wrong in itself, unlike the 1 given when a disk is
        // refused.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "bkbin: disk create --boot: the system disk and the new image are needed\n"
                           "Try 'bkbin --help' for more information.\n");
    }
}

} // namespace
