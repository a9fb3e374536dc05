#include "cli_window_side.h"

#include <ostream>

CliWindowSide::CliWindowSide(const Answers &answers, std::ostream &log)
    : answers_(answers), log_(log)
{
}

void CliWindowSide::StartFile()
{
    fileLog_.clear();
    overwriteRefused_ = false;
}

bool CliWindowSide::AddressModeSelected()
{
    return answers_.addressMode;
}

void CliWindowSide::FocusAboutButton()
{
    // There is no window and so no focus to move.
}

void CliWindowSide::AddLogLine(const std::string &line)
{
    log_ << line << '\n';
    fileLog_.push_back(line);
}

bool CliWindowSide::AskOverwriteRefused()
{
    // Without -f the answer is no; the caller reports the file on standard error.
    overwriteRefused_ = !answers_.overwriteAllowed;
    return overwriteRefused_;
}

std::string CliWindowSide::AskAddress(const std::string & /*defaultText*/)
{
    return answers_.address;
}
