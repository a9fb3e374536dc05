#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// bkbin disk info|list|extract|check ...: BK floppy images read through the
// core's disk module. args are what follows the word "disk".
int RunDiskCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
