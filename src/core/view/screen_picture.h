#pragma once

// The BK's screen memory as a picture: 64 bytes a row, 256 rows, from
// address 040000; the lowest bit of a byte is the leftmost dot.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace view {

inline constexpr std::uint16_t kScreenAddress = 040000;
inline constexpr std::size_t kScreenSize = 16384;

enum class ScreenMode {
    Mono,   // 512 x 256, one bit a dot, black and white
    Colour, // 256 x 256, two bits a dot, the BK-0010's standard palette
};

struct Rgb {
    std::uint8_t red, green, blue;
};

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;          // 2 or 4 colours
    std::vector<std::uint8_t> pixels;  // palette indices, row by row
};

// The picture of the screen memory data (what is missing past its end is
// black, what is past 16384 bytes is not drawn).
ScreenPicture RenderScreen(std::span<const std::uint8_t> data, ScreenMode mode);

// Which mode the data most likely is in: colour when most drawn bytes are
// runs of one colour that is neither black nor white in both modes (blue
// 0x55 or green 0xAA, which black-and-white pictures rarely hold).
ScreenMode GuessScreenMode(std::span<const std::uint8_t> data);

} // namespace view
