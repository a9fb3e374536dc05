// info: describes each file without changing it, as a text line or a JSON
// object; the analysis itself is the BK-BIN module's (bkbin_format.h).
#include "bkbin.h"

#include "file_layer.h"
#include "in_out_error.h"
#include "json_text.h"
#include "octal_text.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The size of an input and as many of its first bytes as asked for.
struct InputPrefix {
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes;
    bool complete = true; // false: size bytes were read and more followed, unread
};

long ReadStandardInput(void *buffer, std::size_t count)
{
#ifdef _WIN32
    return ::_read(0, buffer, static_cast<unsigned>(count));
#else
    return static_cast<long>(::read(0, buffer, count));
#endif
}


// Reads the first bytes of a regular file. Only regular files are opened, so
// a FIFO or a device cannot block the run; anything else raises
// std::runtime_error with the plain English reason.

InputPrefix ReadFilePrefix(const std::string &path, std::size_t limit)
{
    const InputLook look = LookAtInput(path);
    if (look.kind != InputKind::Regular)
        throw std::runtime_error(InputKindReason(look.kind, look.systemError));
    InputPrefix prefix;
    InputFile input(path);
    prefix.size = input.Size();
    prefix.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(prefix.size, limit)));
    input.Read(prefix.bytes.data(), prefix.bytes.size());
    input.Close();
    return prefix;
}

