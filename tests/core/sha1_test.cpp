// SHA-1 against the test vectors of FIPS 180 and RFC 3174, and messages
// whose padding falls at each edge of a block (checked with another
// implementation).
#include "sha1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Sha1Of(const std::string &text)
{
    return Sha1Hex(std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
}

std::string Repeated(const std::string &part, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

TEST(Sha1, PublishedTestVectors)
{
    const struct {
        const char *name;
        std::string message;
        const char *digest;
    } kVectors[] = {
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc (FIPS 180, RFC 3174 test 1)", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"two blocks (FIPS 180, RFC 3174 test 2)", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a million a (FIPS 180, RFC 3174 test 3)", std::string(1000000, 'a'),
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"01234567 80 times (RFC 3174 test 4)", Repeated("01234567", 80), "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
    };
    for (const auto &vector : kVectors) {
        SCOPED_TRACE(vector.name);
        EXPECT_EQ(Sha1Of(vector.message), vector.digest);
    }
}

TEST(Sha1, LengthsAtTheEdgesOfThePadding)
{
    // 55 bytes leave room for the length in one block, 56 need a second;
    // 64 fill a block exactly.
    const struct {
        std::size_t length;
        const char *digest;
    } kLengths[] = {
        {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},  {56, "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},  {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {65, "11655326c708d70319be2610e8a57d9a5b959d3b"},  {119, "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
        {120, "f34c1488385346a55709ba056ddd08280dd4c6d6"},
    };
    for (const auto &row : kLengths) {
        SCOPED_TRACE(row.length);
        EXPECT_EQ(Sha1Of(std::string(row.length, 'a')), row.digest);
    }
}

} // namespace
