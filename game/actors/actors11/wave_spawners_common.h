// What the sequencer, the wave spawners and the emitters share.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// A slot address as the handlers keep it in a register: sign-extended
// ($FFFFxxxx), the form the signed end tests of the slot searches need.
constexpr uint32_t sx_slot(uint32_t address) { return 0xFF000000u | address; }
