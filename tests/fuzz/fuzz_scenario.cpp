#include "fuzz_scenario.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdio>
#include <random>

namespace {

// Pieces that make the names the procedure cares about likely: BK-BIN names in
// any letter case, double extensions, leading dots, odd bytes.
const std::array<const char *, 14> kNamePieces = {
    "prog", "PROG", ".bin", ".BIN", ".Bin", ".txt", ".", "x", " ", ";", "\xff\xfe", "имя", "demo.old", "a",
};

// Sizes at and around the limits of what may be read.
const std::array<std::size_t, 8> kEdgeSizes = {0, 3, 4, 5, 65531, 65532, 65535, 65536};

std::string DecodeName(FuzzedDataProvider &fuzz)
{
    std::string name;
    const int pieces = fuzz.ConsumeIntegralInRange(1, 5);
    for (int i = 0; i < pieces; ++i) {
        if (fuzz.ConsumeBool()) {
            name += kNamePieces[fuzz.ConsumeIntegralInRange<std::size_t>(0, kNamePieces.size() - 1)];
        } else {
            for (char c : fuzz.ConsumeBytesAsString(fuzz.ConsumeIntegralInRange(1, 8)))
                if (c != '/' && c != '\0')
                    name += c;
        }
    }
    // "." and ".." name directories, and the file system caps a name's length.
    if (name.empty() || name == "." || name == "..")
        name = "n";
    return name.substr(0, 200);
}

Entry DecodeEntry(FuzzedDataProvider &fuzz)
{
    return fuzz.PickValueInArray({Entry::Nothing, Entry::File, Entry::ReadOnlyFile, Entry::Directory, Entry::Fifo});
}

// Small contents come straight from the fuzzer; large ones are a seeded
// pattern, optionally behind a header that matches the size.
// Typed addresses: the limits, an octal rendering of any 18-bit value, or any text.
std::string DecodeTypedAddress(FuzzedDataProvider &fuzz)
{
    switch (fuzz.ConsumeIntegralInRange(0, 2)) {
    case 0: return fuzz.PickValueInArray({"177777", "200000", "", "0", "1000", "0177777", "1 000", "17777777777"});
    case 1: {
        char text[16];
        std::snprintf(text, sizeof text, "%o", fuzz.ConsumeIntegralInRange<unsigned>(0, 0777777));
        return text;
    }
    default: return fuzz.ConsumeRandomLengthString(24);
    }
}

ByteString DecodeContent(FuzzedDataProvider &fuzz)
{
    if (fuzz.ConsumeBool())
        return fuzz.ConsumeBytes<unsigned char>(fuzz.ConsumeIntegralInRange(0, 64));
    const std::size_t size = fuzz.ConsumeBool() ? kEdgeSizes[fuzz.ConsumeIntegralInRange<std::size_t>(0, 7)]
                                                : fuzz.ConsumeIntegralInRange<std::size_t>(0, 65540);
    ByteString content(size);
    std::minstd_rand pattern(fuzz.ConsumeIntegral<std::uint32_t>());
    for (auto &byte : content)
        byte = static_cast<unsigned char>(pattern());
    if (size >= 4 && fuzz.ConsumeBool()) {
        const std::size_t length = (size - 4) & 0xFFFF;
        content[2] = static_cast<unsigned char>(length & 0xFF);
        content[3] = static_cast<unsigned char>(length >> 8);
    }
    return content;
}

} // namespace

Scenario DecodeScenario(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider fuzz(data, size);
    Scenario scenario;
    scenario.addressMode = fuzz.ConsumeBool();
    scenario.pathForm = fuzz.PickValueInArray(
        {Scenario::PathForm::Full, Scenario::PathForm::Full, Scenario::PathForm::Full,
         Scenario::PathForm::EndsInSeparator, Scenario::PathForm::Empty});
    scenario.name = DecodeName(fuzz);
    scenario.input = fuzz.PickValueInArray(
        {Entry::File, Entry::File, Entry::File, Entry::ReadOnlyFile, Entry::Nothing, Entry::Directory, Entry::Fifo});
    scenario.obstacle = DecodeEntry(fuzz);
    scenario.obstacleContent = fuzz.ConsumeBytes<unsigned char>(fuzz.ConsumeIntegralInRange(0, 16));
    scenario.overwriteRefused = fuzz.ConsumeBool();
    scenario.typedAddress = DecodeTypedAddress(fuzz);
    scenario.content = DecodeContent(fuzz);
    return scenario;
}
