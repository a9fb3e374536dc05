#include "octal_text.h"

#include <limits>

std::string WordToOctal(std::uint32_t value)
{
    std::string digits(6, '0');
    for (int i = 5; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + (value & 7u));
        value >>= 3;
    }
    return digits;
}

std::string StripLeadingZeros(std::string text)
{
    if (text.empty())
        return "0";
    const auto firstKept = text.find_first_not_of('0');
    if (firstKept == std::string::npos)
        return "0";
    text.erase(0, firstKept);
    return text;
}

std::int32_t OctalToInt(const std::string &text)
{
    constexpr std::int64_t bound = std::numeric_limits<std::int32_t>::max();
    std::int64_t sum = 0;
    std::int64_t weight = 1;
    bool weightBeyondBound = false; // the next digit's place is worth more than the bound
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it < '0' || *it > '7')
            continue;
        const int digit = *it - '0';
        if (digit != 0) {
            if (weightBeyondBound)
                return static_cast<std::int32_t>(bound);
            sum += digit * weight;
            if (sum > bound)
                return static_cast<std::int32_t>(bound);
        }
        if (weight > bound)
            weightBeyondBound = true;
        else
            weight *= 8;
    }
    return static_cast<std::int32_t>(sum);
}

std::string OctalDisplay(std::uint32_t value)
{
    return StripLeadingZeros(WordToOctal(value));
}
