/*
 * Guesses a program's kind by trying tests in a fixed order and stopping at the first that passes:
 * BASIC, screen picture, text, and machine code when none does. GuessProgramKind collects a
 * readable finding for each reason as it goes. The order matters, because data may satisfy more
 * than one test. The name functions translate between kinds and their words through one shared
 * table.
 */
#include "program_kind.h"

#include "basic_program.h"
#include "pdp11_disassembler.h"
#include "screen_picture.h"

#include <cstdio>

namespace view {
namespace {

// Indexed by the value of ProgramKind, so the order must match the enum; a new kind also needs the
// loop bound in ProgramKindNamed raised.
constexpr const char *kNames[] = {"text", "basic", "picture", "code"};

std::string Octal(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06o", value);
    return text;
}

// A code that text holds: printable BK characters, tab, line feed, carriage return.
bool IsTextCode(std::uint8_t code)
{
    // Codes 0177 to 0237 fall between the two printable ranges and do not count as text.
    return (code >= 040 && code < 0177) || code >= 0240 || code == 011 || code == 012 || code == 015;
}

// Text: nearly every byte is a character (a file may end in zero padding).
std::optional<std::string> TextEvidence(std::span<const std::uint8_t> data)
{
    std::size_t length = data.size();
    while (length > 0 && data[length - 1] == 0)
        --length;
    // Empty or all-zero data is not text.
    if (length == 0)
        return std::nullopt;
    std::size_t characters = 0;
    std::size_t lineFeeds = 0;
    for (const std::uint8_t code : data.first(length)) {
        characters += IsTextCode(code) ? 1 : 0;
        lineFeeds += code == 012 ? 1 : 0;
    }
    // Long text without a line break is rather data that happens to be printable.
    if (characters * 100 < length * 97 || (lineFeeds == 0 && length > 128))
        return std::nullopt;
    return std::to_string(characters) + " of " + std::to_string(length) + " bytes are characters, in " +
           std::to_string(lineFeeds + 1) + " lines";
}

} // namespace

const char *ProgramKindName(ProgramKind kind)
{
    return kNames[static_cast<int>(kind)];
}

std::optional<ProgramKind> ProgramKindNamed(const std::string &name)
{
    // The match is exact, including case; an unknown name gives nullopt.
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i])
            return static_cast<ProgramKind>(i);
    return std::nullopt;
}

KindGuess GuessProgramKind(std::span<const std::uint8_t> data, std::uint16_t loadAddress)
{
    KindGuess guess;
    // Comes first, as a parse without problems is stronger evidence than an address or a count of
    // characters.
    const BasicParse basic = ParseBasicProgram(data, loadAddress);
    if (basic.problem == BasicProblem::None) {
        guess.kind = ProgramKind::Basic;
        guess.evidence.push_back(std::to_string(basic.lines.size()) +
                                 " BASIC lines, each a known statement, and their line table fits them");
        return guess;
    }
    // Address and size alone decide here, so printable data loaded at 040000 is still called a
    // picture. Empty data goes on to the later tests.
    if (loadAddress == kScreenAddress && !data.empty() && data.size() <= kScreenSize) {
        guess.kind = ProgramKind::Picture;
        guess.evidence.push_back("loaded at 040000, the first address of the screen");
        guess.evidence.push_back(std::to_string(data.size()) + " bytes, within the screen's 16384");
        guess.evidence.push_back(GuessScreenMode(data) == ScreenMode::Colour
                                     ? "mostly blue and green runs: a colour picture"
                                     : "black and white picture");
        return guess;
    }
    if (std::optional<std::string> text = TextEvidence(data)) {
        guess.kind = ProgramKind::Text;
        guess.evidence.push_back(*text);
        return guess;
    }
    guess.kind = ProgramKind::Code;
    // The share is only reported as evidence; even 0 instruction words leaves the kind as Code.
    const InstructionShare share = MeasureInstructions(data, loadAddress);
    guess.evidence.push_back("not text, not a BASIC program, not a screen picture");
    guess.evidence.push_back(std::to_string(share.instructionWords) + " of the first " + std::to_string(share.words) +
                             " words are PDP-11 instructions");
    guess.evidence.push_back("loaded at " + Octal(loadAddress));
    return guess;
}

} // namespace view
