/*
 * Turns a program's bytes into the form its kind calls for, by handing them to the matching
 * parser, renderer or disassembler. RenderProgram takes the kind as given and does not guess it;
 * data that does not fit as BASIC or as a picture yields a problem text instead of content. The
 * load address matters only to BASIC and code, the mode only to pictures, and controls only to
 * text and BASIC.
 */
#include "program_view.h"

#include "basic_program.h"
#include "pdp11_disassembler.h"

#include <cstdio>

namespace view {
namespace {

std::string OctalByte(std::uint8_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03o", code);
    return text;
}

} // namespace

ProgramView RenderProgram(std::span<const std::uint8_t> data, std::uint16_t loadAddress, ProgramKind kind,
                          ScreenMode mode, ControlCodes controls)
{
    ProgramView view;
    view.kind = kind;
    switch (kind) {
    case ProgramKind::Text:
        view.text = BkTextToUtf8(data, controls);
        break;
    case ProgramKind::Basic: {
        const BasicParse basic = ParseBasicProgram(data, loadAddress);
        // problemLine is used as an index only for UnknownToken, where a line was found; without a
        // line table there is no such line to name.
        if (basic.problem == BasicProblem::NoLineTable)
            view.problem = "no BASIC program: no table of line numbers at its end fits the lines before it";
        else if (basic.problem == BasicProblem::UnknownToken)
            view.problem = "no BASIC program: line " + std::to_string(basic.lines[basic.problemLine].number) +
                           " starts with code " + OctalByte(basic.lines[basic.problemLine].token) +
                           ", no statement the BASIC knows";
        else
            view.text = BasicListing(basic.lines, controls);
        break;
    }
    case ProgramKind::Picture:
        // RenderScreen would silently cut longer data off, so it is refused here.
        if (data.size() > kScreenSize)
            view.problem = "no screen picture: " + std::to_string(data.size()) + " bytes, more than the screen's 16384";
        else
            view.picture = RenderScreen(data, mode);
        break;
    case ProgramKind::Code:
        view.text = DisassemblyListing(Disassemble(data, loadAddress));
        break;
    }
    return view;
}

} // namespace view
