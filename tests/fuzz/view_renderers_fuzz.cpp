// libFuzzer target of the view module: any bytes as a program (the first two
// its load address), shown as every kind and mode, as a hex dump and a PNG;
// and the same bytes as UTF-8 text and as a BASIC listing. Nothing may
// crash, the output of every renderer stays within a fixed multiple of the
// input's size, and the conversions come back exactly.
#include "view/basic_program.h"
#include "view/bk_text.h"
#include "view/hex_dump.h"
#include "view/png_image.h"
#include "view/program_kind.h"
#include "view/program_view.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

void Require(bool holds, const char *rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "view: %s\n", rule);
    std::abort();
}

// The most any text rendering may take for size bytes of input: a
// disassembly line is under 100 bytes for each word.
std::size_t TextBound(std::size_t size)
{
    return 64 * (size + 16);
}

void RenderEveryWay(std::span<const std::uint8_t> program, std::uint16_t address)
{
    const view::KindGuess guess = view::GuessProgramKind(program, address);
    Require(!guess.evidence.empty(), "a guess without findings");
    for (const view::ProgramKind kind :
         {view::ProgramKind::Text, view::ProgramKind::Basic, view::ProgramKind::Picture, view::ProgramKind::Code}) {
        for (const view::ScreenMode mode : {view::ScreenMode::Mono, view::ScreenMode::Colour}) {
            const view::ProgramView shown = view::RenderProgram(program, address, kind, mode);
            Require(shown.text.size() <= TextBound(program.size()), "a rendering out of bounds");
            if (shown.picture && mode == view::ScreenMode::Colour)
                Require(!view::PngWritingBuiltIn() || !view::EncodePng(*shown.picture).bytes.empty(), "no PNG");
            if (kind != view::ProgramKind::Picture)
                break; // the mode matters to pictures alone
        }
    }
    Require(view::HexDump(program, address).size() <= TextBound(program.size()), "a hex dump out of bounds");
    const view::BkTextEncoding back = view::Utf8ToBkText(view::BkTextToUtf8(program));
    Require(back.refusal == view::BkTextRefusal::None &&
                std::equal(back.codes.begin(), back.codes.end(), program.begin(), program.end()),
            "BK text does not come back from UTF-8");
}

void ReadAsListing(const std::string &text)
{
    const view::ListingEncoding encoded = view::EncodeBasicListing(text);
    if (encoded.refusal != view::ListingRefusal::None)
        return;
    const view::BasicParse parse = view::ParseBasicProgram(encoded.stored, view::kBasicTextAddress);
    Require(parse.problem == view::BasicProblem::None || encoded.stored.empty(), "a stored form that does not read");
    if (parse.problem != view::BasicProblem::None)
        return;
    const view::ListingEncoding again = view::EncodeBasicListing(view::BasicListing(parse.lines));
    Require(again.stored == encoded.stored, "a listing does not come back to the same stored form");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2 || size > 2 + 65535)
        return 0;
    const std::uint16_t address = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    RenderEveryWay({data + 2, size - 2}, address);
    const std::string text(reinterpret_cast<const char *>(data) + 2, size - 2);
    (void)view::Utf8ToBkText(text);
    ReadAsListing(text);
    return 0;
}
