// What the type-261 figure's routines share: its fixed slots, the block
// pools, the places its scene is built at and the animated-block restart
// that several states run.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace bgfigure_scene {

constexpr uint32_t CORE = slot::address(2);     // $FFC100: the figure's own slot
constexpr uint32_t HAZARD = slot::address(3);   // $FFC180: the part that hurts the player
constexpr uint32_t DUST = slot::address(4);     // $FFC200: where the debris comes from
constexpr uint32_t ROCK = slot::address(5);     // $FFC280: the rock of the eruption
constexpr uint32_t LINE = slot::address(6);     // $FFC300: the hazard line along the bottom
constexpr uint32_t POOL_A = slot::address(7);   // $FFC380: ten block slots, then pool B
constexpr uint32_t POOL_B = slot::address(17);  // $FFC880
constexpr uint32_t PIECES = slot::address(34);  // $FFD100: twelve slots for the sprayed pieces
constexpr int POOL_SLOTS = 10;
constexpr int PIECE_SLOTS = 12;

constexpr uint16_t TYPE = 261;
constexpr uint16_t PART_TYPE = 213;
constexpr uint16_t ROCK_TYPE = 264;  // also the hurting piece
constexpr uint16_t HEAL_TYPE = 265;

// Set-B restarts: the timer at 0 has the script's first entry drawn in the
// same frame.
inline void restart_anim_b(uint32_t script) {
  op_clr_w(AbsW(ram::anim_b_timer));                                 // +0 clr.w ($FFB182).w
  op_move_l(Imm(rom::BGFIGURE_BLOCK_DEFS), AbsW(ram::anim_b_defs));  // +4 move.l #$000CD8CE,($FFB188).w
  op_move_l(Imm(script), AbsW(ram::anim_b_script));                  // +12 move.l #script,($FFB184).w
}

}  // namespace bgfigure_scene
