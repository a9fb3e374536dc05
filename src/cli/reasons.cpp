// The plain English reasons bkbin gives on standard error, one text per
// condition for every command. They are made from typed results alone:
// nothing here looks at a file.
#include "bkbin.h"

#include "in_out_error.h"

#include <system_error>

namespace {

std::string SystemMessage(int systemError)
{
#ifdef _WIN32
    return std::system_category().message(systemError);
#else
    return std::generic_category().message(systemError);
#endif
}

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
    switch (kind) {
    case InputKind::Missing: return std::generic_category().message(systemError);
    case InputKind::Unreachable: return SystemMessage(systemError);
    case InputKind::Directory: return "is a directory";
    case InputKind::NotRegular: return "not a regular file";
    case InputKind::Unknown:
    case InputKind::Regular: break;
    }
    return "cannot be read";
}

std::string ByteCount(std::uint64_t size, bool sizeKnown)
{
    return (sizeKnown ? "" : "at least ") + std::to_string(size) + " bytes";
}

std::string HeaderProblemReason(HeaderProblem problem, std::uint64_t fileSize, std::uint16_t lengthField,
                                bool sizeKnown)
{
    const std::string size = std::to_string(fileSize);
    switch (problem) {
    case HeaderProblem::None: break;
    case HeaderProblem::TooShort:
        return "not a BK-BIN file (" + size + " bytes, too short for the " + std::to_string(kBkBinHeaderSize) +
               "-byte header)";
    case HeaderProblem::TooLarge:
        return "not a BK-BIN file (" + ByteCount(fileSize, sizeKnown) + ", more than the " +
               std::to_string(kReadLimit - 1) + " a BK-BIN file may hold)";
    case HeaderProblem::LengthMismatch:
        return "not a BK-BIN file (header says " + std::to_string(std::uint64_t{lengthField} + kBkBinHeaderSize) +
               " bytes, file holds " + size + ")";
    }
    return "a valid BK-BIN file";
}

std::string InputTooLargeReason(std::uint64_t fileSize, std::uint64_t limit)
{
    return "too large (" + std::to_string(fileSize) + " bytes; an input must be smaller than " +
           std::to_string(limit) + ")";
}

std::string OutputExistsReason(const std::string &outputPath)
{
    return "output " + outputPath + " exists (use -f to replace it)";
}

std::string UntrustedLinkReason(const std::string &outputPath)
{
    return "output " + outputPath + " is a link planted by another user in a shared directory; not followed";
}

std::string DanglingElsewhereReason(const std::string &outputPath, const std::string &target)
{
    return "output " + outputPath + " is a dangling link to " + target + " outside its directory (use -f to create it)";
}

std::string WrittenThisRunReason(const std::string &outputPath, const std::string &earlierInput)
{
    return "output " + outputPath + " was written" + (earlierInput.empty() ? "" : " from " + earlierInput) +
           " in this run; -f replaces only files from before the run";
}

std::string UnwrittenOutputReason(const WholeOutputResult &result, const std::string &outputPath,
                                  const std::string &earlierInput)
{
    // No default: the compiler names an ending that has no reason here.
    switch (result.ending) {
    case WholeOutput::Written: break;
    case WholeOutput::Exists: return OutputExistsReason(outputPath);
    case WholeOutput::KeptChanging: return "output " + outputPath + " kept changing while it was written; left alone";
    case WholeOutput::UntrustedLink: return UntrustedLinkReason(outputPath);
    case WholeOutput::DanglingElsewhere: return DanglingElsewhereReason(outputPath, result.look.target);
    case WholeOutput::WrittenThisRun: return WrittenThisRunReason(outputPath, earlierInput);
    case WholeOutput::IsInput: return "output " + outputPath + " is the input itself, which is never written over";
    case WholeOutput::LinkNotFollowed: return "output " + outputPath + " is a symbolic link; not followed";
    }
    return "";
}

std::string IoFailureReason(int ioCode, int systemError)
{
    return systemError ? SystemMessage(systemError) : InOutErrorMessage(ioCode);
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
