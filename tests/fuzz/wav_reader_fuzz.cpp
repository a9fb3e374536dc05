// libFuzzer target of the tape recording reader: any bytes as a WAV file.
// A file is either refused with WavError or read to its end; the reader
// never reads past the bytes it was given, and what it reports fits them.
#include "tape_recording.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the channel, the rest is the file.
    const auto channel = static_cast<tape::ChannelChoice>(data[0] % 3);
    tape::MemorySource source(data + 1, size - 1);
    try {
        const tape::TapeRecording recording = tape::ReadTapeRecording(source, channel);
        const tape::WavFormat &format = recording.format;
        const std::uint64_t soundBytes =
            format.frames * static_cast<std::uint64_t>(format.channels) * static_cast<std::uint64_t>(format.bitsPerSample / 8);
        if (soundBytes > size || format.sampleRate < tape::kMinSampleRate || format.sampleRate > tape::kMaxSampleRate)
            std::abort();
        for (const tape::DecodedProgram &program : recording.result.programs)
            if (program.positionSeconds < 0 || program.program.data.size() > 65535)
                std::abort();
    } catch (const tape::WavError &) {
    }
    return 0;
}
