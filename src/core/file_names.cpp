#include "file_names.h"

#include <cstring>

bool IsPathSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

namespace {

std::size_t NameStart(const std::string &path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1]))
            return i;
    return 0;
}

} // namespace

std::string DirectoryPart(const std::string &path)
{
    return path.substr(0, NameStart(path));
}

std::string NamePart(const std::string &path)
{
    return path.substr(NameStart(path));
}

std::string AsciiLowerCase(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsBkBinName(const std::string &name)
{
    const std::string lower = AsciiLowerCase(name);
    const auto first = lower.find(".bin");
    return lower.size() > 4 && first != std::string::npos && first == lower.size() - 4;
}

std::string BaseName(const std::string &path)
{
    const std::string name = NamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string PlainNameFor(const std::string &binName)
{
    return binName.substr(0, binName.find('.'));
}

std::string BinNameFor(const std::string &plainName)
{
    return plainName.substr(0, plainName.rfind('.')) + ".bin";
}

std::string SafeFileName(const std::string &name)
{
    std::string safe;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        safe += u < 0x20 || std::strchr("/\\:*?\"<>|", c) ? '_' : c;
    }
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) // Windows drops trailing blanks and dots
        safe.pop_back();
    if (!safe.empty() && safe[0] == '.')
        safe[0] = '_';
    std::string upper;
    for (char c : safe)
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    static const char *const devices[] = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                          "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                          "LPT6", "LPT7", "LPT8", "LPT9"};
    for (const char *device : devices)
        if (upper == device)
            safe += '_';
    return safe;
}
