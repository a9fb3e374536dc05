#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// WAV files: the header of the 16-bit mono files the encoder writes, and a
// reader for the PCM recordings people make of tapes.
namespace tape {

inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 96000;
inline constexpr std::size_t kWavHeaderSize = 44;

// The 44-byte header of a 16-bit mono PCM file of frameCount samples. A
// file of more than 4 GiB cannot be described; the caller keeps below that.
std::array<std::uint8_t, kWavHeaderSize> MonoPcm16Header(int sampleRate, std::uint32_t frameCount);

// A WAV file the reader refuses; the message says why, in a few words.
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the reader takes its bytes from: a file, or memory in tests and the
// fuzz target.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Remaining() const = 0;
    // Reads exactly count bytes, count <= Remaining().
    virtual void Read(void *buffer, std::size_t count) = 0;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t Remaining() const override { return size_ - pos_; }
    void Read(void *buffer, std::size_t count) override;

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

enum class ChannelChoice { Mix, Left, Right };

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    std::uint64_t frames = 0;
};

// Reads a WAV file's sound as mono samples (full scale is 1.0), a block at a
// time, so that a long recording is never held whole. The constructor reads
// the chunks up to the sound and raises WavError for anything it cannot
// read: not a WAV, an unsupported format, a file cut short.
class WavReader {
public:
    WavReader(ByteSource &source, ChannelChoice channel);
    const WavFormat &Format() const { return format_; }
    // Up to maxFrames samples into out; 0 at the end of the sound.
    std::size_t Read(float *out, std::size_t maxFrames);

private:
    void ReadChunks();
    void ParseFormatChunk(const std::vector<std::uint8_t> &chunk);
    float Sample(const std::uint8_t *bytes) const;

    ByteSource &source_;
    ChannelChoice channel_;
    WavFormat format_;
    std::size_t bytesPerSample_ = 0;
    std::uint64_t framesLeft_ = 0;
    std::vector<std::uint8_t> buffer_;
};

} // namespace tape
