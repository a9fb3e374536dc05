#include "whole_output.h"

WholeOutput WriteWholeOutput(const std::string &path, bool replace, std::span<const std::uint8_t> head,
                             std::span<const std::uint8_t> data)
{
    return WriteWholeOutputWith(path, replace, [&](OutputFile &file) {
        file.Write(head.data(), head.size(), data.data(), data.size());
    });
}

WholeOutput WriteWholeOutputWith(const std::string &path, bool replace,
                                 const std::function<void(OutputFile &)> &writeContents)
{
    OutputLook look = LookAtOutput(path);
    // A dangling link that would make the file in another directory needs
    // the same permission as an existing file.
    if ((look.exists || look.link == OutputLink::DanglingElsewhere) && !replace)
        return WholeOutput::Exists;
    OutputFile file(look);
    writeContents(file);
    // Another writer may change the path while the file is written; with
    // replace asked for, the newest state of the path is replaced. A few
    // tries, so that a path that never stays still ends the run.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (file.PutInPlace(look) == Placement::Placed)
            return WholeOutput::Written;
        if (!replace)
            return WholeOutput::Exists;
        look = LookAtOutput(path);
    }
    return WholeOutput::KeptChanging;
}
