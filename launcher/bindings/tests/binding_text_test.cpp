/*
 * Checks the text builders with tables of cases: binds_key_text for keyboard-side codes,
 * binds_pad_text for Genesis pad bindings, binds_pad_code_text for packed pad codes with and
 * without a naming callback, binds_default_pad_name for GUID-based names, and binds_hotkey_chord
 * for key plus modifier chords. Each table is run through its function and compared with
 * EXPECT_STREQ.
 */
#include "binding_text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
namespace VXM_TEST_FILE {

// Codes 513 to 517 read as Mouse1 to Mouse5, while 512, 518, 300, negative and very large codes
// all fall back to "(unbound)".
TEST(BindingText, KeySideCodes) {
    const struct {
        BindingCode code;
        const char* text;
    } cases[] = {
        {0, "(unbound)"}, {4, "A"},      {82, "Up"},      {229, "Right Shift"}, {513, "Mouse1"}, {514, "Mouse2"},
        {517, "Mouse5"},  {512, "(unbound)"}, {518, "(unbound)"}, {300, "(unbound)"}, {-4, "(unbound)"},
        {100000, "(unbound)"},
    };
    for (const auto& c : cases) {
        char out[BINDS_TEXT_BYTES];
        binds_key_text(c.code, out);
        EXPECT_STREQ(out, c.text) << c.code;
    }
    // A null output buffer must be accepted without a crash.
    binds_key_text(4, nullptr);  // allowed, writes nothing
}

// Kind 1 is a button by index and kind 2 an axis with a sign. A trigger axis (4) reads "+" even
// with sign 0. An axis index with no name becomes "axis+" or "axis-". Kinds 0 and 7 are unbound.
TEST(BindingText, GenesisPadBindings) {
    const struct {
        int kind, index, sign;
        const char* text;
    } cases[] = {
        {1, 0, 0, "a"},          {1, 11, 0, "dpup"},     {1, 99, 0, "(unbound)"}, {1, -1, 0, "(unbound)"},
        {2, 1, -1, "lefty-"},    {2, 1, 1, "lefty+"},    {2, 4, 0, "lefttrigger+"}, {2, 40, 1, "axis+"},
        {2, -3, -1, "axis-"},    {0, 3, 0, "(unbound)"}, {7, 1, 0, "(unbound)"},
    };
    for (const auto& c : cases) {
        char out[BINDS_TEXT_BYTES];
        binds_pad_text(c.kind, c.index, c.sign, out);
        EXPECT_STREQ(out, c.text) << c.kind << ":" << c.index;
    }
}

// Naming callback for buttons 0 to 3 only. A null result makes binds_pad_code_text write "button"
// instead.
const char* short_name(int b) {
    static const char* const names[] = {"A", "B", "X", "Y"};
    return b >= 0 && b < 4 ? names[b] : nullptr;
}

// From the cases, 1 upward is button code minus one, so 12 is dpup. 100 upward is an axis, 100 +
// 2*axis + (1 if positive), so 111 is axis 5 positive. 1000 upward is a chord bitmask of buttons,
// so 1003 is buttons 0 and 1, and bits 4 and 6 give back + start. A bare 1000 is unbound.
TEST(BindingText, PadSideCodes) {
    const struct {
        BindingCode code;
        const char* sdl;
        const char* custom;
    } cases[] = {
        {0, "(unbound)", "(unbound)"},
        {-7, "(unbound)", "(unbound)"},
        {1, "a", "A"},
        {12, "dpup", "button"},
        {100, "leftx-", "leftx-"},
        {101, "leftx+", "leftx+"},
        {111, "righttrigger+", "righttrigger+"},
        {999, "axis+", "axis+"},
        {1000, "(unbound)", "(unbound)"},
        {1003, "a + b", "A + B"},
        {1000 + (1 << 6) + (1 << 4), "back + start", "button + button"},
    };
    for (const auto& c : cases) {
        char out[96];
        binds_pad_code_text(c.code, out, sizeof out, nullptr);
        EXPECT_STREQ(out, c.sdl) << c.code;
        binds_pad_code_text(c.code, out, sizeof out, short_name);
        EXPECT_STREQ(out, c.custom) << c.code;
    }
    // A four-byte buffer keeps three characters of "a + b" plus the terminator.
    char tiny[4];
    binds_pad_code_text(1003, tiny, sizeof tiny, nullptr);
    EXPECT_STREQ(tiny, "a +");
}

// GUIDs of eight or more characters are shortened to a UTF-8 ellipsis and their last eight
// characters. Shorter ones are shown whole, and an empty or null GUID gives just "Controller".
TEST(BindingText, DefaultPadNames) {
    const struct {
        const char* guid;
        const char* name;
    } cases[] = {
        {"030000005e0400008e02000010010000", "Controller \xE2\x80\xA6" "10010000"},
        {"12345678", "Controller \xE2\x80\xA6" "12345678"},
        {"1234567", "Controller 1234567"},
        {"abc", "Controller abc"},
        {"", "Controller"},
        {nullptr, "Controller"},
    };
    for (const auto& c : cases) {
        char out[64];
        binds_default_pad_name(c.guid, out);
        EXPECT_STREQ(out, c.name);
    }
}

// Left and right modifiers merge, Gui, Caps and Num are dropped, the order is always Ctrl, Alt,
// Shift, and key 0 gives "None" whatever the modifiers.
TEST(BindingText, HotkeyChords) {
    const struct {
        int32_t key;
        uint16_t mods;
        const char* chord;
    } cases[] = {
        {SDLK_k, KMOD_LCTRL | KMOD_RSHIFT, "Ctrl+Shift+K"},
        {SDLK_F5, KMOD_RALT, "Alt+F5"},
        {SDLK_F5, KMOD_LGUI, "F5"},
        {SDLK_a, KMOD_CAPS | KMOD_NUM, "A"},
        {SDLK_RETURN, KMOD_LALT | KMOD_LCTRL | KMOD_LSHIFT, "Ctrl+Alt+Shift+Return"},
        {SDLK_KP_PLUS, 0, "Keypad +"},
        {0, KMOD_LCTRL, "None"},
    };
    for (const auto& c : cases) {
        char out[64];
        binds_hotkey_chord(c.key, c.mods, out, sizeof out);
        EXPECT_STREQ(out, c.chord);
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
