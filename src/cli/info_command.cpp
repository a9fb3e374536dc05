#include "info_command.h"

#include "bkbin_analysis.h"
#include "diagnostics.h"
#include "exit_status.h"
#include "info_report.h"
#include "input_prefix.h"
#include "problem_reasons.h"

#include <ostream>
#include <stdexcept>

namespace {

// The name "-" stands for standard input, as it does for most tools.
InputPrefix ReadPrefix(const std::string &path)
{
    if (path == "-")
        return ReadStandardInputPrefix(kAnalysedPrefixSize);
    return ReadFilePrefix(path, kAnalysedPrefixSize);
}

// Why a file fails the header test, for standard error.
std::string InvalidReason(const BkBinAnalysis &analysis)
{
    switch (analysis.problem) {
    case HeaderProblem::None: break;
    case HeaderProblem::TooShort: return TooShortForHeaderReason(analysis.fileSize);
    case HeaderProblem::TooLarge: return TooLargeForBkBinReason(analysis.fileSize);
    case HeaderProblem::LengthMismatch: return LengthMismatchReason(analysis.fileSize, analysis.length);
    }
    return "";
}

// Describes one file; true when it is a valid BK-BIN file.
bool DescribeFile(const std::string &path, bool json, Diagnostics &diagnostics)
{
    try {
        const InputPrefix prefix = ReadPrefix(path);
        const BkBinAnalysis analysis = AnalyseBkBin(prefix.bytes, prefix.size);
        diagnostics.Log() << (json ? InfoJsonLine(path, analysis) : InfoTextLine(path, analysis)) << '\n';
        if (!analysis.Valid())
            diagnostics.Problem(path, InvalidReason(analysis));
        return analysis.Valid();
    } catch (const std::runtime_error &error) {
        if (json)
            diagnostics.Log() << InfoJsonErrorLine(path, error.what()) << '\n';
        diagnostics.Problem(path, error.what());
        return false;
    }
}

} // namespace

int RunInfoCommand(const CommandLine &line, std::ostream &out, std::ostream &err)
{
    Diagnostics diagnostics(out, err, line.quiet);
    bool allValid = true;
    for (const std::string &path : line.files) {
        if (!DescribeFile(path, line.json, diagnostics))
            allValid = false;
    }
    out.flush();
    return allValid ? kExitSuccess : kExitFileProblem;
}
