// The plain English reasons bkbin gives on standard error, one text per
// condition for every command: the catalogue's words, with what the command
// line can do about it where that helps. They are made from typed results
// alone: nothing here looks at a file.
#include "bkbin.h"

#include "file_reasons.h"
#include "in_out_error.h"

namespace {

// The output is the input itself and -f was not given.
std::string OutputIsInputReason(ConversionKind kind)
{
    const char *change = kind == ConversionKind::PlainToBkBin ? "wrapped" : "replaced by its data";
    return "the output is the input itself, left alone (with -f the input itself would be " + std::string(change) +
           ")";
}

std::string RefusalReason(const ProcessResult &result, const std::string &earlierInput)
{
    const bool bkBinInput = result.kind == ConversionKind::BkBinToPlain || result.kind == ConversionKind::SetAddress;
    // No default: the compiler names a refusal that has no reason here.
    switch (result.refusal) {
    case Refusal::None: return "refused";
    case Refusal::EmptyName: return "empty file name";
    case Refusal::InputNotFound: return InputKindReason(result.inputKind, result.inputSystemError);
    case Refusal::InputTooLarge:
        return bkBinInput ? HeaderProblemReason(HeaderProblem::TooLarge, result.inputSize, result.lengthField)
                          : InputTooLargeReason(result.inputSize);
    case Refusal::NotBkBin:
        return HeaderProblemReason(BkBinHeaderTest(result.inputSize, result.lengthField), result.inputSize,
                                   result.lengthField);
    case Refusal::OutputProtected:
        if (result.outputLink == OutputLink::Untrusted)
            return UntrustedLinkReason(result.outputPath);
        if (result.kind == ConversionKind::SetAddress)
            return "write-protected or not accessible";
        return "output " + result.outputPath + " is write-protected or not accessible";
    case Refusal::AddressTooLarge: return "the load address is above 177777";
    case Refusal::InputChanged: return "changed after it was read; its new version was left as it is";
    case Refusal::OverwriteDeclined:
        if (result.outputIsInput)
            return OutputIsInputReason(result.kind);
        if (result.outputLink == OutputLink::DanglingElsewhere)
            return DanglingElsewhereReason(result.outputPath, result.outputTarget);
        return OutputExistsReason(result.outputPath);
    case Refusal::OutputWrittenThisRun: return WrittenThisRunReason(result.outputPath, earlierInput);
    }
    return "refused";
}

std::string FailureReason(const ProcessResult &result)
{
    // The 4-byte header of a BK-BIN name is read outright; a shorter file fails that read.
    if (result.failedStep == FileStep::ReadHeader && result.ioCode == IoCode::ReadBeyondEnd &&
        result.inputSize < kBkBinHeaderSize)
        return HeaderProblemReason(HeaderProblem::TooShort, result.inputSize, 0);
    return IoFailureReason(result.ioCode, result.systemError);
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

std::string UntrustedLinkReason(const std::string &outputPath)
{
    return UnwrittenOutputReason({WholeOutput::UntrustedLink}, outputPath);
}

std::string DanglingElsewhereReason(const std::string &outputPath, const std::string &target)
{
    WholeOutputResult dangling{WholeOutput::DanglingElsewhere};
    dangling.look.target = target;
    return UnwrittenOutputReason(dangling, outputPath);
}

std::string WrittenThisRunReason(const std::string &outputPath, const std::string &earlierInput)
{
    return UnwrittenOutputReason({WholeOutput::WrittenThisRun}, outputPath, earlierInput);
}

std::string UnwrittenOutputReason(const WholeOutputResult &result, const std::string &outputPath,
                                  const std::string &earlierInput)
{
    const std::string why = EnglishText(UnwrittenReason(result, outputPath, earlierInput));
    // What the command line can do about it.
    switch (result.ending) {
    case WholeOutput::Exists: return why + " (use -f to replace it)";
    case WholeOutput::DanglingElsewhere: return why + " (use -f to create it)";
    case WholeOutput::WrittenThisRun: return why + "; -f replaces only files from before the run";
    default: return why;
    }
}

std::string IoFailureReason(int ioCode, int systemError)
{
    return EnglishText(IoReason({ioCode, systemError}));
}

std::string ProcessReason(const ProcessResult &result, const std::string &earlierInput)
{
    switch (result.outcome) {
    case ProcessOutcome::Succeeded: return "";
    case ProcessOutcome::Skipped: return "skipped: not a BK-BIN file name (NAME.bin, with no other .bin in it)";
    case ProcessOutcome::Refused: return RefusalReason(result, earlierInput);
    case ProcessOutcome::Failed: return FailureReason(result);
    }
    return "";
}

std::string ResultTooLargeWarning(const std::string &outputPath, std::uint64_t size)
{
    return "the result " + outputPath + " is " + std::to_string(size) + " bytes; BK-BIN files of " +
           std::to_string(kReadLimit) + " bytes and more cannot be read back";
}

std::vector<std::string> PlacementWarnings(const PlacementReport &report)
{
    std::vector<std::string> warnings;
    if (report.brokeHardLinks)
        warnings.push_back("replaced by a new file; its other names (hard links) keep the old contents");
    if (report.ownerNotKept)
        warnings.push_back("replaced by a new file, whose owner or group could not be kept");
    return warnings;
}

std::string OutputShown(const std::string &outputPath, const OutputLook &look)
{
    const bool throughLink = look.link == OutputLink::Followed || look.link == OutputLink::DanglingElsewhere;
    return throughLink ? outputPath + " (a link to " + look.target + ")" : outputPath;
}
