#include "tape_output_names.h"

#include "file_layer.h"
#include "file_names.h"

#include <cstring>

std::string SafeProgramFileName(const std::string &programName)
{
    std::string name;
    for (char c : programName) {
        const auto u = static_cast<unsigned char>(c);
        name += u < 0x20 || std::strchr("/\\:*?\"<>|", c) ? '_' : c;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) // Windows drops trailing blanks and dots
        name.pop_back();
    if (!name.empty() && name[0] == '.')
        name[0] = '_';
    std::string upper;
    for (char c : name)
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    static const char *const devices[] = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                          "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                          "LPT6", "LPT7", "LPT8", "LPT9"};
    for (const char *device : devices)
        if (upper == device)
            name += '_';
    return name;
}

TapeOutputNames::TapeOutputNames(std::string directory, std::string recordingBase, bool replaceExisting)
    : directory_(std::move(directory)), recordingBase_(std::move(recordingBase)), replaceExisting_(replaceExisting)
{
}

std::string TapeOutputNames::Next(const std::string &programName)
{
    const std::string safe = SafeProgramFileName(programName);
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
