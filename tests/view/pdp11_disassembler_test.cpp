#include "pdp11_disassembler.h"
#include "view_fixtures.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    std::vector<std::uint16_t> words;
    std::string text;             // of the first line
    std::size_t wordsTaken;
    std::string comment = "";
};

} // namespace

// Each row: the words at 001000 and the first line MACRO-11 would write for
// them, worked out from the handbook's tables.
TEST(Pdp11Disassembler, InstructionTable)
{
    const Case cases[] = {
        {"immediate to register", {012700, 0100}, "MOV     #100,R0", 2},
        {"byte move autoincrement to deferred", {0112133}, "MOVB    (R1)+,@(R3)+", 1},
        {"absolute", {005037, 0177560}, "CLR     @#177560", 2},
        {"both operands relative", {016767, 2, 4}, "MOV     001006,001012", 3},
        {"index and deferred index", {066175, 010, 020}, "ADD     10(R1),@20(R5)", 3},
        {"relative deferred", {005077, 0776}, "CLR     @002002", 2},
        {"autodecrement on SP", {010046}, "MOV     R0,-(SP)", 1},
        {"subroutine call relative", {004767, 0100}, "JSR     PC,001104", 2},
        {"return", {000207}, "RTS     PC", 1},
        {"branch back", {001376}, "BNE     000776", 1},
        {"branch forward", {0103402}, "BCS     001006", 1},
        {"loop", {077201}, "SOB     R2,001000", 1},
        {"multiply", {070227, 3}, "MUL     #3,R2", 2},
        {"exclusive or", {074301}, "XOR     R3,R1", 1},
        {"sign extend", {006700}, "SXT     R0", 1},
        {"processor status", {0106700}, "MFPS    R0", 1},
        {"mark", {006403}, "MARK    3", 1},
        {"priority", {000235}, "SPL     5", 1},
        {"condition codes", {000241}, "CLC", 1},
        {"mixed condition codes", {000263}, "SEC!SEV", 1},
        {"trap", {0104401}, "TRAP    1", 1},
        {"floating add", {075002}, "FADD    R2", 1},
        {"halt", {0}, "HALT", 1},
        {"system call", {0104016}, "EMT     16", 1, "print a character"},
        {"EMT the monitor does not serve", {0104377}, "EMT     377", 1},
        {"JMP to a register is no instruction", {000100}, ".WORD   000100", 1},
        {"JSR to a register is no instruction", {004700}, ".WORD   004700", 1},
        {"reserved", {000010}, ".WORD   000010", 1},
        {"floating-point processor", {0170000}, ".WORD   170000", 1},
        {"operand past the end", {012700}, ".WORD   012700", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes;
        for (const std::uint16_t word : c.words)
            view_fixtures::AppendWords(bytes, {word});
        const std::vector<view::DisassembledLine> lines = view::Disassemble(bytes, 01000);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].address, 01000);
        EXPECT_EQ(lines[0].text, c.text);
        EXPECT_EQ(lines[0].words.size(), c.wordsTaken);
        EXPECT_EQ(lines[0].comment, c.comment);
    }
}

TEST(Pdp11Disassembler, ListingAddressesFollowTheLoadAddress)
{
    std::vector<std::uint8_t> bytes;
    view_fixtures::AppendWords(bytes, {012700, 0100, 0104016, 000207});
    bytes.push_back(0123); // a last odd byte
    EXPECT_EQ(view::DisassemblyListing(view::Disassemble(bytes, 037776)),
              "037776: 012700 000100        MOV     #100,R0\n"
              "040002: 104016               EMT     16                  ; print a character\n"
              "040004: 000207               RTS     PC\n"
              "040006: 123                  .BYTE   123\n");
}
