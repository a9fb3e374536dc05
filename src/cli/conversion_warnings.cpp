#include "conversion_warnings.h"

#include "bkbin_format.h"
#include "utf8_path.h"

#include <system_error>

void WarnBeforeConversion(const std::string &path, const ConversionTarget &target, const CommandLine &line,
                          Diagnostics &diagnostics)
{
    if (target.kind == ConversionKind::BkBinToPlain && line.addressGiven)
        diagnostics.Warning(path, "-a is ignored: a BK-BIN file becomes a plain file, which has no load address");
    if (target.outputIsInput && line.force) {
        const char *change = target.kind == ConversionKind::PlainToBkBin ? "wrapped in a BK-BIN header"
                                                                         : "replaced by its data";
        diagnostics.Warning(path, std::string("the output is the input itself, so the input itself is ") + change);
    }
}

void WarnAfterConversion(const std::string &path, const ConversionTarget &target, Diagnostics &diagnostics)
{
    if (target.kind != ConversionKind::PlainToBkBin)
        return;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(target.outputPath), error);
    if (!error && size >= kReadLimit)
        diagnostics.Warning(path, "the result " + target.outputPath + " is " + std::to_string(size) +
                                      " bytes; BK-BIN files of " + std::to_string(kReadLimit) +
                                      " bytes and more cannot be read back");
}
