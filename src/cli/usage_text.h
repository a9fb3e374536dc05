#pragma once

#include <string>

// The text of bkbin --help, in the shape of the GNU tools (and so of help2man,
// which makes the manual page from it).
std::string UsageText();
// The text of bkbin --version: program, package, version, licence.
std::string VersionText();
