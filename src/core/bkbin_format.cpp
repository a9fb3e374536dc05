#include "bkbin_format.h"

#include "bk_charset.h"

#include <algorithm>

namespace {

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

} // namespace

HeaderProblem BkBinHeaderTest(std::uint64_t fileSize, std::uint16_t lengthField)
{
    if (fileSize < kBkBinHeaderSize)
        return HeaderProblem::TooShort;
    if (fileSize >= kReadLimit)
        return HeaderProblem::TooLarge;
    if (!HeaderMatchesSize(fileSize, lengthField))
        return HeaderProblem::LengthMismatch;
    return HeaderProblem::None;
}

std::array<std::uint8_t, kBkBinHeaderSize> BkBinHeader(std::uint16_t address, std::size_t dataSize)
{
    std::array<std::uint8_t, kBkBinHeaderSize> header{};
    WriteLe16(address, header.data());
    WriteLe16(static_cast<std::uint16_t>(dataSize), header.data() + 2);
    return header;
}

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
    tape::TapeName name{};
    std::copy_n(field.begin(), std::min(field.size(), name.size()), name.begin());
    return tape::DecodeBkName(name);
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
    result.problem = BkBinHeaderTest(fileSize, result.length);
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
