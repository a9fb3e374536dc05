// libFuzzer target of the disk module: any bytes as the start of an image,
// fed to every detector and reader, then to the check, the selection and the
// extraction plan and the long listing. Nothing may read outside the image, and what a reader
// reports must fit the image it was given. Then a file is added to the image
// and one deleted: the edit is refused, leaving the image as it was, or
// leaves an image that check passes. The same bytes are also taken as a
// hard-disk image: its container and partition table must place every
// logical disk inside the file or call it cut, name every fault of the table
// as a problem, and each logical disk found is read like a floppy.
#include "disk/disk_check.h"
#include "disk/disk_edit.h"
#include "disk/disk_extraction.h"
#include "disk/disk_listing.h"
#include "disk/disk_selection.h"
#include "disk/disk_systems.h"
#include "disk/hard_disk.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <numeric>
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

// The long listing: one line per entry whatever the names hold, the same
// lines whatever the catalogue's order, and no difference from itself.
void CheckListing(const disk::DiskImage &image, const disk::DiskCatalogue &catalogue)
{
    const std::vector<disk::ListingRecord> listing = disk::MakeListing(image, catalogue);
    std::vector<std::size_t> backwards(catalogue.entries.size());
    std::iota(backwards.rbegin(), backwards.rend(), std::size_t{0});
    const std::vector<disk::ListingRecord> reordered = disk::MakeListing(image, catalogue, backwards);
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string line = disk::ListingLine(listing[i]);
        Require(line.find_first_of("\n\r") == std::string::npos, catalogue, "a listing line is not one line");
        Require(line == disk::ListingLine(reordered[i]), catalogue, "the listing depends on the catalogue's order");
    }
    Require(disk::CompareListings(listing, listing).empty(), catalogue, "a listing differs from itself");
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
    CheckListing(image, catalogue);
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

void RequireOfHardDisk(bool holds, const char *rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "hard disk: %s\n", rule);
    std::abort();
}

// The bytes as a hard-disk file: the layout keeps to the file, a table that
// is not sound says why, and the logical disks read as volumes.
void CheckHardDisk(const std::vector<std::uint8_t> &file)
{
    const std::span<const std::uint8_t> head(file.data(), std::min(file.size(), disk::kHardDiskHeadSize));
    const std::optional<disk::HardDiskLayout> layout = disk::HardDiskLayoutOf(head, file.size());
    if (!layout)
        return;
    const disk::AltProTable &table = layout->table;
    RequireOfHardDisk(table.disks.size() <= disk::kMostLogicalDisks, "more logical disks than the table holds");
    const bool faultless = table.geometry.Blocks() != 0 && table.count >= 1 && table.count <= disk::kMostLogicalDisks;
    RequireOfHardDisk(faultless || !table.problems.empty(), "a faulty table without a problem");
    for (const disk::DiskProblem &problem : layout->problems)
        RequireOfHardDisk(!problem.text.empty(), "a problem without words");
    std::size_t read = 0;
    for (const disk::LogicalDiskPlace &place : layout->disks) {
        RequireOfHardDisk(place.readable <= place.size, "more of a logical disk readable than it has");
        RequireOfHardDisk(place.readable == 0 || place.offset + place.readable <= file.size(),
                          "a logical disk read past the end of the file");
        RequireOfHardDisk(place.readable % disk::kBlockSize == 0, "part of a block read");
        const bool inside = place.entry.firstBlock + place.entry.blocks <= table.geometry.Blocks();
        RequireOfHardDisk(!place.entry.sound || inside, "a sound logical disk outside the disk");
        for (const disk::LogicalDiskPlace &other : layout->disks)
            if (&other != &place && place.entry.sound && other.entry.sound)
                RequireOfHardDisk(place.entry.firstBlock >= other.entry.firstBlock + other.entry.blocks ||
                                      other.entry.firstBlock >= place.entry.firstBlock + place.entry.blocks,
                                  "sound logical disks overlap");
        if (place.readable == 0 || ++read > 2)
            continue;
        std::vector<std::uint8_t> bytes(file.begin() + static_cast<std::ptrdiff_t>(place.offset),
                                        file.begin() + static_cast<std::ptrdiff_t>(place.offset + place.readable));
        disk::InvertBytes(bytes);
        const disk::DiskImage volume(std::move(bytes));
        if (const std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(volume))
            CheckCatalogue(volume, *catalogue);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> bytes = ImageOf(data, size);
    CheckHardDisk(bytes);
    const disk::DiskImage image(bytes);
    for (const disk::DiskSystem *system : disk::DiskSystems()) {
        system->recognise(image);
        CheckCatalogue(image, system->read(image)); // every reader, even on a disk it would not claim
    }
    CheckEdit(image);
    return 0;
}
