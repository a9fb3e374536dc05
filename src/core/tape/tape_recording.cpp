#include "tape_recording.h"

#include "file_layer.h"
#include "tape_encoder.h"
#include "whole_output.h"

#include <new>
#include <optional>
#include <vector>

namespace tape {
namespace {

constexpr std::size_t kDecodeBlock = 16384; // samples handed to the decoder at a time

// Collects the rendered samples as the WAV file's bytes, so that the file is
// written in one call: outputs are written synchronously, and many small
// writes would each wait for the disk.
class ByteSink : public SampleSink {
public:
    explicit ByteSink(std::size_t frames) { bytes_.reserve(frames * 2); }
    void Write(const std::int16_t *samples, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i) { // WAV samples are little-endian on every host
            const auto value = static_cast<std::uint16_t>(samples[i]);
            bytes_.push_back(static_cast<std::uint8_t>(value & 0xFFu));
            bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    }
    const std::vector<std::uint8_t> &Bytes() const { return bytes_; }

private:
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

WrittenRecording WriteTapeWav(const std::string &path, const TapeProgram &program, int sampleRate,
                              const WholeOutputRules &rules)
{
    const std::vector<std::uint16_t> periods = EncodeTapePeriods(program);
    const auto frames = static_cast<std::uint32_t>(RenderedSampleCount(periods, sampleRate));
    ByteSink sound(frames);
    RenderTapeSignal(periods, sampleRate, sound);
    const auto header = MonoPcm16Header(sampleRate, frames);
    WrittenRecording written;
    written.output = WriteWholeOutput(path, rules, header, sound.Bytes());
    written.seconds = static_cast<double>(frames) / sampleRate;
    return written;
}

TapeRecording ReadTapeRecording(ByteSource &source, ChannelChoice channel)
{
    TapeRecording recording;
    std::optional<TapeDecoder> decoder;
    try {
        WavReader reader(source, channel);
        recording.format = reader.Format();
        decoder.emplace(reader.Format().sampleRate);
        std::vector<float> block(kDecodeBlock);
        while (const std::size_t count = reader.Read(block.data(), block.size()))
            decoder->AddSamples(block.data(), count);
        recording.result = decoder->Finish();
    } catch (const std::bad_alloc &) {
        recording.read = RecordingRead::MemoryRanOut;
        if (decoder)
            recording.result = decoder->TakeFound();
    }
    return recording;
}

TapeRecording ReadTapeWav(const std::string &path, ChannelChoice channel)
{
    InputFile file(path);
    FileSource source(file);
    TapeRecording recording = ReadTapeRecording(source, channel);
    recording.identity = file.Identity();
    file.Close();
    return recording;
}

} // namespace tape
