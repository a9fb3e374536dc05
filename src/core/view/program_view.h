#pragma once

// A program rendered as one kind: text for text, BASIC and code, a picture
// for screen memory.

#include "bk_text.h"
#include "program_kind.h"
#include "screen_picture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace view {

struct ProgramView {
    ProgramKind kind = ProgramKind::Code;
    std::string text;                     // Text, Basic, Code
    std::optional<ScreenPicture> picture; // Picture
    std::string problem;                  // why the data cannot be shown as kind; empty when it can
};

// Renders data (loaded at loadAddress) as kind; mode is the picture's,
// controls how text shows the control codes. Time and memory grow with the
// data's size alone.
ProgramView RenderProgram(std::span<const std::uint8_t> data, std::uint16_t loadAddress, ProgramKind kind,
                          ScreenMode mode = ScreenMode::Mono, ControlCodes controls = ControlCodes::Shown);

} // namespace view
