#pragma once

#include "Unit1.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A shown main window at a known place, with an empty queue, and a temporary
// directory for the test's files.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The lines of the main window's log list, in order.
    std::vector<std::string> LogLines() const;
    // Runs ProcessFile on path, as a tick would.
    void Process(const std::string &path);

    TempDir dir_;
    std::unique_ptr<TForm1> mainWindow_;
};

// Where window stands when centred over the main window (outer frames).
QPoint CentredOverMainWindow(const QWidget &window);
