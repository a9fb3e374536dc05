/*
 * Edits disk images, makes blank ones, and turns the outcomes into reasons and text. EditInMemory
 * runs the steps on a copy and gives it back only if the result reads well; EditImage puts that
 * between reading the host file and replacing it, inside the frame of EditImageFile. Creation goes
 * from BlankImage to WriteNewImage, and LoadFileToAdd prepares a host file for an Add step.
 * Functions that touch host files catch EInOutError and record it in their result, so callers look
 * at outcomes.
 */
#include "disk_edit.h"

#include "bk_charset.h"
#include "bkbin_format.h"
#include "disk_check.h"
#include "disk_systems.h"
#include "file_layer.h"
#include "file_names.h"
#include "file_reasons.h"
#include "in_out_error.h"
#include "program_file.h"
#include "whole_file.h"
#include "whole_output.h"

#include <algorithm>
#include <stdexcept>

namespace disk {
namespace {

// The text is compared too, so an old problem whose wording differs after an edit counts as a new
// one.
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
    // Reached only by a kind that none of the cases names.
    return {StepOutcome::NotFound};
}

} // namespace

// An empty set means that no flag can be changed: the system is not writable, or the entry is a
// directory or a logical disk. Writability is tested first because system->writing is followed
// only after it.
FlagsKept ChangeableFlags(const DiskSystem *system, const DiskEntry &entry)
{
    if (!SystemIsWritable(system) || entry.type != EntryType::File || entry.logicalDisk)
        return {};
    return system->writing->fileFlags;
}

// A null writer means the system cannot be written; EditInMemory turns it into ReadOnlySystem.
std::unique_ptr<DiskWriter> OpenDiskWriter(const DiskSystem *system, DiskImage &image)
{
    return SystemIsWritable(system) ? system->writing->open(image) : nullptr;
}

// The caller's image is assigned only at the very end, so each earlier return leaves it as it
// came. The order matters: the disk must be recognised, have a writer and be free of blocking
// problems before the first step runs.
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
    // The writer works on this copy. It is declared before the writer and so outlives it.
    DiskImage changed = image;
    const std::unique_ptr<DiskWriter> writer = open(before->system, changed);
    if (!writer) {
        result.outcome = EditOutcome::ReadOnlySystem;
        return result;
    }
    // Kept whole, blocking or not, because the check after the edit is compared with it.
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
    // With two steps done and one not found, the edit goes on with the two unless AllOrNothing was
    // asked for. An empty list of steps ends here as well. The step results may still say Done,
    // though their effect is dropped with the copy.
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
    // Only problems that were not there before count. Any new one refuses the edit, even of a kind
    // that BlocksWriting lets pass: lost space found beforehand is tolerated, lost space caused by
    // a step is not.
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

// Calls edit only for a regular file that is not busy, and while the FileUnderEdit still exists.
// The callback must set writing before it begins to replace the file, since that flag alone
// decides how a thrown error is reported.
EditResult EditImageFile(const std::string &path, const ImageFileEdit &edit)
{
    EditResult result;
    InputLook look;
    std::vector<StrayTempFile> strays;
    bool writing = false;
    try {
        look = LookAtInput(path);
        if (look.kind != InputKind::Regular) {
            result.outcome = EditOutcome::NoImage;
        } else {
            FileUnderEdit file(path);
            strays = file.Strays();
            if (file.Busy())
                result.outcome = EditOutcome::ImageBusy;
            else
                edit(file.Input(), result, writing);
        }
    } catch (const EInOutError &error) {
        // An error while the image is being read gives Unreadable, one after writing was set gives
        // WriteFailed. This replaces an outcome of Written that the edit in memory may already
        // have left.
        result.outcome = writing ? EditOutcome::WriteFailed : EditOutcome::Unreadable;
        result.failure = FailureOf(error);
    }
    // Filled in last from local variables, because the callback may assign a whole new result, as
    // EditImage does, and would wipe them out.
    result.look = look;
    result.strays = std::move(strays);
    return result;
}

