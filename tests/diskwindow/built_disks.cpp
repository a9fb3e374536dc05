/*
 * Builds disk images in memory with the core's editing functions, and reads image files back into
 * a plain record that tests can compare. A test makes edit steps, BuildDisk applies them to a
 * blank image and returns its bytes, and the test writes those to a file for the code it
 * exercises. ReadImageFile then loads the file afresh into a ReadBack, whose lookups answer from
 * what was loaded at that moment, not from the file as it may be later.
 */
#include "built_disks.h"

#include "disk_check.h"
#include "disk_systems.h"
#include "mkdos.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace disk_window_test {

disk::EditStep AddStep(const std::string &directory, const std::string &name, std::uint16_t address, Bytes data)
{
    disk::EditStep step;
    step.kind = disk::EditStepKind::Add;
    step.path = directory;
    step.file = {name, address, std::move(data)};
    return step;
}

// The path is the new directory's own full path, while AddStep's is the directory that the file
// goes into.
disk::EditStep FolderStep(const std::string &path)
{
    disk::EditStep step;
    step.kind = disk::EditStepKind::MakeDirectory;
    step.path = path;
    return step;
}

Bytes BuildDisk(const disk::DiskSystem *system, const std::vector<disk::EditStep> &steps, std::size_t imageSize)
{
    disk::BlankImageRequest request;
    request.system = system;
    request.imageSize = imageSize;
    disk::CreateResult refusal;
    std::optional<disk::DiskImage> image = disk::BlankImage(request, refusal);
    EXPECT_TRUE(image) << disk::CreateOutcomeText(refusal);
    // EXPECT_TRUE records the failure and goes on, so this return keeps the empty optional from
    // being dereferenced; the caller gets no bytes.
    if (!image)
        return {};
    if (!steps.empty()) {
        const disk::EditResult result = disk::EditInMemory(*image, steps);
        EXPECT_EQ(result.outcome, disk::EditOutcome::Written) << disk::EditOutcomeText(result);
        for (std::size_t step = 0; step < result.steps.size(); ++step)
            EXPECT_EQ(result.steps[step].outcome, disk::StepOutcome::Done) << steps[step].path << ": "
                                                                           << disk::StepText(result.steps[step]);
    }
    const auto all = image->All();
    return Bytes(all.begin(), all.end());
}

Bytes NestedMkDos()
{
    // Byte i is seed + 7i modulo 256: seed 1 gives 1, 8, 15 and so on, so files with different
    // seeds hold different data.
    const auto data = [](std::size_t size, std::uint8_t seed) {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
        return bytes;
    };
    return BuildDisk(&disk::kMkDosSystem,
                     {FolderStep("ИГРЫ"), AddStep("ИГРЫ", "ТЕТРИС", 01000, data(4210, 1)),
                      AddStep("ИГРЫ", "PACMAN", 02000, data(7400, 2)), FolderStep("ИГРЫ/СТАРЫЕ"),
                      AddStep("ИГРЫ/СТАРЫЕ", "XONIX", 01000, data(300, 3)),
                      AddStep("", "README.TXT", 01000, data(700, 4)), AddStep("", "SYSTEM", 0, data(1024, 5)),
                      FolderStep("EMPTY")});
}

ReadBack ReadImageFile(const std::string &path)
{
    ReadBack back;
    const disk::DiskImage image = disk::LoadDiskImage(path);
    const std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(image);
    const auto all = image.All();
    back.bytes.assign(all.begin(), all.end());
    if (!catalogue) {
        back.problems.push_back("no disk system found");
        return back;
    }
    back.catalogue = *catalogue;
    // Directories get a slash here but not in the catalogue: Has takes "EMPTY/", Entry takes
    // "EMPTY".
    for (const disk::DiskEntry &entry : catalogue->entries)
        back.paths.push_back(entry.path + (entry.type == disk::EntryType::Directory ? "/" : ""));
    for (const disk::DiskProblem &problem : disk::CheckDisk(*catalogue))
        back.problems.push_back(problem.path + ": " + problem.text);
    return back;
}

const disk::DiskEntry &ReadBack::Entry(const std::string &path) const
{
    for (const disk::DiskEntry &entry : catalogue.entries) {
        if (entry.path == path)
            return entry;
    }
    ADD_FAILURE() << "nothing at " << path;
    // A reference must be returned even after the failure, so it goes to a static default entry; a
    // found entry lies in catalogue and lasts no longer than this ReadBack.
    static const disk::DiskEntry none;
    return none;
}

Bytes ReadBack::Data(const std::string &path) const
{
    return disk::ReadFileData(disk::DiskImage(bytes), Entry(path));
}

bool ReadBack::Has(const std::string &path) const
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

} // namespace disk_window_test
