// Small widgets and text helpers shared by the pages, emoji text in labels
// and paths beside the executable.
#include <SDL.h>
#include <imgui.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "emoji.h"
#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "screen_pages.h"

namespace {

// UTF-8 bytes of a horizontal ellipsis, put in front of the tail that ellipsize_text keeps.
const char* const kEllipsis = "\xE2\x80\xA6";

ImU32 u32(const ThemeColor& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Set by exe_relative_base_override; while true, exe_relative_path uses g_base_override instead of
// SDL's base path, even when the override is empty.
bool g_base_overridden = false;
std::string g_base_override;

}  // namespace

void draw_section_heading(const char* text) {
    if (!text) text = "";
    ImVec2 p = ImGui::GetCursorScreenPos();
    float h = ImGui::GetTextLineHeight();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Without a theme the heading falls back to a fixed light blue.
    ThemeColor c = current_theme ? current_theme->link : ThemeColor{0.6f, 0.8f, 1.0f, 1.0f};
    ImU32 col = u32(c);
    // A 3-pixel bar spanning about 12% to 90% of the line height sits at the left, and the text
    // starts 10 pixels to its right.
    dl->AddRectFilled(ImVec2(p.x, p.y + 0.12f * h), ImVec2(p.x + 3.0f, p.y + 0.9f * h), col, 1.5f);
    // Headings are ASCII: one byte at a time with extra letter spacing.
    float x = p.x + 10.0f;
    for (const char* s = text; *s; ++s) {
        char one[2] = {*s, 0};
        dl->AddText(ImVec2(x, p.y), col, one);
        // Each glyph advances by its own width plus 2.2 pixels, so the Dummy below reserves the
        // full spaced width and the next item is laid out after it.
        x += ImGui::CalcTextSize(one).x + 2.2f;
    }
    ImGui::Dummy(ImVec2(x - p.x, h));
    ImGui::Spacing();
}

void ellipsize_text(const char* text, char* out, size_t out_size, float max_width) {
    if (!out || out_size == 0) return;
    // Measured and cut in the form it is drawn in (a path need not be UTF-8).
    const std::string shown = launcher_shown_text(text);
    if (ImGui::CalcTextSize(shown.c_str()).x <= max_width) {
        launcher_shown_copy(shown.c_str(), out, out_size);
        return;
    }
    // Drops leading bytes one at a time and keeps the first tail that fits after the ellipsis, so
    // the end of the text stays visible; if no tail fits, only the ellipsis is written.
    for (size_t k = 1; k < shown.size(); ++k) {
        // Never start inside a multi-byte character.
        if ((static_cast<unsigned char>(shown[k]) & 0xC0) == 0x80) continue;
        const std::string candidate = kEllipsis + shown.substr(k);
        if (ImGui::CalcTextSize(candidate.c_str()).x <= max_width) {
            launcher_shown_copy(candidate.c_str(), out, out_size);
            return;
        }
    }
    launcher_shown_copy(kEllipsis, out, out_size);
}

void draw_shortcut_hint(LauncherModel* m, const LauncherTheme& t) {
    if (!m || m->shortcut_count <= 0 || !m->platform_profile) return;
    // The hint is shown only for the psx profile; a null platform_id is compared as an empty
    // string and so never matches.
    if (std::strcmp(m->platform_profile->platform_id ? m->platform_profile->platform_id : "", "psx") != 0) return;
    int n = m->shortcut_count > LAUNCHER_MAX_SHORTCUTS ? LAUNCHER_MAX_SHORTCUTS : m->shortcut_count;
    for (int i = 0; i < n; ++i) {
        BindingCode c = m->settings.shortcut_pads[i];
        // The first shortcut bound to a code in 1..999 shows the hint once and ends the loop.
        if (c >= 1 && c <= 999) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(t.text_dim.r, t.text_dim.g, t.text_dim.b, t.text_dim.a));
            ImGui::TextWrapped("%s", launcher_text("Single-button shortcuts fire with Select held; capture two buttons "
                                                   "together for a chord without Select."));
            ImGui::PopStyleColor();
            return;
        }
    }
}

