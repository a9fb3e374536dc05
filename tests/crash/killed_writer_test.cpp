// Runs bkbin again and again, killing the writer at random moments: a
// rewritten file is always either the version before or the version after,
// byte for byte; a new output is either absent or whole; and a killed writer
// leaves no file behind, with nothing cleaning up after it. The only moment
// that can leave one is between linking the finished file under a temporary
// name and swapping it with its target (the leftover holds the new version),
// or between the swap and removing that name again (it holds the old one);
// such leftovers are counted.
#include "child_process.h"
#include "hard_disk_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr int kRounds = 300;
// Enough for every round of the slowest writer under the sanitizers; it keeps
// a broken writer from holding the suite for ever. On a busy machine the
// budget may end the kills early, but never before kFewestRounds of them.
constexpr auto kTimeBudget = std::chrono::seconds(400);
constexpr int kFewestRounds = kRounds / 3;

std::string Octal(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%o", value);
    return text;
}

unsigned AddressOf(const Bytes &image)
{
    return image[0] | (image[1] << 8);
}

Bytes WithAddress(Bytes image, unsigned address)
{
    image[0] = static_cast<unsigned char>(address & 0xFF);
    image[1] = static_cast<unsigned char>(address >> 8);
    return image;
}

std::vector<std::string> SetAddressCommand(const std::string &file, unsigned address)
{
    return {BKBIN_PATH, "set-address", "-a", Octal(address), file};
}

