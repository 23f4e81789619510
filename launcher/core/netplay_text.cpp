// Text that reaches the launcher from a network-play server or a peer:
// bounded, control characters and reordering marks removed, broken UTF-8
// dropped, never cut inside a character.
#include <cstdint>
#include <cstring>

#include "netplay_types.h"

namespace {

// Decodes one UTF-8 sequence; returns its length, 0 when it is not valid.
size_t utf8_sequence(const unsigned char* p, size_t left, uint32_t* cp) {
    unsigned char c = p[0];
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (!n || n > left) return 0;
    uint32_t v = c & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    static const uint32_t min_for[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < min_for[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return n;
}

// Code points that must not reach the screen from a peer: controls and the
// bidirectional overrides that reorder what follows them.
bool dropped(uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F || cp == 0x061C;
}

}  // namespace

size_t peer_text_clean(const char* in, char* out, size_t size, size_t max_bytes) {
    if (!out || !size) return 0;
    size_t limit = size - 1 < max_bytes ? size - 1 : max_bytes;
    size_t o = 0;
    if (in) {
        size_t len = std::strlen(in);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
        size_t i = 0;
        while (i < len) {
            uint32_t cp = 0;
            size_t n = utf8_sequence(p + i, len - i, &cp);
            if (!n) {   // a broken sequence is dropped byte by byte
                ++i;
                continue;
            }
            if (cp == '\t' || cp == '\n' || cp == '\r') {
                if (o + 1 > limit) break;
                out[o++] = ' ';
            } else if (!dropped(cp)) {
                if (o + n > limit) break;   // never cut a character in half
                std::memcpy(out + o, p + i, n);
                o += n;
            }
            i += n;
        }
    }
    out[o] = '\0';
    return o;
}
