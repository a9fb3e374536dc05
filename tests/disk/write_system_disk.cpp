// Writes one of the tests' own system disks, for scripts that make boot
// disks from it. Usage: write_system_disk mkdos|andos FILE
#include "boot_disk_images.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    const std::string system = argc == 3 ? argv[1] : "";
    if (system != "mkdos" && system != "andos") {
        std::fprintf(stderr, "usage: write_system_disk mkdos|andos FILE\n");
        return 2;
    }
    const disk_test::Bytes image = system == "mkdos" ? disk_test::MkDosSystemDisk() : disk_test::AndosSystemDisk();
    std::FILE *file = std::fopen(argv[2], "wb");
    const bool written = file && std::fwrite(image.data(), 1, image.size(), file) == image.size();
    return file && std::fclose(file) == 0 && written ? 0 : 1;
}
