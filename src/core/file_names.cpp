#include "file_names.h"

#include <algorithm>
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

std::string SafeFileName(const std::string &original)
{
    std::string name;
    for (char c : original) {
        const auto u = static_cast<unsigned char>(c);
        name += u < 0x20 || std::strchr("/\\:*?\"<>|", c) ? '_' : c;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) // Windows drops trailing blanks and dots
        name.pop_back();
    if (!name.empty() && name[0] == '.')
        name[0] = '_';
    // Windows takes the stem for the device, also with blanks after it.
    const std::size_t stemEnd = std::min(name.find('.'), name.size());
    const std::string stem = AsciiLowerCase(name.substr(0, stemEnd));
    const std::size_t blanksFrom = stem.find_last_not_of(' ') + 1;
    static const char *const devices[] = {"con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4",
                                          "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3",
                                          "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
    for (const char *device : devices)
        if (stem.compare(0, blanksFrom, device) == 0 && std::strlen(device) == blanksFrom)
            name.insert(stemEnd, 1, '_');
    return name;
}

std::string NumberedName(const std::string &stem, int number, const std::string &suffix)
{
    return stem + (number > 0 ? "-" + std::to_string(number) : "") + suffix;
}
