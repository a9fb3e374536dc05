#include "tape_signal.h"

#include "bk_charset.h"
#include "tape_encoder.h"
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

namespace tape_test {
namespace {

class VectorSink : public tape::SampleSink {
public:
    explicit VectorSink(Samples &out) : out_(out) {}
    void Write(const std::int16_t *samples, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i)
            out_.push_back(samples[i] / 32768.0f);
    }

private:
    Samples &out_;
};

// Windowed-sinc interpolation of in at fractional position t, low-passed at
// cutoff (a share of the input's Nyquist frequency).
float Interpolate(const Samples &in, double t, double cutoff)
{
    const int taps = static_cast<int>(std::ceil(8 / cutoff));
    const auto centre = static_cast<long>(std::floor(t));
    double sum = 0;
    for (long k = centre - taps + 1; k <= centre + taps; ++k) {
        if (k < 0 || k >= static_cast<long>(in.size()))
            continue;
        const double x = t - static_cast<double>(k);
        const double arg = std::numbers::pi * cutoff * x;
        const double sinc = std::abs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
        const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / taps);
        sum += in[static_cast<std::size_t>(k)] * cutoff * sinc * window;
    }
    return static_cast<float>(sum);
}

void PutLe(std::vector<std::uint8_t> &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

tape::TapeProgram Program(const std::string &name, std::vector<std::uint8_t> data, std::uint16_t address)
{
    tape::TapeProgram program;
    program.address = address;
    program.name = tape::EncodeBkName(name).name;
    program.data = std::move(data);
    return program;
}

std::vector<std::uint8_t> EveryByteValue()
{
    std::vector<std::uint8_t> data(256);
    for (int i = 0; i < 256; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return data;
}

Samples Render(const tape::TapeProgram &program, int sampleRate)
{
    return RenderPeriods(tape::EncodeTapePeriods(program), sampleRate);
}

Samples RenderPeriods(const std::vector<std::uint16_t> &periods, int sampleRate)
{
    Samples out;
    VectorSink sink(out);
    tape::RenderTapeSignal(periods, sampleRate, sink);
    return out;
}

Samples Resample(const Samples &in, double inRate, double outRate)
{
    const double step = inRate / outRate;
    const double cutoff = std::min(1.0, outRate / inRate) * 0.9;
    Samples out(static_cast<std::size_t>(static_cast<double>(in.size()) / step));
    for (std::size_t j = 0; j < out.size(); ++j)
        out[j] = Interpolate(in, static_cast<double>(j) * step, cutoff);
    return out;
}

Samples ChangeSpeed(const Samples &in, double factor) { return Resample(in, factor, 1.0); }

Samples Wobble(const Samples &in, double depth, double periodSamples)
{
    Samples out;
    double t = 0;
    for (std::size_t j = 0; t < static_cast<double>(in.size()); ++j) {
        out.push_back(Interpolate(in, t, 0.9));
        t += 1.0 + depth * std::sin(2 * std::numbers::pi * static_cast<double>(j) / periodSamples);
    }
    return out;
}

Samples Scale(Samples in, float gain, float offset)
{
    for (float &x : in)
        x = x * gain + offset;
    return in;
}

Samples AddNoise(Samples in, double snrDb, unsigned seed)
{
    double power = 0;
    std::size_t active = 0;
    for (float x : in) {
        if (x != 0) {
            power += static_cast<double>(x) * x;
            ++active;
        }
    }
    const double sigma = std::sqrt(power / static_cast<double>(std::max<std::size_t>(active, 1)) / std::pow(10.0, snrDb / 10));
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, static_cast<float>(sigma));
    for (float &x : in)
        x += noise(random);
    return in;
}

std::vector<std::uint8_t> WavBytes(const Samples &interleaved, int channels, int sampleRate, int bits, bool isFloat)
{
    const int bytesPerSample = bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * static_cast<std::size_t>(bytesPerSample));
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, isFloat ? 3 : 1, 2);
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLe(out, static_cast<std::uint32_t>(sampleRate * channels * bytesPerSample), 4);
    PutLe(out, static_cast<std::uint32_t>(channels * bytesPerSample), 2);
    PutLe(out, static_cast<std::uint32_t>(bits), 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (float x : interleaved) {
        const double clamped = std::clamp(static_cast<double>(x), -1.0, 1.0);
        if (isFloat) {
            const auto f = static_cast<float>(clamped);
            std::uint32_t raw;
            std::memcpy(&raw, &f, 4);
            PutLe(out, raw, 4);
        } else if (bits == 8) {
            out.push_back(static_cast<std::uint8_t>(std::lround(128 + std::min(127.0, clamped * 128))));
        } else {
            const double full = std::ldexp(1.0, bits - 1);
            const auto value = static_cast<std::int32_t>(std::lround(std::min(full - 1, clamped * full)));
            PutLe(out, static_cast<std::uint32_t>(value), bytesPerSample);
        }
    }
    return out;
}

} // namespace tape_test
