#include "tape_decoder.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tape {
namespace {

constexpr float kThresholdShare = 0.33f; // of the recent peak
constexpr float kThresholdFloor = 0.01f; // below this nothing is signal
constexpr double kDcTimeConstant = 0.02;
constexpr double kEnvelopeTimeConstant = 0.05;
constexpr double kMinDetectionRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A pilot tone is this many even half-periods at least (of 8192).
constexpr std::size_t kMinPilotHalves = 1500;
// Pilot speeds accepted, against the nominal one.
constexpr double kMinSpeed = 0.5;
constexpr double kMaxSpeed = 2.0;
// How far a pilot period may stray from the running mean; a few may stray
// further, short of the marker's long period.
constexpr double kPilotTolerance = 0.3;
constexpr double kStrayTolerance = 0.7;
constexpr int kMaxStrays = 2;
// The marker's long half-period, in pilot half-periods (nominally 4.6).
constexpr double kLongHalfFrom = 2.5;
// Period classes, in "0" periods: "0" is 1, "1" about 2.27, long about 4.56.
constexpr double kOneFrom = 1.55;
constexpr double kLongFrom = 3.3;
constexpr double kGapFrom = 8.0;
// How quickly the "0" period follows a drifting speed.
constexpr double kDriftGain = 0.05;
// A block marker is this many "0" periods at most before its long period.
constexpr int kMaxMarkerZeros = 64;

enum class Period { Zero, One, Long, Bad };

class ReadError {
public:
    ReadError(std::size_t index, std::string reason) : index(index), reason(std::move(reason)) {}
    std::size_t index;
    std::string reason;
};

// Reads periods from the half-periods at a known pairing and speed.
class PeriodReader {
public:
    PeriodReader(const HalfPeriods &halves, std::size_t pos, double zeroPeriod)
        : halves_(halves), pos_(pos), zero_(zeroPeriod)
    {
    }

    std::size_t Position() const { return pos_; }

    Period Next(double *length = nullptr)
    {
        if (pos_ + 1 >= halves_.size())
            throw ReadError(pos_, "the recording ends in the middle of a program");
        const double p = static_cast<double>(halves_[pos_]) + halves_[pos_ + 1];
        pos_ += 2;
        if (length)
            *length = p;
        const double r = p / zero_;
        if (r < 0.4 || r >= kGapFrom)
            return Period::Bad;
        if (r < kOneFrom) {
            zero_ += kDriftGain * (p - zero_);
            return Period::Zero;
        }
        return r < kLongFrom ? Period::One : Period::Long;
    }

    void ExpectMarkerEnd()
    {
        if (Next() != Period::One || Next() != Period::Zero)
            throw ReadError(pos_, "a damaged marker");
    }

    // A run of "0" periods, the long period and the marker's end.
    void Marker()
    {
        for (int zeros = 0;; ++zeros) {
            const Period p = Next();
            if (p == Period::Long)
                break;
            if (p != Period::Zero || zeros > kMaxMarkerZeros)
                throw ReadError(pos_, "no block marker where one belongs");
        }
        ExpectMarkerEnd();
    }

    std::uint8_t Byte()
    {
        unsigned value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const Period data = Next();
            if (data != Period::Zero && data != Period::One)
                throw ReadError(pos_, "an unreadable bit");
            if (Next() != Period::Zero)
                throw ReadError(pos_, "lost the bit timing");
            value |= (data == Period::One ? 1u : 0u) << bit;
        }
        return static_cast<std::uint8_t>(value);
    }

    std::uint16_t Word()
    {
        const std::uint8_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }

private:
    const HalfPeriods &halves_;
    std::size_t pos_;
    double zero_;
};

struct Pilot {
    std::size_t start = 0; // first half-period of the pilot
    std::size_t end = 0;   // first half-period after it (the long period's)
    double zeroPeriod = 0;
};

// The next pilot tone from index from on: a long run of even periods at a
// plausible speed. Periods are taken as sums of neighbouring half-periods,
// whose errors cancel when noise moves an edge; a stray period or two inside
// the tone is passed over.
std::optional<Pilot> FindPilot(const HalfPeriods &halves, std::size_t from, double nominalHalf)
{
    std::size_t start = from;
    std::size_t count = 0;
    int strays = 0;
    double sum = 0;
    for (std::size_t i = from; i + 1 < halves.size(); ++i) {
        const double period = static_cast<double>(halves[i]) + halves[i + 1];
        const double mean = count ? sum / static_cast<double>(count) : period;
        const double deviation = std::abs(period - mean) / mean;
        if (deviation <= kPilotTolerance) {
            sum += period;
            ++count;
            strays = 0;
            continue;
        }
        if (deviation < kStrayTolerance && strays < kMaxStrays && count > 0) {
            ++strays;
            continue;
        }
        const double meanHalf = mean / 2;
        if (count >= kMinPilotHalves && meanHalf > kMinSpeed * nominalHalf && meanHalf < kMaxSpeed * nominalHalf) {
            // The marker's long period starts with the first long half-period.
            std::size_t end = i;
            while (end < i + 2 && halves[end] < kLongHalfFrom * meanHalf)
                ++end;
            return Pilot{start, end, mean};
        }
        start = i + 1;
        count = 0;
        strays = 0;
        sum = 0;
    }
    return std::nullopt;
}

