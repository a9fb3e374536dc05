#pragma once

// PDP-11 machine code as MACRO-11 source, from the instruction tables of the
// processor handbook: the basic set, EIS (MUL, DIV, ASH, ASHC), FIS, XOR,
// SOB, SXT, MARK, the processor-status moves (MTPS, MFPS) and the previous-
// space moves. Every number is octal.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace view {

struct DisassembledLine {
    std::uint16_t address = 0;
    std::vector<std::uint16_t> words; // 1 to 3; a lone last byte is one word holding it
    bool isByte = false;              // words[0] is a lone last byte (.BYTE)
    bool isInstruction = false;       // false: .WORD or .BYTE
    std::string text;                 // "MOV     #100,R0"
    std::string comment;              // "print a character" for EMT 16; may be empty
};

// Every word from loadAddress on, in order. A word that is no instruction,
// or whose operand words run past the end, is a .WORD.
std::vector<DisassembledLine> Disassemble(std::span<const std::uint8_t> data, std::uint16_t loadAddress);

// The lines as a listing: "001000: 012700 000100  MOV     #100,R0".
std::string DisassemblyListing(const std::vector<DisassembledLine> &lines);

// The number of instruction words among the first words of data (at most
// limit words), for telling machine code from other data.
struct InstructionShare {
    std::size_t words = 0;
    std::size_t instructionWords = 0;
};
InstructionShare MeasureInstructions(std::span<const std::uint8_t> data, std::uint16_t loadAddress);

} // namespace view
