#include "checked_output.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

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
