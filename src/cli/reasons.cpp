// The plain English reasons bkbin gives on standard error, one text per
// condition for every command: the catalogue's words, with what the command
// line can do about it where that helps. They are made from typed results
// alone: nothing here looks at a file.
#include "bkbin.h"

#include "file_reasons.h"
#include "in_out_error.h"

namespace {

// What the command line can do about an output left unwritten.
std::string OutputHint(WholeOutput ending)
{
    switch (ending) {
    case WholeOutput::Exists: return " (use -f to replace it)";
    case WholeOutput::DanglingElsewhere: return " (use -f to create it)";
    case WholeOutput::WrittenThisRun: return "; -f replaces only files from before the run";
    default: return "";
    }
}

// The same for a conversion refused over its output.
std::string ConversionHint(const ProcessResult &result)
{
    if (result.outcome != ProcessOutcome::Refused)
        return "";
    if (result.refusal == Refusal::OutputWrittenThisRun)
        return OutputHint(WholeOutput::WrittenThisRun);
    if (result.refusal != Refusal::OverwriteDeclined)
        return "";
    if (result.outputIsInput)
        return std::string(" (with -f the input itself would be ") +
               (result.kind == ConversionKind::PlainToBkBin ? "wrapped" : "replaced by its data") + ")";
    return OutputHint(result.outputLink == OutputLink::DanglingElsewhere ? WholeOutput::DanglingElsewhere
                                                                         : WholeOutput::Exists);
}

} // namespace

std::string InputKindReason(InputKind kind, int systemError)
{
    return EnglishText(InputReason(kind, systemError));
}

std::string ByteCount(std::uint64_t size, bool sizeKnown)
{
    return (sizeKnown ? "" : "at least ") + std::to_string(size) + " bytes";
}

std::string HeaderProblemReason(HeaderProblem problem, std::uint64_t fileSize, std::uint16_t lengthField,
                                bool sizeKnown)
{
    return EnglishText(HeaderReason(problem, fileSize, lengthField, sizeKnown));
}

std::string InputTooLargeReason(std::uint64_t fileSize, std::uint64_t limit)
{
    return EnglishText(InputTooLarge(fileSize, limit));
}

std::string OutputExistsReason(const std::string &outputPath)
{
    return UnwrittenOutputReason({WholeOutput::Exists}, outputPath);
}

std::string UnwrittenOutputReason(const WholeOutputResult &result, const std::string &outputPath,
                                  const std::string &earlierInput)
{
    return EnglishText(UnwrittenReason(result, outputPath, earlierInput)) + OutputHint(result.ending);
}

std::string IoFailureReason(int ioCode, int systemError)
{
    return EnglishText(IoReason({ioCode, systemError}));
}

std::string ProcessReason(const ProcessResult &result, const std::string &earlierInput)
{
    if (result.outcome == ProcessOutcome::Succeeded)
        return "";
    return EnglishText(ConversionReason(result, earlierInput)) + ConversionHint(result);
}

std::string ResultTooLargeWarning(const std::string &outputPath, std::uint64_t size)
{
    return EnglishText(ResultTooLargeReason(outputPath, size));
}

std::vector<std::string> PlacementWarnings(const PlacementReport &report)
{
    std::vector<std::string> warnings;
    for (const Reason &reason : PlacementReasons(report))
        warnings.push_back(EnglishText(reason));
    return warnings;
}

std::string OutputShown(const std::string &outputPath, const OutputLook &look)
{
    const bool throughLink = look.link == OutputLink::Followed || look.link == OutputLink::DanglingElsewhere;
    return throughLink ? outputPath + " (a link to " + look.target + ")" : outputPath;
}
