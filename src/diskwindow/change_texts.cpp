#include "change_texts.h"

namespace {

QString Detail(const std::string &detail)
{
    return QString::fromStdString(detail);
}

} // namespace

QString ChangeTexts::StepReason(const disk::StepResult &step)
{
    using disk::StepOutcome;
    switch (step.outcome) {
    case StepOutcome::Done: return {};
    case StepOutcome::NameTooLong: return tr("the name is too long for the disk: %1").arg(Detail(step.detail));
    case StepOutcome::NameHasNoCode: return tr("the name holds a character the BK has no code for: %1").arg(Detail(step.detail));
    case StepOutcome::NameInvalid: return tr("not a name the disk can hold: %1").arg(Detail(step.detail));
    case StepOutcome::Exists: return tr("a file of that name is on the disk");
    case StepOutcome::IsDirectory: return tr("a directory of that name is on the disk");
    case StepOutcome::NotFound: return tr("no such file or directory on the disk");
    case StepOutcome::NotDirectory: return tr("not a directory on the disk");
    case StepOutcome::DirectoryNotEmpty: return tr("the directory is not empty");
    case StepOutcome::Protected: return tr("the file is protected");
    case StepOutcome::NoSpace: return tr("not enough free space on the disk: %1").arg(Detail(step.detail));
    case StepOutcome::CatalogueFull: return tr("the catalogue is full");
    case StepOutcome::TooLargeForSystem: return tr("too large for the disk: %1").arg(Detail(step.detail));
    case StepOutcome::NoDirectoryNumber: return tr("every directory number is taken");
    }
    return Detail(step.detail);
}

QString ChangeTexts::EditReason(const disk::EditResult &result)
{
    using disk::EditOutcome;
    switch (result.outcome) {
    case EditOutcome::Written:
    case EditOutcome::NothingChanged:
        return {};
    case EditOutcome::Unreadable:
    case EditOutcome::WriteFailed:
        return Detail(result.detail);
    case EditOutcome::UnknownSystem: return tr("no known disk system on the image; nothing was written");
    case EditOutcome::ReadOnlySystem:
        return tr("%1 disks are only read; MK-DOS and ANDOS disks can be changed").arg(Detail(result.systemName));
    case EditOutcome::Inconsistent: return tr("the check finds problems on the image; nothing was written");
    case EditOutcome::FaultAfterChange:
        return tr("the changed image would fail the check, which is a fault in this program; nothing was written");
    case EditOutcome::ImageChanged: return tr("the image was changed by another program; nothing was written");
    case EditOutcome::ImageProtected: return tr("the image or its folder may not be written; nothing was written");
    }
    return Detail(result.detail);
}
