#include "standard_streams.h"

#include "diagnostics.h"
#include "exit_status.h"

#include <cstdio>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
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

StandardStreams::StandardStreams()
    : outBuffer_((HoldClosedStandardDescriptors(), 1))
    , errBuffer_(2)
    , out_(&outBuffer_)
    , err_(&errBuffer_)
{
    err_.setf(std::ios::unitbuf); // each message leaves at once, in order with the C library's
}

int StandardStreams::Finish(int status)
{
    const bool outputWritten = outBuffer_.Close();
    if (!outputWritten) {
        err_ << kProgramName << ": write error: " << ErrorText(outBuffer_.ErrorNumber()) << std::endl;
        status = kExitFileProblem;
    }
    // Standard error: our own messages and getopt's, which go through the C library.
    err_.flush();
    const bool errorWritten = errBuffer_.ErrorNumber() == 0 && std::fflush(stderr) == 0 && !std::ferror(stderr);
    if (!errorWritten)
        status = kExitFileProblem;
    return status;
}
