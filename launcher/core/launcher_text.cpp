// The translation hook, text as the screens show it, and the lock rule of mod
// features.
#include <cstring>

#include "launcher_model.h"

const char* launcher_text(const char* text) { return text ? text : ""; }

namespace {

// The length of the well-formed UTF-8 character at s (n bytes left), 0 when
// none starts there. The second byte's range rules out overlong forms,
// surrogates and code points past U+10FFFF.
size_t utf8_length(const unsigned char* s, size_t n) {
    const unsigned char c = s[0];
    if (c < 0x80) return 1;
    size_t len;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (n < len || s[1] < low || s[1] > high) return 0;
    for (size_t i = 2; i < len; ++i)
        if ((s[i] & 0xC0) != 0x80) return 0;
    return len;
}

}  // namespace

std::string launcher_shown_text(const char* text) {
    std::string out;
    if (!text) return out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const size_t n = std::strlen(text);
    out.reserve(n);
    for (size_t i = 0; i < n;) {
        if (size_t len = utf8_length(s + i, n - i)) {
            out.append(text + i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

size_t launcher_shown_copy(const char* text, char* out, size_t cap) {
    if (!out || cap == 0) return 0;
    const std::string shown = launcher_shown_text(text);
    // The shown text is well-formed: step back over continuation bytes so the
    // cut falls between characters.
    size_t n = shown.size() < cap ? shown.size() : cap - 1;
    if (n < shown.size())
        while (n > 0 && (static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80) --n;
    std::memcpy(out, shown.data(), n);
    out[n] = '\0';
    return n;
}

std::vector<ShownPiece> launcher_shown_pieces(const char* text) {
    std::vector<ShownPiece> pieces;
    if (!text) return pieces;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n;) {
        size_t len = utf8_length(s + i, n - i);
        if (len) pieces.push_back({std::string(text + i, len), std::string(text + i, len)});
        else pieces.push_back({"\xEF\xBF\xBD", std::string(1, text[i])});
        i += len ? len : 1;
    }
    return pieces;
}

std::vector<ShownPiece> launcher_shown_edit(const std::vector<ShownPiece>& before, const std::string& edited) {
    // Whole pieces that still read the same at the start and at the end,
    // not overlapping.
    size_t head = 0, head_bytes = 0;
    while (head < before.size() && edited.compare(head_bytes, before[head].shown.size(), before[head].shown) == 0) {
        head_bytes += before[head].shown.size();
        ++head;
    }
    size_t tail = 0, tail_bytes = 0;
    while (tail < before.size() - head) {
        const std::string& shown = before[before.size() - 1 - tail].shown;
        if (head_bytes + tail_bytes + shown.size() > edited.size() ||
            edited.compare(edited.size() - tail_bytes - shown.size(), shown.size(), shown) != 0)
            break;
        tail_bytes += shown.size();
        ++tail;
    }
    std::vector<ShownPiece> out(before.begin(), before.begin() + std::ptrdiff_t(head));
    // What lies between was typed: its characters are their own bytes.
    const std::string typed = edited.substr(head_bytes, edited.size() - head_bytes - tail_bytes);
    for (ShownPiece& p : launcher_shown_pieces(typed.c_str())) out.push_back(std::move(p));
    out.insert(out.end(), before.end() - std::ptrdiff_t(tail), before.end());
    return out;
}

std::string launcher_pieces_text(const std::vector<ShownPiece>& pieces, bool real) {
    std::string out;
    for (const ShownPiece& p : pieces) out += real ? p.real : p.shown;
    return out;
}

bool launcher_mod_feature_locked(const ModsService* s, const ModFeatureInfo* f) {
    return s && f && f->optional && s->lock;
}

bool launcher_mod_feature_active(const ModsService* s, const ModFeatureInfo* f) {
    if (!f) return false;
    if (!f->optional) return true;
    if (!s || !s->lock) return f->enabled != 0;
    return false;
}

bool launcher_mod_package_free(const ModsService* s, const char* package) {
    if (!s || !s->feature_count || !s->get_feature || !package || !s->lock) return true;
    int count = s->feature_count(s->user_data);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        ModFeatureInfo info{};
        if (!s->get_feature(s->user_data, i, &info)) continue;
        info.package_id[sizeof info.package_id - 1] = '\0';
        if (std::strcmp(info.package_id, package) != 0) continue;
        any = true;
        if (!info.optional) return true;   // a feature that is not held keeps the package changeable
    }
    return !any;
}

int launcher_mod_active_count(const ModsService* s) {
    if (!s || !s->feature_count || !s->get_feature) return 0;
    int count = s->feature_count(s->user_data);
    int active = 0;
    for (int i = 0; i < count; ++i) {
        ModFeatureInfo info{};
        if (s->get_feature(s->user_data, i, &info) && launcher_mod_feature_active(s, &info)) ++active;
    }
    return active;
}
