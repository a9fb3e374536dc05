// bkbin wav and bkbin unwav on real files: the round trip through a WAV file
// under every fault of a real recording, and what each command refuses.
#include "bkbin.h"
#include "tape_encoder.h"
#include "tape_signal.h"
#include "temp_dir.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

using namespace tape_test;

namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun Bkbin(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const int status = args[0] == "wav" ? RunWavCommand(rest, out, err) : RunUnwavCommand(rest, out, err);
    return {status, out.str(), err.str()};
}

Samples ReadSamples(const std::string &path, int *rate)
{
    const Bytes bytes = ReadBytes(path);
    tape::MemorySource source(bytes.data(), bytes.size());
    tape::WavReader reader(source, tape::ChannelChoice::Mix);
    *rate = reader.Format().sampleRate;
    Samples samples(reader.Format().frames);
    for (std::size_t done = 0; done < samples.size();)
        done += reader.Read(samples.data() + done, samples.size() - done);
    return samples;
}

Samples Stereo(const Samples &mono)
{
    Samples out;
    for (float x : mono)
        out.insert(out.end(), {x, x});
    return out;
}

struct Fault {
    const char *name;
    std::function<Bytes(const Samples &, int rate)> wav;
};

class DoneWhen : public testing::TestWithParam<Fault> {};

// bkbin wav game.bin && bkbin unwav -f game.wav gives back game.bin byte for
// byte, with the recording spoiled in between.
TEST_P(DoneWhen, UnwavGivesBackTheSameBkBinFile)
{
    TempDir dir;
    const std::string game = dir.file("game.bin");
    const Bytes original = BkBinImage(01000, PatternBytes(700, 5));
    WriteBytes(game, original);
    ASSERT_EQ(Bkbin({"wav", "-q", game}).status, kExitSuccess);

    int rate = 0;
    const Samples clean = ReadSamples(dir.file("game.wav"), &rate);
    EXPECT_EQ(rate, 44100);
    WriteBytes(dir.file("game.wav"), GetParam().wav(clean, rate));

    const CommandRun run = Bkbin({"unwav", "-f", dir.file("game.wav")});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(ReadBytes(game), original);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.bin", "game.wav"}));
}

INSTANTIATE_TEST_SUITE_P(
    Tape, DoneWhen,
    testing::Values(
        Fault{"AsWritten", [](const Samples &s, int rate) { return WavBytes(s, 1, rate, 16); }},
        Fault{"ResampledTo11025", [](const Samples &s, int rate) { return WavBytes(Resample(s, rate, 11025), 1, 11025, 16); }},
        Fault{"TenPercentFast", [](const Samples &s, int rate) { return WavBytes(ChangeSpeed(s, 1.1), 1, rate, 16); }},
        Fault{"TenPercentSlow", [](const Samples &s, int rate) { return WavBytes(ChangeSpeed(s, 0.9), 1, rate, 16); }},
        Fault{"Noise20dB", [](const Samples &s, int rate) { return WavBytes(AddNoise(s, 20), 1, rate, 16); }},
        Fault{"Inverted", [](const Samples &s, int rate) { return WavBytes(Scale(s, -1), 1, rate, 16); }},
        Fault{"QuietWithDcOffset", [](const Samples &s, int rate) { return WavBytes(Scale(s, 0.06f, -0.2f), 1, rate, 16); }},
        Fault{"EightBitStereo", [](const Samples &s, int rate) { return WavBytes(Stereo(s), 2, rate, 8); }}),
    [](const testing::TestParamInfo<Fault> &info) { return std::string(info.param.name); });

TEST(WavCommand, NamesRateAndAddressOfPlainFiles)
{
    TempDir dir;
    WriteBytes(dir.file("prog.img"), PatternBytes(10));
    const CommandRun run = Bkbin({"wav", "-a", "40000", "-n", "Игра 1", "-r", "22050", dir.file("prog.img")});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_NE(run.out.find("prog.wav: \"Игра 1\", address 40000, length 12 (10 bytes)"), std::string::npos) << run.out;
    int rate = 0;
    ReadSamples(dir.file("prog.wav"), &rate);
    EXPECT_EQ(rate, 22050);

    ASSERT_EQ(Bkbin({"unwav", "-q", dir.file("prog.wav")}).status, kExitSuccess);
    EXPECT_EQ(ReadBytes(dir.file("Игра 1.bin")), BkBinImage(040000, PatternBytes(10)));
}

