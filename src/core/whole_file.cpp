#include "whole_file.h"

void ReadToEnd(InputFile &input, std::span<std::uint8_t> into, std::uint64_t from)
{
    input.ReadAt(from, into.data(), into.size());
    input.Close();
}

FileUnderEdit::FileUnderEdit(const std::string &path) : lock_(path)
{
    if (lock_.TimedOut())
        return;
    // Where the system keeps no lock, another writer may be at work: its
    // temporary file is not a stray.
    if (lock_.Held())
        strays_ = ClearStrayTempFiles(path);
    input_.emplace(path);
}

bool ReplaceIfUnchanged(OutputFile &newFile, const OutputLook &look, const FileIdentity &asRead)
{
    return newFile.PutInPlace(look, asRead) == Placement::Placed;
}

FileRewrite::FileRewrite(const std::string &path, DiskWrites diskWrites) : look_(LookAtOutput(path))
{
    const bool readOnly = look_.exists && (look_.attributes < 0 || (look_.attributes & FileAttr::ReadOnly));
    if (!readOnly)
        newFile_.emplace(look_, diskWrites);
}

bool FileRewrite::ReplaceIfUnchanged(const FileIdentity &asRead)
{
    return ::ReplaceIfUnchanged(*newFile_, look_, asRead);
}
