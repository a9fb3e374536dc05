#include "tape_program_finder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tape {
namespace {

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
// The first storage for a program's half-periods; doubled as needed, so that
// the last step reaches kMaxProgramHalves and never goes past it.
constexpr std::size_t kFirstCollection = ProgramFinder::kMaxProgramHalves / 256 + 1;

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
    PeriodReader(const std::vector<float> &halves, double zeroPeriod) : halves_(halves), zero_(zeroPeriod) {}

    std::size_t Position() const { return pos_; }

    Period Next()
    {
        if (pos_ + 1 >= halves_.size())
            throw ReadError(pos_, "the recording ends in the middle of a program");
        const double p = static_cast<double>(halves_[pos_]) + halves_[pos_ + 1];
        pos_ += 2;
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
            if (p != Period::Zero || zeros > ProgramFinder::kMaxMarkerZeros)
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
    const std::vector<float> &halves_;
    std::size_t pos_ = 0;
    double zero_;
};

// Reads the program whose half-periods start with the marker's long period.
DecodedProgram ReadProgram(PeriodReader &reader)
{
    if (reader.Next() != Period::Long)
        throw ReadError(0, "no marker after the pilot tone");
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
    return decoded;
}

} // namespace

ProgramFinder::ProgramFinder(double sampleRate)
    : sampleRate_(sampleRate), nominalHalf_(0.5 * kZeroPeriod * kUnitSeconds * sampleRate)
{
}

void ProgramFinder::Add(float halfSamples)
{
    if (collecting_)
        Collect(halfSamples);
    else
        Seek(halfSamples);
}

// The next pilot tone: a long run of even periods at a plausible speed.
// Periods are taken as sums of neighbouring half-periods, whose errors
// cancel when noise moves an edge; a stray period or two inside the tone is
// passed over.
void ProgramFinder::Seek(float half)
{
    const double start = position_;
    position_ += half;
    if (!havePrevious_) {
        havePrevious_ = true;
        previous_ = half;
        previousStart_ = start;
        RestartRun(start);
        return;
    }
    const double period = static_cast<double>(previous_) + half;
    const double mean = runCount_ ? runSum_ / static_cast<double>(runCount_) : period;
    const double deviation = std::abs(period - mean) / mean;
    if (deviation <= kPilotTolerance) {
        runSum_ += period;
        ++runCount_;
        strays_ = 0;
    } else if (deviation < kStrayTolerance && strays_ < kMaxStrays && runCount_ > 0) {
        ++strays_;
    } else {
        const double meanHalf = mean / 2;
        if (runCount_ >= kMinPilotHalves && meanHalf > kMinSpeed * nominalHalf_ &&
            meanHalf < kMaxSpeed * nominalHalf_) {
            StartProgram(mean, meanHalf, half, start);
            return;
        }
        RestartRun(start);
    }
    previous_ = half;
    previousStart_ = start;
}

void ProgramFinder::RestartRun(double start)
{
    runStart_ = start;
    runCount_ = 0;
    runSum_ = 0;
    strays_ = 0;
}

// The pilot tone has ended with the period of previous_ and half: the
// program starts with the first long half-period among them, or with the
// next half-period.
void ProgramFinder::StartProgram(double meanPeriod, double meanHalf, float half, double halfStart)
{
    collecting_ = true;
    havePrevious_ = false;
    pilotStart_ = runStart_;
    zeroPeriod_ = meanPeriod;
    collected_.clear();
    collected_.reserve(kFirstCollection);
    const double longHalf = kLongHalfFrom * meanHalf;
    if (previous_ >= longHalf) {
        // previous_ is part of a period of the tone, so it is no pause
        programStart_ = previousStart_;
        collected_.push_back(previous_);
        Collect(half);
    } else if (half >= longHalf) {
        programStart_ = halfStart;
        Collect(half);
    } else {
        programStart_ = position_;
    }
}

void ProgramFinder::Collect(float half)
{
    if (collected_.size() == collected_.capacity())
        collected_.reserve(std::min(kMaxProgramHalves, 2 * collected_.capacity()));
    collected_.push_back(half);
    // A half-period this long makes a period no program holds, so reading
    // cannot pass it; nor can it go further than the longest program.
    if (half >= kGapFrom * zeroPeriod_ || collected_.size() == kMaxProgramHalves)
        ReadCollected();
}

double ProgramFinder::PositionOf(std::size_t collectedIndex) const
{
    double position = programStart_;
    for (std::size_t i = 0; i < collectedIndex && i < collected_.size(); ++i)
        position += collected_[i];
    return position;
}

// Reads the program from the half-periods collected after its pilot tone,
// then searches what follows it (or follows the place where reading failed)
// for the next pilot tone.
void ProgramFinder::ReadCollected()
{
    PeriodReader reader(collected_, zeroPeriod_);
    std::size_t resume = 0;
    try {
        DecodedProgram decoded = ReadProgram(reader);
        decoded.positionSeconds = pilotStart_ / sampleRate_;
        found_.programs.push_back(std::move(decoded));
        resume = reader.Position();
    } catch (const ReadError &error) {
        found_.failures.push_back({PositionOf(error.index) / sampleRate_, error.reason});
        resume = error.index;
    }
    collecting_ = false;
    position_ = PositionOf(resume);
    if (replaying_) {
        // The collected half-periods are the last ones replayed: step back
        // over the rest of them instead of replaying within the replay.
        replayNext_ -= collected_.size() - resume;
        collected_.clear();
        return;
    }
    replay_ = std::move(collected_);
    collected_ = {};
    replaying_ = true;
    for (replayNext_ = resume; replayNext_ < replay_.size();)
        Add(replay_[replayNext_++]);
    replaying_ = false;
    replay_ = {};
}

TapeReadResult ProgramFinder::Finish()
{
    // What has been collected is all there is.
    while (collecting_)
        ReadCollected();
    return std::move(found_);
}

} // namespace tape
