#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// bkbin wav [-a ADDR] [-n NAME] [-r RATE] [-f] [-q] FILE...
// Writes BASENAME.wav beside each input: the program as the BK-0010 ROM
// records it on tape. args are what follows the word "wav".
int RunWavCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
