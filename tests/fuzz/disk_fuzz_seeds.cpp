// Writes the seed corpus of disk_reader_fuzz into the directory given: one
// small disk of each system, built as the disk tests build them, cut after
// its last byte that is not zero (the fuzz target pads it out again).
#include "disk_test_images.h"
#include "hard_disk_images.h"
#include "microdos_images.h"

#include <fstream>
#include <iostream>

namespace {

void WriteSeed(const std::string &directory, const std::string &name, disk_test::Bytes image, char sizeChoice = 0)
{
    while (!image.empty() && image.back() == 0)
        image.pop_back();
    std::ofstream file(directory + "/" + name, std::ios::binary);
    // 0: an 800 KB image; 2: the seed's own size
    file.write(&sizeChoice, 1);
    file.write(reinterpret_cast<const char *>(image.data()), static_cast<std::streamsize>(image.size()));
}

// A small hard disk (4 cylinders, 2 heads, 16 sectors: 128 blocks) with its
// table as the spec gives it; the seed keeps the file's own size.
void WriteHardDiskSeed(const std::string &directory, const std::string &name, disk_test::HardDiskSpec spec)
{
    WriteSeed(directory, name, disk_test::BuildHardDisk(spec), 2);
}

disk_test::HardDiskSpec SmallHardDisk(std::vector<std::pair<std::uint16_t, std::uint16_t>> disks)
{
    disk_test::HardDiskSpec spec;
    spec.geometry = {4, 2, 16};
    for (const auto &[start, blocks] : disks) {
        disk_test::LogicalDiskSpec logical;
        logical.start = start;
        logical.blocks = blocks;
        spec.disks.push_back(logical);
    }
    return spec;
}

void WriteHardDiskSeeds(const std::string &directory, disk_test::Bytes volume)
{
    disk_test::HardDiskSpec sound = SmallHardDisk({{1, 48}, {0x21, 32}});
    volume.resize(48 * 512);
    sound.disks[0].volume = volume; // the start of a disk a reader knows
    sound.disks[1].writeProtected = true;
    WriteHardDiskSeed(directory, "hdd-sound", sound);
    disk_test::HardDiskSpec raw = sound;
    raw.hdi = false;
    WriteHardDiskSeed(directory, "hdd-raw", raw);
    disk_test::HardDiskSpec beyond = SmallHardDisk({{1, 16}});
    beyond.count = 200;
    WriteHardDiskSeed(directory, "hdd-count-beyond-table", beyond);
    WriteHardDiskSeed(directory, "hdd-start-past-end", SmallHardDisk({{1, 16}, {0x41, 16}}));
    WriteHardDiskSeed(directory, "hdd-overlapping", SmallHardDisk({{1, 48}, {0x10, 16}}));
    disk_test::HardDiskSpec zero = SmallHardDisk({{1, 16}});
    zero.geometry.heads = 0;
    WriteHardDiskSeed(directory, "hdd-zero-geometry", zero);
    disk_test::HardDiskSpec cut = SmallHardDisk({{1, 48}, {0x21, 32}});
    cut.blocksKept = 40;
    WriteHardDiskSeed(directory, "hdd-cut", cut);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: disk_fuzz_seeds DIRECTORY\n";
        return 2;
    }
    const std::string directory = argv[1];
    disk_test::MicroDosImageBuilder mkDos;
    mkDos.AddDirectory("Игры", 1, 0);
    mkDos.AddFile("ИГРА", 1, 01000, disk_test::Pattern(600, 1), 1);
    mkDos.AddHole(0377, 1);
    mkDos.AddFile("README", 0, 01000, disk_test::Pattern(40, 2));
    const disk_test::Bytes mkDosImage = mkDos.Finish();
    WriteSeed(directory, "mkdos", mkDosImage);
    disk_test::MicroDosImageBuilder microDos(false);
    microDos.AddFile("ONE", 0, 01000, disk_test::Pattern(30, 3));
    WriteSeed(directory, "microdos", microDos.Finish());
    disk_test::Fat12ImageBuilder andos;
    andos.SetRootEntry(0, disk_test::Fat12ImageBuilder::Directory("DIR", 1, 0));
    andos.SetRootEntry(1, disk_test::Fat12ImageBuilder::File("FILE", "BIN", 1, 01000,
                                                             andos.Store(disk_test::Pattern(100, 4), {2}), 100));
    WriteSeed(directory, "andos", andos.Image());
    disk_test::Rt11ImageBuilder rt11(1);
    rt11.BeginSegment(1, 0, 14);
    rt11.AddEntry(02000, "FILE.SAV", 2);
    rt11.EndSegment();
    WriteSeed(directory, "rt11", rt11.Image());
    WriteHardDiskSeeds(directory, mkDosImage);
    return 0;
}