// Reads standard input, keeping its first limit bytes. Once more than limit
// bytes have come (more than any analysis looks at, and too many for a BK-BIN
// file), the rest is left unread: standard input may never end. Raises
// std::runtime_error with the system's reason.
InputPrefix ReadStandardInputPrefix(std::size_t limit)
{
#ifdef _WIN32
    (void)_setmode(0, _O_BINARY); // the bytes as they are, no CR-LF translation
#endif
    InputPrefix prefix;
    std::vector<std::uint8_t> block(65536);
    for (;;) {
        // Never past the first byte beyond limit, so that what is reported is the same however the input comes.
        const long count =
            ReadStandardInput(block.data(), std::min<std::size_t>(block.size(), limit + 1 - prefix.bytes.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw std::runtime_error(std::generic_category().message(errno));
        if (count == 0)
            return prefix;
        const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(count), limit - prefix.bytes.size());
        prefix.bytes.insert(prefix.bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(kept));
        prefix.size += static_cast<std::uint64_t>(count);
        if (prefix.size > limit) {
            prefix.complete = false;
            return prefix;
        }
    }
}

std::string ProblemText(const BkBinAnalysis &a, bool sizeKnown)
{
    const std::string size = ByteCount(a.fileSize, sizeKnown);
    switch (a.problem) {
    case HeaderProblem::None: return "valid BK-BIN";
    case HeaderProblem::TooShort: return "not a valid BK-BIN file: " + size + ", too short for the 4-byte header";
    case HeaderProblem::TooLarge:
        return "not a valid BK-BIN file: " + size + ", more than a BK-BIN file may hold (65535)";
    case HeaderProblem::LengthMismatch:
        return "not a valid BK-BIN file: " + size + ", but its length field needs " +
               std::to_string(std::uint32_t{a.length} + 4);
    }
    return "";
}

const char *ProblemId(HeaderProblem problem)
{
    switch (problem) {
    case HeaderProblem::None: return "";
    case HeaderProblem::TooShort: return "too-short";
    case HeaderProblem::TooLarge: return "too-large";
    case HeaderProblem::LengthMismatch: return "length-mismatch";
    }
    return "";
}

std::string VariantText(const BkBinAnalysis &a)
{
    std::string text = a.variant == BkBinVariant::WithChecksum
                           ? "matches the variant with a checksum after the data"
                           : "matches the variant with a 16-byte name and a checksum, name \"" + a.variantName + "\"";
    return text + ", stored checksum " + OctalDisplay(a.storedChecksum) +
           (a.storedChecksumMatches ? " (matches)" : " (differs)");
}

std::vector<std::string> WarningTexts(const BkBinAnalysis &a)
{
    std::vector<std::string> texts;
    if (a.pastAddressSpaceEnd)
        texts.push_back("the image ends at " + OctalDisplay(a.endAddress) +
                        ", past the top of the 64 KiB address space");
    if (a.belowSafeLoadAddress)
        texts.push_back("load address " + OctalDisplay(a.address) + " is below 1000, in the start-up area");
    return texts;
}

std::vector<std::string> WarningIds(const BkBinAnalysis &a)
{
    std::vector<std::string> ids;
    if (a.pastAddressSpaceEnd)
        ids.push_back("past-address-space-end");
    if (a.belowSafeLoadAddress)
        ids.push_back("load-address-below-1000");
    return ids;
}

// A number and its octal display form, or two nulls when it is not known.
void AddOctalPair(JsonObject &object, const std::string &key, bool known, std::uint32_t value)
{
    if (!known) {
        object.AddNull(key).AddNull(key + "_octal");
        return;
    }
    object.AddNumber(key, value).AddString(key + "_octal", OctalDisplay(value));
}

std::string VariantJson(const BkBinAnalysis &a)
{
    if (a.variant == BkBinVariant::None)
        return "null";
    JsonObject variant;
    if (a.variant == BkBinVariant::WithChecksum)
        variant.AddString("kind", "checksum");
    else
        variant.AddString("kind", "name-and-checksum").AddString("name", a.variantName);
    AddOctalPair(variant, "stored_checksum", true, a.storedChecksum);
    variant.AddBool("stored_checksum_matches", a.storedChecksumMatches);
    return variant.Text();
}


std::string InfoTextLine(const std::string &path, const BkBinAnalysis &a, bool sizeKnown)
{
    std::string line = path + ": " + ProblemText(a, sizeKnown);
    if (a.hasHeader)
        line += "; address " + OctalDisplay(a.address) + ", length " + OctalDisplay(a.length) + " (" +
                std::to_string(a.length) + " bytes), end " + OctalDisplay(a.endAddress);
    if (a.dataFound)
        line += "; checksum " + OctalDisplay(a.checksum);
    if (a.variant != BkBinVariant::None)
        line += "; " + VariantText(a);
    for (const std::string &warning : WarningTexts(a))
        line += "; warning: " + warning;
    return line;
}

std::string InfoJsonLine(const std::string &path, const BkBinAnalysis &a, bool sizeKnown)
{
    JsonObject object;
    object.AddString("file", path);
    if (sizeKnown)
        object.AddNumber("size", static_cast<std::int64_t>(a.fileSize));
    else
        object.AddNull("size"); // standard input that went on past any BK-BIN file's size
    object.AddBool("valid", a.Valid());
    if (a.Valid())
        object.AddNull("problem");
    else
        object.AddString("problem", ProblemId(a.problem));
    AddOctalPair(object, "address", a.hasHeader, a.address);
    AddOctalPair(object, "length", a.hasHeader, a.length);
    AddOctalPair(object, "end", a.hasHeader, a.endAddress);
    AddOctalPair(object, "checksum", a.dataFound, a.checksum);
    object.AddJson("variant", VariantJson(a)).AddStrings("warnings", WarningIds(a));
    return object.Text();
}

std::string InfoJsonErrorLine(const std::string &path, const std::string &message)
{
    return JsonObject().AddString("file", path).AddString("error", message).Text();
}

// The name "-" stands for standard input, as it does for most tools.
InputPrefix ReadPrefix(const std::string &path)
{
    if (path == "-")
        return ReadStandardInputPrefix(kAnalysedPrefixSize);
    return ReadFilePrefix(path, kAnalysedPrefixSize);
}

// Why a file fails the header test, for standard error.
std::string InvalidReason(const BkBinAnalysis &analysis, bool sizeKnown)
{
    return HeaderProblemReason(analysis.problem, analysis.fileSize, analysis.length, sizeKnown);
}

void ReportUnreadable(const std::string &path, const std::string &reason, JsonOutput &json, Diagnostics &diagnostics)
{
    json.Add(InfoJsonErrorLine(path, reason));
    diagnostics.Problem(path, reason);
}

// Describes one file; true when it is a valid BK-BIN file.
bool DescribeFile(const std::string &path, JsonOutput &json, Diagnostics &diagnostics)
{
    try {
        const InputPrefix prefix = ReadPrefix(path);
        const BkBinAnalysis analysis = AnalyseBkBin(prefix.bytes, prefix.size);
        const bool sizeKnown = prefix.complete;
        if (json.Active())
            json.Add(InfoJsonLine(path, analysis, sizeKnown));
        else
            diagnostics.Log() << InfoTextLine(path, analysis, sizeKnown) << '\n';
        if (!analysis.Valid())
            diagnostics.Problem(path, InvalidReason(analysis, sizeKnown));
        return analysis.Valid();
    } catch (const EInOutError &error) {
        ReportUnreadable(path, IoFailureReason(error.ErrorCode(), error.SystemError()), json, diagnostics);
    } catch (const std::runtime_error &error) {
        ReportUnreadable(path, error.what(), json, diagnostics);
    }
    return false;
}

} // namespace

int RunInfoCommand(const Arguments &args, std::ostream &out, std::ostream &err)
{
    FileCommandLine line;
    const ScannedLine scanned = ScanFileCommandLine(FileCommand::Info, args, line);
    if (scanned.end != LineEnd::Run)
        return FinishWithoutRunning(scanned, out, err);
    Diagnostics diagnostics(out, err, line.quiet);
    JsonOutput json(out, line.json);
    for (const std::string &path : scanned.files)
        DescribeFile(path, json, diagnostics);
    json.Finish();
    out.flush();
    return diagnostics.Status();
}
