// What the launcher checks in an image file's header before the decoder sees
// it: a declared size within the limit and, for a PNG, every chunk inside the
// file. The decoder trusts both and would allocate what they declare, so a
// few damaged bytes could cost gigabytes and minutes.
#pragma once

#include <stb/stb_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

inline bool launcher_png_chunks_fit(FILE* f) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[8];
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    long size = std::ftell(f);
    if (size < 8 || std::fseek(f, 0, SEEK_SET) != 0 || std::fread(head, 1, 8, f) != 8) return false;
    if (std::memcmp(head, kSignature, 8) != 0) return true;  // not a PNG: nothing more to check
    // Each chunk is at least 12 bytes, so the walk ends within the file.
    for (long pos = 8; pos + 12 <= size;) {
        if (std::fseek(f, pos, SEEK_SET) != 0 || std::fread(head, 1, 8, f) != 8) return false;
        uint32_t length = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
        if (length > uint64_t(size - pos - 12)) return false;
        if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
        pos += 12 + long(length);
    }
    return false;  // no end chunk inside the file
}

// True when the file may be decoded: its header names a size of at most
// max_side pixels a side, and a PNG's chunks all lie inside the file.
inline bool launcher_image_header_ok(const char* path, int max_side) {
    FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    int w = 0, h = 0, comp = 0;
    bool ok = stbi_info_from_file(f, &w, &h, &comp) && w > 0 && h > 0 && w <= max_side && h <= max_side &&
              launcher_png_chunks_fit(f);
    std::fclose(f);
    return ok;
}
