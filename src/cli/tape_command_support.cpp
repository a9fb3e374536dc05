#include "tape_command_support.h"

#include "exit_status.h"
#include "file_names.h"
#include "usage_text.h"

#include <ostream>

std::string BaseName(const std::string &path)
{
    const std::string name = NamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int ShowInformation(int which, std::ostream &out)
{
    out << (which == 'h' ? UsageText() : VersionText());
    out.flush();
    return kExitSuccess;
}
