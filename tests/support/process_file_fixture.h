#pragma once

#include "Unit2.h"
#include "log_texts.h"
#include "scripted_window_side.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// A temporary directory and a scripted window side installed for ProcessFile.
class ProcessFileFixture : public ::testing::Test {
protected:
    void SetUp() override { SetWindowSide(&side); }
    void TearDown() override { SetWindowSide(nullptr); }

    // Processes one path and returns the log lines it added.
    Lines Run(const std::string &path)
    {
        side.log.clear();
        InputPath = path;
        ProcessFile();
        return side.log;
    }

    TempDir dir;
    ScriptedWindowSide side;
};
