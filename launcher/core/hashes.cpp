/*
 * Computes CRC-32, SHA-1 and SHA-256 over a whole in-memory buffer in one call, and formats a
 * SHA-1 digest as lowercase hex. Each SHA function starts from its initial state words and passes
 * the data through md_finish. md_finish calls the block function on every 64-byte block, including
 * the padded tail, after which the state words are stored big-endian. The CRC byte table is built
 * into file-level state on the first crc32 call.
 */
#include "hashes.h"

#include <cstring>

namespace {

uint32_t g_crc_table[256];
bool g_crc_built = false;

// Entry i is the register update for byte i, made by eight right shifts that fold in the constant
// whenever the low bit was 1.
void crc_build() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        g_crc_table[i] = c;
    }
    g_crc_built = true;
}

// n must be 1..31, and every call here passes a constant in that range.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t load_be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void store_be32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Added one per round in sha256_block, indexed by the round number.
const uint32_t K256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Shared Merkle-Damgard tail: pads with 0x80, zeros and the bit length.
template <typename BlockFn, typename State>
void md_finish(State* state, BlockFn block, const uint8_t* data, size_t size) {
    // whole rounds size down to a multiple of 64. The tail always gets 0x80 and the 64-bit
    // big-endian bit count, and it needs a second block when fewer than 9 bytes remain after the
    // data. Size 55 fits in one block, with the length at bytes 56..63. Size 60 puts 0x80 at byte
    // 60 and the length at bytes 120..127 of a two-block tail.
    size_t whole = size & ~size_t(63);
    for (size_t off = 0; off < whole; off += 64) block(state, data + off);
    uint8_t tail[128];
    std::memset(tail, 0, sizeof tail);
    size_t rest = size - whole;
    if (rest) std::memcpy(tail, data + whole, rest);
    tail[rest] = 0x80;
    size_t blocks = (rest >= 56) ? 2 : 1;
    uint64_t bits = uint64_t(size) * 8u;
    uint8_t* len = tail + blocks * 64 - 8;
    for (int i = 0; i < 8; ++i) len[i] = uint8_t(bits >> (56 - 8 * i));
    for (size_t b = 0; b < blocks; ++b) block(state, tail + b * 64);
}

}  // namespace

uint32_t crc32(const void* data, size_t size) {
    if (!g_crc_built) crc_build();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The register starts as all ones and is inverted at the end, so an empty buffer gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = g_crc_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void sha256_block(uint32_t s[8], const uint8_t block[64]) {
    uint32_t w[64];
    // Words are read big-endian, and the 16 block words are expanded into 64 schedule words.
    for (int i = 0; i < 16; ++i) w[i] = load_be32(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t S1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        uint32_t ch = (e & f) ^ (~e & g);
        uint32_t t1 = h + S1 + ch + K256[i] + w[i];
        uint32_t S0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        uint32_t t2 = S0 + maj;
        h = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    // The working variables are added back into the state, which chains one block to the next.
    s[0] += a; s[1] += b; s[2] += c; s[3] += d; s[4] += e; s[5] += f; s[6] += g; s[7] += h;
}

void sha256(const void* data, size_t size, uint8_t out[32]) {
    uint32_t s[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    md_finish(s, [](uint32_t* st, const uint8_t* b) { sha256_block(st, b); },
              static_cast<const uint8_t*>(data), size);
    // The output is the eight state words, each stored big-endian, 32 bytes in all.
    for (int i = 0; i < 8; ++i) store_be32(out + 4 * i, s[i]);
}

void sha1_block(uint32_t s[5], const uint8_t block[64]) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) w[i] = load_be32(block + 4 * i);
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4];
    // Runs four stages of 20 rounds, each with its own mixing function and constant.
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) { f = (b & c) | (~b & d); k = 0x5A827999; }
        else if (i < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1; }
        else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
        else { f = b ^ c ^ d; k = 0xCA62C1D6; }
        uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d; d = c; c = rotl(b, 30); b = a; a = t;
    }
    s[0] += a; s[1] += b; s[2] += c; s[3] += d; s[4] += e;
}

void sha1(const void* data, size_t size, uint8_t out[20]) {
    uint32_t s[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    md_finish(s, [](uint32_t* st, const uint8_t* b) { sha1_block(st, b); },
              static_cast<const uint8_t*>(data), size);
    for (int i = 0; i < 5; ++i) store_be32(out + 4 * i, s[i]);
}

// High nibble first, in lowercase: byte 0xA7 gives a7. out needs 41 bytes, for the 40 digits and
// the terminator.
void sha1_hex(const uint8_t digest[20], char out[41]) {
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 20; ++i) {
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 15];
    }
    out[40] = '\0';
}
