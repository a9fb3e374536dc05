#include "tape_recording.h"

#include "file_layer.h"
#include "tape_encoder.h"

#include <vector>

namespace tape {
namespace {

class FileSink : public SampleSink {
public:
    explicit FileSink(OutputFile &file) : file_(file) {}
    void Write(const std::int16_t *samples, std::size_t count) override
    {
        bytes_.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) { // WAV samples are little-endian on every host
            const auto value = static_cast<std::uint16_t>(samples[i]);
            bytes_[2 * i] = static_cast<std::uint8_t>(value & 0xFFu);
            bytes_[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        file_.Write(bytes_.data(), bytes_.size());
    }

private:
    OutputFile &file_;
    std::vector<std::uint8_t> bytes_;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(InputFile &file) : file_(file), remaining_(file.Size()) {}
    std::uint64_t Remaining() const override { return remaining_; }
    void Read(void *buffer, std::size_t count) override
    {
        file_.Read(buffer, count);
        remaining_ -= count;
    }

private:
    InputFile &file_;
    std::uint64_t remaining_;
};

} // namespace

void WriteTapeWav(const std::string &path, const TapeProgram &program, int sampleRate)
{
    const std::vector<std::uint16_t> periods = EncodeTapePeriods(program);
    const auto frames = static_cast<std::uint32_t>(RenderedSampleCount(periods, sampleRate));
    OutputFile file(path);
    const auto header = MonoPcm16Header(sampleRate, frames);
    file.Write(header.data(), header.size());
    FileSink sink(file);
    RenderTapeSignal(periods, sampleRate, sink);
    file.Close();
}

TapeRecording ReadTapeRecording(ByteSource &source, ChannelChoice channel)
{
    WavReader reader(source, channel);
    TapeDecoder decoder(reader.Format().sampleRate);
    std::vector<float> block(16384);
    while (const std::size_t count = reader.Read(block.data(), block.size()))
        decoder.AddSamples(block.data(), count);
    return {reader.Format(), decoder.Finish()};
}

TapeRecording ReadTapeWav(const std::string &path, ChannelChoice channel)
{
    InputFile file(path);
    FileSource source(file);
    TapeRecording recording = ReadTapeRecording(source, channel);
    file.Close();
    return recording;
}

} // namespace tape