// A 65,535-byte program records and reads back, but its BK-BIN file is too
// large for convert, set-address, info and wav to read: unwav writes it and
// says so, as convert does of a result that large.
TEST(UnwavCommand, WarnsOfAProgramTooLargeToReadBack)
{
    TempDir dir;
    WriteBytes(dir.file("big.img"), PatternBytes(65535, 3));
    ASSERT_EQ(Bkbin({"wav", "-q", "-a", "1000", "-r", "22050", dir.file("big.img")}).status, kExitSuccess);
    const CommandRun run = Bkbin({"unwav", "-q", dir.file("big.wav")});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.err, "bkbin: " + dir.file("big.wav") + ": warning: the result " + dir.file("big.bin") +
                           " is 65539 bytes; BK-BIN files of 65536 bytes and more cannot be read back\n");
    EXPECT_EQ(ReadBytes(dir.file("big.bin")), BkBinImage(01000, PatternBytes(65535, 3)));
}

TEST(WavCommand, RefusesFilesItCannotRecord)
{
    TempDir dir;
    WriteBytes(dir.file("plain.img"), PatternBytes(10));
    WriteBytes(dir.file("a-name-of-twenty-chars.bin"), BkBinImage(01000, PatternBytes(10)));
    WriteBytes(dir.file("short.bin"), Bytes{0, 2, 9, 0, 1});
    WriteBytes(dir.file("old.bin"), BkBinImage(01000, PatternBytes(10)));
    WriteBytes(dir.file("old.wav"), Bytes{'o', 'l', 'd'});
    struct Case {
        const char *name;
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {"plain file without address", {"wav", dir.file("plain.img")}, kExitFileProblem,
         "bkbin: " + dir.file("plain.img") + ": a plain file needs its load address: -a ADDR\n"},
        {"file name too long for the tape", {"wav", dir.file("a-name-of-twenty-chars.bin")}, kExitFileProblem,
         "bkbin: " + dir.file("a-name-of-twenty-chars.bin") +
             ": the name 'a-name-of-twenty-chars': the name is longer than 16 characters; give another with -n NAME\n"},
        {"length field wrong", {"wav", dir.file("short.bin")}, kExitFileProblem,
         "bkbin: " + dir.file("short.bin") + ": not a BK-BIN file (header says 13 bytes, file holds 5)\n"},
        {"output exists", {"wav", dir.file("old.bin")}, kExitFileProblem,
         "bkbin: " + dir.file("old.bin") + ": output " + dir.file("old.wav") + " exists (use -f to replace it)\n"},
        {"input is a .wav file", {"wav", "-a", "1000", dir.file("old.wav")}, kExitFileProblem,
         "bkbin: " + dir.file("old.wav") + ": its recording would be written over it; rename it first\n"},
        {"missing input", {"wav", dir.file("none.bin")}, kExitFileProblem,
         "bkbin: " + dir.file("none.bin") + ": No such file or directory\n"},
        {"name the BK cannot show", {"wav", "-n", "Ёж", dir.file("old.bin")}, kExitUsage,
         "bkbin: -n Ёж: the name holds a character the BK cannot show: 'Ё'\nTry 'bkbin --help' for more information.\n"},
        {"rate too low", {"wav", "-r", "8000", dir.file("old.bin")}, kExitUsage,
         "bkbin: the rate '8000' is not a number of samples a second from 22050 to 96000\nTry 'bkbin --help' for more information.\n"},
        {"address not octal", {"wav", "-a", "1009", dir.file("plain.img")}, kExitUsage,
         "bkbin: the address '1009' is not octal; use only the digits 0 to 7\nTry 'bkbin --help' for more information.\n"},
        {"no files", {"wav", "-f"}, kExitUsage, "bkbin: missing file operand\nTry 'bkbin --help' for more information.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = Bkbin(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(ReadBytes(dir.file("old.wav")), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a-name-of-twenty-chars.bin", "old.bin", "old.wav", "plain.img", "short.bin"}));
}

// Two programs of one recording: the same name twice, then an empty name;
// the second of each pair and the empty one get numbers, and an existing
// file is kept without -f.
TEST(UnwavCommand, NumbersNamesThatAreEmptyOrTaken)
{
    TempDir dir;
    Samples recording;
    for (const char *name : {"TWIN", "TWIN", ""}) {
        const Samples part = Render(Program(name, {1, 2, 3}), 44100);
        recording.insert(recording.end(), part.begin(), part.end());
    }
    WriteBytes(dir.file("tape.wav"), WavBytes(recording, 1, 44100, 16));
    WriteBytes(dir.file("TWIN.bin"), Bytes{'k', 'e', 'e', 'p'});
    const CommandRun run = Bkbin({"unwav", "--json-lines", dir.file("tape.wav")});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"TWIN-2.bin", "TWIN-3.bin", "TWIN.bin", "tape-1.bin", "tape.wav"}));
    EXPECT_EQ(ReadBytes(dir.file("TWIN.bin")), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(ReadBytes(dir.file("tape-1.bin")), BkBinImage(01000, {1, 2, 3}));
    const std::string first = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(first, "{\"file\": " + ("\"" + dir.file("tape.wav") + "\"") +
                         ", \"position_seconds\": 0.5, \"name\": \"TWIN\", \"address\": 512, \"address_octal\": \"1000\", "
                         "\"length\": 3, \"length_octal\": \"3\", \"checksum_good\": true, \"output\": \"" +
                         dir.file("TWIN-2.bin") + "\"}");
}

