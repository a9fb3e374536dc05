#pragma once

#include "bkbin_analysis.h"

#include <string>

// How info shows one file's analysis: a line of text or a JSON object, both
// without the final newline.
std::string InfoTextLine(const std::string &path, const BkBinAnalysis &analysis);
std::string InfoJsonLine(const std::string &path, const BkBinAnalysis &analysis);
// The JSON object for a file that could not be read.
std::string InfoJsonErrorLine(const std::string &path, const std::string &message);
