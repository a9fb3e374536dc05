/*
 * Unpacks screen bytes into one palette index a dot, and guesses from the bytes which of the two
 * modes they suit.
 */
#include "screen_picture.h"

#include <algorithm>

namespace view {
namespace {

constexpr int kRows = 256;
constexpr int kBytesPerRow = 64;

} // namespace

ScreenPicture RenderScreen(std::span<const std::uint8_t> data, ScreenMode mode)
{
    ScreenPicture picture;
    const int dotsPerByte = mode == ScreenMode::Mono ? 8 : 4;
    // 1 bit in Mono, 2 in Colour, so the mask below is 1 or 3.
    const int bitsPerDot = 8 / dotsPerByte;
    picture.width = kBytesPerRow * dotsPerByte;
    picture.height = kRows;
    if (mode == ScreenMode::Mono)
        picture.palette = {{0, 0, 0}, {255, 255, 255}};
    else // black, blue, green, red
        picture.palette = {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
    // Index 0 is black in both palettes, so short data leaves the rest black.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * kRows, 0);
    const std::size_t drawn = std::min(data.size(), kScreenSize);
    const unsigned mask = (1u << bitsPerDot) - 1;
    for (std::size_t i = 0; i < drawn; ++i) {
        // Rows follow each other without gaps: in Mono, byte 64 starts at dot 512, the first of
        // row 1.
        std::uint8_t *dot = picture.pixels.data() + i * static_cast<std::size_t>(dotsPerByte);
        // In Colour, 0x55 gives four dots of index 1, blue, and 0xAA four of index 2, green.
        for (int d = 0; d < dotsPerByte; ++d)
            dot[d] = static_cast<std::uint8_t>((data[i] >> (d * bitsPerDot)) & mask);
    }
    return picture;
}

ScreenMode GuessScreenMode(std::span<const std::uint8_t> data)
{
    std::size_t drawn = 0;
    std::size_t colourRuns = 0;
    for (const std::uint8_t byte : data.first(std::min(data.size(), kScreenSize))) {
        if (byte == 0)
            continue;
        ++drawn;
        if (byte == 0x55 || byte == 0xAA)
            ++colourRuns;
    }
    // A quarter of the nonzero bytes is enough: 25 of 100 means Colour. All-zero or empty data is
    // Mono.
    return drawn > 0 && colourRuns * 4 >= drawn ? ScreenMode::Colour : ScreenMode::Mono;
}

} // namespace view
