// bkbin disk under address-space limits (ulimit -v) from the least it starts
// under up to plenty: at every limit it either reads the image or says for
// that image that memory ran out; it never aborts.
//
// Address-space limits do not work under AddressSanitizer, which reserves
// terabytes of shadow memory up front, so the test skips itself there.
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DISK_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DISK_TEST_UNDER_ASAN 1
#endif

namespace {

std::string Contents(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DiskMemoryLimit, RunningOutOfMemoryIsSaidForTheImageNeverAnAbort)
{
#if defined(DISK_TEST_UNDER_ASAN)
    GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
#else
    TempDir dir;
    const std::string image = dir.file("disk.img");
    const std::string bkbin = std::string("'") + BKBIN_PATH + "'";
    ASSERT_EQ(std::system((bkbin + " disk create -q '" + image + "'").c_str()), 0);
    // The smallest limit bkbin starts under at all.
    long startKb = 1000;
    const auto starts = [&](long limitKb) {
        const int status = std::system(("ulimit -v " + std::to_string(limitKb) + " && exec " + bkbin +
                                        " --version >/dev/null 2>&1").c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    while (startKb < 200000 && !starts(startKb))
        startKb += 1000;
    bool saidForTheImage = false;
    bool read = false;
    for (long limitKb = startKb; limitKb <= startKb + 20000; limitKb += 250) {
        SCOPED_TRACE(limitKb);
        const std::string err = dir.file("err");
        const int status = std::system(("ulimit -v " + std::to_string(limitKb) + " && exec " + bkbin + " disk info '" +
                                        image + "' >/dev/null 2>'" + err + "'")
                                           .c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal: " << Contents(err);
        const int code = WEXITSTATUS(status);
        EXPECT_NE(code, 134) << Contents(err);
        if (code == 1 && Contents(err) == "bkbin: " + image + ": not enough memory to read this image\n")
            saidForTheImage = true;
        read = read || code == 0;
    }
    EXPECT_TRUE(saidForTheImage) << "no limit left bkbin started but short of the image's memory";
    EXPECT_TRUE(read);
#endif
}

} // namespace
