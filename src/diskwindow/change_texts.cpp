#include "change_texts.h"

#include "disk_systems.h"
#include "reason_text.h"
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
    return ReasonText(disk::StepReason(step));
}

QString ChangeTexts::EditReason(const disk::EditResult &result)
{
    switch (result.outcome) {
    case disk::EditOutcome::NoImage: return InputReason(result.look);
    case disk::EditOutcome::Unreadable:
    case disk::EditOutcome::WriteFailed:
        return result.failure.ioCode ? IoReason(result.failure) : Detail(result.detail);
    default: return ReasonText(disk::EditReason(result));
    }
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
    return result.why ? ReasonText(result.why) : Detail(result.detail);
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
    return ReasonText(disk::OutputReason(result));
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
