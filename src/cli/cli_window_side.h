#pragma once

#include "window_side.h"

#include <iosfwd>
#include <string>

// The conversion procedure's partner in bkbin: the mode and the answers come
// from the command line, log lines go to standard output. Nothing waits for a
// user.
class CliWindowSide : public WindowSide {
public:
    struct Answers {
        bool addressMode = false;    // set-address instead of convert
        bool overwriteAllowed = false; // -f
        std::string address;         // the checked text of -a
    };

    CliWindowSide(const Answers &answers, std::ostream &log, std::ostream &notes);

    bool AddressModeSelected() override;
    void FocusAboutButton() override;
    void AddLogLine(const std::string &line) override;
    bool AskOverwriteRefused() override;
    std::string AskAddress(const std::string &defaultText) override;

private:
    Answers answers_;
    std::ostream &log_;
    std::ostream &notes_;
};
