#pragma once

#include <ostream>
#include <streambuf>

// A stream buffer over a file descriptor that remembers why writing failed.
// The C library's streams forget the error number of a failed write once the
// buffer is dropped, so "write error: REASON" could not name the reason.
class CheckedOutputBuffer : public std::streambuf {
public:
    explicit CheckedOutputBuffer(int fd);
    ~CheckedOutputBuffer() override;
    CheckedOutputBuffer(const CheckedOutputBuffer &) = delete;
    CheckedOutputBuffer &operator=(const CheckedOutputBuffer &) = delete;

    // Flushes and closes the descriptor; false when anything written so far
    // failed or the close did. Later writes fail.
    bool Close();
    // The error number (errno) of the first failure; 0 when nothing failed.
    int ErrorNumber() const { return error_; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool FlushBuffer();

    int fd_;
    int error_ = 0;
    bool wroteSomething_ = false;
    char buffer_[4096];
};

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
    // status itself, or at least 1 after a write error.
    int Finish(int status);

private:
    CheckedOutputBuffer outBuffer_;
    CheckedOutputBuffer errBuffer_;
    std::ostream out_;
    std::ostream err_;
};

// out is the process's standard output of a StandardStreams (not a test's
// string stream): the pager may take its place on a terminal.
bool IsProcessStandardOutput(const std::ostream &out);
