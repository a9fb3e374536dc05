#pragma once

#include "window_side.h"

// What ProcessFile reaches through Form1: the mode buttons, the About button,
// the log list, the two questions and the repaint after them.
class MainWindowSide : public WindowSide {
public:
    bool AddressModeSelected() override;
    void FocusAboutButton() override;
    void AddLogLine(const std::string &line) override;
    bool AskOverwriteRefused() override;
    std::string AskAddress(const std::string &defaultText) override;
    void RepaintMainWindow() override;
};
