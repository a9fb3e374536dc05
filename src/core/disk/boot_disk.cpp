/*
 * Builds a new boot disk image in memory from a system disk's own boot area and system files, and
 * turns boot faults into reasons or English text. BootImage asks the system's boot unit for the
 * parts, refuses what cannot be made, then fills a blank image: boot area first, then the files
 * through the disk writer as edit steps. The result is read back as a catalogue and compared with
 * the system disk before it is handed over. The order of the system files matters from start to
 * end, since it decides which blocks they take.
 */
#include "boot_disk.h"

#include "disk_systems.h"

#include <algorithm>

namespace disk {
namespace {

// The system's boot unit on this disk; nothing for a system whose boot disks are not made.
std::optional<BootParts> PartsOf(const DiskImage &image, const DiskCatalogue &catalogue)
{
    // The check for a writable system comes first because the next test reads through its writing
    // pointer. A writable system may still have no bootParts.
    if (!SystemIsWritable(catalogue.system) || !catalogue.system->writing->bootParts)
        return std::nullopt;
    return catalogue.system->writing->bootParts(image, catalogue);
}

// The steps that write the system files: their directories first, each file
// with its address and the flags the system keeps.
std::vector<EditStep> SystemFileSteps(const DiskImage &image, const DiskCatalogue &catalogue,
                                      const std::vector<std::size_t> &files)
{
    std::vector<EditStep> steps;
    // Directories already given a step, so two files in the same directory do not make it twice.
    std::vector<std::string> made;
    for (const std::size_t index : files) {
        const DiskEntry &entry = catalogue.entries[index];
        const std::vector<std::string> names = EntryNames(entry);
        std::string directory;
        // Stops before the last name, which is the file's own. For DOS/SYS/MONITOR it makes DOS,
        // then DOS/SYS, and leaves directory at DOS/SYS for the Add step; a file in the root
        // leaves it empty.
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            directory += (i == 0 ? "" : "/") + names[i];
            if (std::find(made.begin(), made.end(), directory) == made.end()) {
                made.push_back(directory);
                steps.push_back({EditStepKind::MakeDirectory, directory, {}, false});
            }
        }
        FileToAdd file{names.back(), entry.address.value_or(0), ReadFileData(image, entry)};
        steps.push_back({EditStepKind::Add, directory, std::move(file), false});
        // Only a flag that is both set on the file and kept by the system is asked for, so a plain
        // file gets no Change step. The step follows the Add because it finds the file by its
        // path.
        const FlagsKept kept = ChangeableFlags(catalogue.system, entry);
        EntryChange change;
        if (kept.isProtected && entry.isProtected)
            change.isProtected = true;
        if (kept.hidden && entry.hidden)
            change.hidden = true;
        if (change.isProtected || change.hidden) {
            EditStep flags{EditStepKind::Change, entry.path, {}, false};
            flags.change = change;
            steps.push_back(std::move(flags));
        }
    }
    return steps;
}

// A system file that does not lie at the blocks it held on the system disk,
// whose boot block loads it from there: "" when each does.
Reason MovedSystemFile(const DiskCatalogue &systemCatalogue, const BootParts &parts, const DiskCatalogue &made)
{
    // Only the first loadedByBlock files are held to their blocks; later ones may lie elsewhere.
    // The second bound guards against a count larger than the list.
    for (std::size_t i = 0; i < parts.loadedByBlock && i < parts.systemFiles.size(); ++i) {
        const std::size_t index = parts.systemFiles[i];
        const DiskEntry &entry = systemCatalogue.entries[index];
        const auto copy = std::find_if(made.entries.begin(), made.entries.end(),
                                       [&](const DiskEntry &other) { return other.path == entry.path; });
        // The byte offset of the first piece of data, in whole blocks: data at 20 * kBlockSize
        // gives 20. A file without data counts as block 0, so two empty copies agree.
        const auto firstBlock = [](const DiskEntry &file) {
            return file.data.empty() ? std::uint64_t{0} : file.data.front().offset / kBlockSize;
        };
        // A file absent from the new disk is reported too, with 0 as the block found.
        if (copy == made.entries.end() || firstBlock(*copy) != firstBlock(entry))
            return Because(ReasonCode::CreateSystemFileMoved, entry.path,
                           copy == made.entries.end() ? 0 : firstBlock(*copy), firstBlock(entry));
    }
    return {};
}

} // namespace

