#pragma once

#include "window_side.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

// A window side for tests: records every log line and question, answers the
// questions from scripted queues, and fails loudly on a question nobody expected.
class ScriptedWindowSide : public WindowSide {
public:
    bool addressMode = false;
    std::deque<bool> overwriteAnswers; // true: "Нет" (refused)
    std::deque<std::string> addressAnswers;
    // Keep outputs this process put in place, as bkbin does; the window does not.
    bool keepOutputsOfThisRun = false;

    std::vector<std::string> log;
    std::vector<std::string> addressDefaults; // the default text of every address question
    int overwriteQuestions = 0;
    int focusRequests = 0;
    int repaints = 0;

    bool AddressModeSelected() override { return addressMode; }
    void FocusAboutButton() override { ++focusRequests; }
    void AddLogLine(const std::string &line) override { log.push_back(line); }
    void RepaintMainWindow() override { ++repaints; }
    bool KeepsOutputOfThisRun(const OutputLook &look) override
    {
        return keepOutputsOfThisRun && WrittenThisRun(look);
    }

    bool AskOverwriteRefused() override
    {
        ++overwriteQuestions;
        if (overwriteAnswers.empty())
            throw std::logic_error("unexpected overwrite question");
        const bool refused = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return refused;
    }

    std::string AskAddress(const std::string &defaultText) override
    {
        addressDefaults.push_back(defaultText);
        if (addressAnswers.empty())
            throw std::logic_error("unexpected address question");
        std::string answer = addressAnswers.front();
        addressAnswers.pop_front();
        return answer;
    }
};
