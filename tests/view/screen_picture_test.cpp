#include "png_image.h"
#include "screen_picture.h"

#include <gtest/gtest.h>

#ifdef TRESMOLVADIN_HAVE_PNG
#include <png.h>
#endif

namespace {

std::uint8_t Dot(const view::ScreenPicture &picture, int x, int y)
{
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
}

std::vector<std::uint8_t> TwoRows()
{
    std::vector<std::uint8_t> data(130, 0);
    data[0] = 0xE4;   // colour dots 0, 1, 2, 3 from the left; mono 0,0,1,0,0,1,1,1
    data[129] = 0x80; // row 2, byte 1: its last dot
    return data;
}

} // namespace

TEST(ScreenPicture, MonoDotsLowBitFirst)
{
    const view::ScreenPicture picture = view::RenderScreen(TwoRows(), view::ScreenMode::Mono);
    ASSERT_EQ(picture.width, 512);
    ASSERT_EQ(picture.height, 256);
    const std::uint8_t firstByte[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Dot(picture, x, 0), firstByte[x]) << x;
    EXPECT_EQ(Dot(picture, 15, 2), 1);
    EXPECT_EQ(Dot(picture, 14, 2), 0);
    EXPECT_EQ(Dot(picture, 511, 255), 0);
}

TEST(ScreenPicture, ColourDotsInTheStandardPalette)
{
    const view::ScreenPicture picture = view::RenderScreen(TwoRows(), view::ScreenMode::Colour);
    ASSERT_EQ(picture.width, 256);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Dot(picture, x, 0), x);
    EXPECT_EQ(Dot(picture, 7, 2), 2);
    // Dots 0-3 are black, blue, green and red, exactly as the BK-0011M's
    // colour screen shows bytes 000, 125, 252 and 377.
    ASSERT_EQ(picture.palette.size(), 4u);
    const view::Rgb colours[4] = {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picture.palette[i].red, colours[i].red);
        EXPECT_EQ(picture.palette[i].green, colours[i].green);
        EXPECT_EQ(picture.palette[i].blue, colours[i].blue);
    }
}

TEST(ScreenPicture, ModeGuess)
{
    std::vector<std::uint8_t> data(1024, 0);
    EXPECT_EQ(view::GuessScreenMode(data), view::ScreenMode::Mono);
    for (std::size_t i = 0; i < 100; ++i)
        data[i] = 0x55;
    EXPECT_EQ(view::GuessScreenMode(data), view::ScreenMode::Colour);
    for (std::size_t i = 100; i < 1000; ++i)
        data[i] = 0x18;
    EXPECT_EQ(view::GuessScreenMode(data), view::ScreenMode::Mono);
}

#ifdef TRESMOLVADIN_HAVE_PNG
TEST(ScreenPicture, PngReadsBackAsTheSameDots)
{
    for (const view::ScreenMode mode : {view::ScreenMode::Mono, view::ScreenMode::Colour}) {
        const view::ScreenPicture picture = view::RenderScreen(TwoRows(), mode);
        const view::PngBytes png = view::EncodePng(picture);
        ASSERT_EQ(png.error, "");
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.bytes.data(), png.bytes.size()));
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        ASSERT_EQ(static_cast<int>(image.width), picture.width);
        ASSERT_EQ(static_cast<int>(image.height), picture.height);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const view::Rgb &colour = picture.palette[picture.pixels[i]];
            ASSERT_EQ(rgb[i * 3], colour.red) << i;
            ASSERT_EQ(rgb[i * 3 + 1], colour.green) << i;
            ASSERT_EQ(rgb[i * 3 + 2], colour.blue) << i;
        }
    }
}
#else
TEST(ScreenPicture, NoPngWriterSaysSo)
{
    EXPECT_FALSE(view::PngWritingBuiltIn());
    EXPECT_NE(view::EncodePng(view::RenderScreen({}, view::ScreenMode::Mono)).error, "");
}
#endif
