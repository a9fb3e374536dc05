// Writes the seed corpus of disk_reader_fuzz into the directory given: one
// small disk of each system, built as the disk tests build them, cut after
// its last byte that is not zero (the fuzz target pads it out again).
#include "disk_test_images.h"
#include "microdos_images.h"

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
    return 0;
}
