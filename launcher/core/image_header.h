// How the launcher reads an image file: the file is read whole through the
// launcher's reader (no FIFO waited on, no device read on), then its header
// is checked before the decoder sees it: a declared size within the limit
// and, for a PNG, every chunk inside the file. The decoder trusts both and
// would allocate what they declare, so a few damaged bytes could cost
// gigabytes and minutes.
#pragma once

#include <stb/stb_image.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "binds_io.h"

inline bool launcher_png_chunks_fit(const unsigned char* data, size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8) return false;
    if (std::memcmp(data, kSignature, 8) != 0) return true;  // not a PNG: nothing more to check
    // Each chunk is at least 12 bytes, so the walk ends within the file.
    for (size_t pos = 8; pos + 12 <= size;) {
        const unsigned char* head = data + pos;
        uint32_t length = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
        if (length > uint64_t(size - pos - 12)) return false;
        if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
        pos += 12 + size_t(length);
    }
    return false;  // no end chunk inside the file
}

// The decoded RGBA pixels (free with stbi_image_free), or null when the file
// cannot be read, names more than max_side pixels a side, or is damaged.
inline uint8_t* launcher_image_load(const char* path, int max_side, int* width, int* height) {
    if (!path || !*path || max_side <= 0) return nullptr;
    // Larger than any image within the limit, even a badly packed one.
    const size_t max_bytes = size_t(max_side) * size_t(max_side) * 5u + 65536u;
    std::string bytes;
    if (!launcher_read_file(path, &bytes, max_bytes) || bytes.size() > size_t(INT32_MAX)) return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = int(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &comp) || w <= 0 || h <= 0 || w > max_side || h > max_side ||
        !launcher_png_chunks_fit(data, bytes.size()))
        return nullptr;
    uint8_t* px = stbi_load_from_memory(data, size, &w, &h, &comp, 4);
    if (!px) return nullptr;
    if (w <= 0 || h <= 0) {
        stbi_image_free(px);
        return nullptr;
    }
    *width = w;
    *height = h;
    return px;
}