const char* button_short_name(int button) {
    // Five SDL names are mapped to shorter labels; an invalid button gives a null or empty name
    // and falls back to "button".
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    if (!name || !*name) return "button";
    if (std::strcmp(name, "back") == 0) return "select";
    if (std::strcmp(name, "leftstick") == 0) return "l3";
    if (std::strcmp(name, "rightstick") == 0) return "r3";
    if (std::strcmp(name, "leftshoulder") == 0) return "l1";
    if (std::strcmp(name, "rightshoulder") == 0) return "r1";
    return name;
}

const char* player_display_name(LauncherModel* m) {
    if (!m) return "";
    // Signed in to network play, the player goes by the account's name
    // (a server's text: cleaned).
    NetplayService* s = m->netplay_available ? m->netplay_service : nullptr;
    // Only state 2 from sign_in_state switches to the account name, and both callbacks must be
    // present.
    if (s && s->sign_in_state && s->signed_in_name && s->sign_in_state(s->user_data) == 2) {
        // Static buffer: the returned pointer stays valid after the call, but the next call
        // overwrites it.
        static char signed_in[64];
        peer_text_clean(s->signed_in_name(s->user_data), signed_in, sizeof signed_in, sizeof signed_in - 1);
        // If cleaning leaves nothing, the local player name is used instead.
        if (signed_in[0]) return signed_in;
    }
    return m->settings.player_name;
}

void draw_verdict_badge(bool ok, const LauncherTheme& t) {
    ImVec2 p = ImGui::GetCursorScreenPos();
    float s = ImGui::GetTextLineHeight();
    ImVec2 c(p.x, p.y + s * 0.5f);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Both marks are drawn around a point at the vertical middle of the text line and scaled by
    // the line height s; the tick bends 0.40s across and 0.26s down, and the cross spans 0.22s to
    // 0.78s across.
    if (ok) {
        ImU32 col = u32(t.success);
        ImVec2 mid(c.x + 0.40f * s, c.y + 0.26f * s);
        dl->AddLine(ImVec2(c.x + 0.16f * s, c.y), mid, col, 2.0f);
        dl->AddLine(mid, ImVec2(c.x + 0.84f * s, c.y - 0.26f * s), col, 2.0f);
    } else {
        ImU32 col = u32(t.warning);
        dl->AddLine(ImVec2(c.x + 0.22f * s, c.y - 0.24f * s), ImVec2(c.x + 0.78f * s, c.y + 0.24f * s), col, 2.0f);
        dl->AddLine(ImVec2(c.x + 0.78f * s, c.y - 0.24f * s), ImVec2(c.x + 0.22f * s, c.y + 0.24f * s), col, 2.0f);
    }
    ImGui::Dummy(ImVec2(s, s));
}

