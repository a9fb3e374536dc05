#pragma once

// The texts of tresmolvadin-disk --help and --version.

#include <string>

std::string DiskProgramHelpText();
std::string DiskProgramVersionText();
