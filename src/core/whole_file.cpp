#include "whole_file.h"

void ReadToEnd(InputFile &input, std::span<std::uint8_t> into, std::uint64_t from)
{
    input.ReadAt(from, into.data(), into.size());
    input.Close();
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
