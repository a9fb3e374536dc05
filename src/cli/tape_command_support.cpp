#include "tape_command_support.h"

#include "exit_status.h"
#include "file_names.h"
#include "usage_text.h"

#include <getopt.h>
#include <ostream>

GetoptArguments::GetoptArguments(const std::vector<std::string> &args) : texts_(args)
{
    for (std::string &text : texts_)
        pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
    optind = 0; // a fresh scan: getopt keeps its state between calls
    opterr = 0; // the commands word their own messages
}

int UsageError(std::ostream &err, const std::string &message)
{
    err << "bkbin: " << message << "\nTry 'bkbin --help' for more information.\n";
    return kExitUsage;
}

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
