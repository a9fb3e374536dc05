#include "disk_edit.h"

#include "bk_charset.h"
#include "bkbin_format.h"
#include "disk_check.h"
#include "disk_systems.h"
#include "file_layer.h"
#include "file_names.h"
#include "in_out_error.h"
#include "whole_output.h"

#include <algorithm>
#include <stdexcept>

namespace disk {
namespace {

bool SameProblem(const DiskProblem &a, const DiskProblem &b)
{
    return a.kind == b.kind && a.path == b.path && a.text == b.text;
}

StepResult ApplyStep(DiskWriter &writer, const EditStep &step)
{
    switch (step.kind) {
    case EditStepKind::Add: return writer.Add(step.path, step.file, step.force);
    case EditStepKind::Delete: return writer.Delete(step.path, step.force);
    case EditStepKind::MakeDirectory: return writer.MakeDirectory(step.path);
    case EditStepKind::Change: return writer.Change(step.path, step.change);
    }
    return {StepOutcome::NotFound, ""};
}

} // namespace

FlagsKept ChangeableFlags(const DiskSystem *system, const DiskEntry &entry)
{
    if (!SystemIsWritable(system) || entry.type != EntryType::File || entry.logicalDisk)
        return {};
    return system->writing->fileFlags;
}

std::unique_ptr<DiskWriter> OpenDiskWriter(const DiskSystem *system, DiskImage &image)
{
    return SystemIsWritable(system) ? system->writing->open(image) : nullptr;
}

EditResult EditInMemory(DiskImage &image, const std::vector<EditStep> &steps, const WriterOpener &open,
                        EditSteps together)
{
    EditResult result;
    const std::optional<DiskCatalogue> before = ReadCatalogue(image);
    if (!before) {
        result.outcome = EditOutcome::UnknownSystem;
        return result;
    }
    result.systemName = before->systemName;
    DiskImage changed = image;
    const std::unique_ptr<DiskWriter> writer = open(before->system, changed);
    if (!writer) {
        result.outcome = EditOutcome::ReadOnlySystem;
        return result;
    }
    const std::vector<DiskProblem> found = CheckDisk(*before);
    for (const DiskProblem &problem : found)
        (BlocksWriting(problem) ? result.problems : result.leftAlone).push_back(problem);
    if (!result.problems.empty()) {
        result.outcome = EditOutcome::Inconsistent;
        return result;
    }
    bool anyDone = false;
    bool allDone = true;
    for (const EditStep &step : steps) {
        result.steps.push_back(ApplyStep(*writer, step));
        anyDone = anyDone || result.steps.back().outcome == StepOutcome::Done;
        allDone = allDone && result.steps.back().outcome == StepOutcome::Done;
    }
    if (!anyDone || (together == EditSteps::AllOrNothing && !allDone)) {
        result.outcome = EditOutcome::NothingChanged;
        return result;
    }
    // The changed image must read as the same system with nothing new wrong.
    const std::optional<DiskCatalogue> after = ReadCatalogue(changed);
    if (!after || after->system != before->system) {
        result.outcome = EditOutcome::FaultAfterChange;
        result.problems.push_back({ProblemKind::Unreadable, "", Because(ReasonCode::EditChangedImageUnreadable, result.systemName)});
        return result;
    }
    for (const DiskProblem &problem : CheckDisk(*after))
        if (std::none_of(found.begin(), found.end(), [&](const DiskProblem &old) { return SameProblem(old, problem); }))
            result.problems.push_back(problem);
    if (!result.problems.empty()) {
        result.outcome = EditOutcome::FaultAfterChange;
        return result;
    }
    image = std::move(changed);
    result.outcome = EditOutcome::Written;
    return result;
}

EditResult EditImage(const std::string &path, const std::vector<EditStep> &steps, EditSteps together)
{
    EditResult result;
    bool writing = false;
    try {
        result.look = LookAtInput(path);
        if (result.look.kind != InputKind::Regular) {
            result.outcome = EditOutcome::NoImage;
            return result;
        }
        const WriterLock lock(path);
        if (lock.TimedOut()) {
            result.outcome = EditOutcome::ImageBusy;
            return result;
        }
        const std::vector<StrayTempFile> strays = lock.Held() ? ClearStrayTempFiles(path) : std::vector<StrayTempFile>{};
        InputFile input(path);
        const FileIdentity asRead = input.Identity();
        if (!IsWritableShape(ShapeOfSize(asRead.size))) {
            result.outcome = EditOutcome::Unreadable;
            result.detail = (IsReadableShape(ShapeOfSize(asRead.size)) ? "only read, never changed: "
                                                                          : "not a disk image: ") +
                            DescribeGeometry(asRead.size);
            return result;
        }
        ImageBytes bytes(static_cast<std::size_t>(asRead.size));
        input.Read(bytes.data(), bytes.size());
        input.Close();
        DiskImage image(std::move(bytes));
        result = EditInMemory(image, steps, OpenDiskWriter, together);
        result.strays = strays;
        if (result.outcome != EditOutcome::Written)
            return result;
        writing = true;
        const OutputLook look = LookAtOutput(path);
        if (look.exists && (look.attributes < 0 || (look.attributes & FileAttr::ReadOnly))) {
            result.outcome = EditOutcome::ImageProtected;
            return result;
        }
        OutputFile output(look);
        if (output.DirectoryRefusesWrites()) {
            result.outcome = EditOutcome::ImageProtected;
            return result;
        }
        output.Write(image.All().data(), image.Size());
        // Only over the very file that was read: a newer version is never lost.
        if (output.PutInPlace(look, asRead) != Placement::Placed)
            result.outcome = EditOutcome::ImageChanged;
        else
            result.placement = output.Report();
    } catch (const EInOutError &error) {
        result.outcome = writing ? EditOutcome::WriteFailed : EditOutcome::Unreadable;
        result.failure = FailureOf(error);
    }
    return result;
}

bool ImageFileTakesEdits(const std::string &path)
{
    try {
        const OutputLook look = LookAtOutput(path);
        if (look.exists && (look.attributes < 0 || (look.attributes & FileAttr::ReadOnly)))
            return false;
        OutputFile output(look);
        return !output.DirectoryRefusesWrites();
    } catch (const EInOutError &) {
        return false;
    }
}

std::string EditOutcomeText(const EditResult &result)
{
    switch (result.outcome) {
    case EditOutcome::Written:
    case EditOutcome::NothingChanged:
    case EditOutcome::NoImage:
        return "";
    case EditOutcome::Unreadable:
    case EditOutcome::WriteFailed:
        return result.detail;
    case EditOutcome::UnknownSystem: return "no known disk system on it; not written";
    case EditOutcome::ReadOnlySystem:
        return result.systemName + " disks are only read; " + WritableSystemNames() + " disks can be written";
    case EditOutcome::Inconsistent: return "check finds problems on the disk; not written (nothing is repaired on a guess)";
    case EditOutcome::FaultAfterChange:
        return "the changed image fails check, which is a fault in this program; the image was not written";
    case EditOutcome::ImageChanged: return "the image changed after it was read; not written, so that change is kept";
    case EditOutcome::ImageProtected: return "the image is protected or its directory takes no new files; not written";
    case EditOutcome::NotAHardDisk: return "not a hard-disk image, so it has no logical disk " + result.detail;
    case EditOutcome::NoSuchLogicalDisk: return "the partition table has no logical disk " + result.detail;
    case EditOutcome::LogicalDiskProtected:
        return "logical disk " + result.detail + " is write-protected in the partition table; not written";
    case EditOutcome::LogicalDiskCut:
        return "logical disk " + result.detail + " is cut short by the end of the image; it is only read, never written";
    case EditOutcome::LogicalDiskMisplaced:
        return "the partition table places logical disk " + result.detail + " wrongly; not written";
    case EditOutcome::ImageBusy: return "another program has been changing the image for a long while; not written";
    }
    return result.detail;
}

namespace {

CreateResult Refused(CreateOutcome outcome, std::string detail = "")
{
    CreateResult result;
    result.outcome = outcome;
    result.detail = std::move(detail);
    return result;
}

} // namespace

std::optional<DiskImage> BlankImage(const BlankImageRequest &request, CreateResult &refusal)
{
    const DiskSystem *system = request.system ? request.system : WritableSystems().front();
    if (!SystemIsWritable(system)) {
        refusal = Refused(CreateOutcome::NotWritable, DiskSystemName(system));
        return std::nullopt;
    }
    const DiskSystemWriting &writing = *system->writing;
    if (std::find(writing.sizes.begin(), writing.sizes.end(), request.imageSize) == writing.sizes.end()) {
        refusal = Refused(CreateOutcome::BadSize);
        return std::nullopt;
    }
    if (writing.labelLength == 0) {
        if (!request.label.empty()) {
            refusal = Refused(CreateOutcome::LabelNotKept, system->name);
            return std::nullopt;
        }
        return writing.blank(request.imageSize, {});
    }
    tape::EncodedText label = tape::EncodeBkText(request.label);
    if (!label.error.empty() || label.codes.size() > writing.labelLength) {
        refusal = Refused(CreateOutcome::BadLabel, label.error.empty() ? std::string("an ") + system->name + " label holds at most " +
                                                                              std::to_string(writing.labelLength) + " characters"
                                                                        : label.error);
        return std::nullopt;
    }
    return writing.blank(request.imageSize, label.codes);
}

CreateResult CreateImage(const std::string &path, const BlankImageRequest &request, const WholeOutputRules &rules)
{
    CreateResult result;
    const std::optional<DiskImage> image = BlankImage(request, result);
    return image ? WriteNewImage(path, *image, rules) : result;
}

CreateResult WriteNewImage(const std::string &path, const DiskImage &image, const WholeOutputRules &rules)
{
    CreateResult result;
    try {
        result.whole = WriteWholeOutput(path, rules, image.All());
        if (result.whole.ending != WholeOutput::Written)
            result.outcome = result.whole.ending == WholeOutput::Exists ? CreateOutcome::Exists : CreateOutcome::Unwritten;
    } catch (const EInOutError &error) {
        result.outcome = CreateOutcome::Failed;
        result.failure = FailureOf(error);
    }
    return result;
}

std::string CreateOutcomeText(const CreateResult &result)
{
    switch (result.outcome) {
    case CreateOutcome::Written: return "";
    case CreateOutcome::Exists:
    case CreateOutcome::Unwritten:
        return "";
    case CreateOutcome::NotWritable: return result.detail + " disks are only read; " + WritableSystemNames() + " disks can be made";
    case CreateOutcome::BadSize: return "an image is 800 or 400 KB";
    case CreateOutcome::BadLabel: return "the label cannot be written: " + result.detail;
    case CreateOutcome::LabelNotKept: return result.detail + " keeps no disk label";
    case CreateOutcome::Failed: return result.detail;
    case CreateOutcome::NoBootDisks: return result.detail + " disks cannot be made bootable; " + BootableSystemNames() + " disks can";
    case CreateOutcome::OtherSystem: return "--system does not match the system disk: it holds " + result.detail;
    case CreateOutcome::NotASystemDisk: return "not a system disk: " + result.detail;
    case CreateOutcome::BootNotPlaced: return "the new disk would not start: " + result.detail;
    }
    return result.detail;
}

HostFile LoadFileToAdd(const std::string &hostPath, std::optional<std::uint16_t> address, const std::string &name,
                       bool raw)
{
    HostFile host;
    try {
        host.look = LookAtInput(hostPath);
        if (host.look.kind != InputKind::Regular)
            return host;
        InputFile input(hostPath);
        host.size = input.Size();
        if (host.size >= kLargestImage) {
            host.tooLarge = true;
            return host;
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(input.Size()));
        input.Read(bytes.data(), bytes.size());
        input.Close();
        const std::string base = NamePart(hostPath);
        if (IsBkBinName(base) && !raw) {
            host.lengthField = bytes.size() >= kBkBinHeaderSize ? ReadLe16(bytes.data() + 2) : 0;
            host.invalidBkBin = BkBinHeaderTest(bytes.size(), host.lengthField);
            if (host.invalidBkBin != HeaderProblem::None)
                return host;
        }
        host.bkBin = IsBkBinName(base) && !raw;
        host.file.name = name.empty() ? (host.bkBin ? base.substr(0, base.size() - 4) : base) : name;
        host.file.address = host.bkBin ? ReadLe16(bytes.data()) : address.value_or(host.file.address);
        if (host.bkBin)
            bytes.erase(bytes.begin(), bytes.begin() + kBkBinHeaderSize);
        host.file.data = std::move(bytes);
        host.loaded = true;
    } catch (const EInOutError &error) {
        host.failure = FailureOf(error);
    }
    return host;
}

} // namespace disk
