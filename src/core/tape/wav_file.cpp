#include "wav_file.h"

#include "little_endian.h"

#include <algorithm>
#include <cstring>

namespace tape {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kBlockFrames = 16384;

} // namespace

std::array<std::uint8_t, kWavHeaderSize> MonoPcm16Header(int sampleRate, std::uint32_t frameCount)
{
    std::array<std::uint8_t, kWavHeaderSize> h{};
    const std::uint32_t dataBytes = frameCount * 2;
    std::memcpy(h.data(), "RIFF", 4);
    WriteLe32(36 + dataBytes, &h[4]);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    WriteLe32(16, &h[16]);
    WriteLe16(kFormatPcm, &h[20]);
    WriteLe16(1, &h[22]);
    WriteLe32(static_cast<std::uint32_t>(sampleRate), &h[24]);
    WriteLe32(static_cast<std::uint32_t>(sampleRate) * 2, &h[28]);
    WriteLe16(2, &h[32]);
    WriteLe16(16, &h[34]);
    std::memcpy(&h[36], "data", 4);
    WriteLe32(dataBytes, &h[40]);
    return h;
}

void MemorySource::Read(void *buffer, std::size_t count)
{
    std::memcpy(buffer, data_ + pos_, count);
    pos_ += count;
}

WavReader::WavReader(ByteSource &source, ChannelChoice channel) : source_(source), channel_(channel)
{
    ReadChunks();
}

void WavReader::ReadChunks()
{
    std::uint8_t riff[12];
    if (source_.Remaining() < sizeof riff)
        throw WavError("not a WAV file");
    source_.Read(riff, sizeof riff);
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        throw WavError("not a WAV file");

    bool haveFormat = false;
    for (;;) {
        std::uint8_t head[8];
        if (source_.Remaining() < sizeof head)
            throw WavError(haveFormat ? "the WAV file holds no sound (cut short?)" : "the WAV file has no format chunk");
        source_.Read(head, sizeof head);
        const std::uint64_t size = ReadLe32(head + 4);
        if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat)
                throw WavError("the WAV file's sound comes before its format");
            if (size > source_.Remaining())
                throw WavError("the WAV file is cut short: " + std::to_string(source_.Remaining()) + " of " +
                               std::to_string(size) + " bytes of sound");
            const std::uint64_t frameBytes = bytesPerSample_ * static_cast<std::uint64_t>(format_.channels);
            format_.frames = size / frameBytes;
            framesLeft_ = format_.frames;
            return;
        }
        const std::uint64_t padded = size + (size & 1);
        if (padded > source_.Remaining())
            throw WavError("the WAV file is cut short");
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16 || size > 1024)
                throw WavError("the WAV file's format chunk is damaged");
            std::vector<std::uint8_t> chunk(static_cast<std::size_t>(padded));
            source_.Read(chunk.data(), chunk.size());
            ParseFormatChunk(chunk);
            haveFormat = true;
            continue;
        }
        std::uint8_t skip[4096];
        for (std::uint64_t left = padded; left > 0;) {
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof skip));
            source_.Read(skip, step);
            left -= step;
        }
    }
}

void WavReader::ParseFormatChunk(const std::vector<std::uint8_t> &chunk)
{
    std::uint16_t tag = ReadLe16(&chunk[0]);
    if (tag == kFormatExtensible && chunk.size() >= 40)
        tag = ReadLe16(&chunk[24]); // the sub-format's first two bytes hold the plain tag
    format_.channels = ReadLe16(&chunk[2]);
    format_.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadLe32(&chunk[4]), 1u << 30));
    const int blockAlign = ReadLe16(&chunk[12]);
    format_.bitsPerSample = ReadLe16(&chunk[14]);
    format_.isFloat = tag == kFormatFloat;

    const int bits = format_.bitsPerSample;
    if (tag != kFormatPcm && tag != kFormatFloat)
        throw WavError("the WAV file is not PCM (format " + std::to_string(tag) + ")");
    if (format_.isFloat ? bits != 32 : bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw WavError("the WAV file has " + std::to_string(bits) + "-bit samples" +
                       (format_.isFloat ? " (only 32-bit float is read)" : " (8, 16, 24 or 32 are read)"));
    if (format_.channels != 1 && format_.channels != 2)
        throw WavError("the WAV file has " + std::to_string(format_.channels) + " channels (1 or 2 are read)");
    if (format_.sampleRate < kMinSampleRate || format_.sampleRate > kMaxSampleRate)
        throw WavError("the WAV file's rate of " + std::to_string(format_.sampleRate) +
                       " samples a second is outside 8000 to 96000");
    bytesPerSample_ = static_cast<std::size_t>(bits / 8);
    if (blockAlign != static_cast<int>(bytesPerSample_) * format_.channels)
        throw WavError("the WAV file's format chunk is damaged");
}

float WavReader::Sample(const std::uint8_t *p) const
{
    switch (format_.bitsPerSample) {
    case 8:
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(ReadLe16(p))) / 32768.0f;
    case 24:
        return static_cast<float>(static_cast<std::int32_t>(ReadLe32(p - 1) & 0xFFFFFF00u)) / 2147483648.0f;
    default:
        break;
    }
    const std::uint32_t raw = ReadLe32(p);
    if (!format_.isFloat)
        return static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
    float value;
    std::memcpy(&value, &raw, sizeof value);
    // NaN and infinities in a damaged file must not reach the decoder.
    return value == value ? std::clamp(value, -4.0f, 4.0f) : 0.0f;
}

std::size_t WavReader::Read(float *out, std::size_t maxFrames)
{
    const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>({framesLeft_, maxFrames, kBlockFrames}));
    if (frames == 0)
        return 0;
    const std::size_t frameBytes = bytesPerSample_ * static_cast<std::size_t>(format_.channels);
    buffer_.resize(frames * frameBytes + 1);
    std::uint8_t *bytes = buffer_.data() + 1; // one byte of room before, for the 24-bit read
    source_.Read(bytes, frames * frameBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t *frame = bytes + i * frameBytes;
        if (format_.channels == 1 || channel_ == ChannelChoice::Left)
            out[i] = Sample(frame);
        else if (channel_ == ChannelChoice::Right)
            out[i] = Sample(frame + bytesPerSample_);
        else
            out[i] = 0.5f * (Sample(frame) + Sample(frame + bytesPerSample_));
    }
    framesLeft_ -= frames;
    return frames;
}

} // namespace tape
