#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// An output is first written to a temporary file beside its target, named
//   "." + target name + "." + writer's process id + "." + random number + ".tmp"
// so that a later writer can tell the leftover of a writer that was killed
// (its process is gone) from a file that is still being written.

// The beginning of the temporary names of a target: "." + its name + ".". A
// long name is cut at a character boundary to at most maxUnits units (UTF-16
// units when utf16Units is set, bytes otherwise), so that the temporary name
// stays within the file system's limit on names.
std::string TempNamePrefix(const std::string &targetName, std::size_t maxUnits, bool utf16Units);
std::string TempName(const std::string &prefix, std::uint64_t writerId, std::uint64_t randomNumber);
// The writer's process id in a temporary name with this prefix; 0 when the
// name is not one of ours.
std::uint64_t TempNameWriter(std::string_view name, std::string_view prefix);
