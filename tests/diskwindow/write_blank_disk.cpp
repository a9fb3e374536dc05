// Writes a blank MK-DOS image of 800 KB with the core's writer, for the tests
// that drive the real program. Usage: write_blank_disk PATH
#include "disk_edit.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: write_blank_disk PATH\n", stderr);
        return 2;
    }
    const disk::CreateResult result = disk::CreateImage(argv[1], disk::BlankImageRequest{}, false);
    if (result.outcome != disk::CreateOutcome::Written) {
        std::fprintf(stderr, "write_blank_disk: %s: %s\n", argv[1], disk::CreateOutcomeText(result).c_str());
        return 1;
    }
    return 0;
}
