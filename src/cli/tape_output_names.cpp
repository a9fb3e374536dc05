#include "tape_output_names.h"

#include "file_layer.h"
#include "file_names.h"

TapeOutputNames::TapeOutputNames(std::string directory, std::string recordingBase, bool replaceExisting)
    : directory_(std::move(directory)), recordingBase_(std::move(recordingBase)), replaceExisting_(replaceExisting)
{
}

std::string TapeOutputNames::Next(const std::string &programName)
{
    const std::string safe = SafeFileName(programName);
    const std::string stem = safe.empty() ? recordingBase_ : safe;
    for (int number = safe.empty() ? 1 : 0;; ++number) {
        const std::string name = directory_ + stem + (number ? "-" + std::to_string(number) : "") + ".bin";
        // The lower-cased name decides, so that NAME and name never overwrite each other on Windows.
        const std::string key = AsciiLowerCase(name);
        if (used_.count(key) || (!replaceExisting_ && FileExists(name)))
            continue;
        if (number == 1 && !safe.empty())
            continue; // numbering of a taken name starts at 2
        used_.insert(key);
        return name;
    }
}
