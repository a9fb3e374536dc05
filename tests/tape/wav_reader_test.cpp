#include "tape_recording.h"
#include "tape_signal.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tape_test;

namespace {

// A 256-byte program, read back from WAV files of every sample format.
struct FormatCase {
    const char *name;
    int channels;
    int bits;
    bool isFloat;
    tape::ChannelChoice channel;
};

class WavFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, CarryTheProgram)
{
    const FormatCase &c = GetParam();
    const tape::TapeProgram program = Program("FORMATS", EveryByteValue());
    const Samples mono = Render(program, 22050);
    Samples interleaved;
    for (float x : mono) {
        if (c.channels == 1) {
            interleaved.push_back(x);
        } else if (c.channel == tape::ChannelChoice::Mix) { // the same signal, half level, on both
            interleaved.insert(interleaved.end(), {0.5f * x, 0.5f * x});
        } else { // the other channel holds a louder, unrelated tone
            const float other = 0.95f * static_cast<float>((interleaved.size() / 7) % 2 ? 1 : -1);
            interleaved.push_back(c.channel == tape::ChannelChoice::Left ? x : other);
            interleaved.push_back(c.channel == tape::ChannelChoice::Left ? other : x);
        }
    }
    const std::vector<std::uint8_t> wav = WavBytes(interleaved, c.channels, 22050, c.bits, c.isFloat);
    tape::MemorySource source(wav.data(), wav.size());
    const tape::TapeRecording recording = tape::ReadTapeRecording(source, c.channel);

    EXPECT_EQ(recording.format.channels, c.channels);
    EXPECT_EQ(recording.format.bitsPerSample, c.bits);
    EXPECT_EQ(recording.format.frames, mono.size());
    ASSERT_EQ(recording.result.programs.size(), 1u);
    EXPECT_EQ(recording.result.programs[0].program.data, program.data);
}

INSTANTIATE_TEST_SUITE_P(Tape, WavFormats,
                         testing::Values(FormatCase{"Pcm8Mono", 1, 8, false, tape::ChannelChoice::Mix},
                                         FormatCase{"Pcm8StereoMixed", 2, 8, false, tape::ChannelChoice::Mix},
                                         FormatCase{"Pcm16StereoLeft", 2, 16, false, tape::ChannelChoice::Left},
                                         FormatCase{"Pcm24StereoRight", 2, 24, false, tape::ChannelChoice::Right},
                                         FormatCase{"Pcm24Mono", 1, 24, false, tape::ChannelChoice::Mix},
                                         FormatCase{"Pcm32Mono", 1, 32, false, tape::ChannelChoice::Mix},
                                         FormatCase{"Float32Mono", 1, 32, true, tape::ChannelChoice::Mix}),
                         [](const testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

std::vector<std::uint8_t> SmallWav(int channels = 1, int rate = 8000, int bits = 16)
{
    return WavBytes(Samples(100 * static_cast<std::size_t>(channels), 0.25f), channels, rate, bits);
}

void PutLe16(std::vector<std::uint8_t> &bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Chunks the reader passes over, and the extensible format header.
TEST(WavReader, SkipsOtherChunksAndReadsExtensibleHeaders)
{
    std::vector<std::uint8_t> wav = SmallWav();
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    wav.insert(wav.begin() + 36, list.begin(), list.end()); // odd size, padded
    tape::MemorySource source(wav.data(), wav.size());
    tape::WavReader reader(source, tape::ChannelChoice::Mix);
    std::vector<float> samples(1000);
    ASSERT_EQ(reader.Read(samples.data(), samples.size()), 100u);
    EXPECT_NEAR(samples[99], 0.25f, 1e-4f);
    EXPECT_EQ(reader.Read(samples.data(), samples.size()), 0u);

    std::vector<std::uint8_t> extensible = SmallWav();
    PutLe16(extensible, 16, 40); // a 40-byte format chunk whose sub-format says PCM
    PutLe16(extensible, 20, 0xFFFE);
    std::vector<std::uint8_t> extra(24, 0);
    extra[8] = 1;
    extensible.insert(extensible.begin() + 36, extra.begin(), extra.end());
    tape::MemorySource source2(extensible.data(), extensible.size());
    EXPECT_EQ(tape::WavReader(source2, tape::ChannelChoice::Mix).Format().frames, 100u);
}

TEST(WavReader, RefusesWhatItCannotReadWithAClearReason)
{
    std::vector<std::uint8_t> cut = SmallWav();
    cut.resize(cut.size() - 1);
    std::vector<std::uint8_t> adpcm = SmallWav();
    PutLe16(adpcm, 20, 2);
    std::vector<std::uint8_t> dataFirst = SmallWav();
    std::memcpy(&dataFirst[12], "data", 4);
    const std::string text = "Just a text file, not a recording.";
    struct Case {
        const char *name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    } cases[] = {
        {"empty", {}, "not a WAV file"},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end()), "not a WAV file"},
        {"header only", std::vector<std::uint8_t>(cut.begin(), cut.begin() + 12), "the WAV file has no format chunk"},
        {"format cut short", std::vector<std::uint8_t>(cut.begin(), cut.begin() + 30), "the WAV file is cut short"},
        {"no sound chunk", std::vector<std::uint8_t>(cut.begin(), cut.begin() + 36), "the WAV file holds no sound (cut short?)"},
        {"sound cut short", cut, "the WAV file is cut short: 199 of 200 bytes of sound"},
        {"compressed", adpcm, "the WAV file is not PCM (format 2)"},
        {"sound before format", dataFirst, "the WAV file's sound comes before its format"},
        {"three channels", SmallWav(3), "the WAV file has 3 channels (1 or 2 are read)"},
        {"rate too low", SmallWav(1, 7999), "the WAV file's rate of 7999 samples a second is outside 8000 to 96000"},
        {"rate too high", SmallWav(1, 192000), "the WAV file's rate of 192000 samples a second is outside 8000 to 96000"},
        {"float of 64 bits", WavBytes(Samples(10), 1, 8000, 64, true), "the WAV file has 64-bit samples (only 32-bit float is read)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tape::MemorySource source(c.bytes.data(), c.bytes.size());
        try {
            tape::ReadTapeRecording(source, tape::ChannelChoice::Mix);
            ADD_FAILURE() << "accepted";
        } catch (const tape::WavError &error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

} // namespace
