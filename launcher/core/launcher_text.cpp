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
