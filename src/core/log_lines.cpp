#include "log_lines.h"

namespace {

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

} // namespace

std::size_t CharacterCount(const std::string &text)
{
    std::size_t count = 0;
    for (char byte : text)
        if (!IsContinuationByte(byte))
            ++count;
    return count;
}

std::vector<std::string> CutLogLines(const std::string &text)
{
    if (CharacterCount(text) < kLogWrapWidth)
        return {text};

    std::vector<std::string> lines;
    std::string current;
    std::size_t currentChars = 0;
    for (char byte : text) {
        current += byte;
        if (!IsContinuationByte(byte))
            ++currentChars;
        // Blank and backslash are single bytes, so a cut never splits a character.
        if (currentChars >= kLogWrapWidth && (byte == ' ' || byte == '\\')) {
            lines.push_back(std::move(current));
            current.clear();
            currentChars = 0;
        }
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}
