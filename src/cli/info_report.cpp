#include "info_report.h"

#include "json_text.h"
#include "octal_text.h"

#include <vector>

namespace {

std::string ProblemText(const BkBinAnalysis &a)
{
    const std::string size = std::to_string(a.fileSize) + " bytes";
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

} // namespace

std::string InfoTextLine(const std::string &path, const BkBinAnalysis &a)
{
    std::string line = path + ": " + ProblemText(a);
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

std::string InfoJsonLine(const std::string &path, const BkBinAnalysis &a)
{
    JsonObject object;
    object.AddString("file", path).AddNumber("size", static_cast<std::int64_t>(a.fileSize)).AddBool("valid", a.Valid());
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
