#include "file_reasons.h"

#include <system_error>

namespace {

std::string SystemWords(int systemError)
{
#ifdef _WIN32
    return std::system_category().message(systemError);
#else
    return std::generic_category().message(systemError);
#endif
}

} // namespace

Reason InputReason(InputKind kind, int systemError)
{
    switch (kind) {
    case InputKind::Missing: return Because(ReasonCode::SystemWords, std::generic_category().message(systemError));
    case InputKind::Unreachable: return Because(ReasonCode::SystemWords, SystemWords(systemError));
    case InputKind::Directory: return Because(ReasonCode::InputIsDirectory);
    case InputKind::NotRegular: return Because(ReasonCode::InputNotRegular);
    case InputKind::Unknown:
    case InputKind::Regular: break;
    }
    return Because(ReasonCode::InputCannotBeRead);
}

Reason IoReason(const IoFailure &failure)
{
    return Because(ReasonCode::SystemWords,
                   failure.systemError ? SystemWords(failure.systemError) : InOutErrorMessage(failure.ioCode));
}

Reason HeaderReason(HeaderProblem problem, std::uint64_t fileSize, std::uint16_t lengthField, bool sizeKnown)
{
    switch (problem) {
    case HeaderProblem::None: break;
    case HeaderProblem::TooShort: return Because(ReasonCode::HeaderTooShort, fileSize, kBkBinHeaderSize);
    case HeaderProblem::TooLarge:
        return Because(sizeKnown ? ReasonCode::HeaderTooLarge : ReasonCode::HeaderAtLeastTooLarge, fileSize, kReadLimit - 1);
    case HeaderProblem::LengthMismatch:
        return Because(ReasonCode::HeaderLengthMismatch, std::uint64_t{lengthField} + kBkBinHeaderSize, fileSize);
    }
    return Because(ReasonCode::HeaderValid);
}

Reason InputTooLarge(std::uint64_t fileSize, std::uint64_t limit)
{
    return Because(ReasonCode::InputTooLarge, fileSize, limit);
}

Reason UnwrittenReason(const WholeOutputResult &result, const std::string &outputPath, const std::string &earlierInput)
{
    // No default: the compiler names an ending that has no reason here.
    switch (result.ending) {
    case WholeOutput::Written: break;
    case WholeOutput::Exists: return Because(ReasonCode::OutputExists, outputPath);
    case WholeOutput::KeptChanging: return Because(ReasonCode::OutputKeptChanging, outputPath);
    case WholeOutput::UntrustedLink: return Because(ReasonCode::OutputUntrustedLink, outputPath);
    case WholeOutput::DanglingElsewhere: return Because(ReasonCode::OutputDanglingElsewhere, outputPath, result.look.target);
    case WholeOutput::WrittenThisRun:
        return earlierInput.empty() ? Because(ReasonCode::OutputWrittenThisRun, outputPath)
                                    : Because(ReasonCode::OutputWrittenThisRunFrom, outputPath, earlierInput);
    case WholeOutput::IsInput: return Because(ReasonCode::OutputIsInput, outputPath);
    case WholeOutput::LinkNotFollowed: return Because(ReasonCode::OutputLinkNotFollowed, outputPath);
    }
    return {};
}
