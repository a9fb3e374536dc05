#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Names of the temporary files an output may briefly have beside its target:
//   "." + target name + "." + writer's process id + "." + random number + ".tmp"
// A temporary name is only ever created anew (never taken over), so a file
// that merely looks like one is never touched.

// The beginning of the temporary names of a target: "." + its name + ".". A
// long name is cut at a character boundary to at most maxUnits units (UTF-16
// units when utf16Units is set, bytes otherwise), so that the temporary name
// stays within the file system's limit on names.
std::string TempNamePrefix(const std::string &targetName, std::size_t maxUnits, bool utf16Units);
std::string TempName(const std::string &prefix, std::uint64_t writerId, std::uint64_t randomNumber);
