#include "problem_reasons.h"

#include "bkbin_format.h"
#include "utf8_path.h"

#include <system_error>

std::string UnreadableInputReason(const std::string &path)
{
    if (path.empty())
        return "empty file name";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(path), error);
    if (error)
        return error.message();
    if (status.type() == std::filesystem::file_type::not_found)
        return std::make_error_code(std::errc::no_such_file_or_directory).message();
    if (status.type() == std::filesystem::file_type::directory)
        return "is a directory";
    if (status.type() != std::filesystem::file_type::regular)
        return "not a regular file";
    return "cannot be read";
}

std::string TooShortForHeaderReason(std::uint64_t fileSize)
{
    return "not a BK-BIN file (" + std::to_string(fileSize) + " bytes, too short for the " +
           std::to_string(kBkBinHeaderSize) + "-byte header)";
}

std::string TooLargeForBkBinReason(std::uint64_t fileSize)
{
    return "not a BK-BIN file (" + std::to_string(fileSize) + " bytes, more than the " +
           std::to_string(kReadLimit - 1) + " a BK-BIN file may hold)";
}

std::string LengthMismatchReason(std::uint64_t fileSize, std::uint32_t lengthField)
{
    return "not a BK-BIN file (header says " + std::to_string(std::uint64_t{lengthField} + kBkBinHeaderSize) +
           " bytes, file holds " + std::to_string(fileSize) + ")";
}

std::string InputTooLargeReason(std::uint64_t fileSize)
{
    return "too large (" + std::to_string(fileSize) + " bytes; an input must be smaller than " +
           std::to_string(kReadLimit) + ")";
}
