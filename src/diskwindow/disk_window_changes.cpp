// Every change the disk window makes to its image: each is planned here,
// written through the core in one piece, and the table then shows the image
// as it is now.
#include "disk_window.h"
#include "disk_window_shared.h"

#include "application.h"
#include "disk_deletion.h"
#include "disk_selection.h"
#include "file_reasons.h"
#include "image_change.h"
#include "octal_text.h"
#include "reason_text.h"

#include <QFileInfo>
#include <QStatusBar>

using namespace disk_window;

// --- Changes ---

void DiskWindow::ApplyChange(const std::vector<disk::EditStep> &steps, const std::vector<QString> &stepNames,
                             QStringList refusals, disk::EditSteps together)
{
    // Kept as text because Reload() below may put another document in document_, and the messages
    // still need the image's name.
    const QString image = ShownPath(document_->Path());
    // With no steps, as when every file to add failed to load, nothing is written or reloaded and
    // only the refusals handed in are reported.
    if (!steps.empty()) {
        const ImageChange change = ChangeImage(*document_, steps, together);
        const disk::EditResult &result = change.result;
        // Results and names are matched by position, so a caller must give stepNames in the order
        // of steps. The loop stops at the shorter of the two.
        for (std::size_t step = 0; step < result.steps.size() && step < stepNames.size(); ++step) {
            if (result.steps[step].outcome != disk::StepOutcome::Done)
                refusals << stepNames[step] + QStringLiteral(": ") + ReasonText(disk::StepReason(result.steps[step]));
        }
        for (const Reason &kept : PlacementReasons(result.placement))
            refusals << image + QStringLiteral(": ") + ReasonText(kept);
        // A stray that was removed is not mentioned; one still there is reported, even when the
        // change itself went well.
        for (const StrayTempFile &stray : result.strays)
            if (!stray.removed)
                refusals << image + QStringLiteral(": ") +
                                ReasonText(StrayReason(false, ShownPath(stray.path).toStdString()));
        switch (change.verdict) {
        case ImageChange::Verdict::ChangedOnDisk:
            // Reload comes before Fail() because Fail() does not return: the window has to show
            // the current image by the time the error box opens.
            Reload();
            Fail(image + QStringLiteral(": ") +
                 tr("the image was changed by another program since it was read; nothing was written, and the "
                    "window now shows the image as it is"));
        case ImageChange::Verdict::NotWritten:
            // NothingChanged is no failure of the write: the lines of the refused steps already
            // say why there was nothing to do.
            if (result.outcome != disk::EditOutcome::NothingChanged) {
                QString reason = ReasonText(disk::EditFailure(result));
                for (const disk::DiskProblem &problem : result.problems)
                    reason += QLatin1Char('\n') + QString::fromStdString(problem.path) + QStringLiteral(": ") +
                              ReasonText(problem.reason);
                // Put first, so that the reason for the whole write failing stands above the lines
                // about single steps.
                refusals.prepend(reason.trimmed());
            }
            break;
        case ImageChange::Verdict::Written:
            break;
        }
        // Reached whether the change was written or not, and before the refusals are raised, so
        // the table is up to date behind the error box.
        Reload();
    }
    // An error here does not mean that nothing was written: with EachOnItsOwn some steps may be
    // done and others refused. It also leaves the caller, so a SelectEntryAt() after ApplyChange()
    // runs only when there was nothing to report.
    if (!refusals.isEmpty())
        Fail(image + QStringLiteral(":\n") + refusals.join(QLatin1Char('\n')));
}

// Works in two passes: all files are loaded first, then the addresses are asked for, and a single
// ApplyChange() writes the lot. The first pass has to finish before any question, because it
// counts how many plain files are left to ask about.
void DiskWindow::AddFiles(const QStringList &paths)
{
    if (!document_)
        return;
    RequireWritable();
    std::vector<disk::HostFile> files;
    QStringList refusals;
    std::vector<QString> names;
    int plainLeft = 0;
    for (const QString &path : paths) {
        disk::HostFile host = disk::LoadFileToAdd(SystemPath(path), std::nullopt, "");
        if (!host.loaded) {
            // A file that cannot be loaded does not stop the others; its refusal travels on to
            // ApplyChange() and is shown after they are written.
            refusals << QDir::toNativeSeparators(path) + QStringLiteral(": ") + ReasonText(disk::HostFileReason(host));
            continue;
        }
        plainLeft += host.bkBin ? 0 : 1;
        // files and names grow together, so one index serves both in the second pass.
        files.push_back(std::move(host));
        names.push_back(QDir::toNativeSeparators(path));
    }
    // A BK-BIN file brings its address; every plain file needs one, and one
    // answer may serve the rest of the drop. Cancel gives the drop up whole.
    std::optional<std::uint16_t> addressForAll;
    std::vector<disk::EditStep> steps;
    std::vector<QString> stepNames;
    const std::string directory = CurrentDirectoryPath().toStdString();
    for (std::size_t index = 0; index < files.size(); ++index) {
        disk::HostFile &host = files[index];
        if (!host.bkBin) {
            // Counted down before the question, so plainLeft is the number still to come: with
            // three plain files the first question offers the other 2, and at the last it is 0 and
            // no offer is made.
            --plainLeft;
            if (addressForAll) {
                host.file.address = *addressForAll;
            } else {
                // The suggestion is an octal literal: 01000 is 512.
                const std::optional<std::uint16_t> address =
                    questions_->LoadAddress(this, QFileInfo(names[index]).fileName(), 01000);
                if (!address) {
                    // No step has reached ApplyChange() yet, so leaving here also drops the files
                    // already given an address.
                    statusBar()->showMessage(tr("Adding cancelled; the image was not changed."), 5000);
                    return;
                }
                host.file.address = *address;
                if (plainLeft > 0 &&
                    questions_->SameAddressForTheRest(this, QString::fromStdString(OctalDisplay(host.file.address)),
                                                      plainLeft))
                    addressForAll = host.file.address;
            }
        }
        // The file is moved into the step, so its address must be set before this line and
        // host.file not read after it.
        steps.push_back({disk::EditStepKind::Add, directory, std::move(host.file), false});
        stepNames.push_back(names[index]);
    }
    ApplyChange(steps, stepNames, refusals);
}

