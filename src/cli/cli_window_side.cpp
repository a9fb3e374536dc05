#include "cli_window_side.h"

#include <ostream>

CliWindowSide::CliWindowSide(const Answers &answers, std::ostream &log, std::ostream &notes)
    : answers_(answers), log_(log), notes_(notes)
{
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
}

bool CliWindowSide::AskOverwriteRefused()
{
    if (answers_.overwriteAllowed)
        return false;
    log_.flush(); // keep the hint after the log lines that led to it
    notes_ << "bkbin: the output exists and was left alone; use -f to overwrite it\n";
    return true;
}

std::string CliWindowSide::AskAddress(const std::string & /*defaultText*/)
{
    return answers_.address;
}
