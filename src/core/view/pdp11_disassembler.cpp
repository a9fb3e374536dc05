#include "pdp11_disassembler.h"

#include "bk_system_calls.h"

#include <cstdio>

namespace view {
namespace {

constexpr const char *kRegisters[8] = {"R0", "R1", "R2", "R3", "R4", "R5", "SP", "PC"};

std::string Octal(unsigned value, int digits = 0)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*o", digits, value);
    return text;
}

// Reads the words of one instruction: the first, then each operand word as
// an operand needs it.
class WordReader {
public:
    WordReader(std::span<const std::uint8_t> data, std::size_t offset, std::uint16_t address)
        : data_(data), offset_(offset), address_(address)
    {
    }
    // The next word, or false past the end of the data.
    bool Next(std::uint16_t &word)
    {
        const std::size_t at = offset_ + taken_.size() * 2;
        if (at + 2 > data_.size())
            return false;
        word = static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
        taken_.push_back(word);
        return true;
    }
    // The address just after the words taken so far: the PC's value then.
    std::uint16_t Pc() const { return static_cast<std::uint16_t>(address_ + taken_.size() * 2); }
    const std::vector<std::uint16_t> &Taken() const { return taken_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t offset_;
    std::uint16_t address_;
    std::vector<std::uint16_t> taken_;
};

// One operand's text from its six mode and register bits; false when it
// needs a word past the end.
bool Operand(unsigned field, WordReader &reader, std::string &text)
{
    const unsigned mode = (field >> 3) & 7;
    const unsigned reg = field & 7;
    const std::string r = kRegisters[reg];
    std::uint16_t word = 0;
    switch (mode) {
    case 0: text = r; return true;
    case 1: text = "(" + r + ")"; return true;
    case 2:
        if (reg != 7) {
            text = "(" + r + ")+";
            return true;
        }
        if (!reader.Next(word))
            return false;
        text = "#" + Octal(word);
        return true;
    case 3:
        if (reg != 7) {
            text = "@(" + r + ")+";
            return true;
        }
        if (!reader.Next(word))
            return false;
        text = "@#" + Octal(word, 6);
        return true;
    case 4: text = "-(" + r + ")"; return true;
    case 5: text = "@-(" + r + ")"; return true;
    default: // 6 and 7: indexed, and relative to the PC
        if (!reader.Next(word))
            return false;
        const std::string deferred = mode == 7 ? "@" : "";
        if (reg == 7)
            text = deferred + Octal(static_cast<std::uint16_t>(reader.Pc() + word), 6);
        else
            text = deferred + Octal(word) + "(" + r + ")";
        return true;
    }
}

std::string Padded(const char *mnemonic)
{
    std::string text = mnemonic;
    text.resize(8, ' ');
    return text;
}

struct Decoded {
    bool valid = false;
    std::string text;
    std::string comment;
};

Decoded Instruction(const char *mnemonic, const std::string &operands = "")
{
    Decoded decoded;
    decoded.valid = true;
    decoded.text = operands.empty() ? std::string(mnemonic) : Padded(mnemonic) + operands;
    return decoded;
}

std::string BranchTarget(std::uint16_t word, const WordReader &reader)
{
    const int offset = static_cast<std::int8_t>(word & 0377);
    return Octal(static_cast<std::uint16_t>(reader.Pc() + offset * 2), 6);
}

// SSDD or DD instructions, by their names for the values of the bits above.
Decoded WithOperands(const char *mnemonic, std::uint16_t word, bool twoOperands, WordReader &reader)
{
    std::string source;
    std::string destination;
    if (twoOperands && !Operand((word >> 6) & 077, reader, source))
        return {};
    if (!Operand(word & 077, reader, destination))
        return {};
    return Instruction(mnemonic, twoOperands ? source + "," + destination : destination);
}

Decoded ConditionCodes(std::uint16_t word)
{
    static const std::pair<std::uint16_t, const char *> kNamed[] = {
        {0240, "NOP"}, {0241, "CLC"}, {0242, "CLV"}, {0244, "CLZ"}, {0250, "CLN"}, {0257, "CCC"},
        {0260, "NOP"}, {0261, "SEC"}, {0262, "SEV"}, {0264, "SEZ"}, {0270, "SEN"}, {0277, "SCC"}};
    for (const auto &[code, name] : kNamed)
        if (word == code)
            return Instruction(name);
    // Other mixtures of the condition bits are instructions too; MACRO-11
    // writes them as the OR of the single ones.
    static const char *const kClear[] = {"CLC", "CLV", "CLZ", "CLN"};
    static const char *const kSet[] = {"SEC", "SEV", "SEZ", "SEN"};
    const char *const *names = (word & 020) ? kSet : kClear;
    std::string text;
    for (int bit = 0; bit < 4; ++bit)
        if (word & (1 << bit))
            text += (text.empty() ? "" : "!") + std::string(names[bit]);
    return Instruction(text.c_str());
}

Decoded DecodeLowPage(std::uint16_t word, WordReader &reader) // 000000-007777
{
    static const char *const kMisc[8] = {"HALT", "WAIT", "RTI", "BPT", "IOT", "RESET", "RTT", "MFPT"};
    if (word < 010)
        return Instruction(kMisc[word]);
    if (word < 0100)
        return {};
    if (word < 0200)
        return (word & 070) == 0 ? Decoded{} : WithOperands("JMP", word, false, reader);
    if (word < 0210)
        return Instruction("RTS", kRegisters[word & 7]);
    if (word < 0230)
        return {};
    if (word < 0240)
        return Instruction("SPL", Octal(word & 7));
    if (word < 0300)
        return ConditionCodes(word);
    if (word < 0400)
        return WithOperands("SWAB", word, false, reader);
    if (word < 04000) {
        static const char *const kBranches[8] = {nullptr, "BR", "BNE", "BEQ", "BGE", "BLT", "BGT", "BLE"};
        return Instruction(kBranches[word >> 8], BranchTarget(word, reader));
    }
    if (word < 05000) {
        if ((word & 070) == 0)
            return {};
        std::string destination;
        if (!Operand(word & 077, reader, destination))
            return {};
        return Instruction("JSR", std::string(kRegisters[(word >> 6) & 7]) + "," + destination);
    }
    static const char *const kSingle[] = {"CLR", "COM", "INC", "DEC", "NEG", "ADC", "SBC", "TST",
                                          "ROR", "ROL", "ASR", "ASL", "MARK", "MFPI", "MTPI", "SXT"};
    const unsigned index = (word >> 6) - 050;
    if (index >= 16)
        return {};
    if (index == 12)
        return Instruction("MARK", Octal(word & 077));
    return WithOperands(kSingle[index], word, false, reader);
}

Decoded DecodeExtended(std::uint16_t word, WordReader &reader) // 070000-077777
{
    const unsigned group = (word >> 9) & 7;
    const char *reg = kRegisters[(word >> 6) & 7];
    std::string operand;
    switch (group) {
    case 0: case 1: case 2: case 3: {
        static const char *const kNames[4] = {"MUL", "DIV", "ASH", "ASHC"};
        if (!Operand(word & 077, reader, operand))
            return {};
        return Instruction(kNames[group], operand + "," + reg);
    }
    case 4:
        if (!Operand(word & 077, reader, operand))
            return {};
        return Instruction("XOR", std::string(reg) + "," + operand);
    case 5: {
        static const char *const kFloating[4] = {"FADD", "FSUB", "FMUL", "FDIV"};
        if ((word & 0777) >= 040)
            return {};
        return Instruction(kFloating[(word >> 3) & 3], kRegisters[word & 7]);
    }
    case 7:
        return Instruction("SOB", std::string(reg) + "," +
                                      Octal(static_cast<std::uint16_t>(reader.Pc() - 2 * (word & 077)), 6));
    default:
        return {};
    }
}

Decoded DecodeHighPage(std::uint16_t word, WordReader &reader) // 100000-107777
{
    if (word < 0104000) {
        static const char *const kBranches[8] = {"BPL", "BMI", "BHI", "BLOS", "BVC", "BVS", "BCC", "BCS"};
        return Instruction(kBranches[(word >> 8) & 7], BranchTarget(word, reader));
    }
    if (word < 0104400) {
        Decoded decoded = Instruction("EMT", Octal(word & 0377));
        if (const char *name = EmtCallName(static_cast<std::uint8_t>(word & 0377)))
            decoded.comment = name;
        return decoded;
    }
    if (word < 0105000)
        return Instruction("TRAP", Octal(word & 0377));
    static const char *const kSingleByte[] = {"CLRB", "COMB", "INCB", "DECB", "NEGB", "ADCB", "SBCB", "TSTB",
                                              "RORB", "ROLB", "ASRB", "ASLB", "MTPS", "MFPD", "MTPD", "MFPS"};
    const unsigned index = ((word >> 6) & 0777) - 050;
    if (index >= 16)
        return {};
    return WithOperands(kSingleByte[index], word, false, reader);
}

Decoded Decode(std::uint16_t word, WordReader &reader)
{
    static const char *const kDouble[16] = {nullptr, "MOV",  "CMP",  "BIT",  "BIC",  "BIS",  "ADD", nullptr,
                                            nullptr, "MOVB", "CMPB", "BITB", "BICB", "BISB", "SUB", nullptr};
    const unsigned top = word >> 12;
    if (kDouble[top])
        return WithOperands(kDouble[top], word, true, reader);
    if (top == 0)
        return DecodeLowPage(word, reader);
    if (top == 7)
        return DecodeExtended(word, reader);
    if (top == 010)
        return DecodeHighPage(word, reader);
    return {}; // 17xxxx: the floating-point processor's, which the BK lacks
}

} // namespace

std::vector<DisassembledLine> Disassemble(std::span<const std::uint8_t> data, std::uint16_t loadAddress)
{
    std::vector<DisassembledLine> lines;
    lines.reserve(data.size() / 2 + 1);
    std::size_t offset = 0;
    while (offset < data.size()) {
        DisassembledLine line;
        line.address = static_cast<std::uint16_t>(loadAddress + offset);
        if (offset + 1 == data.size()) {
            line.words = {data[offset]};
            line.isByte = true;
            line.text = Padded(".BYTE") + Octal(data[offset], 3);
            lines.push_back(std::move(line));
            break;
        }
        WordReader reader(data, offset, line.address);
        std::uint16_t word = 0;
        reader.Next(word);
        Decoded decoded = Decode(word, reader);
        if (decoded.valid) {
            line.words = reader.Taken();
            line.isInstruction = true;
            line.text = std::move(decoded.text);
            line.comment = std::move(decoded.comment);
        } else {
            line.words = {word};
            line.text = Padded(".WORD") + Octal(word, 6);
        }
        offset += line.words.size() * 2;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string DisassemblyListing(const std::vector<DisassembledLine> &lines)
{
    std::string listing;
    for (const DisassembledLine &line : lines) {
        std::string row = Octal(line.address, 6) + ":";
        for (const std::uint16_t word : line.words)
            row += " " + Octal(word, line.isByte ? 3 : 6);
        row.resize(29, ' ');
        row += line.text;
        if (!line.comment.empty()) {
            if (row.size() < 56)
                row.resize(56, ' ');
            row += " ; " + line.comment;
        }
        listing += row + "\n";
    }
    return listing;
}

InstructionShare MeasureInstructions(std::span<const std::uint8_t> data, std::uint16_t loadAddress)
{
    constexpr std::size_t kLookedAt = 8192; // bytes: enough to judge, cheap for any file
    InstructionShare share;
    for (const DisassembledLine &line : Disassemble(data.first(std::min(data.size(), kLookedAt)), loadAddress)) {
        share.words += line.words.size();
        if (line.isInstruction)
            share.instructionWords += line.words.size();
    }
    return share;
}

} // namespace view
