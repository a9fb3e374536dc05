// bkbin disk create, add, delete, mkdir, rename, set-address, protect and
// unprotect: each a single edit of the image through the core, and its
// outcome in words; their rows in the disk subcommands.
#include "disk_subcommands.h"

#include "boot_disk.h"
#include "date_of_writing.h"
#include "disk_deletion.h"
#include "disk_edit.h"
#include "disk_problems.h"
#include "disk_selection.h"
#include "disk_systems.h"
#include "file_reasons.h"
#include "hard_disk_command.h"
#include "hard_disk_edit.h"
#include "host_folder.h"
#include "logical_disk_name.h"
#include "octal_text.h"

#include <map>

namespace disk_commands {
namespace {

// Why a step was refused, with what the command line can do about it.
std::string StepRefusal(const disk::StepResult &result)
{
    // The core says what is wrong; only the options that could help are added here, since the core
    // does not know the command line.
    const std::string why = disk::StepText(result);
    switch (result.outcome) {
    case disk::StepOutcome::NameTooLong: return why + " (use -n to give another)";
    case disk::StepOutcome::Exists: return why + " (use -f to replace it)";
    case disk::StepOutcome::Protected: return why + " (use -f to remove it)";
    // Here -f is explained rather than offered: the file in the way came from this same run, and
    // -f does not replace such a file.
    case disk::StepOutcome::AddedThisRun: return why + " (-f replaces only what was on the disk before)";
    default: return why;
    }
}

// Why a new image was not made, in the words every output gets.
void CreateRefused(const std::string &path, const disk::CreateResult &result, Diagnostics &diagnostics)
{
    // In these two outcomes the details are in result.whole. The choice below goes in order: those
    // two, then a failure with an I/O code, then the core's text for the outcome.
    const bool whole = result.outcome == disk::CreateOutcome::Exists || result.outcome == disk::CreateOutcome::Unwritten;
    diagnostics.Problem(path, whole                   ? UnwrittenOutputReason(result.whole, path)
                              : result.failure.ioCode ? IoFailureReason(result.failure.ioCode, result.failure.systemError)
                                                      : disk::CreateOutcomeText(result));
}

// The blank image --system, --size and --label ask for, once they have been checked.
disk::BlankImageRequest BlankRequest(const DiskOptions &options)
{
    disk::BlankImageRequest blank;
    // With no --system the first writable system is taken, so the order of that list sets the
    // default. A given name has passed the check in CreateOptions, so a failed lookup is not dealt
    // with here.
    blank.system = options.system.empty() ? disk::WritableSystems().front() : disk::WritableSystemNamed(options.system);
    // CreateOptions lets through just "400" and "800", so whatever is not "400" is "800" here.
    blank.imageSize = options.size == "400" ? disk::kImageSize400 : disk::kImageSize800;
    blank.label = options.label;
    return blank;
}

// create --boot: a new image of the system disk's system, its boot area and
// system files and nothing else.
bool CreateBootDisk(const DiskOptions &options, Diagnostics &diagnostics)
{
    // Both operands exist: CreateOperandsFit asks for exactly two with --boot.
    const std::string &systemDisk = options.operands[0];
    const std::string &path = options.operands[1];
    // The name is split first, so that hd.img@1 is refused in the same way as hd.img.
    if (HardDiskAt(disk::SplitImageOperand(systemDisk).path)) {
        diagnostics.Problem(systemDisk, "a hard disk cannot be made bootable; " + disk::BootableSystemNames() + " disks can");
        return false;
    }
    const std::optional<DiskRead> disk = ReadImage(systemDisk, diagnostics);
    if (!disk)
        return false;
    disk::BootImageRequest request;
    const disk::BlankImageRequest blank = BlankRequest(options);
    // A system or a label is set in the request only when the line gave one; otherwise the field
    // keeps its default and BootImage settles it. The size has a default on the line and is set in
    // any case.
    if (!options.system.empty())
        request.system = blank.system;
    request.imageSize = blank.imageSize;
    // Asks labelGiven and not whether the text is empty, because --label "" asks for an empty
    // label, which differs from giving none.
    if (options.labelGiven)
        request.label = blank.label;
    disk::CreateResult result;
    std::vector<std::string> copied;
    // The new image is built in memory; result tells why it could not be, and copied gets the
    // names for the message at the end. No output has been touched so far.
    const std::optional<disk::DiskImage> image = disk::BootImage(disk->image, disk->catalogue, request, result, &copied);
    if (!image) {
        // What the system disk is or holds is said of it; what the new disk cannot be, of the new one.
        const bool ofSystemDisk = result.outcome == disk::CreateOutcome::NoBootDisks ||
                                  result.outcome == disk::CreateOutcome::OtherSystem ||
                                  result.outcome == disk::CreateOutcome::NotASystemDisk;
        diagnostics.Problem(ofSystemDisk ? systemDisk : path, disk::CreateOutcomeText(result));
        return false;
    }
    RunOutputs outputs;
    // The identity of the system disk goes to the output rules along with --force, so they know
    // which file was read.
    result = disk::WriteNewImage(path, *image, outputs.Rules(options.force, disk->identity));
    if (result.outcome != disk::CreateOutcome::Written) {
        CreateRefused(path, result, diagnostics);
        return false;
    }
    outputs.WarnOfReplacements(diagnostics);
    // Joins the names with ", ": the text is empty before the first one, so two files give "A, B".
    std::string files;
    for (const std::string &file : copied)
        files += (files.empty() ? "" : ", ") + file;
    // The size is shown in units of 1024 bytes: 819200 bytes read as 800 KB.
    diagnostics.Log() << OutputShown(path, result.whole.look) << ": bootable " << disk->catalogue.systemName << " disk of "
                      << blank.imageSize / 1024 << " KB, with the boot block and " << files << " from "
                      << systemDisk << '\n';
    return true;
}

bool Create(const std::string &path, const DiskOptions &options, DiskRun &run)
{
    Diagnostics &diagnostics = run.diagnostics;
    // With --boot, path is the system disk and not the new image, since it is the first operand.
    // CreateBootDisk therefore takes both names from the operands itself.
    if (options.boot)
        return CreateBootDisk(options, diagnostics);
    const disk::BlankImageRequest blank = BlankRequest(options);
    RunOutputs outputs;
    // Unlike --boot, nothing is read from another image, so the output rules get --force alone.
    const disk::CreateResult result = disk::CreateImage(path, blank, outputs.Rules(options.force));
    if (result.outcome != disk::CreateOutcome::Written) {
        CreateRefused(path, result, diagnostics);
        return false;
    }
    // Reached only after a successful write, so a refused image brings no word of a replacement.
    outputs.WarnOfReplacements(diagnostics);
    diagnostics.Log() << OutputShown(path, result.whole.look) << ": blank " << disk::DiskSystemName(blank.system) << " disk of "
                      << blank.imageSize / 1024 << " KB, without system files: not bootable\n";
    return true;
}

// One edit of the image: each step's outcome, or why nothing was written.
bool Edit(const std::string &image, const std::vector<disk::EditStep> &steps, const std::vector<std::string> &labels,
          Diagnostics &diagnostics, disk::EditSteps together = disk::EditSteps::EachOnItsOwn)
{
    // labels must run parallel to steps: labels[i] is the text for steps[i], and nothing here
    // checks that the lengths agree.
    const disk::ImageOperand operand = disk::SplitImageOperand(image);
    RunOutputs outputs;
    // For IMAGE@N the file edited is operand.path, with the number telling which logical disk in
    // it; otherwise the name is used as it stands.
    const disk::EditResult result =
        operand.logicalDisk
            ? disk::EditLogicalDisk(operand.path, *operand.logicalDisk, steps, disk::ImageReplacement::CloneWhereSupported,
                                    together)
            : disk::EditImage(image, steps, together);
    outputs.WarnOfReplacements(diagnostics); // hard links split, an owner not kept: said as convert says it
    // Stray files and problems left alone are told whatever the outcome, which is why these loops
    // come before the return for a failed edit.
    for (const StrayTempFile &stray : result.strays)
        diagnostics.Warning(image, EnglishText(StrayReason(stray.removed, stray.path)));
    for (const disk::DiskProblem &problem : result.leftAlone)
        diagnostics.Warning(image, ProblemReason(problem) + " (left as it is)");
    // In these two outcomes the answer lies in the single steps. In any other, the edit as a whole
    // failed and one reason is given for all of it.
    const bool stepsTaken = result.outcome == disk::EditOutcome::Written || result.outcome == disk::EditOutcome::NothingChanged;
    if (!stepsTaken) {
        // What the input is comes first, then an I/O failure, and the core's text only when
        // neither applies.
        diagnostics.Problem(image, result.outcome == disk::EditOutcome::NoImage
                                       ? InputKindReason(result.look.kind, result.look.systemError)
                                   : result.failure.ioCode ? IoFailureReason(result.failure.ioCode, result.failure.systemError)
                                                           : disk::EditOutcomeText(result));
        for (const disk::DiskProblem &problem : result.problems)
            diagnostics.Problem(image, ProblemReason(problem));
        return false;
    }
    bool allDone = true;
    // One index serves result.steps, steps and labels, so the callers must add a label with each
    // step.
    for (std::size_t i = 0; i < result.steps.size(); ++i) {
        if (result.steps[i].outcome == disk::StepOutcome::Done) {
            // A step can be done without a change to the image. Then nothing was written, and the
            // label, which speaks of something done, is not logged.
            if (result.outcome == disk::EditOutcome::Written)
                diagnostics.Log() << image << ": " << labels[i] << '\n';
            continue;
        }
        // For an Add step, path is the directory and not the file, and it is empty at the top, so
        // the label has to name the file. The other steps are named by their path, because a label
        // such as "renamed A -> B" would claim what was refused.
        diagnostics.Problem(image, steps[i].path.empty() || steps[i].kind == disk::EditStepKind::Add
                                       ? labels[i] + ": " + StepRefusal(result.steps[i])
                                       : steps[i].path + ": " + StepRefusal(result.steps[i]));
        allDone = false;
    }
    return allDone;
}

// Why a file to add was not read: the texts every command gives.
std::string HostFileRefusal(const disk::HostFile &host)
{
    const std::string why = EnglishText(disk::HostFileReason(host));
    // The hint about --raw is given only where it helps: for a regular file, not too large, whose
    // header alone is at fault.
    return host.look.kind == InputKind::Regular && !host.tooLarge && host.invalidBkBin != HeaderProblem::None
               ? why + " (use --raw to add it as it is)"
               : why;
}

// One thing on the computer's disk to copy: a file, or a directory to make
// (when the disk has none there yet).
struct AddItem {
    // The place on the host, used to read a file and to name the item in messages.
    std::string hostPath;
    std::string directory; // the disk directory it goes into ("" for the top)
    // For a file this carries the text of -n, or "", and is handed to LoadFileToAdd, whose answer
    // gives the final name.
    std::string name;      // a directory's name; a file's comes from LoadFileToAdd
    bool isDirectory = false;
};

std::string JoinedDiskPath(const std::string &directory, const std::string &name)
{
    // The top directory is "", and joining it puts no slash in front: "" and "GAME" give "GAME",
    // while "DIR" and "GAME" give "DIR/GAME".
    return directory.empty() ? name : directory + "/" + name;
}

// What the operands ask to copy: files as they are, each folder (with -r)
// walked whole. Anything that cannot be copied is said, and false comes back.
bool AddItems(const DiskOptions &options, std::vector<AddItem> &items, Diagnostics &diagnostics)
{
    // Brought to the normal form once, here, because EntryAt and the map of targets compare paths
    // by plain equality.
    const std::string top = options.directory.empty() ? "" : disk::NormalisedDiskPath(options.directory);
    bool allTaken = true;
    for (auto operand = options.operands.begin() + 1; operand != options.operands.end(); ++operand) {
        // Without -r a folder is taken for a file like any other operand, and LoadFileToAdd has to
        // judge it.
        if (!options.recursive || !disk::IsHostDirectory(*operand)) {
            items.push_back({*operand, top, options.name, false});
            continue;
        }
        const disk::HostFolderWalk walk = disk::WalkHostFolder(*operand);
        // What the walk refused is reported, and the rest of the folder is still taken; the false
        // result tells Add that it is not complete.
        for (const disk::HostFolderRefusal &refused : walk.refused)
            diagnostics.Problem(refused.hostPath, refused.reason);
        allTaken = allTaken && walk.refused.empty();
        for (const disk::HostFolderItem &item : walk.items) {
            std::string directory = top;
            // Joins all the names but the last: SRC, LIB, A with top "" give the directory
            // "SRC/LIB". Written as i + 1 < size because size() - 1 would wrap round for an empty
            // list.
            for (std::size_t i = 0; i + 1 < item.names.size(); ++i)
                directory = JoinedDiskPath(directory, item.names[i]);
            // Only a directory gets its name here. A file's is left empty, since LoadFileToAdd
            // makes the name used on the disk.
            items.push_back({item.hostPath, directory, item.isDirectory ? item.names.back() : "", item.isDirectory});
        }
    }
    return allTaken;
}

// The match is exact, so path must be in the form the catalogue uses. The pointer goes into
// catalogue and is good only while that lives; nullptr means that no entry which still counts has
// the path.
const disk::DiskEntry *EntryAt(const disk::DiskCatalogue &catalogue, const std::string &path)
{
    for (const disk::DiskEntry &entry : catalogue.entries)
        if (!entry.deleted && entry.path == path)
            return &entry;
    return nullptr;
}

// Works in three stages: collect the items, turn each into a step with its label, then make one
// edit of them. Items that fail are reported on the way and remembered in allRead, which decides
// at the end whether a folder may be written.
bool Add(const std::string &image, const DiskOptions &options, DiskRun &run)
{
    Diagnostics &diagnostics = run.diagnostics;
    // The text was checked when the line was read, so the value is used without asking whether it
    // is valid. No value means that -a was not given, and LoadFileToAdd is told so.
    const std::optional<std::uint16_t> address =
        options.addressGiven ? std::optional(CheckAddressArgument(options.addressText).value) : std::nullopt;
    // A build that sets SOURCE_DATE_EPOCH wants its date on the files, so a
    // value that is no date is an error rather than the clock's date in silence.
    if (const SourceDateEpoch epoch = ReadSourceDateEpoch(); epoch.set && !epoch.date) {
        diagnostics.Problem(image, "SOURCE_DATE_EPOCH is not a whole number of seconds since 1970: '" + epoch.text + "'");
        return false;
    }
    std::vector<AddItem> items;
    // A false here does not end the work: the items that were taken are still gone through, so one
    // run reports as much as it can.
    bool allRead = AddItems(options, items, diagnostics);
    // Folders and --update need what the disk holds already: the directories
    // there are kept, and a file the same as the one to add is left alone.
    std::optional<DiskRead> disk;
    // disk is set in these two cases only. The code below that uses it is reached under -r or
    // --update alone, and a new use must keep to that.
    if (options.recursive || options.update) {
        disk = ReadImage(image, diagnostics);
        if (!disk)
            return false;
    }
    // These two grow together, one label to a step, because Edit finds the text by the number of
    // the step.
    std::vector<disk::EditStep> steps;
    std::vector<std::string> labels;
    std::map<std::string, std::string> targets; // each file's path on the disk, and the file that takes it
    for (const AddItem &item : items) {
        if (item.isDirectory) {
            const std::string path = JoinedDiskPath(item.directory, item.name);
            const disk::DiskEntry *there = EntryAt(disk->catalogue, path);
            // A directory already there needs no step. A file of that name does not match, so the
            // step is made and the refusal comes from the edit.
            if (there && there->type == disk::EntryType::Directory)
                continue;
            steps.push_back({disk::EditStepKind::MakeDirectory, path, {}, false});
            labels.push_back(item.hostPath + " -> " + path + "/");
            continue;
        }
        disk::HostFile host = disk::LoadFileToAdd(item.hostPath, address, item.name, options.raw);
        // The loop goes on after a file that was not read, so each bad one is reported and not
        // just the first.
        if (!host.loaded) {
            diagnostics.Problem(item.hostPath, HostFileRefusal(host));
            allRead = false;
            continue;
        }
        // Only a warning: the file is still added, at the address in its own header.
        if (host.bkBin && address)
            diagnostics.Warning(item.hostPath, "a BK-BIN file keeps its own address; -a is not used");
        // Can be made only after loading, since the name on the disk is part of what LoadFileToAdd
        // returns.
        const std::string target = JoinedDiskPath(item.directory, host.file.name);
        // Two files of the folders copied that become one name: said as such
        // (a second file named on the line meets the writer's refusal instead).
        if (const auto same = targets.find(target); options.recursive && same != targets.end()) {
            diagnostics.Problem(item.hostPath, "becomes " + target + " on the disk, as " + same->second + " does");
            allRead = false;
            continue;
        }
        // Entered before the test for --update, so that a file left as it is still holds its name
        // against a later one of the same folders.
        targets.emplace(target, item.hostPath);
        bool replace = options.force;
        if (options.update) {
            if (const disk::DiskEntry *there = EntryAt(disk->catalogue, target);
                there && there->type == disk::EntryType::File) {
                // Same means the same address and the same bytes: equal data at another address is
                // replaced. The addresses are compared first, which spares reading the data when
                // they differ.
                if (there->address == host.file.address && disk::ReadFileData(disk->image, *there) == host.file.data) {
                    diagnostics.Log() << image << ": " << target << " is the same as " << item.hostPath << ", left as it is\n";
                    continue;
                }
                // Set only for a file that is there and differs. If a directory has the name,
                // replace keeps the value of -f, which AddOperandsFit does not allow beside
                // --update and is therefore false.
                replace = true;
            }
        }
        // Must come before the step is pushed: that moves host.file away, and its size could no
        // longer be read.
        labels.push_back(item.hostPath + " -> " + target + " (" + std::to_string(host.file.data.size()) + " bytes at " +
                         OctalDisplay(host.file.address) + ")");
        // The step carries the directory as its path, while the name of the file travels inside
        // host.file.
        steps.push_back({disk::EditStepKind::Add, item.directory, std::move(host.file), replace});
    }
    // A folder goes on whole or not at all. When a file of it could not be
    // read, the rest is still tried in memory, so that every name the disk
    // cannot hold is said at once; nothing is written.
    if (options.recursive && !allRead) {
        // A copy, so the trial changes neither disk->image nor the file. disk is set, since this
        // branch needs -r.
        disk::DiskImage trial = disk->image;
        // Tried with the same AllOrNothing that the real edit of a folder uses, so the refusals
        // are those it would meet.
        const disk::EditResult tried = disk::EditInMemory(trial, steps, disk::OpenDiskWriter, disk::EditSteps::AllOrNothing);
        for (std::size_t i = 0; i < tried.steps.size(); ++i)
            if (tried.steps[i].outcome != disk::StepOutcome::Done)
                diagnostics.Problem(image, labels[i] + ": " + StepRefusal(tried.steps[i]));
        diagnostics.Problem(image, "nothing was added, since not all of it could be");
        return false;
    }
    // No steps is no failure in itself: with --update and all files the same the result is true.
    // If files were lost on the way, allRead is false.
    if (steps.empty())
        return allRead;
    // Edit stands before allRead, so without -r the files that could be read are added even when
    // others could not; the result is false all the same. With -r, allRead is true by now.
    return Edit(image, steps, labels, diagnostics,
                options.recursive ? disk::EditSteps::AllOrNothing : disk::EditSteps::EachOnItsOwn) &&
           allRead;
}

// Deleting: the whole deletion planned first, then done in one edit, all
// of it or nothing.
bool Delete(const std::string &image, const DiskOptions &options, DiskRun &run)
{
    Diagnostics &diagnostics = run.diagnostics;
    const std::optional<DiskRead> disk = ReadImage(image, diagnostics);
    if (!disk)
        return false;
    // Planned on the catalogue alone, with the image untouched. The names start at the second
    // operand, since the first is the image.
    const disk::DeletionPlan plan = disk::PlanDeletion(
        disk->catalogue, std::vector<std::string>(options.operands.begin() + 1, options.operands.end()), options.recursive,
        options.force);
    // All that stands in the way is reported together: missing names, directories that are not
    // empty and protected files. Nothing has been changed when this returns.
    if (!plan.Possible(options.force)) {
        for (const std::string &missing : plan.missing)
            diagnostics.Problem(image, missing + ": " + EnglishText(disk::NotOnTheDisk()));
        for (const std::string &directory : plan.notEmpty)
            diagnostics.Problem(image, directory + ": the directory is not empty (use -r to delete it with what it holds)");
        // With -f protected files are no obstacle, so an empty list takes their place; the
        // deletion may still have failed for one of the reasons above.
        for (const disk::ProtectedBelow &found : options.force ? std::vector<disk::ProtectedBelow>{} : plan.protectedFiles)
            diagnostics.Problem(image, found.isDirectory ? EnglishText(disk::ProtectedReason(found)) + " (use -f to delete them too)"
                                                         : found.path + ": " + StepRefusal({disk::StepOutcome::Protected, {}}));
        return false;
    }
    std::vector<std::string> labels;
    // The labels say "deleted" before it is done; Edit logs them only once the image has been
    // written.
    for (const disk::EditStep &step : plan.steps)
        labels.push_back("deleted " + step.path);
    // AllOrNothing keeps a refused step from leaving a directory half emptied.
    return Edit(image, plan.steps, labels, diagnostics, disk::EditSteps::AllOrNothing);
}

// mkdir: one step a name.
bool MakeDirectories(const std::string &image, const DiskOptions &options, DiskRun &run)
{
    std::vector<disk::EditStep> steps;
    std::vector<std::string> labels;
    for (auto path = options.operands.begin() + 1; path != options.operands.end(); ++path) {
        // mkdir takes -q alone, so options.force still has its default, false, here.
        steps.push_back({disk::EditStepKind::MakeDirectory, *path, {}, options.force});
        labels.push_back("made directory " + disk::NormalisedDiskPath(*path));
    }
    // The last argument is left out, so the steps run as EachOnItsOwn, unlike those of a deletion.
    return Edit(image, steps, labels, run.diagnostics);
}

// The changes of an entry, each a step of its own, made in one edit.
class EntryChanges {
public:
    // Adds a step and its label in one call, which keeps the two lists in line as Edit needs. The
    // path goes in as it was given.
    void Add(const std::string &path, disk::EntryChange change, std::string label)
    {
        // The file and the replace flag do not matter to a change, so they are empty and false;
        // what is to change is set in the next line.
        disk::EditStep step{disk::EditStepKind::Change, path, {}, false};
        step.change = std::move(change);
        steps_.push_back(std::move(step));
        labels_.push_back(std::move(label));
    }
    // One Edit for all the changes gathered, so several paths on a line make a single edit of the
    // image.
    bool Make(const std::string &image, Diagnostics &diagnostics) const { return Edit(image, steps_, labels_, diagnostics); }

private:
    // Same length and order as labels_; Add is the one place that lengthens either.
    std::vector<disk::EditStep> steps_;
    std::vector<std::string> labels_;
};

bool Rename(const std::string &image, const DiskOptions &options, DiskRun &run)
{
    const std::vector<std::string> &operands = options.operands;
    EntryChanges changes;
    // RenameOperandsFit has made sure of three operands. Only newPath is named in the change, so
    // the other fields keep their defaults; the normalised paths serve the message alone.
    changes.Add(operands[1], {.newPath = operands[2]},
                "renamed " + disk::NormalisedDiskPath(operands[1]) + " -> " + disk::NormalisedDiskPath(operands[2]));
    return changes.Make(image, run.diagnostics);
}

bool SetAddress(const std::string &image, const DiskOptions &options, DiskRun &run)
{
    const std::vector<std::string> &operands = options.operands;
    // SetAddressOperandsFit has already refused a bad address, so the value is taken straight. The
    // operand is octal: 1000 on the line is 512.
    const std::uint16_t address = CheckAddressArgument(operands[2]).value;
    EntryChanges changes;
    changes.Add(operands[1], {.address = address}, disk::NormalisedDiskPath(operands[1]) + " now loads at " + OctalDisplay(address));
    return changes.Make(image, run.diagnostics);
}

// protect and unprotect: the flag set or cleared on each path named.
bool SetProtection(const std::string &image, const DiskOptions &options, bool protect, DiskRun &run)
{
    EntryChanges changes;
    // Each path is a step of its own with its own label, so a refusal can be told of that path.
    for (auto path = options.operands.begin() + 1; path != options.operands.end(); ++path)
        changes.Add(*path, {.isProtected = protect}, (protect ? "protected " : "unprotected ") + disk::NormalisedDiskPath(*path));
    return changes.Make(image, run.diagnostics);
}

bool Protect(const std::string &image, const DiskOptions &options, DiskRun &run)
{
    // OnTheImage needs a function of exactly the ImageWork form, which has no room for the flag;
    // Protect and Unprotect exist to supply it.
    return SetProtection(image, options, true, run);
}

bool Unprotect(const std::string &image, const DiskOptions &options, DiskRun &run)
{
    return SetProtection(image, options, false, run);
}

// ---- This group's subcommands: their options, their operands and their work

std::vector<OptionSpec> CreateOptions(DiskOptions &options)
{
    // The checks hold options by reference and read the member their option has filled, so options
    // must outlive this list. A check returns "" when the value will do, or else the text of the
    // error.
    return {TextOption("system", options.system,
                       [&options] {
                           // The lookup serves only as a test here; BlankRequest repeats it to get
                           // the system itself.
                           return disk::WritableSystemNamed(options.system)
                                      ? std::string()
                                      : "disk create: --system is " + disk::WritableSystemOptions(" or ") + ", not '" +
                                            options.system + "'";
                       }),
            TextOption("size", options.size,
                       [&options] {
                           return options.size == "800" || options.size == "400"
                                      ? std::string()
                                      : "disk create: --size is 800 or 400, not '" + options.size + "'";
                       }),
            TextOption("label", options.label,
                       [&options] {
                           // This check accepts any text. It is there to note that the option was
                           // given, which an empty label would not show by itself.
                           options.labelGiven = true;
                           return std::string();
                       }),
            FlagOption("boot", options.boot),
            FlagOption("force", options.force), FlagOption("quiet", options.quiet)};
}

std::string CreateOperandsFit(const DiskOptions &options, const Arguments &operands)
{
    // With --boot the count must be exactly two, because CreateBootDisk reads both operands
    // without asking.
    if (options.boot && operands.size() != 2)
        return "disk create --boot: the system disk and the new image are needed";
    if (!options.boot && operands.size() > 1)
        return "disk create: one image, not " + std::to_string(operands.size()) + " names";
    return "";
}

// What add, delete, mkdir, protect and unprotect need: the image and at least one name.
std::string NamesNeeded(const char *subcommand, const Arguments &operands)
{
    // The image counts as an operand, so fewer than two means that no name was given. The work
    // functions rely on this when they start at the second operand.
    return operands.size() < 2 ? std::string("disk ") + subcommand + ": the image and at least one name are needed" : "";
}

std::vector<OptionSpec> AddOptions(DiskOptions &options)
{
    // The address option fills two members: the text and the mark that it was given. The text has
    // a default, so it alone would not show whether -a was used.
    return {FlagOption("force", options.force), FlagOption("quiet", options.quiet),
            AddressOption(options.addressText, options.addressGiven), TextOption("name", options.name),
            TextOption("dir", options.directory), FlagOption("raw", options.raw),
            FlagOption("recursive", options.recursive), FlagOption("update", options.update)};
}

std::string AddOperandsFit(const DiskOptions &options, const Arguments &operands)
{
    if (const std::string error = NamesNeeded("add", operands); !error.empty())
        return error;
    // The image is taken off the count: with an image and three files the message says "not 3".
    if (!options.name.empty() && operands.size() > 2)
        return "disk add: -n names one file, not " + std::to_string(operands.size() - 1);
    // Add relies on this: with -r the name handed on for a file is empty, so one name is not given
    // to a whole folder.
    if (!options.name.empty() && options.recursive)
        return "disk add: -n names one file, and -r copies folders: not both";
    if (options.force && options.update)
        return "disk add: -f replaces every file, and --update only those that differ: not both";
    return "";
}

std::vector<OptionSpec> DeleteOptions(DiskOptions &options)
{
    return {FlagOption("force", options.force), FlagOption("quiet", options.quiet),
            FlagOption("recursive", options.recursive)};
}

std::string DeleteOperandsFit(const DiskOptions &, const Arguments &operands)
{
    // operandsFit is a plain function pointer and cannot carry the name of the subcommand, so this
    // and the three like it exist to supply it for the message.
    return NamesNeeded("delete", operands);
}

std::string MakeDirectoryOperandsFit(const DiskOptions &, const Arguments &operands)
{
    return NamesNeeded("mkdir", operands);
}

std::string ProtectOperandsFit(const DiskOptions &, const Arguments &operands)
{
    return NamesNeeded("protect", operands);
}

std::string UnprotectOperandsFit(const DiskOptions &, const Arguments &operands)
{
    return NamesNeeded("unprotect", operands);
}

// The changes of an entry take -q alone.
std::vector<OptionSpec> QuietOnly(DiskOptions &options)
{
    return {FlagOption("quiet", options.quiet)};
}

std::string RenameOperandsFit(const DiskOptions &, const Arguments &operands)
{
    return operands.size() != 3 ? "disk rename: the image, the old path and the new one are needed" : "";
}

std::string SetAddressOperandsFit(const DiskOptions &, const Arguments &operands)
{
    if (operands.size() != 3)
        return "disk set-address: the image, the path and the octal address are needed";
    // Checked here, before the image is touched, so a mistyped address costs no edit. SetAddress
    // converts the same text again and trusts it to be valid.
    if (const AddressArgument address = CheckAddressArgument(operands[2]); !address.valid)
        return "disk set-address: " + address.error;
    return "";
}

// OnTheImage passes the first operand as the image, and the work functions read the rest from
// options.operands. For create --boot that first operand is the system disk.
const DiskSubcommand kCreate{CreateOptions, CreateOperandsFit, OnTheImage<Create>};
const DiskSubcommand kAdd{AddOptions, AddOperandsFit, OnTheImage<Add>};
const DiskSubcommand kDelete{DeleteOptions, DeleteOperandsFit, OnTheImage<Delete>};
const DiskSubcommand kMakeDirectory{QuietOnly, MakeDirectoryOperandsFit, OnTheImage<MakeDirectories>};
const DiskSubcommand kRename{QuietOnly, RenameOperandsFit, OnTheImage<Rename>};
const DiskSubcommand kSetAddress{QuietOnly, SetAddressOperandsFit, OnTheImage<SetAddress>};
const DiskSubcommand kProtect{QuietOnly, ProtectOperandsFit, OnTheImage<Protect>};
const DiskSubcommand kUnprotect{QuietOnly, UnprotectOperandsFit, OnTheImage<Unprotect>};

// Adding a subcommand takes an object like those above and a row here; the name in the row is the
// word typed after disk.
const CommandEntry kWriteSubcommands[] = {
    {"create", "", "", RunDisk<kCreate>},
    {"add", "", "", RunDisk<kAdd>},
    {"delete", "", "", RunDisk<kDelete>},
    {"mkdir", "", "", RunDisk<kMakeDirectory>},
    {"rename", "", "", RunDisk<kRename>},
    {"set-address", "", "", RunDisk<kSetAddress>},
    {"protect", "", "", RunDisk<kProtect>},
    {"unprotect", "", "", RunDisk<kUnprotect>},
};

} // namespace

std::span<const CommandEntry> WriteSubcommands()
{
    // The array is static, so the span may be kept for the whole run.
    return kWriteSubcommands;
}

} // namespace disk_commands