bool text_contains_nocase(const char* text, const char* needle) {
    // An empty or null text never matches, even for an empty needle; a non-empty text always
    // matches an empty needle.
    if (!text || !*text) return false;
    if (!needle || !*needle) return true;
    size_t n = std::strlen(needle);
    for (const char* s = text; *s; ++s) {
        size_t i = 0;
        // Compares byte by byte with toupper; the s[i] check stops at the end of the text, so a
        // needle longer than what remains cannot match.
        while (i < n && s[i] &&
               std::toupper(static_cast<unsigned char>(s[i])) == std::toupper(static_cast<unsigned char>(needle[i])))
            ++i;
        if (i == n) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Emoji text. The glyph cache and the font build live in the frame loop.

namespace {

// Picks the byte count from the code point range; e.g. 0x1F1E6 takes the 4-byte branch and gives
// F0 9F 87 A6.
size_t utf8_encode(uint32_t cp, char out[4]) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

}  // namespace

namespace {

void convert_emoji_text(const char* src, char* dst, size_t dst_size, bool for_input) {
    if (!dst || dst_size == 0) return;
    dst[0] = '\0';
    if (!src) return;
    size_t len = std::strlen(src), at = 0, used = 0;
    // put copies as much as fits, keeps dst terminated, and reports whether all n bytes went in; a
    // partial copy ends the conversion.
    auto put = [&](const char* bytes, size_t n) {
        size_t room = dst_size - 1 - used;
        size_t k = n < room ? n : room;
        std::memcpy(dst + used, bytes, k);
        used += k;
        dst[used] = '\0';
        return k == n;
    };
    while (at < len) {
        size_t start = 0, length = 0;
        // Stops when no further cluster is found, when the cluster is empty, or when it starts
        // before at.
        if (!kui_emoji_next_cluster(src, len, at, &start, &length) || length == 0 || start < at) break;
        // Text between the previous cluster and this one is copied unchanged first.
        if (!put(src + at, start - at)) return;
        // A nonzero code is one replacement code point for the whole cluster; zero keeps the
        // cluster's original bytes.
        uint32_t code = launcher_emoji_glyph(src + start, length, for_input);
        if (code != 0) {
            char enc[4];
            size_t n = utf8_encode(code, enc);
            if (used + n > dst_size - 1) return;   // the code point does not fit: stop here
            put(enc, n);
        } else if (!put(src + start, length)) {
            return;
        }
        at = start + length;
    }
    // Reached after a break: the bytes the cluster scan did not consume are copied, truncated if
    // needed.
    if (at < len) put(src + at, len - at);
}

}  // namespace

void prepare_emoji_text(const char* src, char* dst, size_t dst_size) { convert_emoji_text(src, dst, dst_size, false); }

void prepare_emoji_input_text(const char* src, char* dst, size_t dst_size) {
    convert_emoji_text(src, dst, dst_size, true);
}

void country_flag_text(const LauncherTheme& t, const char* code) {
    // Needs at least two characters and uses only the first two, upper-cased, which must both be A
    // to Z; "us" and "US-x" both give US.
    if (!code || !code[0] || !code[1]) return;
    char a = char(std::toupper(static_cast<unsigned char>(code[0])));
    char b = char(std::toupper(static_cast<unsigned char>(code[1])));
    if (a < 'A' || a > 'Z' || b < 'A' || b > 'Z') return;
    // An emoji provider counts unless its backend is directwrite; in that case the flag sheet
    // decides.
    bool provider = kui_emoji_available() && std::strcmp(kui_emoji_backend_name(), "directwrite") != 0;
    if (provider || kui_flag_sheet_has(a, b)) {
        char pair[9];
        // A flag is two regional indicator symbols counted from U+1F1E6 for A; e.g. "DE" becomes
        // U+1F1E9 U+1F1EA, 8 bytes, which fits pair[9] with the terminator.
        size_t n = utf8_encode(0x1F1E6u + uint32_t(a - 'A'), pair);
        n += utf8_encode(0x1F1E6u + uint32_t(b - 'A'), pair + n);
        pair[n] = '\0';
        char shown[32];
        prepare_emoji_text(pair, shown, sizeof shown);
        ImGui::TextUnformatted(shown);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%c%c", a, b);
    } else {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(t.text_dim.r, t.text_dim.g, t.text_dim.b, t.text_dim.a));
        ImGui::Text("[%c%c]", a, b);
        ImGui::PopStyleColor();
    }
    // Keeps the cursor on the same line, 6 pixels further on, so the caller's next item follows
    // the flag.
    ImGui::SameLine(0, 6.0f);
}

// ---------------------------------------------------------------------------
// Paths beside the executable.

void exe_relative_base_override(const char* base) {
    // A null base clears the override; an empty non-null string still counts as an override and
    // leaves relative paths unchanged.
    g_base_overridden = base != nullptr;
    g_base_override = base ? base : "";
}

// Only a leading '/' makes a path absolute here, and only '/' separates
// folders: a backslash or a drive-like "C:" is part of a name, in the path
// and in the program's own folder alike.
std::string exe_relative_path(const char* path) {
    std::string p = path ? path : "";
    if (!p.empty() && p[0] == '/') return p;
    std::string base;
    if (g_base_overridden) {
        base = g_base_override;
    } else if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    // The slash is added only between a non-empty base and a non-empty path; e.g. "/opt/app" and
    // "rom.cfg" give "/opt/app/rom.cfg", and a null path returns the base alone.
    if (!base.empty() && !p.empty() && base.back() != '/') base += '/';
    return base + p;
}
