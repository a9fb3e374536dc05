#include "disk_document.h"

#include "disk_check.h"
#include "disk_edit.h"
#include "disk_systems.h"
#include "file_reasons.h"
#include "whole_file.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The image read whole through one opened file, so that its identity is that
// of the bytes read.
disk::DiskImage ReadWholeImage(const std::string &path, FileIdentity &identity,
                               std::optional<disk::HardDiskView> &hardDisk)
{
    if (!IsRegularFile(path))
        throw ReasonError(FileExists(path) ? Because(ReasonCode::InputNotRegular) : IoReason({IoCode::FileNotFound, 0}));
    InputFile input(path);
    identity = input.Identity();
    if (const std::optional<disk::HardDiskLayout> layout = disk::ReadHardDiskLayout(input)) {
        hardDisk = disk::ReadHardDiskView(input, *layout);
        return std::move(hardDisk->image);
    }
    const std::uint64_t size = input.Size();
    if (!disk::IsReadableShape(disk::ShapeOfSize(size)))
        throw ReasonError(BecauseOf(ReasonCode::ImageNotADiskImage, disk::GeometryReason(size)));
    return disk::DiskImage(ReadWholeFile<disk::ImageBytes>(input).bytes);
}

} // namespace

DiskDocument::DiskDocument(std::string path)
    : path_(std::move(path))
    , image_(ReadWholeImage(path_, identity_, hardDisk_))
{
    std::optional<disk::DiskCatalogue> catalogue =
        hardDisk_ ? std::optional(std::move(hardDisk_->catalogue)) : disk::ReadCatalogue(image_);
    if (!catalogue)
        throw ReasonError(Because(ReasonCode::ImageNoSystemFound));
    catalogue_ = std::move(*catalogue);
    // The reader's findings are part of the check's; keep each once.
    catalogue_.problems = disk::CheckDisk(catalogue_);
    tree_ = DiskTree(catalogue_);
    fileTakesEdits_ = disk::ImageFileTakesEdits(path_);
}

std::optional<std::size_t> DiskDocument::LogicalDiskOfNode(std::size_t node) const
{
    if (!hardDisk_ || node >= tree_.NodeCount() || tree_.At(node).parent != DiskTree::kTop)
        return std::nullopt;
    const std::string &number = tree_.At(node).names.front();
    for (std::size_t i = 0; i < hardDisk_->disks.size(); ++i)
        if (std::to_string(hardDisk_->disks[i].entry.number) == number)
            return i;
    return std::nullopt;
}

ReadOnlyReason DiskDocument::ReadOnly() const
{
    // Each logical disk is judged by the core when it is written, and a
    // refusal names its reason (protected, cut short, placed wrongly).
    if (hardDisk_)
        return ReadOnlyReason::None;
    if (!disk::SystemIsWritable(catalogue_.system))
        return ReadOnlyReason::SystemNotWritable;
    // As the core's edit decides.
    const bool harmful = std::any_of(catalogue_.problems.begin(), catalogue_.problems.end(),
                                     [](const disk::DiskProblem &problem) { return disk::BlocksWriting(problem); });
    if (harmful)
        return ReadOnlyReason::Problems;
    if (!fileTakesEdits_)
        return ReadOnlyReason::FileNotWritable;
    return ReadOnlyReason::None;
}

bool DiskDocument::ChangedOnDisk() const
{
    const OutputLook look = LookAtOutput(path_);
    return !look.exists || !(look.identity == identity_);
}