void DiskWindow::MakeFolder(const QString &name)
{
    if (!document_)
        return;
    RequireWritable();
    const QString directory = CurrentDirectoryPath();
    // Paths in steps run from the top of the disk: "B" stays "B" in the top directory and becomes
    // "A/B" inside A.
    const QString path = directory.isEmpty() ? name : directory + QLatin1Char('/') + name;
    disk::EditStep step;
    step.kind = disk::EditStepKind::MakeDirectory;
    step.path = path.toStdString();
    ApplyChange({step}, {path}, {});
    SelectEntryAt(disk::NormalisedDiskPath(step.path));
}

void DiskWindow::RenameCurrent(const QString &newName)
{
    const std::optional<std::size_t> entry = CurrentEntry();
    if (!entry)
        return;
    RequireWritable();
    // Copied, not referenced: the reload in ApplyChange() may replace the catalogue this entry
    // belongs to.
    const std::string path = document_->Catalogue().entries[*entry].path;
    const QString directory = CurrentDirectoryPath();
    disk::EditStep step;
    step.kind = disk::EditStepKind::Change;
    // The step finds the entry by its present path and moves it to newPath. With A shown, "B"
    // becomes "A/B", while "C/B" is taken as it stands.
    step.path = path;
    // A name with '/' moves the entry, from the top of the disk as the command line takes it.
    step.change.newPath = newName.contains(QLatin1Char('/')) || directory.isEmpty()
                              ? newName.toStdString()
                              : (directory + QLatin1Char('/') + newName).toStdString();
    // A refusal is reported under the old path, the one the entry still has if the rename fails.
    ApplyChange({step}, {QString::fromStdString(path)}, {});
    SelectEntryAt(disk::NormalisedDiskPath(*step.change.newPath));
}

void DiskWindow::ChangeCurrent(const EntryProperties &properties)
{
    const std::optional<std::size_t> entry = CurrentEntry();
    if (!entry)
        return;
    RequireWritable();
    // A reference into the catalogue, good only until ApplyChange() reloads the image.
    const disk::DiskEntry &shown = document_->Catalogue().entries[*entry];
    disk::EditStep step;
    step.kind = disk::EditStepKind::Change;
    step.path = shown.path;
    // Only what the user changed: a field left as it was is not written.
    if (properties.address && properties.address != shown.address)
        step.change.address = properties.address;
    if (properties.isProtected != shown.isProtected)
        step.change.isProtected = properties.isProtected;
    if (properties.hidden != shown.hidden)
        step.change.hidden = properties.hidden;
    // Accepting the dialog with nothing altered ends here, without a write or a reload.
    if (!step.change.address && !step.change.isProtected && !step.change.hidden)
        return;
    // Taken out of the catalogue before the change, since SelectEntryAt() needs it after the
    // reload, when shown may no longer be valid.
    const std::string path = shown.path;
    ApplyChange({step}, {QString::fromStdString(path)}, {});
    SelectEntryAt(path);
}

// Both questions are asked before ApplyChange(), so a refusal at either leaves the image
// untouched.
void DiskWindow::DeleteSelected()
{
    if (!document_)
        return;
    RequireWritable();
    const std::vector<std::size_t> selected = SelectedEntries();
    if (selected.empty())
        return;
    const disk::DiskCatalogue &catalogue = document_->Catalogue();
    QStringList shownNames;
    for (const std::size_t entry : selected)
        shownNames << QString::fromStdString(EntryNames(catalogue.entries[entry]).back());
    if (!questions_->ConfirmDelete(this, shownNames))
        return;
    // The whole deletion is planned first, in the core, as the command line
    // plans it: a folder goes with everything in it, or nothing goes.
    std::vector<std::string> paths;
    for (const std::size_t entry : selected)
        paths.push_back(catalogue.entries[entry].path);
    // The last argument says whether protected files may go. This first plan withholds that, to
    // learn which protected files stand in the way.
    disk::DeletionPlan plan = disk::PlanDeletion(catalogue, paths, true, false);
    if (!plan.protectedFiles.empty()) {
        QStringList found;
        for (const disk::ProtectedBelow &below : plan.protectedFiles)
            found << ReasonText(disk::ProtectedReason(below));
        if (!questions_->DeleteProtectedToo(this, found))
            return;
        // Planned anew with the user's consent; the steps of the first plan are not used.
        plan = disk::PlanDeletion(catalogue, paths, true, true);
    }
    std::vector<QString> stepNames;
    // Named from the plan, not from the selection: a folder brings steps for what is in it, and
    // ApplyChange() pairs names with steps by position.
    for (const disk::EditStep &step : plan.steps)
        stepNames.push_back(QString::fromStdString(step.path));
    // The other changes let each step stand on its own; a deletion must not stop halfway through a
    // folder.
    ApplyChange(plan.steps, stepNames, {}, disk::EditSteps::AllOrNothing);
}
