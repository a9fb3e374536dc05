#include "disk_writer.h"

#include "bk_charset.h"
#include "disk_selection.h"

namespace disk {

Reason StepReason(const StepResult &result)
{
    if (result.why)
        return result.why;
    switch (result.outcome) {
    case StepOutcome::Done: return {};
    // These are given with their own reason by whoever refuses the step.
    case StepOutcome::NameTooLong:
    case StepOutcome::NameHasNoCode:
    case StepOutcome::NoSpace:
    case StepOutcome::TooLargeForSystem:
    case StepOutcome::FlagNotKept: break;
    case StepOutcome::NameInvalid: return Because(ReasonCode::StepNameInvalidPlain);
    case StepOutcome::Exists: return Because(ReasonCode::StepExists);
    case StepOutcome::IsDirectory: return Because(ReasonCode::StepIsDirectory);
    case StepOutcome::NotFound: return Because(ReasonCode::StepNotFound);
    case StepOutcome::NotDirectory: return Because(ReasonCode::StepNotDirectory);
    case StepOutcome::DirectoryNotEmpty: return Because(ReasonCode::StepDirectoryNotEmpty);
    case StepOutcome::Protected: return Because(ReasonCode::StepProtected);
    case StepOutcome::CatalogueFull: return Because(ReasonCode::StepCatalogueFull);
    case StepOutcome::NoDirectoryNumber: return Because(ReasonCode::StepNoDirectoryNumber);
    case StepOutcome::DosDirectory: return Because(ReasonCode::StepDosDirectory);
    case StepOutcome::NameTaken: return Because(ReasonCode::StepNameTaken);
    case StepOutcome::IntoItself: return Because(ReasonCode::StepIntoItself);
    case StepOutcome::AddedThisRun: return Because(ReasonCode::StepAddedThisRun);
    }
    return {};
}

std::string StepText(const StepResult &result)
{
    return EnglishText(StepReason(result));
}

DiskName EncodeDiskName(const std::string &utf8, std::size_t longest, const Reason &tooLong)
{
    DiskName name;
    if (utf8.empty() || utf8.find('/') != std::string::npos || utf8.front() == ' ' || utf8.back() == ' ') {
        name.refusal = {StepOutcome::NameInvalid,
                        BecauseOf(ReasonCode::StepNameInvalid, Because(utf8.empty() ? ReasonCode::NameEmpty
                                                                                     : ReasonCode::NameSlashOrBlankAtEnds))};
        return name;
    }
    tape::EncodedText text = tape::EncodeBkText(utf8);
    if (text.error) {
        name.refusal = {StepOutcome::NameHasNoCode, BecauseOf(ReasonCode::StepNameHasNoCode, std::move(text.error))};
        return name;
    }
    if (text.codes.size() > longest) {
        name.refusal = {StepOutcome::NameTooLong, BecauseOf(ReasonCode::StepNameTooLong, tooLong)};
        return name;
    }
    name.codes = std::move(text.codes);
    return name;
}

std::vector<std::string> PathNames(const std::string &path)
{
    const std::string normal = NormalisedDiskPath(path);
    std::vector<std::string> names;
    if (normal.empty())
        return names;
    std::size_t start = 0;
    for (std::size_t slash; (slash = normal.find('/', start)) != std::string::npos; start = slash + 1)
        names.push_back(normal.substr(start, slash - start));
    names.push_back(normal.substr(start));
    return names;
}

} // namespace disk
