#include "conversion_target.h"

#include "file_names.h"
#include "utf8_path.h"

#include <system_error>

ConversionTarget TargetFor(const std::string &path, bool setAddressMode)
{
    ConversionTarget target;
    const std::string name = NamePart(path);
    const bool bkBinName = IsBkBinName(name);
    if (setAddressMode) {
        target.kind = bkBinName || name.empty() ? ConversionKind::SetAddress : ConversionKind::Skipped;
        target.outputPath = path;
        return target;
    }
    target.kind = bkBinName ? ConversionKind::BkBinToPlain : ConversionKind::PlainToBkBin;
    target.outputPath = DirectoryPart(path) + (bkBinName ? PlainNameFor(name) : BinNameFor(name));
    target.outputIsInput = !name.empty() && SameExistingFile(path, target.outputPath);
    return target;
}

bool SameExistingFile(const std::string &first, const std::string &second)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(PathFromUtf8(first), PathFromUtf8(second), error);
    return same && !error;
}
