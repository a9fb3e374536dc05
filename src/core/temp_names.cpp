#include "temp_names.h"

#include <string_view>

namespace {

constexpr std::string_view kSuffix = ".tmp";

// Bytes of the UTF-8 character that starts with lead; a stray byte stands alone.
std::size_t CharacterBytes(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

std::string TempNamePrefix(const std::string &targetName, std::size_t maxUnits, bool utf16Units)
{
    std::size_t units = 0;
    std::size_t end = 0;
    while (end < targetName.size()) {
        const std::size_t bytes = CharacterBytes(static_cast<unsigned char>(targetName[end]));
        // Beyond the first plane a character takes a surrogate pair in UTF-16.
        const std::size_t width = utf16Units ? (bytes == 4 ? 2 : 1) : bytes;
        if (units + width > maxUnits)
            break;
        units += width;
        end += bytes;
    }
    return "." + targetName.substr(0, end) + ".";
}

std::string TempName(const std::string &prefix, std::uint64_t writerId, std::uint64_t randomNumber)
{
    return prefix + std::to_string(writerId) + "." + std::to_string(randomNumber) + std::string(kSuffix);
}
