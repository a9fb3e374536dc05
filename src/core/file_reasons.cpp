#include "file_reasons.h"

#include "file_layer.h"

#include <cerrno>
#include <system_error>

namespace {

// The errors the catalogue words itself, so that the windows say them in the
// user's language; in English they read as the C library says them.
struct KnownError {
    int number;
    ReasonCode code;
};
constexpr KnownError kKnownErrors[] = {
    {ENOENT, ReasonCode::ErrorNoSuchFile},
    {EACCES, ReasonCode::ErrorPermissionDenied},
    {EPERM, ReasonCode::ErrorNotPermitted},
    {ENOSPC, ReasonCode::ErrorNoSpace},
#ifdef EDQUOT
    {EDQUOT, ReasonCode::ErrorQuotaExceeded},
#endif
    {EROFS, ReasonCode::ErrorReadOnlyFileSystem},
    {EIO, ReasonCode::ErrorInputOutput},
    {EISDIR, ReasonCode::ErrorIsDirectory},
    {ENOTDIR, ReasonCode::ErrorNotDirectory},
    {EEXIST, ReasonCode::ErrorFileExists},
    {ENAMETOOLONG, ReasonCode::ErrorNameTooLong},
    {ELOOP, ReasonCode::ErrorLinkLoop},
    {EMFILE, ReasonCode::ErrorTooManyOpenFiles},
    {EFBIG, ReasonCode::ErrorFileTooLarge},
    {EBUSY, ReasonCode::ErrorBusy},
};

// A system error number behind a failed file call.
Reason SystemReason(int systemError)
{
#ifdef _WIN32
    // GetLastError() numbers; Windows words them in the user's language itself.
    return Because(ReasonCode::SystemWords, std::system_category().message(systemError));
#else
    return ErrnoReason(systemError);
#endif
}

} // namespace

Reason ErrnoReason(int errorNumber)
{
    for (const KnownError &known : kKnownErrors)
        if (known.number == errorNumber)
            return Because(known.code);
    return Because(ReasonCode::SystemWords, std::generic_category().message(errorNumber));
}

Reason InputReason(InputKind kind, int systemError)
{
    switch (kind) {
    case InputKind::Missing: return ErrnoReason(systemError);
    case InputKind::Unreachable: return SystemReason(systemError);
    case InputKind::Directory: return Because(ReasonCode::InputIsDirectory);
    case InputKind::NotRegular: return Because(ReasonCode::InputNotRegular);
    case InputKind::Unknown:
    case InputKind::Regular: break;
    }
    return Because(ReasonCode::InputCannotBeRead);
}

Reason IoReason(const IoFailure &failure)
{
    return failure.systemError ? SystemReason(failure.systemError) : InOutErrorReason(failure.ioCode);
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

namespace {

Reason RefusalReason(const ProcessResult &result, const std::string &earlierInput)
{
    const bool bkBinInput = result.kind == ConversionKind::BkBinToPlain || result.kind == ConversionKind::SetAddress;
    // No default: the compiler names a refusal that has no reason here.
    switch (result.refusal) {
    case Refusal::None: break;
    case Refusal::EmptyName: return Because(ReasonCode::ConversionEmptyName);
    case Refusal::InputNotFound: return InputReason(result.inputKind, result.inputSystemError);
    case Refusal::InputTooLarge:
        return bkBinInput ? HeaderReason(HeaderProblem::TooLarge, result.inputSize, result.lengthField)
                          : InputTooLarge(result.inputSize, kReadLimit);
    case Refusal::NotBkBin:
        return HeaderReason(BkBinHeaderTest(result.inputSize, result.lengthField), result.inputSize,
                            result.lengthField);
    case Refusal::OutputProtected:
        if (result.outputLink == OutputLink::Untrusted)
            return UnwrittenReason({WholeOutput::UntrustedLink, {}}, result.outputPath, "");
        if (result.kind == ConversionKind::SetAddress)
            return Because(ReasonCode::ConversionInputProtected);
        return Because(ReasonCode::ConversionOutputProtected, result.outputPath);
    case Refusal::AddressTooLarge: return Because(ReasonCode::ConversionAddressTooLarge);
    case Refusal::InputChanged: return Because(ReasonCode::ConversionInputChanged);
    case Refusal::OverwriteDeclined:
        if (result.outputIsInput)
            return Because(ReasonCode::ConversionOutputIsInput);
        if (result.outputLink == OutputLink::DanglingElsewhere) {
            WholeOutputResult dangling{WholeOutput::DanglingElsewhere, {}};
            dangling.look.target = result.outputTarget;
            return UnwrittenReason(dangling, result.outputPath, "");
        }
        return UnwrittenReason({WholeOutput::Exists, {}}, result.outputPath, "");
    case Refusal::OutputWrittenThisRun:
        return UnwrittenReason({WholeOutput::WrittenThisRun, {}}, result.outputPath, earlierInput);
    }
    return Because(ReasonCode::ConversionRefused);
}

} // namespace

Reason ConversionReason(const ProcessResult &result, const std::string &earlierInput)
{
    switch (result.outcome) {
    case ProcessOutcome::Succeeded: return {};
    case ProcessOutcome::Skipped: return Because(ReasonCode::ConversionSkipped);
    case ProcessOutcome::Refused: return RefusalReason(result, earlierInput);
    case ProcessOutcome::Failed: break;
    }
    // The 4-byte header of a BK-BIN name is read outright; a shorter file fails that read.
    if (result.failedStep == FileStep::ReadHeader && result.ioCode == IoCode::ReadBeyondEnd &&
        result.inputSize < kBkBinHeaderSize)
        return HeaderReason(HeaderProblem::TooShort, result.inputSize, 0);
    return IoReason({result.ioCode, result.systemError});
}

Reason ResultTooLargeReason(const std::string &outputPath, std::uint64_t size)
{
    return Because(ReasonCode::ResultTooLarge, outputPath, size, kReadLimit);
}

std::vector<Reason> PlacementReasons(const PlacementReport &report)
{
    std::vector<Reason> reasons;
    if (report.brokeHardLinks)
        reasons.push_back(Because(ReasonCode::ReplacedBreakingHardLinks));
    if (report.ownerNotKept)
        reasons.push_back(Because(ReasonCode::ReplacedWithoutOwner));
    return reasons;
}

Reason StrayReason(bool removed, const std::string &shownPath)
{
    return Because(removed ? ReasonCode::StrayRemoved : ReasonCode::StrayKept, shownPath);
}
