#include "change_texts.h"

#include "disk_systems.h"
#include "in_out_error.h"

#include <QStringList>

#include <system_error>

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
    case StepOutcome::DosDirectory: return tr("a directory in the DOS layout, which is read but not written");
    case StepOutcome::NameTaken: return tr("another file of that name is in the directory");
    case StepOutcome::IntoItself: return tr("a directory cannot move into itself or a directory below it");
    case StepOutcome::FlagNotKept: return Detail(step.detail);
    case StepOutcome::AddedThisRun: return tr("a file of that name was added a moment ago in the same change");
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
    case EditOutcome::NoImage: return InputReason(result.look);
    case EditOutcome::Unreadable:
    case EditOutcome::WriteFailed:
        return result.failure.ioCode ? IoReason(result.failure) : Detail(result.detail);
    case EditOutcome::UnknownSystem: return tr("no known disk system on the image; nothing was written");
    case EditOutcome::ReadOnlySystem:
        return tr("%1 disks are only read; %2 disks can be changed")
            .arg(Detail(result.systemName), WritableSystems());
    case EditOutcome::Inconsistent: return tr("the check finds problems on the image; nothing was written");
    case EditOutcome::FaultAfterChange:
        return tr("the changed image would fail the check, which is a fault in this program; nothing was written");
    case EditOutcome::ImageChanged: return tr("the image was changed by another program; nothing was written");
    case EditOutcome::ImageProtected: return tr("the image or its folder may not be written; nothing was written");
    case EditOutcome::NotAHardDisk:
    case EditOutcome::NoSuchLogicalDisk:
        return tr("changes go into one of the hard disk's logical disks; nothing was written");
    case EditOutcome::LogicalDiskProtected:
        return tr("logical disk %1 is write-protected in the partition table; nothing was written").arg(Detail(result.detail));
    case EditOutcome::LogicalDiskCut:
        return tr("logical disk %1 is cut short by the end of the image and is only read; nothing was written")
            .arg(Detail(result.detail));
    case EditOutcome::LogicalDiskMisplaced:
        return tr("the partition table places logical disk %1 wrongly; nothing was written").arg(Detail(result.detail));
    case EditOutcome::ImageBusy: return tr("another program has been changing the image for a long while; nothing was written");
    }
    return Detail(result.detail);
}

QString ChangeTexts::CreateReason(const disk::CreateResult &result)
{
    switch (result.outcome) {
    case disk::CreateOutcome::Written: return {};
    case disk::CreateOutcome::Exists:
    case disk::CreateOutcome::Unwritten: return UnwrittenReason(result.whole);
    case disk::CreateOutcome::Failed:
        if (result.failure.ioCode)
            return IoReason(result.failure);
        break;
    default: break;
    }
    return Detail(disk::CreateOutcomeText(result));
}

QString ChangeTexts::ExtractionReason(const disk::OutputResult &result)
{
    switch (result.outcome) {
    case disk::OutputOutcome::Written: return {};
    case disk::OutputOutcome::Exists:
    case disk::OutputOutcome::Unwritten: return UnwrittenReason(result.whole);
    case disk::OutputOutcome::Failed:
        if (result.failure.ioCode)
            return IoReason(result.failure);
        break;
    default: break;
    }
    return Detail(disk::OutcomeText(result));
}

QString ChangeTexts::CutFileReason(std::uint64_t size, std::uint64_t present)
{
    return tr("the image ends inside this file: only %1 of its %2 bytes are there, so it was not extracted "
              "(bkbin disk extract --partial writes what there is)")
        .arg(present)
        .arg(size);
}

QString ChangeTexts::HostFileReason(const disk::HostFile &host)
{
    if (host.look.kind != InputKind::Regular)
        return InputReason(host.look);
    if (host.tooLarge)
        return tr("too large for any disk: %1 bytes").arg(host.size);
    if (host.invalidBkBin != HeaderProblem::None)
        return tr("not a valid BK-BIN file: its header does not fit its %1 bytes; it was not added").arg(host.size);
    return IoReason(host.failure);
}

QString ChangeTexts::InputReason(const InputLook &look)
{
    switch (look.kind) {
    case InputKind::Missing:
    case InputKind::Unreachable: return IoReason({IoCode::FileNotFound, look.systemError});
    case InputKind::Directory: return tr("a folder, not a file");
    case InputKind::NotRegular: return tr("not a regular file");
    case InputKind::Unknown:
    case InputKind::Regular: break;
    }
    return tr("cannot be read");
}

QString ChangeTexts::IoReason(const IoFailure &failure)
{
    if (failure.systemError == 0)
        return Detail(InOutErrorMessage(failure.ioCode));
#ifdef _WIN32
    return QString::fromLocal8Bit(std::system_category().message(failure.systemError));
#else
    return QString::fromLocal8Bit(std::generic_category().message(failure.systemError));
#endif
}

QString ChangeTexts::WritableSystems()
{
    QStringList names;
    for (const disk::DiskSystem *system : disk::WritableSystems())
        names << QString::fromUtf8(system->name);
    QString joined = names.value(0);
    for (qsizetype i = 1; i < names.size(); ++i)
        joined = (i + 1 == names.size() ? tr("%1 and %2") : tr("%1, %2")).arg(joined, names[i]);
    return joined;
}

QString ChangeTexts::UnwrittenReason(const WholeOutputResult &whole)
{
    switch (whole.ending) {
    case WholeOutput::Written: return {};
    case WholeOutput::Exists: return tr("a file of that name is there and was left as it is");
    case WholeOutput::KeptChanging: return tr("another program kept changing the file there; it was left as it is");
    case WholeOutput::UntrustedLink:
        return tr("a link in a shared folder that the system would not follow; nothing was written");
    case WholeOutput::DanglingElsewhere:
        return tr("a link to a missing file in another folder (%1); nothing was written")
            .arg(QString::fromStdString(whole.look.target));
    case WholeOutput::WrittenThisRun: return tr("a file this same action has just written; it was left as it is");
    case WholeOutput::IsInput: return tr("the file being read; it was left as it is");
    case WholeOutput::LinkNotFollowed: return tr("a symbolic link, which is never followed; it was left as it is");
    }
    return tr("not written");
}
