#pragma once

#include "checked_output.h"

#include <ostream>

// bkbin's standard output and standard error, with every write checked.
// Write failures are reported once, at the end, as the coreutils do:
// "bkbin: write error: REASON" and exit status 1.
class StandardStreams {
public:
    // Keeps closed standard descriptors closed for good (see the .cpp).
    StandardStreams();
    StandardStreams(const StandardStreams &) = delete;
    StandardStreams &operator=(const StandardStreams &) = delete;

    std::ostream &Out() { return out_; }
    std::ostream &Err() { return err_; }

    // Closes standard output, checks it and standard error, reports a write
    // error where standard error still works, and returns the exit status:
    // status itself, or 1 after a write error.
    int Finish(int status);

private:
    CheckedOutputBuffer outBuffer_;
    CheckedOutputBuffer errBuffer_;
    std::ostream out_;
    std::ostream err_;
};
