/*
 * Turns binding codes into the texts the launcher shows, and turns key names from binding files
 * back into codes. The key side, Genesis pad bindings and pad-side codes each have their own
 * formatter. Each falls back to BINDS_UNBOUND_TEXT when SDL has no name, and each cuts its text to
 * the buffer through binds_copy or snprintf.
 */
#include "binding_text.h"

#include "binds_io.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

const char* const BINDS_UNBOUND_TEXT = "(unbound)";

void binds_key_text(BindingCode code, char* out) {
    if (!out) return;
    // Mouse codes sit above SDL's scancodes: 513 prints Mouse1 and 517 prints Mouse5.
    if (code >= BINDS_MOUSE_FIRST && code <= BINDS_MOUSE_LAST) {
        snprintf(out, BINDS_TEXT_BYTES, "Mouse%d", code - 512);
        return;
    }
    const char* name = nullptr;
    // Code 0 and codes at or past SDL's scancode count skip the SDL lookup, and an empty SDL name
    // also reads as unbound.
    if (code > 0 && code < SDL_NUM_SCANCODES) name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    binds_copy(out, BINDS_TEXT_BYTES, name && *name ? name : BINDS_UNBOUND_TEXT);
}

namespace {

// Unlike button_name_sdl, this never returns null: an unknown axis prints as "axis", so the sign
// still has a name to follow.
const char* axis_name(int axis) {
    const char* name = nullptr;
    if (axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX)
        name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
    return name && *name ? name : "axis";
}

const char* button_name_sdl(int button) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return nullptr;
    return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
}

}  // namespace

void binds_pad_text(int kind, int index, int sign, char* out) {
    if (!out) return;
    if (kind == 1) {
        const char* name = button_name_sdl(index);
        binds_copy(out, BINDS_TEXT_BYTES, name && *name ? name : BINDS_UNBOUND_TEXT);
    } else if (kind == 2) {
        // A sign of 0 counts as positive, so axis 0 with sign 0 ends in '+'.
        snprintf(out, BINDS_TEXT_BYTES, "%s%c", axis_name(index), sign < 0 ? '-' : '+');
    } else {
        binds_copy(out, BINDS_TEXT_BYTES, BINDS_UNBOUND_TEXT);
    }
}

void binds_pad_code_text(BindingCode code, char* out, size_t size, BindsButtonNameFn button_name) {
    if (!out || size == 0) return;
    if (!button_name) button_name = button_name_sdl;
    // A missing button name becomes "button", so a chord never shows an empty part.
    auto label = [&](int b) {
        const char* n = button_name(b);
        return std::string(n && *n ? n : "button");
    };
    std::string text;
    if (code <= 0) {
        text = BINDS_UNBOUND_TEXT;
    } else if (code < 100) {
        text = label(code - 1);
    } else if (code < 1000) {
        // Each axis takes two codes, and the even one is negative: 100 is axis 0 '-', 101 is axis
        // 0 '+', 102 is axis 1 '-'.
        text = axis_name((code - 100) / 2);
        text += (code % 2) ? '+' : '-';
    } else {
        // Bit i names button i directly, without the minus one of the single-button range. For
        // example, 1005 gives mask 5, which prints button 0 + button 2, while 1000 has no bits set
        // and stays unbound.
        uint32_t mask = static_cast<uint32_t>(code - 1000);
        for (int i = 0; i < 32; i++) {
            if (!(mask & (1u << i))) continue;
            if (!text.empty()) text += " + ";
            text += label(i);
        }
        if (text.empty()) text = BINDS_UNBOUND_TEXT;
    }
    binds_copy(out, size, text.c_str());
}

void binds_default_pad_name(const char* guid, char* out) {
    if (!out) return;
    size_t len = guid ? strlen(guid) : 0;
    // A 32-character GUID shows its characters 24 to 31, and a GUID of exactly 8 characters gets
    // the ellipsis prefix with all 8.
    if (len == 0)
        binds_copy(out, 64, "Controller");
    else if (len > 7)
        snprintf(out, 64, "Controller \xE2\x80\xA6%s", guid + len - 8);
    else
        snprintf(out, 64, "Controller %s", guid);
}

void binds_hotkey_chord(int32_t keycode, uint16_t modifiers, char* out, size_t size) {
    if (!out || size == 0) return;
    // Key code 0 skips SDL and reads as None, and every write is capped at 64 bytes even when the
    // buffer is larger.
    const char* name = keycode != 0 ? SDL_GetKeyName(static_cast<SDL_Keycode>(keycode)) : nullptr;
    if (!name || !*name) {
        binds_copy(out, size < 64 ? size : 64, "None");
        return;
    }
    std::string chord;
    // Left and right modifiers count alike and are always written in Ctrl, Alt, Shift order, which
    // matches defaults such as Ctrl+R.
    if (modifiers & (KMOD_LCTRL | KMOD_RCTRL)) chord += "Ctrl+";
    if (modifiers & (KMOD_LALT | KMOD_RALT)) chord += "Alt+";
    if (modifiers & (KMOD_LSHIFT | KMOD_RSHIFT)) chord += "Shift+";
    chord += name;
    binds_copy(out, size < 64 ? size : 64, chord.c_str());
}

BindingCode binds_key_from_name(const char* text, bool with_alt_and_mouse) {
    if (!text || !*text) return 0;
    SDL_Scancode sc = SDL_GetScancodeFromName(text);
    if (sc != SDL_SCANCODE_UNKNOWN) return sc;
    // Aliases are tried only after SDL fails, on a lowercase copy of at most 31 characters, so
    // "LShift" and "lshift" both match.
    std::string low = binds_lower(std::string(text).substr(0, 31));
    static const struct {
        const char* name;
        BindingCode code;
        bool wide;
    } aliases[] = {{"enter", 40, false},     {"return", 40, false},  {"tab", 43, false},   {"space", 44, false},
                   {"lshift", 225, false},   {"rshift", 229, false}, {"lctrl", 224, false}, {"rctrl", 228, false},
                   {"backslash", 49, false}, {"escape", 41, false},  {"esc", 41, false},   {"backspace", 42, false},
                   {"lalt", 226, true},      {"ralt", 230, true},    {"lmb", 513, true},   {"mmb", 514, true},
                   {"rmb", 515, true}};
    for (const auto& a : aliases)
        if ((with_alt_and_mouse || !a.wide) && low == a.name) return a.code;
    // mouse1 to mouse5 map to 513-517, the range binds_key_text prints back as Mouse1-Mouse5;
    // mouse0, mouse6 and longer names read as 0.
    if (with_alt_and_mouse && low.size() == 6 && low.compare(0, 5, "mouse") == 0 && low[5] >= '1' && low[5] <= '5')
        return 512 + (low[5] - '0');
    return 0;
}
