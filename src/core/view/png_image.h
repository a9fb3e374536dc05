#pragma once

// A screen picture as a PNG file's bytes, made by libpng. Builds without
// libpng (TRESMOLVADIN_PNG off, as the Windows build) have no PNG writer.

#include "screen_picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace view {

// This build writes PNG.
bool PngWritingBuiltIn();

struct PngBytes {
    std::vector<std::uint8_t> bytes; // the whole file, when error is empty
    std::string error;               // libpng's reason, or that PNG is not built in
};

// The picture as an indexed-colour PNG.
PngBytes EncodePng(const ScreenPicture &picture);

} // namespace view