TEST(UnwavCommand, WritesABadChecksumOnlyWhenAskedTo)
{
    TempDir dir;
    tape::TapeProgram program = Program("BAD", {1, 2, 3});
    std::vector<std::uint16_t> periods = tape::EncodeTapePeriods(program);
    const std::size_t checksumLowBit = (4096 + 3) + (8 + 3) + 16 * tape::kHeaderSize + (8 + 3) + 16 * 3;
    periods[checksumLowBit] = periods[checksumLowBit] == tape::kZeroPeriod ? tape::kOnePeriod : tape::kZeroPeriod;
    const Samples samples = RenderPeriods(periods, 44100);
    WriteBytes(dir.file("bad.wav"), WavBytes(samples, 1, 44100, 16));

    const CommandRun refused = Bkbin({"unwav", dir.file("bad.wav")});
    EXPECT_EQ(refused.status, kExitFileProblem);
    EXPECT_EQ(refused.err, "bkbin: " + dir.file("bad.wav") +
                               ": at 0.5 s: \"BAD\" has a bad checksum (stored 7, computed 6); not written, --keep-bad writes it\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"bad.wav"});

    const CommandRun json = Bkbin({"unwav", "--json-lines", dir.file("bad.wav")});
    EXPECT_NE(json.out.find("\"checksum_good\": false, \"output\": null}\n{\"file\": "), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"error\": \"at 0.5 s: \\\"BAD\\\" has a bad checksum"), std::string::npos) << json.out;

    const CommandRun kept = Bkbin({"unwav", "--keep-bad", "-q", dir.file("bad.wav")});
    EXPECT_EQ(kept.status, kExitFileProblem);
    EXPECT_EQ(kept.out, "");
    EXPECT_EQ(ReadBytes(dir.file("BAD.bin")), BkBinImage(01000, {1, 2, 3}));
}

TEST(UnwavCommand, ExplainsRecordingsWithoutAProgram)
{
    TempDir dir;
    WriteBytes(dir.file("text.wav"), Bytes{'h', 'e', 'l', 'l', 'o'});
    WriteBytes(dir.file("silence.wav"), WavBytes(Samples(8000), 1, 8000, 16));
    Samples cut = Render(Program("CUT", PatternBytes(300)), 44100);
    cut.resize(cut.size() / 2);
    WriteBytes(dir.file("cut.wav"), WavBytes(cut, 1, 44100, 16));
    char cutAt[16]; // reading fails where the sound ends
    std::snprintf(cutAt, sizeof cutAt, "%.1f", static_cast<double>(cut.size()) / 44100);
    struct Case {
        const char *name;
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {"not a recording", {"unwav", dir.file("text.wav")}, kExitFileProblem, "bkbin: " + dir.file("text.wav") + ": not a WAV file\n"},
        {"silence", {"unwav", dir.file("silence.wav")}, kExitFileProblem,
         "bkbin: " + dir.file("silence.wav") + ": no program found: no BK tape signal in 1.0 s of sound\n"},
        {"cut short", {"unwav", dir.file("cut.wav")}, kExitFileProblem,
         "bkbin: " + dir.file("cut.wav") + ": no program could be read; reading failed at " + std::string(cutAt) + " s: the recording ends in the middle of a program\n"},
        {"missing", {"unwav", dir.file("none.wav")}, kExitFileProblem, "bkbin: " + dir.file("none.wav") + ": No such file or directory\n"},
        {"bad channel", {"unwav", "--channel", "C", dir.file("cut.wav")}, kExitUsage,
         "bkbin: --channel takes L or R, not 'C'\nTry 'bkbin --help' for more information.\n"},
        {"JSON and quiet", {"unwav", "--json", "-q", dir.file("cut.wav")}, kExitUsage,
         "bkbin: unwav takes either --json or -q, not both\nTry 'bkbin --help' for more information.\n"},
        {"no files", {"unwav", "--json"}, kExitUsage, "bkbin: missing file operand\nTry 'bkbin --help' for more information.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = Bkbin(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
