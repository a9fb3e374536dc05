#pragma once

// The conversion unit: one input path in, one BK-BIN or plain file out, every
// step reported in the log.

#include "octal_text.h"
#include "process_result.h"
#include "window_side.h"

#include <array>
#include <cstdint>
#include <string>

// The path ProcessFile works on; set by the caller before each call.
extern std::string InputPath;
// One file's data between reading and writing; never more than 65,535 bytes are used.
extern std::array<std::uint8_t, 65536> DataBuffer;

// The program side that ProcessFile talks to; must be set before the first call.
void SetWindowSide(WindowSide *side);

// Handles InputPath from start to end: converts, rewrites the address or
// refuses with a reason, all reported through LogMessage. Unforeseen file
// failures raise EInOutError; nothing is left half-written then.
// Must not be entered again while one of its questions is open.
void ProcessFile();
bool ProcessFileRunning();
ProcessOutcome LastProcessOutcome();
// What the last ProcessFile call did, also when it raised EInOutError.
const ProcessResult &LastProcessResult();

// Appends a message to the log, cut into lines as CutLogLines says.
void LogMessage(const std::string &text);
// Asks the overwrite question; true means refused, and then the abort line is logged.
bool ConfirmOverwrite();
