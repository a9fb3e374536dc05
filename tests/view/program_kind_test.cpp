#include "program_kind.h"
#include "hex_dump.h"
#include "program_view.h"
#include "view_fixtures.h"

#include <gtest/gtest.h>

using view::ProgramKind;

namespace {

std::vector<std::uint8_t> MachineCode()
{
    std::vector<std::uint8_t> bytes;
    // MOV #TEXT,R1; CLR R2; EMT 20; EMT 6; RTS PC; then the words of a loop.
    view_fixtures::AppendWords(bytes, {012701, 01020, 005002, 0104020, 0104006, 000207, 005201, 077203, 000207});
    return bytes;
}

std::vector<std::uint8_t> ScreenStripes()
{
    std::vector<std::uint8_t> bytes(4096, 0);
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        bytes[i] = 0xAA; // green in colour
    return bytes;
}

} // namespace

TEST(ProgramKind, EachKindOfOurFixtures)
{
    struct Case {
        const char *name;
        std::vector<std::uint8_t> data;
        std::uint16_t address;
        ProgramKind kind;
        std::string firstLine; // of the rendered text, or "" for a picture
    };
    const Case cases[] = {
        {"text with Cyrillic and frames", view_fixtures::Bytes("\xF0\xF2\xE9\xF7\xE5\xF4 \xAA\xB5\xA3\nline two\n"), 01000,
         ProgramKind::Text, "ПРИВЕТ ┌─┐"},
        {"BASIC program", view_fixtures::StoredBasicProgram(), 03052, ProgramKind::Basic, "10 A=1"},
        {"screen picture", ScreenStripes(), 040000, ProgramKind::Picture, ""},
        {"machine code", MachineCode(), 01000, ProgramKind::Code, "001000: 012701 001020        MOV     #1020,R1"},
        {"printable but one long line is no text", std::vector<std::uint8_t>(300, 'A'), 01000, ProgramKind::Code,
         "001000: 040501               BIC     R5,R1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const view::KindGuess guess = view::GuessProgramKind(c.data, c.address);
        EXPECT_EQ(guess.kind, c.kind);
        EXPECT_FALSE(guess.evidence.empty());
        const view::ProgramView shown = view::RenderProgram(c.data, c.address, guess.kind);
        EXPECT_TRUE(shown.problem.empty());
        if (c.kind == ProgramKind::Picture)
            EXPECT_TRUE(shown.picture.has_value());
        else
            EXPECT_EQ(shown.text.substr(0, shown.text.find('\n')), c.firstLine);
    }
}

TEST(ProgramKind, NamesOnTheCommandLine)
{
    for (const ProgramKind kind : {ProgramKind::Text, ProgramKind::Basic, ProgramKind::Picture, ProgramKind::Code})
        EXPECT_EQ(view::ProgramKindNamed(view::ProgramKindName(kind)), kind);
    EXPECT_FALSE(view::ProgramKindNamed("listing"));
}

TEST(ProgramKind, ForcedKindsThatDoNotFitSayWhy)
{
    EXPECT_NE(view::RenderProgram(MachineCode(), 01000, ProgramKind::Basic).problem, "");
    EXPECT_NE(view::RenderProgram(std::vector<std::uint8_t>(16385), 040000, ProgramKind::Picture).problem, "");
}

TEST(HexDump, AddressesBytesAndCharacters)
{
    const std::vector<std::uint8_t> data = {0xC0, 0x15, 0x40, 0x00, 'A', 0301, 0265, 0, 0, 0, 0, 0, 0, 0, 0, 0, 012};
    EXPECT_EQ(view::HexDump(data, 01000),
              "001000  C0 15 40 00 41 C1 B5 00 00 00 00 00 00 00 00 00  |ю.@.Aа─.........|\n"
              "001020  0A                                               |.|\n");
}
