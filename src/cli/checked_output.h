#pragma once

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
