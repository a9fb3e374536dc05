#include "tape_encoder.h"

#include <algorithm>
#include <cmath>

namespace tape {
namespace {

class PeriodWriter {
public:
    explicit PeriodWriter(std::vector<std::uint16_t> &periods) : periods_(periods) {}

    void Marker(int zeroPeriods, std::uint16_t firstExtra = 0)
    {
        periods_.push_back(static_cast<std::uint16_t>(kZeroPeriod + firstExtra));
        periods_.insert(periods_.end(), static_cast<std::size_t>(zeroPeriods - 1), kZeroPeriod);
        periods_.push_back(kLongPeriod);
        periods_.push_back(kOnePeriod);
        periods_.push_back(kSyncZeroPeriod);
    }

    void Byte(std::uint8_t value)
    {
        for (int bit = 0; bit < 8; ++bit) {
            periods_.push_back((value >> bit) & 1 ? kOnePeriod : kZeroPeriod);
            periods_.push_back(kZeroPeriod);
        }
    }

    void Word(std::uint16_t value)
    {
        Byte(static_cast<std::uint8_t>(value & 0xFFu));
        Byte(static_cast<std::uint8_t>(value >> 8));
    }

private:
    std::vector<std::uint16_t> &periods_;
};

} // namespace

std::vector<std::uint16_t> EncodeTapePeriods(const TapeProgram &program)
{
    std::vector<std::uint16_t> periods;
    periods.reserve(kPilotPeriods + kTrailerPeriods + 32 + 16 * (kHeaderSize + program.data.size() + 2));
    PeriodWriter writer(periods);
    writer.Marker(kPilotPeriods);
    writer.Marker(kBlockMarkerPeriods);
    writer.Word(program.address);
    writer.Word(static_cast<std::uint16_t>(program.data.size()));
    for (std::uint8_t c : program.name)
        writer.Byte(c);
    writer.Marker(kBlockMarkerPeriods);
    for (std::uint8_t value : program.data)
        writer.Byte(value);
    writer.Word(TapeChecksum(program.data));
    writer.Marker(kTrailerPeriods, kTrailerExtra);
    return periods;
}

} // namespace tape

namespace tape {
namespace {

constexpr std::size_t kRenderBlock = 8192;

// A "0" half-period at the ROM's own timing, in samples.
double ExactZeroHalf(int sampleRate) { return 0.5 * kZeroPeriod * kUnitSeconds * sampleRate; }

class BlockedSink {
public:
    explicit BlockedSink(SampleSink &sink) : sink_(sink) { block_.reserve(kRenderBlock); }
    ~BlockedSink() = default;

    void Fill(std::int16_t value, std::uint64_t count)
    {
        while (count > 0) {
            const std::size_t step =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, kRenderBlock - block_.size()));
            block_.insert(block_.end(), step, value);
            count -= step;
            if (block_.size() == kRenderBlock)
                Flush();
        }
    }

    void Flush()
    {
        if (!block_.empty())
            sink_.Write(block_.data(), block_.size());
        block_.clear();
    }

private:
    SampleSink &sink_;
    std::vector<std::int16_t> block_;
};

std::uint64_t SilenceSamples(int sampleRate) { return static_cast<std::uint64_t>(kSilenceSeconds * sampleRate); }

} // namespace

HalfPeriodSamples::HalfPeriodSamples(int sampleRate)
    : sampleRate_(sampleRate),
      zeroHalf_(static_cast<std::uint32_t>(std::max(1L, std::lround(ExactZeroHalf(sampleRate)))))
{
}

double HalfPeriodSamples::Speed() const { return ExactZeroHalf(sampleRate_) / zeroHalf_; }

std::uint64_t RenderedSampleCount(const std::vector<std::uint16_t> &periods, int sampleRate)
{
    const HalfPeriodSamples halfSamples(sampleRate);
    std::uint64_t samples = 2 * SilenceSamples(sampleRate);
    for (std::uint16_t period : periods)
        samples += 2 * halfSamples(period);
    return samples;
}

void RenderTapeSignal(const std::vector<std::uint16_t> &periods, int sampleRate, SampleSink &sink)
{
    const auto level = static_cast<std::int16_t>(std::lround(kSignalLevel * 32767));
    const HalfPeriodSamples halfSamples(sampleRate);
    BlockedSink out(sink);
    out.Fill(0, SilenceSamples(sampleRate));
    for (std::uint16_t period : periods) {
        const std::uint32_t half = halfSamples(period);
        out.Fill(level, half);
        out.Fill(static_cast<std::int16_t>(-level), half);
    }
    out.Fill(0, SilenceSamples(sampleRate));
    out.Flush();
}

} // namespace tape
