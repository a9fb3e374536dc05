#include "in_out_error.h"

EInOutError::EInOutError(int code, int systemError)
    : std::runtime_error(InOutErrorMessage(code))
    , code_(code)
    , systemError_(systemError)
{
}

std::string InOutErrorMessage(int code)
{
    switch (code) {
    case IoCode::FileNotFound: return "File not found";
    case IoCode::InvalidFilename: return "Invalid filename";
    case IoCode::TooManyOpenFiles: return "Too many open files";
    case IoCode::AccessDenied: return "File access denied";
    case IoCode::ReadBeyondEnd: return "Read beyond end of file";
    case IoCode::DiskFull: return "Disk full";
    case IoCode::InvalidNumericInput: return "Invalid numeric input";
    default: break;
    }
    std::string message = "I/O error ";
    message += std::to_string(code);
    return message;
}
