// Standard output and error written through checked buffers; the write error at exit.
#include "standard_streams.h"

#include "bkbin.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A program started with standard output closed would hand descriptor 1 to
// the next file it opens, and its log lines would land in that file. Such a
// descriptor is taken by /dev/null opened the wrong way round instead: it
// stays unusable (writes fail with "Bad file descriptor"), and no file of
// ours can get it.
void HoldClosedStandardDescriptors()
{
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd)
            ::close(held);
    }
#endif
}

std::string ErrorText(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

} // namespace

namespace {
const std::ostream *processStandardOutput = nullptr;
} // namespace

bool IsProcessStandardOutput(const std::ostream &out)
{
    return &out == processStandardOutput;
}

StandardStreams::StandardStreams()
    : outBuffer_((HoldClosedStandardDescriptors(), 1))
    , errBuffer_(2)
    , out_(&outBuffer_)
    , err_(&errBuffer_)
{
    err_.setf(std::ios::unitbuf); // each message leaves at once, in order with the C library's
    processStandardOutput = &out_;
}

int StandardStreams::Finish(int status)
{
    const bool outputWritten = outBuffer_.Close();
    if (!outputWritten) {
        err_ << kProgramName << ": write error: " << ErrorText(outBuffer_.ErrorNumber()) << std::endl;
        status = std::max(status, kExitFileProblem); // disk diff's 2 (trouble) stays
    }
    // Standard error: our own messages and getopt's, which go through the C library.
    err_.flush();
    const bool errorWritten = errBuffer_.ErrorNumber() == 0 && std::fflush(stderr) == 0 && !std::ferror(stderr);
    if (!errorWritten)
        status = kExitFileProblem;
    return status;
}

namespace {

long WriteSome(int fd, const char *data, std::size_t count)
{
#ifdef _WIN32
    return ::_write(fd, data, static_cast<unsigned>(count));
#else
    return static_cast<long>(::write(fd, data, count));
#endif
}

int CloseDescriptor(int fd)
{
#ifdef _WIN32
    return ::_close(fd);
#else
    return ::close(fd);
#endif
}

} // namespace

CheckedOutputBuffer::CheckedOutputBuffer(int fd)
    : fd_(fd)
{
    setp(buffer_, buffer_ + sizeof buffer_);
}

CheckedOutputBuffer::~CheckedOutputBuffer()
{
    FlushBuffer();
}

bool CheckedOutputBuffer::FlushBuffer()
{
    const char *next = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    if (left > 0)
        wroteSomething_ = true;
    while (left > 0 && error_ == 0) {
        const long written = WriteSome(fd_, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error_ = written < 0 ? errno : EIO;
            break;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    // After a failure the rest is dropped: it can never be written in order.
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

CheckedOutputBuffer::int_type CheckedOutputBuffer::overflow(int_type ch)
{
    if (!FlushBuffer())
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int CheckedOutputBuffer::sync()
{
    return FlushBuffer() ? 0 : -1;
}

bool CheckedOutputBuffer::Close()
{
    if (fd_ < 0)
        return error_ == 0;
    FlushBuffer();
    // A descriptor that was never open is no failure as long as nothing
    // was written to it.
    if (CloseDescriptor(fd_) != 0 && error_ == 0 && (errno != EBADF || wroteSomething_))
        error_ = errno;
    fd_ = -1;
    return error_ == 0;
}
