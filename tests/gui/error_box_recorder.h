#pragma once

#include "application.h"

#include <QString>

#include <functional>
#include <vector>

// Catches the error boxes while it lives, instead of showing them, and records
// each one with whatever the test wants to know at that moment.
class ErrorBoxRecorder {
public:
    struct Box {
        QString caption;
        QString text;
        bool timerWasActive = false;
    };

    explicit ErrorBoxRecorder(std::function<bool()> timerActive = [] { return false; })
        : timerActive_(std::move(timerActive))
    {
        previous_ = SetErrorDisplay([this](const QString &caption, const QString &text) {
            boxes.push_back({caption, text, timerActive_()});
        });
    }
    ~ErrorBoxRecorder() { SetErrorDisplay(previous_); }
    ErrorBoxRecorder(const ErrorBoxRecorder &) = delete;
    ErrorBoxRecorder &operator=(const ErrorBoxRecorder &) = delete;

    std::vector<Box> boxes;

private:
    std::function<bool()> timerActive_;
    ErrorDisplay previous_;
};
