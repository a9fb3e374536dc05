#include "tape_decoder.h"

#include <algorithm>
#include <cmath>

namespace tape {
namespace {

constexpr float kThresholdShare = 0.33f; // of the recent peak
constexpr float kThresholdFloor = 0.01f; // below this nothing is signal
constexpr double kDcTimeConstant = 0.02;
constexpr double kEnvelopeTimeConstant = 0.05;
constexpr double kMinDetectionRate = 22050;
constexpr double kPi = 3.14159265358979323846;

} // namespace

TapeDecoder::TapeDecoder(double sampleRate)
    : factor_(std::max(1, static_cast<int>(std::ceil(kMinDetectionRate / sampleRate)))),
      sampleRate_(sampleRate * factor_), finder_(sampleRate_)
{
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
            finder_.Add(static_cast<float>(crossing_ - lastEdge_));
        else
            finder_.Start(crossing_);
        lastEdge_ = crossing_;
    }
    side_ = side;
}

TapeReadResult TapeDecoder::Finish()
{
    for (int i = 0; i < kInterpolationTaps && factor_ > 1; ++i)
        Upsample(0.0f); // the last samples still in the history
    return finder_.Finish();
}

} // namespace tape