EditResult EditImage(const std::string &path, const std::vector<EditStep> &steps, EditSteps together)
{
    return EditImageFile(path, [&](InputFile &input, EditResult &result, bool &writing) {
        const std::uint64_t size = input.Size();
        // The size alone decides, before any content is read. A shape that can be read but not
        // written gets a reason of its own, apart from a size that fits no disk image.
        if (!IsWritableShape(ShapeOfSize(size))) {
            result.outcome = EditOutcome::Unreadable;
            result.why = BecauseOf(IsReadableShape(ShapeOfSize(size)) ? ReasonCode::ImageOnlyRead : ReasonCode::ImageNotADiskImage,
                                   GeometryReason(size));
            return;
        }
        WholeFile<ImageBytes> read = ReadWholeFile<ImageBytes>(input);
        DiskImage image(std::move(read.bytes));
        // Replaces the whole result. Its outcome of Written means only that the edit held in
        // memory; the steps below correct it if the file cannot be replaced.
        result = EditInMemory(image, steps, OpenDiskWriter, together);
        if (result.outcome != EditOutcome::Written)
            return;
        // Set before FileRewrite is constructed, so that an error thrown there already counts as a
        // failed write.
        writing = true;
        FileRewrite rewrite(path);
        if (rewrite.Protected()) {
            result.outcome = EditOutcome::ImageProtected;
            return;
        }
        rewrite.NewFile().Write(image.All().data(), image.Size());
        // The identity was taken when the bytes were read. If the file at the path no longer
        // matches it, the edit is given up instead of overwriting what someone else has put there.
        if (!rewrite.ReplaceIfUnchanged(read.identity))
            result.outcome = EditOutcome::ImageChanged;
        else
            result.placement = rewrite.Report();
    });
}

// Starts a rewrite and drops it without replacing anything; a host error counts as no. The answer
// holds only for the moment, and EditImage asks again before it writes.
bool ImageFileTakesEdits(const std::string &path)
{
    try {
        return !FileRewrite(path).Protected();
    } catch (const EInOutError &) {
        return false;
    }
}

Reason EditReason(const EditResult &result)
{
    // A reason set where the refusal happened says more than the outcome does, so it goes first.
    if (result.why)
        return result.why;
    switch (result.outcome) {
    case EditOutcome::Written:
    case EditOutcome::NothingChanged:
    case EditOutcome::NoImage:
    case EditOutcome::Unreadable:
    case EditOutcome::WriteFailed:
        // These outcomes have no fixed reason and end in the empty one. EditFailure finds words
        // for the last three from the look, the host error or the detail.
        break;
    case EditOutcome::Inconsistent: return Because(ReasonCode::EditInconsistent);
    case EditOutcome::FaultAfterChange: return Because(ReasonCode::EditFaultAfterChange);
    case EditOutcome::UnknownSystem: return Because(ReasonCode::EditUnknownSystem);
    case EditOutcome::ReadOnlySystem:
        return With(Because(ReasonCode::EditReadOnlySystem, result.systemName), WritableSystemList());
    case EditOutcome::ImageChanged: return Because(ReasonCode::EditImageChanged);
    case EditOutcome::ImageProtected: return Because(ReasonCode::EditImageProtected);
    case EditOutcome::NotAHardDisk: return Because(ReasonCode::EditNotAHardDisk, result.detail);
    case EditOutcome::NoSuchLogicalDisk: return Because(ReasonCode::EditNoSuchLogicalDisk, result.detail);
    case EditOutcome::LogicalDiskProtected: return Because(ReasonCode::EditLogicalDiskProtected, result.detail);
    case EditOutcome::LogicalDiskCut: return Because(ReasonCode::EditLogicalDiskCut, result.detail);
    case EditOutcome::LogicalDiskMisplaced: return Because(ReasonCode::EditLogicalDiskMisplaced, result.detail);
    case EditOutcome::ImageBusy: return Because(ReasonCode::EditImageBusy);
    }
    return {};
}

// Either returns an image and leaves refusal alone, or returns nothing and has filled refusal.
// With no system asked for, the first writable one is taken.
std::optional<DiskImage> BlankImage(const BlankImageRequest &request, CreateResult &refusal)
{
    const DiskSystem *system = request.system ? request.system : WritableSystems().front();
    if (!SystemIsWritable(system)) {
        refusal = CreateResult::Refused(CreateOutcome::NotWritable,
                          With(Because(ReasonCode::CreateNotWritable, DiskSystemName(system)), WritableSystemList()));
        return std::nullopt;
    }
    const DiskSystemWriting &writing = *system->writing;
    if (std::find(writing.sizes.begin(), writing.sizes.end(), request.imageSize) == writing.sizes.end()) {
        refusal = CreateResult::Refused(CreateOutcome::BadSize, Because(ReasonCode::CreateBadSize));
        return std::nullopt;
    }
    // A length of 0 means the system keeps no label. A label given all the same is refused, not
    // silently dropped.
    if (writing.labelLength == 0) {
        if (!request.label.empty()) {
            refusal = CreateResult::Refused(CreateOutcome::LabelNotKept, Because(ReasonCode::CreateLabelNotKept, system->name));
            return std::nullopt;
        }
        return writing.blank(request.imageSize, {});
    }
    // The limit applies to the encoded codes, not to the text as given: with a labelLength of 8,
    // eight codes pass and nine are refused. An encoding error is reported ahead of the length.
    tape::EncodedText label = tape::EncodeBkText(request.label);
    if (label.error || label.codes.size() > writing.labelLength) {
        refusal = CreateResult::Refused(CreateOutcome::BadLabel,
                          label.error ? BecauseOf(ReasonCode::CreateBadLabel, std::move(label.error))
                                      : Because(ReasonCode::CreateLabelTooLong, system->name, writing.labelLength));
        return std::nullopt;
    }
    return writing.blank(request.imageSize, label.codes);
}