Reason BootFaultReason(const NotBootable &why)
{
    switch (why.fault) {
    case BootFault::None: return {};
    case BootFault::NoBootBlock: return Because(ReasonCode::BootNoBootBlock);
    case BootFault::SystemFileMissing: return Because(ReasonCode::BootSystemFileMissing, why.file);
    case BootFault::SystemFileMisplaced: return Because(ReasonCode::BootSystemFileMisplaced, why.file, why.place);
    }
    return {};
}

std::string BootFaultText(const NotBootable &why)
{
    return EnglishText(BootFaultReason(why));
}

// On success the paths are appended to copied, which is not cleared first; on a refusal it is left
// untouched.
std::optional<DiskImage> BootImage(const DiskImage &systemDisk, const DiskCatalogue &catalogue,
                                   const BootImageRequest &request, CreateResult &refusal, std::vector<std::string> *copied)
{
    const std::optional<BootParts> parts = PartsOf(systemDisk, catalogue);
    if (!parts) {
        refusal = CreateResult::Refused(CreateOutcome::NoBootDisks,
                          With(Because(ReasonCode::CreateNoBootDisks, DiskSystemName(catalogue.system)), BootableSystemList()));
        return std::nullopt;
    }
    // Systems are compared by address, so the request must point at the same DiskSystem object as
    // the catalogue.
    if (request.system && request.system != catalogue.system) {
        refusal = CreateResult::Refused(CreateOutcome::OtherSystem,
                          Because(ReasonCode::CreateOtherSystem, catalogue.systemName, DiskSystemName(request.system)));
        return std::nullopt;
    }
    if (parts->fault.fault != BootFault::None) {
        refusal = CreateResult::Refused(CreateOutcome::NotASystemDisk, BecauseOf(ReasonCode::CreateNotASystemDisk, BootFaultReason(parts->fault)));
        return std::nullopt;
    }
    // A missing label and an empty one both go in as "", but only a missing one lets the system
    // disk's label be copied in below.
    const BlankImageRequest blank{catalogue.system, request.imageSize, request.label.value_or("")};
    std::optional<DiskImage> image = BlankImage(blank, refusal);
    if (!image)
        return std::nullopt;
    // Done after the blank is formatted, so these ranges replace its bytes while the counts
    // between them stay the new disk's. A range the system disk cannot supply is skipped.
    for (const auto &[offset, length] : parts->bootArea)
        if (const auto bytes = systemDisk.Bytes(offset, length))
            image->SetBytes(offset, *bytes);
    // Without a label of its own the new disk keeps the system disk's.
    if (!request.label)
        for (const auto &[offset, length] : parts->labelArea)
            if (const auto label = systemDisk.Bytes(offset, length))
                image->SetBytes(offset, *label);
    const EditResult edit = EditInMemory(*image, SystemFileSteps(systemDisk, catalogue, parts->systemFiles),
                                         OpenDiskWriter, EditSteps::AllOrNothing);
    if (edit.outcome != EditOutcome::Written) {
        // The first step that was not done gives the most exact reason and replaces this one.
        // Otherwise the first problem found stands, or a general reason when there is none.
        Reason why = edit.problems.empty() ? Because(ReasonCode::CreateSystemFilesNotWritten)
                                           : edit.problems.front().reason;
        for (const StepResult &step : edit.steps)
            if (step.outcome != StepOutcome::Done) {
                why = StepReason(step);
                break;
            }
        refusal = CreateResult::Refused(CreateOutcome::BootNotPlaced, BecauseOf(ReasonCode::CreateBootNotPlaced, std::move(why)));
        return std::nullopt;
    }
    // The same knowledge that judged the system disk judges the new one: the
    // system files must have landed where its boot block loads them from.
    const std::optional<DiskCatalogue> made = ReadCatalogue(*image);
    // A catalogue that cannot be read at all is told apart from one that reads but does not start,
    // which gives its own boot fault.
    if (!made || !made->bootable) {
        refusal = CreateResult::Refused(CreateOutcome::BootNotPlaced,
                          BecauseOf(ReasonCode::CreateBootNotPlaced,
                                    made ? BootFaultReason(made->whyNotBootable)
                                         : Because(ReasonCode::CreateNoLongerReads, catalogue.systemName)));
        return std::nullopt;
    }
    // Needs the catalogue read back above, as it compares first blocks between the two disks.
    if (Reason moved = MovedSystemFile(catalogue, *parts, *made)) {
        refusal = CreateResult::Refused(CreateOutcome::BootNotPlaced, BecauseOf(ReasonCode::CreateBootNotPlaced, std::move(moved)));
        return std::nullopt;
    }
    if (copied)
        for (const std::size_t index : parts->systemFiles)
            copied->push_back(catalogue.entries[index].path);
    return image;
}

} // namespace disk