// Reads the program after a pilot tone; end receives the half-period after it.
DecodedProgram ReadProgram(const HalfPeriods &halves, const Pilot &pilot, std::size_t &end)
{
    PeriodReader reader(halves, pilot.end, pilot.zeroPeriod);
    if (reader.Next() != Period::Long)
        throw ReadError(pilot.end, "no marker after the pilot tone");
    reader.ExpectMarkerEnd();
    reader.Marker();
    DecodedProgram decoded;
    TapeProgram &program = decoded.program;
    program.address = reader.Word();
    const std::uint16_t length = reader.Word();
    for (std::uint8_t &c : program.name)
        c = reader.Byte();
    reader.Marker();
    program.data.resize(length);
    for (std::uint8_t &value : program.data)
        value = reader.Byte();
    decoded.storedChecksum = reader.Word();
    decoded.checksumGood = decoded.storedChecksum == TapeChecksum(program.data);
    end = reader.Position();
    return decoded;
}

} // namespace

void HalfPeriods::Add(double samples)
{
    const double scaled = std::max(0.0, samples * kScale);
    if (scaled < kLong - 1) {
        units_.push_back(static_cast<std::uint16_t>(std::lround(scaled)));
    } else {
        long_.push_back({units_.size(), samples});
        units_.push_back(kLong);
    }
}

double HalfPeriods::Exact(std::size_t i) const
{
    if (units_[i] != kLong)
        return (*this)[i];
    const auto found = std::lower_bound(long_.begin(), long_.end(), i,
                                        [](const LongHalf &half, std::size_t index) { return half.index < index; });
    return found->samples;
}

TapeDecoder::TapeDecoder(double sampleRate)
{
    factor_ = std::max(1, static_cast<int>(std::ceil(kMinDetectionRate / sampleRate)));
    sampleRate_ = sampleRate * factor_;
    dcPoleFactor_ = static_cast<float>(std::exp(-1.0 / (kDcTimeConstant * sampleRate_)));
    envelopeDecay_ = static_cast<float>(std::exp(-1.0 / (kEnvelopeTimeConstant * sampleRate_)));
    // Hann-windowed sinc weights for the output points j / factor_ past the
    // middle of the history.
    constexpr int taps = kInterpolationTaps;
    for (int j = 0; j < factor_; ++j) {
        for (int m = 0; m < 2 * taps; ++m) {
            const double x = static_cast<double>(j) / factor_ - (m - (taps - 1));
            const double arg = kPi * x;
            const double sinc = std::abs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
            kernel_.push_back(static_cast<float>(sinc * (0.5 + 0.5 * std::cos(kPi * x / taps))));
        }
    }
}

void TapeDecoder::AddSamples(const float *samples, std::size_t count)
{
    if (factor_ == 1) {
        for (std::size_t i = 0; i < count; ++i)
            Detect(samples[i]);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            Upsample(samples[i]);
    }
}

void TapeDecoder::Upsample(float x)
{
    constexpr std::size_t length = 2 * kInterpolationTaps;
    history_.push_back(x);
    if (history_.size() < length)
        return;
    for (int j = 0; j < factor_; ++j) {
        const float *weights = &kernel_[static_cast<std::size_t>(j) * length];
        float y = 0;
        for (std::size_t m = 0; m < length; ++m)
            y += weights[m] * history_[m];
        Detect(y);
    }
    history_.erase(history_.begin());
}

void TapeDecoder::Detect(float x)
{
    const float previous = filtered_;
    filtered_ = x - previousInput_ + dcPoleFactor_ * filtered_;
    previousInput_ = x;
    const float y = filtered_;

    const float magnitude = std::abs(y);
    envelope_ = magnitude > envelope_ ? magnitude : envelope_ * envelopeDecay_;
    if ((y >= 0) != (previous >= 0) && sampleIndex_ > 0)
        crossing_ = static_cast<double>(sampleIndex_ - 1) + previous / (previous - y);
    ++sampleIndex_;

    const float threshold = std::max(kThresholdShare * envelope_, kThresholdFloor);
    const int side = y > threshold ? 1 : y < -threshold ? -1 : 0;
    if (side == 0 || side == side_)
        return;
    if (side_ != 0) {
        if (lastEdge_ >= 0)
            halves_.Add(crossing_ - lastEdge_);
        else
            firstEdge_ = crossing_;
        lastEdge_ = crossing_;
    }
    side_ = side;
}

TapeReadResult TapeDecoder::Finish()
{
    for (int i = 0; i < kInterpolationTaps && factor_ > 1; ++i)
        Upsample(0.0f); // the last samples still in the history
    TapeReadResult result;
    const double nominalHalf = 0.5 * kZeroPeriod * kUnitSeconds * sampleRate_;
    // Seconds at the start of half-period i; the scan only moves forward.
    std::size_t known = 0;
    double knownSamples = firstEdge_;
    const auto secondsAt = [&](std::size_t i) {
        for (; known < i && known < halves_.size(); ++known)
            knownSamples += halves_.Exact(known);
        return knownSamples / sampleRate_;
    };

    std::size_t from = 0;
    while (const std::optional<Pilot> pilot = FindPilot(halves_, from, nominalHalf)) {
        const double position = secondsAt(pilot->start);
        try {
            DecodedProgram decoded = ReadProgram(halves_, *pilot, from);
            decoded.positionSeconds = position;
            result.programs.push_back(std::move(decoded));
        } catch (const ReadError &error) {
            result.failures.push_back({secondsAt(std::max(error.index, pilot->start)), error.reason});
            from = std::max(error.index, pilot->end);
        }
    }
    return result;
}

} // namespace tape
