#pragma once

#include "file_layer.h"

#include <string>

// What the conversion procedure needs from the program around it: the window
// program implements it with its main window and dialogs, the command-line
// tool with its options and standard output, the tests with a scripted fake.
class WindowSide {
public:
    virtual ~WindowSide() = default;

    // True when the address-setting mode is selected, false for conversion.
    virtual bool AddressModeSelected() = 0;
    // Moves the keyboard focus to the main window's About button.
    virtual void FocusAboutButton() = 0;
    // Appends one finished log line and scrolls the log to it.
    virtual void AddLogLine(const std::string &line) = 0;
    // Asks whether an existing output may be overwritten; true means refused.
    // Returns only when the question is closed.
    virtual bool AskOverwriteRefused() = 0;
    // The file at the output's name is one that this run put in place and
    // must stay, whatever the overwrite question said. The window lets the
    // user's answer stand.
    virtual bool KeepsOutputOfThisRun(const OutputLook & /*look*/) { return false; }
    // Lets the user edit an octal address starting from defaultText; returns
    // the text as left, which may be empty or hold any characters.
    virtual std::string AskAddress(const std::string &defaultText) = 0;
    // Redraws the main window at once, after a question has closed.
    virtual void RepaintMainWindow() {}
};
