// Whole-buffer digests used to identify game media and check patches.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t crc32(const void* data, size_t size);
void sha256(const void* data, size_t size, uint8_t out[32]);
void sha256_block(uint32_t state[8], const uint8_t block[64]);
void sha1(const void* data, size_t size, uint8_t out[20]);
void sha1_block(uint32_t state[5], const uint8_t block[64]);
// 40 lower-case hex characters and a NUL.
void sha1_hex(const uint8_t digest[20], char out[41]);