// BlankImage writes to result only when it refuses, and then nothing is done at the path.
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
        // After a complete write the outcome keeps the value CreateResult starts with; only the
        // other endings are recorded.
        if (result.whole.ending != WholeOutput::Written)
            result.outcome = result.whole.ending == WholeOutput::Exists ? CreateOutcome::Exists : CreateOutcome::Unwritten;
    } catch (const EInOutError &error) {
        result.outcome = CreateOutcome::Failed;
        result.failure = FailureOf(error);
    }
    return result;
}

Reason CreateReason(const CreateResult &result)
{
    return result.why;
}

// Unlike EditReason, this also finds words for host file trouble. An error code from the host goes
// first, then a recorded reason, then the bare detail. An image of the wrong size is Unreadable
// without a host error, so it takes the second way.
Reason EditFailure(const EditResult &result)
{
    switch (result.outcome) {
    case EditOutcome::NoImage: return InputReason(result.look.kind, result.look.systemError);
    case EditOutcome::Unreadable:
    case EditOutcome::WriteFailed:
        if (result.failure.ioCode)
            return IoReason(result.failure);
        return result.why ? result.why : Because(ReasonCode::SystemWords, result.detail);
    default: return EditReason(result);
    }
}

Reason CreateFailure(const CreateResult &result, const std::string &path)
{
    // WriteNewImage sets neither failure nor why for these two, so the reason has to come from the
    // whole-file result.
    if (result.outcome == CreateOutcome::Exists || result.outcome == CreateOutcome::Unwritten)
        return UnwrittenReason(result.whole, path, "");
    if (result.failure.ioCode)
        return IoReason(result.failure);
    return result.why ? result.why : Because(ReasonCode::SystemWords, result.detail);
}

std::string EditOutcomeText(const EditResult &result)
{
    const Reason why = EditReason(result);
    return why ? EnglishText(why) : result.detail;
}

std::string CreateOutcomeText(const CreateResult &result)
{
    return result.why ? EnglishText(result.why) : result.detail;
}

// The tests follow the order in which LoadFileToAdd gives up. The last line takes a host error for
// granted, so ask only about a file that was not loaded.
Reason HostFileReason(const HostFile &host)
{
    if (host.look.kind != InputKind::Regular)
        return InputReason(host.look.kind, host.look.systemError);
    if (host.tooLarge)
        return InputTooLarge(host.size, kLargestImage);
    if (host.invalidBkBin != HeaderProblem::None)
        return HeaderReason(host.invalidBkBin, host.size, host.lengthField);
    return IoReason(host.failure);
}

// Each early return leaves loaded unset and records its cause in the fields HostFileReason reads.
// Check loaded before using the file.
HostFile LoadFileToAdd(const std::string &hostPath, std::optional<std::uint16_t> address, const std::string &name,
                       bool raw)
{
    HostFile host;
    try {
        // A plain file is taken up to what a disk holds; the writers refuse
        // one their system cannot keep.
        const ProgramRead read = ReadProgramFile(hostPath, raw ? ProgramForm::Plain : ProgramForm::ByName, kLargestImage);
        host.look = read.look;
        if (host.look.kind != InputKind::Regular)
            return host;
        const ProgramContents &program = read.contents;
        host.size = program.size;
        // Tested before the size, so a file with a bad header that is also too large is reported
        // for its header.
        if (program.bkBin && program.header.problem != HeaderProblem::None) {
            host.invalidBkBin = program.header.problem;
            host.lengthField = program.header.lengthField;
            return host;
        }
        if (program.tooLarge) {
            host.tooLarge = true;
            return host;
        }
        host.bkBin = program.bkBin;
        const std::string base = NamePart(hostPath);
        // A name given by the caller is used as it stands; only a name taken from the host path
        // depends on the form of the file.
        host.file.name = name.empty() ? (host.bkBin ? BaseName(base) : base) : name;
        // The header of a BKBIN file outranks the address passed in: with 01000 in the header and
        // 02000 passed, the file gets 01000. A plain file takes the passed address, or keeps the
        // default of host.file when there is none.
        host.file.address = host.bkBin ? program.header.address : address.value_or(host.file.address);
        const std::span<const std::uint8_t> data = program.Data();
        host.file.data.assign(data.begin(), data.end());
        host.loaded = true;
    } catch (const EInOutError &error) {
        host.failure = FailureOf(error);
    }
    return host;
}

} // namespace disk
