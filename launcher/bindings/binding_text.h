// Display texts of bindings: key-side codes, Genesis pad bindings, pad-side
// binding codes (buttons, signed axes, chords), hotkey chords and default
// gamepad names. Texts are NUL-terminated and cut to the buffer.
#pragma once

#include "launcher_types.h"

#include <cstddef>
#include <cstdint>

constexpr int BINDS_TEXT_BYTES = 32;
constexpr BindingCode BINDS_MOUSE_FIRST = 513;
constexpr BindingCode BINDS_MOUSE_LAST = 517;
extern const char* const BINDS_UNBOUND_TEXT;  // "(unbound)"

// Key side: 0 "(unbound)", 513-517 "Mouse1".."Mouse5", else SDL's scancode
// name ("(unbound)" when SDL has none). out holds 32 bytes; null writes nothing.
void binds_key_text(BindingCode code, char* out);

// Genesis pad binding: kind 1 button name, kind 2 axis name + '-'/'+',
// anything else "(unbound)". out holds 32 bytes; null writes nothing.
void binds_pad_text(int kind, int index, int sign, char* out);

// Pad-side BindingCode: 1-99 a button, 100-999 a signed axis, 1000+ a chord
// of buttons joined by " + "; 0, negatives and empty chords "(unbound)".
// button_name gives a button's label (null: SDL's game-controller name).
using BindsButtonNameFn = const char* (*)(int button);
void binds_pad_code_text(BindingCode code, char* out, size_t size, BindsButtonNameFn button_name);

// "Controller …" + last 8 characters for GUIDs longer than 7, "Controller
// <guid>" for shorter ones, "Controller" for none. out holds 64 bytes.
void binds_default_pad_name(const char* guid, char* out);

// Hotkey chord "Ctrl+Alt+Shift+<key name>" (modifiers present only); "None"
// for key code 0 or a key SDL cannot name. Cut to size - 1 (at most 63).
void binds_hotkey_chord(int32_t keycode, uint16_t modifiers, char* out, size_t size);

// Key code from a name in a binding file: SDL's scancode name, else one of
// the short aliases the files use ("enter", "lshift", "esc", ...). The wider
// set adds "lalt"/"ralt" and the mouse names ("lmb", "mouse1".."mouse5").
// Unknown or empty names read as 0 (unbound).
BindingCode binds_key_from_name(const char* text, bool with_alt_and_mouse);
