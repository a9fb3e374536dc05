#pragma once

#include <cstdint>
#include <string>

// The plain English reasons bkbin gives on standard error, shared by its commands.

// Why path cannot be read as an input: "is a directory", "not a regular
// file", or the system's reason ("No such file or directory", ...).
std::string UnreadableInputReason(const std::string &path);
// A file that fails the BK-BIN header test, from its size and length field.
std::string TooShortForHeaderReason(std::uint64_t fileSize);
std::string TooLargeForBkBinReason(std::uint64_t fileSize);
std::string LengthMismatchReason(std::uint64_t fileSize, std::uint32_t lengthField);
// An input of fileSize bytes, at or over the limit every input must stay below.
std::string InputTooLargeReason(std::uint64_t fileSize);
