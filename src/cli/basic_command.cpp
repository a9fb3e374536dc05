// bkbin basic: a BASIC program's listing, and with --to-bk a listing's
// stored form as a BK-BIN file.
#include "bkbin.h"

#include "basic_program.h"
#include "bkbin_format.h"
#include "program_view.h"

#include <stdexcept>

namespace {

std::string RefusalText(const view::ListingEncoding &encoded)
{
    switch (encoded.refusal) {
    case view::ListingRefusal::NoLineNumber: return "the line does not start with a line number";
    case view::ListingRefusal::LineNumberTooLarge: return "the line number is over 65535";
    case view::ListingRefusal::NotAscending: return "the line number is not above the one before it";
    case view::ListingRefusal::NotUtf8: return "not UTF-8";
    case view::ListingRefusal::NoBkCode: return "the BK has no code for " + view::DescribeCharacter(encoded.character);
    case view::ListingRefusal::TooLong: return "the program does not fit in the BK's memory";
    case view::ListingRefusal::NoLines: return "no BASIC line: the BASIC saves no file for an empty program";
    case view::ListingRefusal::None: break;
    }
    return "";
}

int ToBk(const std::string &path, const ConversionLine &options, std::ostream &out, Diagnostics &diagnostics)
{
    const std::optional<std::string> text = ReadTextOrSay(path, diagnostics);
    if (!text)
        return diagnostics.Status();
    const view::ListingEncoding encoded = view::EncodeBasicListing(*text);
    if (encoded.refusal != view::ListingRefusal::None) {
        std::string place = path;
        if (encoded.line > 0)
            place += ":" + std::to_string(encoded.line);
        if (encoded.column > 0)
            place += ":" + std::to_string(encoded.column);
        diagnostics.Problem(place, RefusalText(encoded));
        return diagnostics.Status();
    }
    if (options.output.empty() && OutputIsTerminal(out)) {
        diagnostics.Problem(path, "a BK-BIN file is not written to a terminal: name the output with -o FILE");
        return diagnostics.Status();
    }
    const auto header = BkBinHeader(view::kBasicTextAddress, encoded.stored.size());
    std::vector<std::uint8_t> file(header.begin(), header.end());
    file.insert(file.end(), encoded.stored.begin(), encoded.stored.end());
    WriteProduct(options.output, file, options.force, out, diagnostics);
    return diagnostics.Status();
}

int List(const std::string &name, const ConversionLine &options, std::ostream &out, Diagnostics &diagnostics)
{
    const std::optional<ProgramSource> program = ReadProgramOrSay(name, options, diagnostics);
    if (!program)
        return diagnostics.Status();
    const view::ProgramView shown = view::RenderProgram(program->data, program->address, view::ProgramKind::Basic,
                                                        view::ScreenMode::Mono, view::ControlCodes::Kept);
    if (!shown.problem.empty()) {
        diagnostics.Problem(name, shown.problem);
        return diagnostics.Status();
    }
    if (options.output.empty())
        ShowText(shown.text, out);
    else
        WriteProduct(options.output, std::span(reinterpret_cast<const std::uint8_t *>(shown.text.data()), shown.text.size()),
                     options.force, out, diagnostics);
    return diagnostics.Status();
}

} // namespace

int RunBasicCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    return RunConversionCommand("basic", "3052", args, out, err, ToBk, List);
}
