#pragma once

#include "typed_reason.h"

#include <stdexcept>
#include <string>

// Codes of the I/O errors the file layer raises; any other code is the
// operating system's own error number.
namespace IoCode {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidNumericInput = 106;
} // namespace IoCode

// An unforeseen failure of a file operation. Its message is the one shown to
// the user ("File not found", "I/O error 32", ...).
class EInOutError : public std::runtime_error {
public:
    // systemError: the system's own error number behind it (errno on POSIX,
    // GetLastError() on Windows), 0 when the failure is no system error.
    explicit EInOutError(int code, int systemError = 0);
    int ErrorCode() const { return code_; }
    int SystemError() const { return systemError_; }

private:
    int code_;
    int systemError_;
};

// The words for an I/O error code, from the reason catalogue; the message is
// their English.
Reason InOutErrorReason(int code);
std::string InOutErrorMessage(int code);

// An EInOutError kept as a value, in results that say why a file operation
// failed; ioCode 0: none.
struct IoFailure {
    int ioCode = 0;
    int systemError = 0;
};
inline IoFailure FailureOf(const EInOutError &error) { return {error.ErrorCode(), error.SystemError()}; }

// Maps an operating-system error number (errno on POSIX, GetLastError() on
// Windows) to the code of the I/O error that reports it.
int InOutCodeFromSystemError(int systemError);
