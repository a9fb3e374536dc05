#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The size of an input and as many of its first bytes as asked for.
struct InputPrefix {
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes;
};

// Reads the first bytes of a regular file. Only regular files are opened, so
// a FIFO or a device cannot block the run; anything else raises
// std::runtime_error with the plain English reason.
InputPrefix ReadFilePrefix(const std::string &path, std::size_t limit);

// Reads standard input to its end, keeping its first limit bytes and
// counting the rest. Raises std::runtime_error with the system's reason.
InputPrefix ReadStandardInputPrefix(std::size_t limit);
