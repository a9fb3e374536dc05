#include "temp_names.h"

#include <charconv>

namespace {

constexpr std::string_view kSuffix = ".tmp";

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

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

std::uint64_t TempNameWriter(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix))
        return 0;
    const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    const auto dot = middle.find('.');
    if (dot == std::string_view::npos)
        return 0;
    const std::string_view idText = middle.substr(0, dot);
    // Process ids have at most 10 digits; longer text is not ours.
    if (idText.size() > 10 || !AllDigits(idText) || !AllDigits(middle.substr(dot + 1)))
        return 0;
    std::uint64_t id = 0;
    std::from_chars(idText.data(), idText.data() + idText.size(), id);
    return id;
}
