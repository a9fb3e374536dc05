// libFuzzer target of the disk module: any bytes as the start of an image,
// fed to every detector and reader, then to the check, the selection and the
// extraction plan. Nothing may read outside the image, and what a reader
// reports must fit the image it was given.
#include "disk/disk_check.h"
#include "disk/disk_extraction.h"
#include "disk/disk_selection.h"
#include "disk/disk_systems.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The first byte picks the image's size, so that small inputs can stand for
// the start of a whole floppy: the rest of the image is zero.
std::vector<std::uint8_t> ImageOf(const std::uint8_t *data, std::size_t size)
{
    const std::size_t sizes[] = {disk::kImageSize800, disk::kImageSize400, (size - 1 + 511) / 512 * 512, 512};
    std::vector<std::uint8_t> image(data + 1, data + size);
    image.resize(sizes[data[0] % 4]);
    return image;
}

// Stops the run, saying which reader broke which rule.
void Require(bool holds, const disk::DiskCatalogue &catalogue, const char *rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s: %s\n", disk::DiskSystemName(catalogue.system), rule);
    std::abort();
}

void CheckCatalogue(const disk::DiskImage &image, const disk::DiskCatalogue &catalogue)
{
    for (const disk::DiskEntry &entry : catalogue.entries) {
        std::uint64_t length = 0;
        for (const disk::Extent &extent : entry.data) {
            Require(image.Contains(extent.offset, extent.length), catalogue, "an extent lies outside the image");
            length += extent.length;
        }
        Require(disk::ReadFileData(image, entry).size() == length, catalogue, "the data differ from the extents");
        Require(!entry.path.empty(), catalogue, "an entry has no path");
    }
    Require(catalogue.freeBlocks <= catalogue.totalBlocks, catalogue, "more blocks free than the disk has");
    disk::CheckDisk(catalogue);
    const disk::FileSelection selection = disk::SelectFiles(catalogue, {});
    const std::vector<disk::PlannedOutput> plan = disk::PlanExtraction(catalogue, selection.files, false);
    for (const disk::PlannedOutput &planned : plan)
        for (const std::string &name : planned.names)
            Require(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos, catalogue,
                    "an output name is not one safe name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const disk::DiskImage image(ImageOf(data, size));
    for (const disk::DiskSystemReader &reader : disk::DiskSystemReaders()) {
        reader.recognise(image);
        CheckCatalogue(image, reader.read(image)); // every reader, even on a disk it would not claim
    }
    return 0;
}
