#include "input_prefix.h"

#include "file_layer.h"
#include "problem_reasons.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

long ReadStandardInput(void *buffer, std::size_t count)
{
#ifdef _WIN32
    return ::_read(0, buffer, static_cast<unsigned>(count));
#else
    return static_cast<long>(::read(0, buffer, count));
#endif
}

} // namespace

InputPrefix ReadFilePrefix(const std::string &path, std::size_t limit)
{
    if (!IsRegularFile(path))
        throw std::runtime_error(UnreadableInputReason(path));
    InputPrefix prefix;
    InputFile input(path);
    prefix.size = input.Size();
    prefix.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(prefix.size, limit)));
    input.Read(prefix.bytes.data(), prefix.bytes.size());
    input.Close();
    return prefix;
}

InputPrefix ReadStandardInputPrefix(std::size_t limit)
{
#ifdef _WIN32
    (void)_setmode(0, _O_BINARY); // the bytes as they are, no CR-LF translation
#endif
    InputPrefix prefix;
    std::vector<std::uint8_t> block(65536);
    for (;;) {
        const long count = ReadStandardInput(block.data(), block.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw std::runtime_error(std::generic_category().message(errno));
        if (count == 0)
            return prefix;
        const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(count), limit - prefix.bytes.size());
        prefix.bytes.insert(prefix.bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(kept));
        prefix.size += static_cast<std::uint64_t>(count);
    }
}
