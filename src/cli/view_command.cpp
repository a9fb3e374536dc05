// bkbin view: a BK program as text, a BASIC listing, disassembly or a
// screen picture; the core decides what it is and renders it.
#include "bkbin.h"

#include "png_image.h"
#include "program_kind.h"
#include "program_view.h"

#include <optional>
#include <stdexcept>

namespace {

struct ViewOptions {
    std::string addressText = "1000";
    bool addressGiven = false;
    std::string kind;   // --as
    std::string mode;   // --mode
    std::string output; // -o
    bool force = false;
    bool guess = false;
};

std::string CheckKind(const std::string &kind)
{
    return view::ProgramKindNamed(kind) ? "" : "view: --as is text, basic, picture or code, not '" + kind + "'";
}

std::string CheckMode(const std::string &mode)
{
    return mode == "mono" || mode == "colour" || mode == "color"
               ? ""
               : "view: --mode is mono or colour, not '" + mode + "'";
}

int ShowGuess(const view::KindGuess &guess, std::ostream &out)
{
    out << view::ProgramKindName(guess.kind) << "\n";
    for (const std::string &finding : guess.evidence)
        out << "  " << finding << "\n";
    return kExitSuccess;
}

} // namespace

int RunViewCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    ViewOptions options;
    const OptionSpec specs[] = {
        AddressOption(options.addressText, options.addressGiven),
        TextOption("as", options.kind, [&options] { return CheckKind(options.kind); }),
        TextOption("mode", options.mode, [&options] { return CheckMode(options.mode); }),
        TextOption("output", options.output),
        FlagOption("force", options.force),
        FlagOption("guess", options.guess),
    };
    const ScannedLine line = ScanCommandLine(args, specs, [](const Arguments &files) {
        return files.size() > 1 ? "view: one FILE, not " + std::to_string(files.size()) : std::string();
    });
    if (line.end != LineEnd::Run)
        return FinishWithoutRunning(line, out, err);
    const std::string &name = line.files[0];
    Diagnostics diagnostics(out, err, false);
    ProgramSource program;
    try {
        program = ReadProgramSource(name, CheckAddressArgument(options.addressText).value);
    } catch (const std::runtime_error &error) {
        diagnostics.Problem(name, error.what());
        return diagnostics.Status();
    }
    const view::KindGuess guess = view::GuessProgramKind(program.data, program.address);
    if (options.guess)
        return ShowGuess(guess, out);
    const view::ProgramKind kind = options.kind.empty() ? guess.kind : *view::ProgramKindNamed(options.kind);
    const view::ScreenMode mode = options.mode.empty() ? view::GuessScreenMode(program.data)
                                  : options.mode == "mono" ? view::ScreenMode::Mono
                                                           : view::ScreenMode::Colour;
    const view::ProgramView shown = view::RenderProgram(program.data, program.address, kind, mode);
    if (!shown.problem.empty()) {
        diagnostics.Problem(name, shown.problem);
        return diagnostics.Status();
    }
    if (shown.picture) {
        if (options.output.empty() || (options.output == "-" && OutputIsTerminal(out))) {
            diagnostics.Problem(name, "a screen picture: name the PNG file to write with -o FILE.png");
            return diagnostics.Status();
        }
        const view::PngBytes png = view::EncodePng(*shown.picture);
        if (!png.error.empty()) {
            diagnostics.Problem(options.output, png.error);
            return diagnostics.Status();
        }
        WriteProduct(options.output, png.bytes, options.force, out, diagnostics);
        return diagnostics.Status();
    }
    if (options.output.empty()) {
        ShowText(shown.text, out);
        return diagnostics.Status();
    }
    WriteProduct(options.output, std::span(reinterpret_cast<const std::uint8_t *>(shown.text.data()), shown.text.size()),
                 options.force, out, diagnostics);
    return diagnostics.Status();
}
