#pragma once

#include <cstdint>
#include <string>

// The result of checking the text given with -a.
struct AddressArgument {
    bool valid = false;
    std::uint16_t value = 0;
    std::string error; // why the text was refused; empty when valid
};

// Accepts only a non-empty run of octal digits whose value is at most 177777.
// Unlike the address dialog, which passes over stray characters, a script's
// typo must stop the run before any file is touched.
AddressArgument CheckAddressArgument(const std::string &text);
