// Writes the seed corpus of disk_reader_fuzz into the directory given: one
// small disk of each system, built as the disk tests build them, cut after
// its last byte that is not zero (the fuzz target pads it out again);
// hostile catalogues of the read-only systems (a directory cycle, an entry
// past the end, two files on the same blocks, a huge count); and the hostile
// shapes that once got past the disk commands.
#include "csidos_images.h"
#include "disk_test_images.h"
#include "hard_disk_images.h"
#include "microdos_images.h"

#include <algorithm>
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

// The hostile shapes: damage check once passed, names that once misplaced
// files or let duplicates in, a catalogue whose paths once took memory
// hundreds of times the image's size.
void WriteHostileSeeds(const std::string &directory)
{
    using disk_test::Bytes;
    using disk_test::Fat12ImageBuilder;
    using disk_test::MicroDosImageBuilder;
    const auto mkdos = [](std::uint16_t holeStart, std::uint16_t holeBlocks) {
        MicroDosImageBuilder builder;
        builder.AddFile("A", 0, 01000, disk_test::Pattern(1000, 1));
        builder.AddRecord(0377, 0, disk_test::BkName("OLD", 14), holeStart, holeBlocks, 0, 0);
        return builder.Finish();
    };
    WriteSeed(directory, "mkdos-hole-over-a-file", mkdos(21, 2));
    WriteSeed(directory, "mkdos-hole-over-the-catalogue", mkdos(2, 2));
    WriteSeed(directory, "mkdos-hole-past-the-end", mkdos(1598, 5));

    MicroDosImageBuilder strayEnd;
    for (const char *name : {"A", "B", "C"})
        strayEnd.AddFile(name, 0, 01000, disk_test::Pattern(10, 2));
    Bytes stray = strayEnd.Finish();
    std::fill_n(stray.begin() + static_cast<std::ptrdiff_t>(MicroDosImageBuilder::FieldOffset(1, 0)), 030, 0);
    WriteSeed(directory, "mkdos-stray-end-mark", stray);

    MicroDosImageBuilder hugeFirstBlock;
    const std::size_t folder = hugeFirstBlock.AddDirectory("DIR", 1, 0);
    Bytes huge = hugeFirstBlock.Finish();
    disk_test::PutWord(huge, MicroDosImageBuilder::FieldOffset(folder, 020), 0xFFF0);
    WriteSeed(directory, "mkdos-directory-with-a-huge-first-block", huge);

    MicroDosImageBuilder deep;
    for (unsigned level = 1; level <= 40; ++level)
        deep.AddDirectory("D" + std::to_string(level), static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level - 1));
    deep.AddFile("DEEPEST", 40, 01000, disk_test::Pattern(10, 3));
    WriteSeed(directory, "mkdos-nested-40-deep", deep.Finish());

    const struct {
        const char *seed;
        const char *name;
        const char *extension;
        bool twice;
    } names[] = {{"andos-name-with-a-slash", "A/B", "", false},
                 {"andos-name-dot-dot", "..", "", false},
                 {"andos-name-fat-rejects", "A*?", "\"", false},
                 {"andos-same-name-twice", "A", "B", true}};
    for (const auto &row : names) {
        Fat12ImageBuilder andos;
        andos.SetRootEntry(0, Fat12ImageBuilder::File(row.name, row.extension, 0, 01000,
                                                      andos.Store(disk_test::Pattern(10, 1), {2}), 10));
        if (row.twice)
            andos.SetRootEntry(1, Fat12ImageBuilder::File(row.name, row.extension, 0, 01000,
                                                          andos.Store(disk_test::Pattern(10, 2), {3}), 10));
        WriteSeed(directory, row.seed, andos.Image());
    }
    Fat12ImageBuilder afterEnd;
    afterEnd.SetRootEntry(0, Fat12ImageBuilder::File("A", "", 0, 01000, afterEnd.Store(disk_test::Pattern(10, 1), {2}), 10));
    afterEnd.SetRootEntry(2, Fat12ImageBuilder::File("B", "", 0, 01000, afterEnd.Store(disk_test::Pattern(10, 2), {3}), 10));
    WriteSeed(directory, "andos-entry-after-the-end-entry", afterEnd.Image());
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

    const auto family = [](const disk_test::MicroDosFlavour &flavour) {
        disk_test::MicroDosImageBuilder builder(flavour);
        builder.AddDirectory("DIR", 1, 0);
        builder.AddDirectory("SUB", 2, 1);
        builder.AddFile("A", 2, 01000, disk_test::Pattern(700, 5));
        builder.AddDeleted("GONE", 1);
        builder.AddFile("B", 0, 01000, disk_test::Pattern(30, 6));
        return builder.Finish();
    };
    const auto hostile = [&](const std::string &name, disk_test::Bytes image) {
        using disk_test::MicroDosImageBuilder;
        WriteSeed(directory, name, image);
        disk_test::Bytes cycle = image;
        cycle[MicroDosImageBuilder::FieldOffset(0, 1)] = 2; // DIR inside SUB inside DIR
        WriteSeed(directory, name + "_cycle", cycle);
        disk_test::Bytes pastEnd = image;
        disk_test::PutWord(pastEnd, MicroDosImageBuilder::FieldOffset(2, 020), 0xFFF0);
        WriteSeed(directory, name + "_past_end", pastEnd);
        disk_test::Bytes overlap = image;
        disk_test::PutWord(overlap, MicroDosImageBuilder::FieldOffset(4, 020),
                           static_cast<std::uint16_t>(overlap[MicroDosImageBuilder::FieldOffset(2, 020)]));
        WriteSeed(directory, name + "_overlap", overlap);
        disk_test::Bytes hugeCount = image;
        disk_test::PutWord(hugeCount, 030, 0xFFFF);
        WriteSeed(directory, name + "_huge_count", hugeCount);
    };
    hostile("aodos", family(disk_test::MicroDosFlavour::AoDos()));
    hostile("nord", family(disk_test::MicroDosFlavour::Nord("NORD v3.5")));

    disk_test::CsiDosImageBuilder csidos;
    const std::size_t top = csidos.AddDirectory("DIR", 2, 1);
    csidos.AddDirectory("SUB", 3, 2);
    const std::size_t first = csidos.AddFile("A", "BIN", 3, 01000, disk_test::Pattern(700, 7));
    const std::size_t second = csidos.AddFile("SYS", "EXE", 1, 0, disk_test::Pattern(600, 8), 0306, 0200);
    const disk_test::Bytes csidosImage = csidos.Finish();
    WriteSeed(directory, "csidos", csidosImage);
    disk_test::Bytes cycle = csidosImage;
    cycle[top] = 3; // DIR inside SUB inside DIR
    WriteSeed(directory, "csidos_cycle", cycle);
    disk_test::Bytes pastEnd = csidosImage;
    disk_test::PutWord(pastEnd, first + 016, 0xFFF0);
    WriteSeed(directory, "csidos_past_end", pastEnd);
    disk_test::Bytes overlap = csidosImage;
    overlap[second + 016] = csidosImage[first + 016];
    overlap[second + 017] = csidosImage[first + 017];
    WriteSeed(directory, "csidos_overlap", overlap);
    disk_test::Bytes full = csidosImage; // every slot a record: no end in the whole catalogue
    for (std::size_t block = 2; block < 10; ++block)
        for (std::size_t slot = 0; slot < 25; ++slot)
            full[block * 512 + 014 + slot * 024] = static_cast<std::uint8_t>(slot == 0 ? 1 : 040 + slot);
    WriteSeed(directory, "csidos_huge_count", full);
    WriteHostileSeeds(directory);
    return 0;
}
