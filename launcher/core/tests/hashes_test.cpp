/*
 * Checks the CRC-32, SHA-256 and SHA-1 routines from hashes.h against fixed reference digests.
 * Inputs are deterministic: the standard "abc" for length 3 and a byte pattern for the other
 * lengths. Digests are compared as lowercase hex, SHA-256 through the local encoder and SHA-1
 * through sha1_hex.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hashes.h"

namespace {
namespace VXM_TEST_FILE {

// High nibble first, lowercase: 0x0A encodes as "0a".
std::string hex(const uint8_t* d, size_t n) {
    static const char* h = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += h[d[i] >> 4];
        s += h[d[i] & 15];
    }
    return s;
}

// Length 3 yields "abc"; any other length yields byte i = (31*i + 7) mod 256, i.e. 7, 38, 69, ...
std::vector<uint8_t> input(size_t n) {
    if (n == 3) return {'a', 'b', 'c'};
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t((i * 31 + 7) & 0xFF);
    return v;
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

TEST(Hashes, Crc32KnownValues) {
    // 0xCBF43926 is the standard CRC-32 check value for "123456789"; the empty input gives 0.
    EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32("", 0), 0u);
    EXPECT_EQ(crc32("a", 1), 0xE8B7BE43u);
}

// Lengths around the padding boundary: 55 bytes fit one tail block, 56 need two.
struct DigestCase {
    size_t length;
    const char* sha256;
    const char* sha1;
};

void PrintTo(const DigestCase& c, std::ostream* os) { *os << c.length << " bytes"; }

class DigestTest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(DigestTest, MatchesReference) {
    const DigestCase& c = GetParam();
    std::vector<uint8_t> data = input(c.length);
    // 32 bytes for SHA-256 and 20 for SHA-1.
    uint8_t d256[32], d1[20];
    sha256(data.data(), data.size(), d256);
    sha1(data.data(), data.size(), d1);
    EXPECT_EQ(hex(d256, 32), c.sha256);
    // 40 hex digits plus the terminating NUL.
    char text[41];
    sha1_hex(d1, text);
    EXPECT_EQ(std::string(text), c.sha1);
}

// 64 bytes fills one whole block and 1000 spans many; each case is named after its length, e.g.
// "bytes55".
INSTANTIATE_TEST_SUITE_P(
    Lengths, DigestTest,
    ::testing::Values(
        DigestCase{0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
                   "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        DigestCase{3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
                   "a9993e364706816aba3e25717850c26c9cd0d89d"},
        DigestCase{55, "8aa994584139d128848eeebc4e815639ba5ab6e6e39574195a63ac4f14f7c43b",
                   "749bbefb28edc4638b28b2b9a9e03ab9a4032b90"},
        DigestCase{56, "ad574708f75c044c9b85de64cb568ee7711ff4f36448c6242f053ba8f6cc2b63",
                   "a5b6e9c29d201c774753ff8e7fb64931656f5e63"},
        DigestCase{64, "c6ab9724ade5b6a7a1edfffb12f3aa9181351355af8fd08c919952ad211339dd",
                   "39a0d8b645ad85f1f976731ed112ac9455e28b78"},
        DigestCase{1000, "5097e7d587352f5097062ae679f37bda5802d9f875aba14c8cb4d1a188ada179",
                   "414475341017ec91703435a6f290324818f983e9"}),
    [](const ::testing::TestParamInfo<DigestCase>& info) { return "bytes" + std::to_string(info.param.length); });

TEST(Hashes, Sha1HexKeepsLeadingZeroNibble) {
    // The remaining 18 bytes are zero; the first byte 0x0A must print its leading zero nibble.
    uint8_t d[20] = {0x0A, 0xFF};
    char text[41];
    sha1_hex(d, text);
    EXPECT_EQ(std::string(text, 4), "0aff");
    EXPECT_EQ(text[40], '\0');
}
