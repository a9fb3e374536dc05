#include "refusal_reason.h"

#include "bkbin_format.h"
#include "in_out_error.h"
#include "problem_reasons.h"
#include "utf8_path.h"

#include <fstream>
#include <optional>
#include <system_error>

namespace {

enum class RefusalKind { EmptyName, InputMissing, InputTooLarge, NotBkBin, OutputProtected, AddressTooLarge };

// The reason lines of ProcessFile's log, each the line before "... Операция прервана ...".
struct KnownRefusal {
    const char *logLine;
    RefusalKind kind;
};

constexpr KnownRefusal kKnownRefusals[] = {
    {"Отсутсвует имя входного файла.", RefusalKind::EmptyName},
    {"Входной файл не найден.", RefusalKind::InputMissing},
    {"Файл должен быть меньше 64кБ.", RefusalKind::InputTooLarge},
    {"Этот BIN файл не в формате БК-BIN.", RefusalKind::NotBkBin},
    {"Файл защищён или нет доступа", RefusalKind::OutputProtected},
    {"Адрес должен быть меньше 177777(oct)", RefusalKind::AddressTooLarge},
};

std::optional<RefusalKind> KindOf(const std::vector<std::string> &logLines)
{
    for (auto line = logLines.rbegin(); line != logLines.rend(); ++line) {
        for (const KnownRefusal &known : kKnownRefusals) {
            if (*line == known.logLine)
                return known.kind;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> SizeOf(const std::string &path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), error);
    if (error)
        return std::nullopt;
    return size;
}

// The header test's details, read again from the file for the message.
std::string NotBkBinReason(const std::string &path)
{
    std::ifstream input(PathFromUtf8(path), std::ios::binary);
    std::uint8_t header[kBkBinHeaderSize] = {};
    const auto size = SizeOf(path);
    if (!size || !input.read(reinterpret_cast<char *>(header), sizeof header))
        return "not a BK-BIN file";
    return LengthMismatchReason(*size, ReadLe16(header + 2));
}

std::string OutputExistsReason(const FileAttempt &attempt)
{
    if (!attempt.target.outputIsInput)
        return "output " + attempt.target.outputPath + " exists (use -f to replace it)";
    const char *change = attempt.target.kind == ConversionKind::PlainToBkBin ? "wrapped" : "replaced by its data";
    return "the output is the input itself, left alone (with -f the input itself would be " + std::string(change) +
           ")";
}

std::string ProtectedReason(const FileAttempt &attempt)
{
    if (attempt.target.kind == ConversionKind::SetAddress)
        return "write-protected or not accessible";
    return "output " + attempt.target.outputPath + " is write-protected or not accessible";
}

} // namespace

std::string RefusalReason(const FileAttempt &attempt)
{
    if (attempt.outcome == ProcessOutcome::Skipped)
        return "skipped: not a BK-BIN file name (NAME.bin, with no other .bin in it)";
    if (attempt.overwriteRefused)
        return OutputExistsReason(attempt);
    const std::optional<RefusalKind> kind = KindOf(attempt.logLines);
    if (!kind)
        return "refused";
    switch (*kind) {
    case RefusalKind::EmptyName: return "empty file name";
    case RefusalKind::InputMissing: return UnreadableInputReason(attempt.path);
    case RefusalKind::InputTooLarge: return InputTooLargeReason(SizeOf(attempt.path).value_or(kReadLimit));
    case RefusalKind::NotBkBin: return NotBkBinReason(attempt.path);
    case RefusalKind::OutputProtected: return ProtectedReason(attempt);
    case RefusalKind::AddressTooLarge: return "the load address is above 177777";
    }
    return "refused";
}

std::string FailureReason(const FileAttempt &attempt, int ioCode, const std::string &message)
{
    // ProcessFile reads the 4-byte header of a BK-BIN name outright; a shorter
    // file fails that read.
    const bool readsHeader = attempt.target.kind == ConversionKind::BkBinToPlain ||
                             attempt.target.kind == ConversionKind::SetAddress;
    const auto size = SizeOf(attempt.path);
    if (ioCode == IoCode::ReadBeyondEnd && readsHeader && size && *size < kBkBinHeaderSize)
        return TooShortForHeaderReason(*size);
    return message;
}
