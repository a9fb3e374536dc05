#include "in_out_error.h"

EInOutError::EInOutError(int code, int systemError)
    : std::runtime_error(InOutErrorMessage(code))
    , code_(code)
    , systemError_(systemError)
{
}

Reason InOutErrorReason(int code)
{
    switch (code) {
    case IoCode::FileNotFound: return Because(ReasonCode::IoFileNotFound);
    case IoCode::InvalidFilename: return Because(ReasonCode::IoInvalidFilename);
    case IoCode::TooManyOpenFiles: return Because(ReasonCode::IoTooManyOpenFiles);
    case IoCode::AccessDenied: return Because(ReasonCode::IoAccessDenied);
    case IoCode::ReadBeyondEnd: return Because(ReasonCode::IoReadBeyondEnd);
    case IoCode::DiskFull: return Because(ReasonCode::IoDiskFull);
    case IoCode::InvalidNumericInput: return Because(ReasonCode::IoInvalidNumericInput);
    default: break;
    }
    return Because(ReasonCode::IoErrorNumbered, code);
}

std::string InOutErrorMessage(int code)
{
    return EnglishText(InOutErrorReason(code));
}
