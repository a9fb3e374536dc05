#pragma once

// SHA-1 (FIPS 180-4) of a byte string, as 40 lowercase hexadecimal digits.
// Used to tell whether two files hold the same bytes (the disk listing), not
// for security: no library the program already links computes it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

using Sha1Digest = std::array<std::uint8_t, 20>;

Sha1Digest Sha1(std::span<const std::uint8_t> bytes);
// The digest as 40 lowercase hexadecimal digits.
std::string Sha1Hex(std::span<const std::uint8_t> bytes);
