#include "whole_output.h"

bool WriteWholeOutput(const std::string &path, bool replace, const std::function<void(OutputFile &)> &writeContents)
{
    OutputLook look = LookAtOutput(path);
    // A dangling link that would make the file in another directory needs
    // the same permission as an existing file.
    if ((look.exists || look.link == OutputLink::DanglingElsewhere) && !replace)
        return false;
    OutputFile file(look);
    writeContents(file);
    // Another writer may change the path while the file is written; with
    // replace asked for, the newest state of the path is replaced. A few
    // tries, so that a path that never stays still ends the run.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (file.PutInPlace(look) == Placement::Placed)
            return true;
        if (!replace)
            return false;
        look = LookAtOutput(path);
    }
    return false;
}