// How long one uninterrupted run takes here: the median of a few runs.
microseconds TypicalRunTime(const std::function<std::vector<std::string>(unsigned)> &command)
{
    std::vector<microseconds> times;
    for (unsigned i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        EXPECT_EQ(RunProgram(command(i)).exitStatus, 0);
        times.push_back(std::chrono::duration_cast<microseconds>(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The names in dir other than `expected`: each must be a temporary name of
// target, holding one of the two versions; counted and removed by the test.
int TakeLeftovers(const TempDir &dir, const std::vector<std::string> &expected, const std::string &target,
                  const Bytes &before, const Bytes &wanted)
{
    int leftovers = 0;
    for (const std::string &name : dir.entries()) {
        if (std::find(expected.begin(), expected.end(), name) != expected.end())
            continue;
        EXPECT_TRUE(name.starts_with("." + target + ".") && name.ends_with(".tmp")) << "stray file " << name;
        const Bytes left = ReadBytes(dir.file(name));
        EXPECT_TRUE(left == wanted || left == before) << "a leftover holds a whole version";
        std::filesystem::remove(dir.file(name));
        ++leftovers;
    }
    return leftovers;
}

// One round of killing: the command to run, and what the file holds if it finishes.
struct KillRound {
    std::vector<std::string> command;
    Bytes wanted;
};

// Runs the rounds, each killed at a random moment up to a little past a typical
// run: the file at path must always hold the version before or after.
void KillRounds(const TempDir &dir, const std::string &name, unsigned seed, microseconds typical,
                const std::function<KillRound(int round, const Bytes &current)> &makeRound, const char *what)
{
    Bytes current = ReadBytes(dir.file(name));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, typical.count() * 6 / 5);
    bool sawOld = false, sawNew = false;
    int rounds = 0, leftovers = 0;
    const auto deadline = Clock::now() + kTimeBudget;
    for (; rounds < kRounds && Clock::now() < deadline; ++rounds) {
        const KillRound round = makeRound(rounds, current);
        RunProgram(round.command, microseconds(delay(random)));

        const Bytes found = ReadBytes(dir.file(name));
        ASSERT_TRUE(found == current || found == round.wanted) << "round " << rounds << ": the file is neither version";
        (found == current ? sawOld : sawNew) = true;
        leftovers += TakeLeftovers(dir, {name}, name, current, round.wanted);
        current = found;
    }
    EXPECT_GE(rounds, kFewestRounds) << "the time budget ran out after " << rounds << " kills";
    EXPECT_TRUE(sawOld) << "no writer was ever killed before its rename";
    EXPECT_TRUE(sawNew) << "no writer ever finished";
    std::printf("typical %s %lld us; %d kills; temporary files left between link and removal: %d\n", what,
                static_cast<long long>(typical.count()), rounds, leftovers);
    // The moment from the link to the removal of the swapped-out file is four system calls long.
    EXPECT_LE(leftovers, rounds / 20) << "leftovers come from more than that one moment";
}

TEST(KilledWriter, RewrittenFileIsAlwaysOldOrNewAndNothingIsLeftBehind)
{
    TempDir dir;
    const std::string file = dir.file("game.bin");
    WriteBytes(file, BkBinImage(01000, PatternBytes(65531)));
    const microseconds typical = TypicalRunTime([&](unsigned i) { return SetAddressCommand(file, 0100 + i); });
    KillRounds(dir, "game.bin", 12345, typical, [&](int round, const Bytes &current) {
        unsigned newAddress = (round * 0421u + 01000u) & 0xFFFF;
        if (newAddress == AddressOf(current))
            newAddress ^= 1;
        return KillRound{SetAddressCommand(file, newAddress), WithAddress(current, newAddress)};
    }, "rewrite");
}

// A new output is linked into place whole: a killed writer leaves either no
// output or the whole one, and never anything else.
TEST(KilledWriter, NewOutputIsAbsentOrWholeAndNothingIsLeftBehind)
{
    TempDir dir;
    const Bytes data = PatternBytes(65531, 5);
    WriteBytes(dir.file("prog.txt"), data);
    const std::vector<std::string> convert = {BKBIN_PATH, "convert", "-a", "1000", dir.file("prog.txt")};
    const microseconds typical = TypicalRunTime([&](unsigned) {
        std::filesystem::remove(dir.file("prog.bin"));
        return convert;
    });

    std::mt19937 random(54321);
    std::uniform_int_distribution<long> delay(0, typical.count() * 6 / 5);
    int absent = 0, whole = 0;
    const auto deadline = Clock::now() + kTimeBudget / 2;
    for (int round = 0; round < kRounds / 2 && Clock::now() < deadline; ++round) {
        std::filesystem::remove(dir.file("prog.bin"));
        RunProgram(convert, microseconds(delay(random)));
        const std::vector<std::string> entries = dir.entries();
        if (entries == std::vector<std::string>{"prog.txt"}) {
            ++absent;
            continue;
        }
        ASSERT_EQ(entries, (std::vector<std::string>{"prog.bin", "prog.txt"})) << "round " << round;
        ASSERT_EQ(ReadBytes(dir.file("prog.bin")), BkBinImage(01000, data)) << "round " << round;
        ++whole;
    }
    std::printf("new outputs: %d absent, %d whole, nothing else\n", absent, whole);
    EXPECT_GT(absent, 0);
    EXPECT_GT(whole, 0);
}

// A disk image is edited in memory and replaced whole: a killed `disk add`
// leaves the image before or after the add, never one between.
TEST(KilledWriter, DiskImageIsAlwaysOldOrNewAndNothingIsLeftBehind)
{
    TempDir dir;
    TempDir scratch; // where each round's new version is made by an uninterrupted run
    const std::string image = dir.file("disk.img");
    const std::string reference = scratch.file("disk.img");
    ASSERT_EQ(RunProgram({BKBIN_PATH, "disk", "create", "-q", image}).exitStatus, 0);
    const auto addCommand = [](const std::string &target, const std::string &file) {
        return std::vector<std::string>{BKBIN_PATH, "disk", "add", "-f", "-q", "-n", "GAME", target, file};
    };
    const auto fileOfRound = [&](unsigned round) {
        const std::string file = scratch.file("game" + std::to_string(round % 2));
        WriteBytes(file, PatternBytes(1000 + (round * 977) % 6000, round));
        return file;
    };
    const microseconds typical = TypicalRunTime([&](unsigned i) { return addCommand(image, fileOfRound(i)); });
    KillRounds(dir, "disk.img", 24680, typical, [&](int round, const Bytes &current) {
        const std::string file = fileOfRound(static_cast<unsigned>(round) + 5);
        WriteBytes(reference, current);
        EXPECT_EQ(RunProgram(addCommand(reference, file)).exitStatus, 0);
        return KillRound{addCommand(image, file), ReadBytes(reference)};
    }, "disk add");
}

// A write into one logical disk of a hard-disk image makes a new image (a
// clone or a copy) and puts it in place once: a killed `disk add IMAGE@0`
// leaves the whole image before or after the add.
TEST(KilledWriter, HardDiskImageIsAlwaysOldOrNewAndNothingIsLeftBehind)
{
    TempDir dir;
    TempDir scratch;
    const std::string image = dir.file("drive.hdi");
    const std::string reference = scratch.file("drive.hdi");
    const disk_test::Bytes built = disk_test::BuildHardDisk(disk_test::SampleHardDiskSpec());
    WriteBytes(image, Bytes(built.begin(), built.end()));
    const auto addCommand = [](const std::string &target, const std::string &file) {
        return std::vector<std::string>{BKBIN_PATH, "disk", "add", "-f", "-q", "-n", "GAME", target + "@0", file};
    };
    const auto fileOfRound = [&](unsigned round) {
        const std::string file = scratch.file("game" + std::to_string(round % 2));
        WriteBytes(file, PatternBytes(1000 + (round * 977) % 6000, round));
        return file;
    };
    const microseconds typical = TypicalRunTime([&](unsigned i) { return addCommand(image, fileOfRound(i)); });
    KillRounds(dir, "drive.hdi", 13579, typical, [&](int round, const Bytes &current) {
        const std::string file = fileOfRound(static_cast<unsigned>(round) + 5);
        WriteBytes(reference, current);
        EXPECT_EQ(RunProgram(addCommand(reference, file)).exitStatus, 0);
        return KillRound{addCommand(image, file), ReadBytes(reference)};
    }, "hard disk add");
}

} // namespace
