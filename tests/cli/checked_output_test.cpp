// The checked stream buffer keeps the reason of the first failed write, so
// "write error: REASON" can name it.
#include "standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string Text(std::size_t n)
{
    return std::string(n, 'x');
}

TEST(CheckedOutputTest, RemembersWhyWritingFailed)
{
    const struct {
        const char *row;
        const char *device;
        int openFlags;
        std::size_t bytes;
        int expectedError;
    } cases[] = {
        {"a full device, little written", "/dev/full", O_WRONLY, 10, ENOSPC},
        {"a full device, more than the buffer", "/dev/full", O_WRONLY, 100000, ENOSPC},
        {"a descriptor open for reading only", "/dev/null", O_RDONLY, 10, EBADF},
        {"a sink that takes everything", "/dev/null", O_WRONLY, 100000, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const int fd = ::open(c.device, c.openFlags);
        ASSERT_GE(fd, 0);
        CheckedOutputBuffer buffer(fd);
        std::ostream stream(&buffer);
        stream << Text(c.bytes) << '\n';
        EXPECT_EQ(buffer.Close(), c.expectedError == 0);
        EXPECT_EQ(buffer.ErrorNumber(), c.expectedError);
    }
}

TEST(CheckedOutputTest, AClosedDescriptorFailsOnlyWhenSomethingWasWritten)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    CheckedOutputBuffer unused(pipeEnds[1]);
    EXPECT_TRUE(unused.Close());

    CheckedOutputBuffer used(pipeEnds[1]);
    std::ostream stream(&used);
    stream << "line\n";
    EXPECT_FALSE(used.Close());
    EXPECT_EQ(used.ErrorNumber(), EBADF);
}

TEST(CheckedOutputTest, DeliversEverythingInOrder)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    CheckedOutputBuffer buffer(pipeEnds[1]);
    std::ostream stream(&buffer);
    const std::string text = "first line\n" + Text(5000) + "\nlast line\n";
    stream << text;
    stream.flush(); // a flush in the middle, as before a message on standard error
    stream << "tail";
    ASSERT_TRUE(buffer.Close());
    std::string received(text.size() + 10, '\0');
    std::size_t got = 0;
    while (const auto n = ::read(pipeEnds[0], received.data() + got, received.size() - got)) {
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    ::close(pipeEnds[0]);
    received.resize(got);
    EXPECT_EQ(received, text + "tail");
}

} // namespace
