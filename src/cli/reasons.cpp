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

std::string RefusalReason(const ProcessResult &result)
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
        if (result.kind == ConversionKind::SetAddress)
            return "write-protected or not accessible";
        return "output " + result.outputPath + " is write-protected or not accessible";
    case Refusal::AddressTooLarge: return "the load address is above 177777";
    case Refusal::InputChanged: return "changed after it was read; its new version was left as it is";
    case Refusal::OverwriteDeclined:
        return result.outputIsInput ? OutputIsInputReason(result.kind) : OutputExistsReason(result.outputPath);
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

std::string HeaderProblemReason(HeaderProblem problem, std::uint64_t fileSize, std::uint16_t lengthField)
{
    const std::string size = std::to_string(fileSize);
    switch (problem) {
    case HeaderProblem::None: break;
    case HeaderProblem::TooShort:
        return "not a BK-BIN file (" + size + " bytes, too short for the " + std::to_string(kBkBinHeaderSize) +
               "-byte header)";
    case HeaderProblem::TooLarge:
        return "not a BK-BIN file (" + size + " bytes, more than the " + std::to_string(kReadLimit - 1) +
               " a BK-BIN file may hold)";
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

std::string UnwrittenOutputReason(bool exists, const std::string &outputPath)
{
    if (exists)
        return OutputExistsReason(outputPath);
    return "output " + outputPath + " kept changing while it was written; left alone";
}

std::string IoFailureReason(int ioCode, int systemError)
{
    return systemError ? SystemMessage(systemError) : InOutErrorMessage(ioCode);
}

std::string ProcessReason(const ProcessResult &result)
{
    switch (result.outcome) {
    case ProcessOutcome::Succeeded: return "";
    case ProcessOutcome::Skipped: return "skipped: not a BK-BIN file name (NAME.bin, with no other .bin in it)";
    case ProcessOutcome::Refused: return RefusalReason(result);
    case ProcessOutcome::Failed: return FailureReason(result);
    }
    return "";
}

std::string ResultTooLargeWarning(const std::string &outputPath, std::uint64_t size)
{
    return "the result " + outputPath + " is " + std::to_string(size) + " bytes; BK-BIN files of " +
           std::to_string(kReadLimit) + " bytes and more cannot be read back";
}
