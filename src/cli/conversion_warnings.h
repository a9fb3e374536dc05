#pragma once

#include "command_line.h"
#include "conversion_target.h"
#include "diagnostics.h"

#include <string>

// Warnings about a file that convert handles as asked, but likely not as
// wanted. They go to standard error and change nothing.

// Before the file: -a for a BK-BIN file that becomes plain, and -f for a
// plain file whose output is the input itself.
void WarnBeforeConversion(const std::string &path, const ConversionTarget &target, const CommandLine &line,
                          Diagnostics &diagnostics);

// After a successful conversion: a result too large to be read back as a BK-BIN file.
void WarnAfterConversion(const std::string &path, const ConversionTarget &target, Diagnostics &diagnostics);
