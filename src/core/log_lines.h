#pragma once

#include <string>
#include <vector>

// Messages shorter than this many characters (Unicode code points) are never cut.
inline constexpr std::size_t kLogWrapWidth = 50;

// Cuts one log message into list lines: once a line holds kLogWrapWidth
// characters or more, it ends after the next blank or backslash. Joined in
// order the lines give back the text; no line is empty unless the text is.
std::vector<std::string> CutLogLines(const std::string &text);

// Number of Unicode code points in a UTF-8 text: every byte that does not
// continue a multi-byte sequence counts as one character.
std::size_t CharacterCount(const std::string &text);
