/*
 * Encodes a palette picture into PNG bytes in memory, or, in a build without libpng, answers with
 * a fixed error. One of two pairs of definitions is compiled, chosen by TRESMOLVADIN_HAVE_PNG, so
 * callers link either way. EncodePng hands libpng pointers into its own result: AppendBytes grows
 * the bytes through one, KeepError fills the error text through the other. A failure inside libpng
 * jumps back into EncodePng, which cleans up and returns the error.
 */
#include "png_image.h"

#ifdef TRESMOLVADIN_HAVE_PNG
#include <png.h>
#endif

namespace view {

#ifdef TRESMOLVADIN_HAVE_PNG

namespace {

// libpng calls this repeatedly with successive pieces of the file, so each must go at the end.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *out = static_cast<std::vector<std::uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp)
{
}

// libpng reports errors by longjmp; the message is kept for the caller.
void KeepError(png_structp png, png_const_charp message)
{
    // The pointer is the &result.error given to png_create_write_struct; both types must stay
    // std::string.
    auto *error = static_cast<std::string *>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

} // namespace

bool PngWritingBuiltIn()
{
    return true;
}

PngBytes EncodePng(const ScreenPicture &picture)
{
    PngBytes result;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &result.error, KeepError, IgnoreWarning);
    if (!png) {
        result.error = "libpng could not start";
        return result;
    }
    png_infop info = png_create_info_struct(png);
    // Only plain data lives across the jump: the rows are pointers into picture.
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    // setjmp gives 0 when first called and nonzero after KeepError jumps, so this block also
    // handles later failures.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        // Drops a half-written file, so bytes never hold part of a PNG beside an error.
        result.bytes.clear();
        if (result.error.empty())
            result.error = "libpng could not start";
        return result;
    }
    png_set_write_fn(png, &result.bytes, AppendBytes, NoFlush);
    // Two colours need 1 bit a dot, four need 2: a row of 512 or of 256 dots packs into 64 bytes
    // either way.
    const int depth = picture.palette.size() <= 2 ? 1 : 2;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const Rgb &colour : picture.palette)
        palette.push_back({colour.red, colour.green, colour.blue});
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Writes the header and palette chunks, so both must be set before it.
    png_write_info(png, info);
    png_set_packing(png); // one index a byte in, packed into depth bits a dot
    for (int y = 0; y < picture.height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return result;
}

#else

bool PngWritingBuiltIn()
{
    return false;
}

PngBytes EncodePng(const ScreenPicture &)
{
    return {{}, "this build of the program writes no PNG files"};
}

#endif

} // namespace view
