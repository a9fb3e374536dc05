// Writes the seed corpus of disk_reader_fuzz into the directory given: one
// small disk of each system, and the hostile shapes that once got past the
// disk commands, built as the disk tests build them, each cut after its last
// byte that is not zero (the fuzz target pads it out again).
#include "disk_test_images.h"
#include "microdos_images.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace {

void WriteSeed(const std::string &directory, const std::string &name, disk_test::Bytes image)
{
    while (!image.empty() && image.back() == 0)
        image.pop_back();
    std::ofstream file(directory + "/" + name, std::ios::binary);
    const char sizeChoice = 0; // an 800 KB image
    file.write(&sizeChoice, 1);
    file.write(reinterpret_cast<const char *>(image.data()), static_cast<std::streamsize>(image.size()));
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
    WriteSeed(directory, "mkdos", mkDos.Finish());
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
    WriteHostileSeeds(directory);
    return 0;
}
