// Rewrites the load address of one BK-BIN file again and again with bkbin,
// killing the writer at random moments: the file must always be either the
// version before or the version after, byte for byte, and temporary files of
// killed writers must not pile up or outlive the next write.
#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr int kRounds = 300;
constexpr auto kTimeBudget = std::chrono::seconds(90);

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

// How long one uninterrupted rewrite takes here: the median of a few runs.
microseconds TypicalRunTime(const std::string &file)
{
    std::vector<microseconds> times;
    for (unsigned i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        EXPECT_EQ(RunProgram(SetAddressCommand(file, 0100 + i)).exitStatus, 0);
        times.push_back(std::chrono::duration_cast<microseconds>(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

TEST(KilledWriter, FileIsAlwaysOldOrNewAndLeftoversAreCleared)
{
    TempDir dir;
    const std::string file = dir.file("game.bin");
    Bytes current = BkBinImage(01000, PatternBytes(65531));
    WriteBytes(file, current);
    const microseconds typical = TypicalRunTime(file);
    current = ReadBytes(file);

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(0, typical.count() * 6 / 5);
    bool sawOld = false, sawNew = false, sawLeftover = false;
    const auto deadline = Clock::now() + kTimeBudget;
    for (int round = 0; round < kRounds && Clock::now() < deadline; ++round) {
        unsigned newAddress = (round * 0421u + 01000u) & 0xFFFF;
        if (newAddress == AddressOf(current))
            newAddress ^= 1;
        const Bytes wanted = WithAddress(current, newAddress);
        RunProgram(SetAddressCommand(file, newAddress), microseconds(delay(random)));

        const Bytes found = ReadBytes(file);
        ASSERT_TRUE(found == current || found == wanted) << "round " << round << ": the file is neither version";
        (found == current ? sawOld : sawNew) = true;
        current = found;
        const std::vector<std::string> entries = dir.entries();
        ASSERT_LE(entries.size(), 2u) << "round " << round << ": leftovers pile up";
        sawLeftover = sawLeftover || entries.size() == 2;
    }
    EXPECT_TRUE(sawOld) << "no writer was ever killed before its rename";
    EXPECT_TRUE(sawNew) << "no writer ever finished";
    std::printf("typical rewrite %lld us; a killed writer left a temporary file: %s\n",
                static_cast<long long>(typical.count()), sawLeftover ? "yes" : "no");

    // The next write clears what killed writers left.
    ASSERT_EQ(RunProgram(SetAddressCommand(file, 0177777)).exitStatus, 0);
    EXPECT_EQ(ReadBytes(file), WithAddress(current, 0177777));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.bin"}));
}

} // namespace
