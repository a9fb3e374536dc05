#pragma once

#include <string>

// The text of bkbin --help.
std::string UsageText();
// The text of bkbin --version.
std::string VersionText();
