#pragma once

// What a BK program most likely is, and why.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace view {

enum class ProgramKind {
    Text,    // text in the BK's character set
    Basic,   // a BASIC program in the BASIC's stored form
    Picture, // screen memory: loaded at 040000, at most 16384 bytes
    Code,    // machine code
};

// "text", "basic", "picture", "code": the names the command line takes.
const char *ProgramKindName(ProgramKind kind);
std::optional<ProgramKind> ProgramKindNamed(const std::string &name);

struct KindGuess {
    ProgramKind kind = ProgramKind::Code;
    std::vector<std::string> evidence; // short English findings, the strongest first
};

// Looks at a program (its data and load address) and says what it most likely is.
KindGuess GuessProgramKind(std::span<const std::uint8_t> data, std::uint16_t loadAddress);

} // namespace view
