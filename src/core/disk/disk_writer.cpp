#include "disk_writer.h"

#include "bk_charset.h"
#include "disk_selection.h"

namespace disk {

std::string StepText(const StepResult &result)
{
    switch (result.outcome) {
    case StepOutcome::Done: return "";
    case StepOutcome::NameTooLong: return "the name is too long for the disk: " + result.detail + " (use -n to give another)";
    case StepOutcome::NameHasNoCode: return result.detail;
    case StepOutcome::NameInvalid: return "not a name the disk can hold" + (result.detail.empty() ? "" : ": " + result.detail);
    case StepOutcome::Exists: return "a file of that name is on the disk (use -f to replace it)";
    case StepOutcome::IsDirectory: return "a directory of that name is on the disk";
    case StepOutcome::NotFound: return "no such file or directory on the disk";
    case StepOutcome::NotDirectory: return "not a directory on the disk";
    case StepOutcome::DirectoryNotEmpty: return "the directory is not empty";
    case StepOutcome::Protected: return "the file is protected (use -f to remove it)";
    case StepOutcome::NoSpace: return "not enough free space on the disk: " + result.detail;
    case StepOutcome::CatalogueFull: return "the catalogue is full" + (result.detail.empty() ? "" : ": " + result.detail);
    case StepOutcome::TooLargeForSystem: return "too large for the disk: " + result.detail;
    case StepOutcome::NoDirectoryNumber: return "every directory number is taken";
    case StepOutcome::DosDirectory: return "a directory in the DOS layout, which is read but not written";
    case StepOutcome::NameTaken: return "another file of that name is in the directory";
    case StepOutcome::IntoItself: return "a directory cannot move into itself or a directory below it";
    case StepOutcome::FlagNotKept: return result.detail;
    case StepOutcome::AddedThisRun:
        return "a file of that name was added earlier in this call (-f replaces only what was on the disk before)";
    }
    return result.detail;
}

DiskName EncodeDiskName(const std::string &utf8, std::size_t longest, const std::string &tooLong)
{
    DiskName name;
    if (utf8.empty() || utf8.find('/') != std::string::npos || utf8.front() == ' ' || utf8.back() == ' ') {
        name.refusal = {StepOutcome::NameInvalid, utf8.empty() ? "the name is empty" : "no '/' and no blank at either end"};
        return name;
    }
    tape::EncodedText text = tape::EncodeBkText(utf8);
    if (!text.error.empty()) {
        name.refusal = {StepOutcome::NameHasNoCode, std::move(text.error)};
        return name;
    }
    if (text.codes.size() > longest) {
        name.refusal = {StepOutcome::NameTooLong, tooLong};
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
