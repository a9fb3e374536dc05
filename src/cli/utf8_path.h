#pragma once

#include <filesystem>
#include <string>

// A path from bkbin's UTF-8 argument text. Going through char8_t keeps the
// name intact on Windows, where a plain std::string would be read in the
// ANSI code page.
inline std::filesystem::path PathFromUtf8(const std::string &text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
