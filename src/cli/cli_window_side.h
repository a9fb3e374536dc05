#pragma once

#include "window_side.h"

#include <iosfwd>
#include <string>
#include <vector>

// The conversion procedure's partner in bkbin: the mode and the answers come
// from the command line, log lines go to the log stream. Nothing waits for a
// user. It keeps what the current file logged and answered, so that bkbin can
// say in English why the file did not succeed.
class CliWindowSide : public WindowSide {
public:
    struct Answers {
        bool addressMode = false;    // set-address instead of convert
        bool overwriteAllowed = false; // -f
        std::string address;         // the checked text of -a
    };

    CliWindowSide(const Answers &answers, std::ostream &log);

    // Forgets what the previous file logged and answered.
    void StartFile();
    const std::vector<std::string> &FileLog() const { return fileLog_; }
    bool OverwriteRefused() const { return overwriteRefused_; }

    bool AddressModeSelected() override;
    void FocusAboutButton() override;
    void AddLogLine(const std::string &line) override;
    bool AskOverwriteRefused() override;
    std::string AskAddress(const std::string &defaultText) override;

private:
    Answers answers_;
    std::ostream &log_;
    std::vector<std::string> fileLog_;
    bool overwriteRefused_ = false;
};
