#include "boot_disk_images.h"

#include "disk/microdos.h"
#include "microdos_images.h"

namespace disk_test {

// An MK-DOS system disk: MONITOR and the DOS from the first file block on,
// a driver beside them, the shell, and a file of the user's; the boot code
// fills block 0 around the header's counts, up to the label at 0400.
Bytes MkDosSystemDisk(bool withMonitor)
{
    MicroDosImageBuilder builder;
    builder.AddDirectory("DOS", 1, 0);
    if (withMonitor)
        builder.AddFile("MONITOR", 1, 0177777, Pattern(8192, 1), disk::microdos::kStatusProtected);
    builder.AddFile("MKDOS V3.15", 1, 0120000, Pattern(6656, 2), disk::microdos::kStatusProtected);
    builder.AddFile("VD.SYS", 1, 01000, Pattern(1448, 3));
    builder.AddDirectory("MC", 2, 0);
    builder.AddFile("MC", 2, 01000, Pattern(3000, 4), disk::microdos::kStatusProtected);
    builder.AddFile("README", 0, 0760, Pattern(700, 5));
    Bytes image = builder.Finish();
    PutBytes(image, 2, Pattern(026, 6));
    PutBytes(image, 034, Pattern(0400 - 034, 7));
    return image;
}

// An ANDOS system disk: ANDOS.SYS in clusters 2 and 3 (or after another
// file), a game, and boot code after the parameter block.
Bytes AndosSystemDisk(bool systemFirst)
{
    Fat12ImageBuilder builder;
    builder.SetRootEntry(0, Fat12ImageBuilder::Directory("SYSTEM", 1, 0));
    const std::vector<std::uint16_t> systemClusters = systemFirst ? std::vector<std::uint16_t>{2, 3} : std::vector<std::uint16_t>{4, 5};
    const std::vector<std::uint16_t> gameClusters = systemFirst ? std::vector<std::uint16_t>{4, 5} : std::vector<std::uint16_t>{2, 3};
    builder.SetRootEntry(1, Fat12ImageBuilder::File("ANDOS", "SYS", 1, 0177777, builder.Store(Pattern(5000, 11), systemClusters), 5000));
    builder.SetRootEntry(2, Fat12ImageBuilder::File("GAME", "", 0, 01000, builder.Store(Pattern(3000, 12), gameClusters), 3000));
    PutBytes(builder.Image(), 0x3E, Pattern(512 - 0x3E, 13));
    return builder.Image();
}

} // namespace disk_test
