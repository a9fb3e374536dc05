#pragma once

#include "Unit2.h"
#include "fuzz_scenario.h"

#include <optional>
#include <string>

// What a run of the scenario must give, worked out from the file format and
// the procedure's rules alone, independently of the code under test.
struct Expectation {
    ProcessOutcome outcome = ProcessOutcome::Refused;
    // The output's name inside the directory; empty when none is derived.
    std::string outputName;
    // The output's bytes when the run succeeds.
    ByteString output;
    bool overwriteAsked = false;
    std::optional<std::string> addressDefault;
    // The log's last line; not checked after an I/O error, which logs nothing.
    std::string lastLine;
};

// The output name the scenario's mode and input name lead to, or empty.
std::string ExpectedOutputName(const Scenario &scenario);
Expectation Expect(const Scenario &scenario);
