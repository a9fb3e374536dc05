#pragma once

// The system's font configuration, loaded on a thread of its own while Qt
// connects to the display. Qt's first text measure would otherwise parse it
// on the GUI thread, the largest single cost before the window's first paint.
// Where Qt takes its fonts from elsewhere there is nothing to load.

#include <thread>

class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp &) = delete;
    FontConfigurationWarmUp &operator=(const FontConfigurationWarmUp &) = delete;

    // Returns once the configuration is loaded: before the first widget is made.
    void Wait();

private:
    std::thread thread_;
};
