// A recording made here from the format's description alone, without the
// encoder: each period as its two unequal halves (high first), a BK running
// a little slow, 32-bit float samples, stereo with the tape on the right
// channel and noise on the left.
#include "bk_charset.h"
#include "tape_recording.h"
#include "tape_signal.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class IndependentRecorder {
public:
    explicit IndependentRecorder(double sampleRate, double unitSeconds) : samplesPerUnit_(sampleRate * unitSeconds) {}

    void Period(int highUnits, int lowUnits)
    {
        Level(0.7f, highUnits);
        Level(-0.7f, lowUnits);
    }
    void Zero() { Period(23, 22); }
    void One() { Period(51, 51); }
    void Marker(int zeros, int firstExtra = 0)
    {
        Period(23 + firstExtra, 22);
        for (int i = 1; i < zeros; ++i)
            Zero();
        Period(105, 100);
        One();
        Period(24, 22);
    }
    void Byte(int value)
    {
        for (int bit = 0; bit < 8; ++bit) {
            if ((value >> bit) & 1)
                One();
            else
                Zero();
            Zero();
        }
    }
    void Silence(int units) { Level(0.0f, units); }

    std::vector<float> samples;

private:
    void Level(float level, int units)
    {
        time_ += units * samplesPerUnit_;
        while (static_cast<double>(samples.size()) < time_)
            samples.push_back(level);
    }
    double samplesPerUnit_;
    double time_ = 0;
};

TEST(IndependentSignal, DecodesAsTheFormatDescribesIt)
{
    const std::vector<int> data = {'H', 'E', 'L', 'L', 'O', 0, 0377, 0200};
    // ИГРА in KOI-8 codes, then blanks.
    const int name[16] = {0351, 0347, 0362, 0341, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    unsigned sum = 0;
    for (int value : data)
        sum += static_cast<unsigned>(value);
    while (sum > 0xFFFF)
        sum = (sum & 0xFFFF) + (sum >> 16);

    IndependentRecorder tape(48000, 1.0 / 120000); // about 6% slower than the nominal 1/128,000 s
    tape.Silence(20000);
    tape.Marker(4096);
    tape.Marker(8);
    for (int value : {0, 2, static_cast<int>(data.size()), 0}) // address 1000 (octal), length
        tape.Byte(value);
    for (int c : name)
        tape.Byte(c);
    tape.Marker(8);
    for (int value : data)
        tape.Byte(value);
    tape.Byte(static_cast<int>(sum & 0xFF));
    tape.Byte(static_cast<int>(sum >> 8));
    tape.Marker(256, 256);
    tape.Silence(20000);

    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    std::vector<float> stereo;
    for (float x : tape.samples) {
        stereo.push_back(noise(random));
        stereo.push_back(x);
    }
    const std::vector<std::uint8_t> wav = tape_test::WavBytes(stereo, 2, 48000, 32, true);
    tape::MemorySource source(wav.data(), wav.size());
    const tape::TapeRecording recording = tape::ReadTapeRecording(source, tape::ChannelChoice::Right);

    ASSERT_EQ(recording.result.programs.size(), 1u);
    const tape::DecodedProgram &got = recording.result.programs[0];
    EXPECT_TRUE(got.checksumGood);
    EXPECT_EQ(got.storedChecksum, sum);
    EXPECT_EQ(got.program.address, 01000);
    EXPECT_EQ(std::vector<int>(got.program.data.begin(), got.program.data.end()), data);
    EXPECT_EQ(tape::DecodeBkName(got.program.name), "ИГРА");
    EXPECT_NEAR(got.positionSeconds, 20000.0 / 120000, 0.001);
}

} // namespace
