// libFuzzer target of the disk module: any bytes as the start of an image,
// fed to every detector and reader, then to the check, the selection and the
// extraction plan. Nothing may read outside the image, and what a reader
// reports must fit the image it was given. Then a file is added to the image
// and one deleted: the edit is refused, leaving the image as it was, or
// leaves an image that check passes.
#include "disk/disk_check.h"
#include "disk/disk_edit.h"
#include "disk/disk_extraction.h"
#include "disk/disk_selection.h"
#include "disk/disk_systems.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <optional>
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

void CheckEdit(const disk::DiskImage &image)
{
    const std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(image);
    if (!catalogue)
        return;
    std::vector<disk::EditStep> steps = {{disk::EditStepKind::Add, "", {"FUZZ.BIN", 01000, {1, 2, 3, 4, 5}}, true}};
    for (const disk::DiskEntry &entry : catalogue->entries)
        if (entry.type == disk::EntryType::File) {
            steps.push_back({disk::EditStepKind::Delete, entry.path, {}, true});
            break;
        }
    steps.push_back({disk::EditStepKind::MakeDirectory, "FUZZDIR", {}, false});
    disk::DiskImage edited = image;
    const disk::EditResult result = disk::EditInMemory(edited, steps);
    if (result.outcome != disk::EditOutcome::Written) {
        Require(std::equal(image.All().begin(), image.All().end(), edited.All().begin(), edited.All().end()), *catalogue,
                "a refused edit changed the image");
        return;
    }
    const std::optional<disk::DiskCatalogue> after = disk::ReadCatalogue(edited);
    Require(after && after->system == catalogue->system, *catalogue, "the edited image reads as another system");
    for (const disk::DiskProblem &problem : disk::CheckDisk(*after))
        Require(!disk::BlocksWriting(problem), *after, "an edited image fails check");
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
    CheckEdit(image);
    return 0;
}
