// bkbin text: BK text as UTF-8, and with --to-bk UTF-8 as BK text.
#include "bkbin.h"

#include "bk_text.h"

#include <stdexcept>

namespace {

// "FILE:LINE:COLUMN" as compilers name a place in a file.
std::string Place(const std::string &path, std::size_t line, std::size_t column)
{
    return path + ":" + std::to_string(line) + ":" + std::to_string(column);
}

int ToBk(const std::string &path, const ConversionLine &options, std::ostream &out, Diagnostics &diagnostics)
{
    const std::optional<std::string> text = ReadTextOrSay(path, diagnostics);
    if (!text)
        return diagnostics.Status();
    const view::BkTextEncoding encoded = view::Utf8ToBkText(*text);
    if (encoded.refusal == view::BkTextRefusal::NotUtf8) {
        diagnostics.Problem(Place(path, encoded.position.line, encoded.position.column), "not UTF-8");
        return diagnostics.Status();
    }
    if (encoded.refusal == view::BkTextRefusal::NoBkCode) {
        diagnostics.Problem(Place(path, encoded.position.line, encoded.position.column),
                            "the BK has no code for " + view::DescribeCharacter(encoded.character));
        return diagnostics.Status();
    }
    if (options.output.empty() && OutputIsTerminal(out)) {
        diagnostics.Problem(path, "BK text is not written to a terminal: name the output with -o FILE");
        return diagnostics.Status();
    }
    WriteProduct(options.output, encoded.codes, options.force, out, diagnostics);
    return diagnostics.Status();
}

int FromBk(const std::string &name, const ConversionLine &options, std::ostream &out, Diagnostics &diagnostics)
{
    const std::optional<ProgramSource> program = ReadProgramOrSay(name, options, diagnostics);
    if (!program)
        return diagnostics.Status();
    const std::string text = view::BkTextToUtf8(program->data);
    WriteProduct(options.output, std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()),
                 options.force, out, diagnostics);
    return diagnostics.Status();
}

} // namespace

int RunTextCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    return RunConversionCommand("text", "1000", args, out, err, ToBk, FromBk);
}
