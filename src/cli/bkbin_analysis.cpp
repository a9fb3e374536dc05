#include "bkbin_analysis.h"

#include "bkbin_format.h"

#include <array>

namespace {

// KOI-8 letters 0xC0 to 0xDF in order; 0xE0 to 0xFF are the same letters in capitals.
constexpr std::array<const char *, 32> kKoi8Lower = {
    "ю", "а", "б", "ц", "д", "е", "ф", "г", "х", "и", "й", "к", "л", "м", "н", "о",
    "п", "я", "р", "с", "т", "у", "ж", "в", "ь", "ы", "з", "ш", "э", "щ", "ч", "ъ"};
constexpr std::array<const char *, 32> kKoi8Upper = {
    "Ю", "А", "Б", "Ц", "Д", "Е", "Ф", "Г", "Х", "И", "Й", "К", "Л", "М", "Н", "О",
    "П", "Я", "Р", "С", "Т", "У", "Ж", "В", "Ь", "Ы", "З", "Ш", "Э", "Щ", "Ч", "Ъ"};

// Where the data and the checksum word of a variant lie, given its header.
struct VariantLayout {
    BkBinVariant variant;
    std::size_t dataOffset;
};

// Looks for a variant whose size formula fits; fills in the variant fields.
void DetectVariant(std::span<const std::uint8_t> prefix, std::uint64_t fileSize, BkBinAnalysis &result)
{
    constexpr std::array<VariantLayout, 2> layouts = {{
        {BkBinVariant::WithChecksum, kBkBinHeaderSize},
        {BkBinVariant::WithNameAndChecksum, kBkBinHeaderSize + kVariantNameSize},
    }};
    for (const VariantLayout &layout : layouts) {
        const std::uint64_t dataEnd = layout.dataOffset + result.length;
        if (fileSize != dataEnd + 2 || prefix.size() != fileSize)
            continue;
        result.variant = layout.variant;
        if (layout.variant == BkBinVariant::WithNameAndChecksum)
            result.variantName = VariantNameText(prefix.subspan(kBkBinHeaderSize, kVariantNameSize));
        result.dataFound = true;
        result.checksum = DataChecksum(prefix.subspan(layout.dataOffset, result.length));
        result.storedChecksum = ReadLe16(prefix.data() + dataEnd);
        result.storedChecksumMatches = result.storedChecksum == result.checksum;
        return;
    }
}

HeaderProblem HeaderTest(std::uint64_t fileSize, std::uint16_t length)
{
    if (fileSize < kBkBinHeaderSize)
        return HeaderProblem::TooShort;
    if (fileSize >= kReadLimit)
        return HeaderProblem::TooLarge;
    if (!HeaderMatchesSize(fileSize, length))
        return HeaderProblem::LengthMismatch;
    return HeaderProblem::None;
}

} // namespace

std::uint16_t DataChecksum(std::span<const std::uint8_t> data)
{
    std::uint32_t sum = 0;
    for (std::uint8_t byte : data) {
        sum += byte;
        if (sum > 0xFFFFu)
            sum = (sum & 0xFFFFu) + 1;
    }
    return static_cast<std::uint16_t>(sum);
}

std::string VariantNameText(std::span<const std::uint8_t> field)
{
    std::size_t used = field.size();
    while (used > 0 && (field[used - 1] == 0 || field[used - 1] == ' '))
        --used;
    std::string text;
    for (std::uint8_t byte : field.first(used)) {
        if (byte >= 0x20 && byte < 0x7F)
            text += static_cast<char>(byte);
        else if (byte >= 0xE0)
            text += kKoi8Upper[byte - 0xE0];
        else if (byte >= 0xC0)
            text += kKoi8Lower[byte - 0xC0];
        else
            text += '?';
    }
    return text;
}

BkBinAnalysis AnalyseBkBin(std::span<const std::uint8_t> prefix, std::uint64_t fileSize)
{
    BkBinAnalysis result;
    result.fileSize = fileSize;
    result.hasHeader = fileSize >= kBkBinHeaderSize && prefix.size() >= kBkBinHeaderSize;
    if (result.hasHeader) {
        result.address = ReadLe16(prefix.data());
        result.length = ReadLe16(prefix.data() + 2);
        result.endAddress = std::uint32_t{result.address} + result.length;
    }
    result.problem = HeaderTest(fileSize, result.length);
    if (result.Valid() && prefix.size() == fileSize) {
        result.dataFound = true;
        result.checksum = DataChecksum(prefix.subspan(kBkBinHeaderSize, result.length));
    } else if (result.hasHeader) {
        DetectVariant(prefix, fileSize, result);
    }
    if (result.dataFound) {
        result.pastAddressSpaceEnd = result.endAddress > kAddressSpaceEnd;
        result.belowSafeLoadAddress = result.address < kLowestSafeLoadAddress;
    }
    return result;
}
