#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// bkbin unwav [-f] [-q] [--json] [--keep-bad] [--channel L|R] FILE.wav...
// Finds every program in each recording and writes it as a BK-BIN file
// beside the recording, named after the program. args are what follows the word "unwav".
int RunUnwavCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
