#include "mkdos.h"

#include "microdos.h"
#include "mkdos_boot.h"
#include "mkdos_writer.h"

namespace disk {
namespace {

const std::size_t kMkDosSizes[] = {kImageSize800, kImageSize400};

// A file keeps a protected flag; MK-DOS has no hidden one, and no label.
const DiskSystemWriting kMkDosWriting = {
    "mkdos", OpenMkDosWriter, {true, false}, kMkDosSizes, 0,
    [](std::size_t imageSize, const std::vector<std::uint8_t> &) { return BlankMkDosImage(imageSize); },
    MkDosBootParts,
};

} // namespace

const DiskSystem kMkDosSystem = {"MK-DOS", RecogniseMkDos, ReadMkDos, &kMkDosWriting};

} // namespace disk
