#include "log_lines.h"

#include <gtest/gtest.h>

namespace {

std::string Letters(std::size_t n)
{
    return std::string(n, 'x');
}

std::vector<std::size_t> LineLengths(const std::string &text)
{
    std::vector<std::size_t> lengths;
    std::string joined;
    for (const auto &line : CutLogLines(text)) {
        lengths.push_back(CharacterCount(line));
        joined += line;
    }
    EXPECT_EQ(joined, text) << "the lines must give back the text";
    return lengths;
}

using Lengths = std::vector<std::size_t>;

} // namespace

TEST(LogLines, CutsAfterBlankOrBackslashFromTheFiftiethCharacter)
{
    struct Case {
        const char *name;
        std::string text;
        Lengths lines;
    } cases[] = {
        {"empty text", "", {0}},
        {"49 letters", Letters(49), {49}},
        {"50 letters", Letters(50), {50}},
        {"50 ending in blank", Letters(49) + " ", {50}},
        {"50 ending in backslash", Letters(49) + "\\", {50}},
        {"blank too early", Letters(40) + " " + Letters(20), {61}},
        {"blank at 50", Letters(49) + " " + Letters(3), {50, 3}},
        {"backslash then blank", Letters(55) + "\\" + Letters(5) + " " + Letters(3), {56, 9}},
        {"no cut point", Letters(70), {70}},
        {"two blanks in a row", Letters(49) + "  " + Letters(3), {50, 4}},
        {"long text ending at a cut", Letters(49) + " " + Letters(49) + " ", {50, 50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineLengths(c.text), c.lines);
    }
}

TEST(LogLines, CountsCyrillicLettersAsOneCharacterEach)
{
    const std::string prefix = "Имя входного файла: ";
    ASSERT_EQ(CharacterCount(prefix), 20u);
    // A 45-character name with blanks as its 10th and 40th characters.
    const std::string name = "абвгдежзи" " " "абвгдежзийклмнопрстуфхцчшщъыь" " " "abcde";
    ASSERT_EQ(CharacterCount(name), 45u);

    const auto lines = CutLogLines(prefix + name);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(CharacterCount(lines[0]), 60u);
    EXPECT_EQ(lines[0].back(), ' ');
    EXPECT_EQ(lines[1], "abcde");
}

TEST(LogLines, TwoBlanksInARowStartTheNextLineWithABlank)
{
    const auto lines = CutLogLines(Letters(49) + "  " + Letters(3));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], " xxx");
}
