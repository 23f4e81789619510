// Every routine entry of the game by name: at::snd_request is $005EF0.
// Calls stay by address (TR_JSR_L(0x006256, at::snd_request)), so a routine
// that has no translation yet still builds and runs in the interpreter,
// while the compiler checks the name. The list is entries.def.
#pragma once
#include <cstdint>

namespace at {
#define VXM_ENTRY(name, address) constexpr uint32_t name = address;
#include "game/common/entries.def"
#undef VXM_ENTRY
}  // namespace at
