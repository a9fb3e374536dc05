// The built bkbin reading recordings under a small address-space limit
// (ulimit -v): a long noise recording is read through in flat memory, a
// recording whose program needs more memory than the limit leaves is
// reported for that file alone, and the next file is still decoded.
//
// Address-space limits do not work under AddressSanitizer, which reserves
// terabytes of shadow memory up front, so the test skips itself there; it
// needs a POSIX shell's ulimit, so it skips on Windows too.
#include "tape_signal.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAPE_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAPE_TEST_UNDER_ASAN 1
#endif
#if !defined(TAPE_TEST_UNDER_ASAN) && !defined(_WIN32)
#define TAPE_TEST_ADDRESS_LIMIT 1
#include <sys/wait.h>
#endif

using namespace tape_test;

namespace {

#if defined(TAPE_TEST_ADDRESS_LIMIT)

struct LimitedRun {
    int status;
    std::string err;
};

std::string Quoted(const std::string &text) { return "'" + text + "'"; }

// bkbin unwav -q FILES with its address space limited to limitKb.
LimitedRun UnwavUnderLimit(const TempDir &dir, long limitKb, const std::vector<std::string> &files)
{
    std::string command = "ulimit -v " + std::to_string(limitKb) + " && exec " + Quoted(BKBIN_PATH) + " unwav -q -f";
    for (const std::string &file : files)
        command += " " + Quoted(file);
    command += " >/dev/null 2>" + Quoted(dir.file("err.txt"));
    const int wait = std::system(command.c_str());
    std::ifstream err(dir.file("err.txt"));
    std::ostringstream text;
    text << err.rdbuf();
    return {WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, text.str()};
}

// Five minutes of white noise, 8-bit, 8,000 samples a second: the kind of
// input whose every half-period the decoder once kept.
Bytes NoiseWav()
{
    Samples noise(5 * 60 * 8000);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> level(-1.0f, 1.0f);
    for (float &x : noise)
        x = level(random);
    return WavBytes(noise, 1, 8000, 8);
}

#endif

TEST(UnwavMemoryLimit, ReportsTheFileMemoryRanOutForAndGoesOn)
{
#if !defined(TAPE_TEST_ADDRESS_LIMIT)
    GTEST_SKIP() << "address-space limits are not usable here";
#else
    TempDir dir;
    const Bytes good = PatternBytes(300, 3);
    WriteBytes(dir.file("noise.wav"), NoiseWav());
    // The longest programs need several megabytes of half-periods.
    WriteBytes(dir.file("large.wav"), WavBytes(Render(Program("LARGE", PatternBytes(40000, 4)), 22050), 1, 22050, 8));
    WriteBytes(dir.file("good.wav"), WavBytes(Render(Program("GOOD", good), 22050), 1, 22050, 8));

    // The least address space (to a megabyte) in which bkbin reads the good
    // recording on this system, and two megabytes more.
    long baseKb = 4096;
    while (UnwavUnderLimit(dir, baseKb, {dir.file("good.wav")}).status != 0) {
        baseKb += 1024;
        ASSERT_LT(baseKb, 256 * 1024) << "bkbin does not read a short recording at all";
    }
    std::remove(dir.file("GOOD.bin").c_str());

    const LimitedRun run =
        UnwavUnderLimit(dir, baseKb + 2048, {dir.file("noise.wav"), dir.file("large.wav"), dir.file("good.wav")});
    EXPECT_EQ(run.status, 1) << run.err; // not an abort
    EXPECT_EQ(run.err, "bkbin: " + dir.file("noise.wav") + ": no program found: no BK tape signal in 300.0 s of sound\n" +
                           "bkbin: " + dir.file("large.wav") + ": memory ran out; the recording was not read to its end\n");
    EXPECT_EQ(ReadBytes(dir.file("GOOD.bin")), BkBinImage(01000, good));
    EXPECT_FALSE(std::filesystem::exists(dir.file("LARGE.bin")));
#endif
}

} // namespace
