// Instruction sequences that the walker's state routines and the shared
// movers repeat at several addresses. Each takes the address of its first
// instruction where it calls out, and its listing comments count from there.
#pragma once
#include <cstdint>

#include "game/actors/state_dispatch.h"
#include "game/actors/substate_dispatch.h"
#include "game/common/game_common.h"

// Bounce off a wall: velocity, speed cap and acceleration reversed and the
// facing turned. 18 bytes.
inline void walker_turn_back() {
  op_neg_l(Fld(1, obj::x_vel));             // +00 neg.l 14(a1)
  op_neg_l(Fld(1, walker::speed_cap));      // +04 neg.l 80(a1)
  op_neg_l(Fld(1, walker::accel));          // +08 neg.l 88(a1)
  op_eori_b(1, Fld(1, obj::facing));        // +0C eori.b #1,26(a1)
}

// After obj_compare_x_with_player: carry clear (the player not to the right)
// takes the course given, carry set the reversed one with the other facing.
// Both halves end at the same place (the first by a bra.s).
inline void walker_course(int32_t cap, int32_t accel, uint8_t facing) {
  const bool right = br(CC_CS);                                        // +00 bcs.s
  const int32_t sign = right ? -1 : 1;
  op_move_l(Imm(static_cast<uint32_t>(sign * cap)), Fld(1, walker::speed_cap));  // move.l #cap,80(a1)
  op_move_l(Imm(static_cast<uint32_t>(sign * accel)), Fld(1, walker::accel));    // move.l #accel,88(a1)
  const uint8_t f = right ? static_cast<uint8_t>(facing ^ 1) : facing;
  if (f == 0) op_clr_b(Fld(1, obj::facing));                           // clr.b 26(a1)
  else op_move_b(Imm(1), Fld(1, obj::facing));                         // move.b #1,26(a1)
  if (!right) bra();                                                   // bra.s past the other half
}

enum Landing { LANDING_UNWIND, LANDING_NONE, LANDED };

// Probe 8 pixels below; with terrain there whose probe result (class << 16 |
// kind) is below `limit`, put the actor on it. 24 bytes from `pc`.
inline Landing walker_land(uint32_t pc, uint32_t limit) {
  TR_JSR_L(pc, at::terrain_probe_below_object, LANDING_UNWIND);  // +00 jsr terrain_probe_below_object
  op_tst_b(Dn(2));                                               // +06 tst.b d2
  if (br(CC_EQ)) return LANDING_NONE;                            // +08 beq.s
  op_cmpi_l(limit, Dn(2));                                       // +0A cmpi.l #limit,d2
  if (br(CC_GE)) return LANDING_NONE;                            // +10 bge.s
  TR_JSR_L(pc + 0x12, at::terrain_slope_object, LANDING_UNWIND);  // +12 jsr terrain_slope_object
  return LANDED;
}

// The jump animation: the even-frame one when frame_counter's bit 0 is
// clear. 24 bytes.
inline void walker_jump_animation() {
  op_move_l(Imm(rom::WALKER_JUMP_ANIM), Fld(1, obj::anim_script));         // +00 move.l #$0003192A,34(a1)
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                           // +08 btst #0,($B001).w
  if (!br(CC_NE))                                                          // +0E bne.s +$18
    op_move_l(Imm(rom::WALKER_JUMP_ANIM_EVEN), Fld(1, obj::anim_script));  // +10 move.l #$0003192E,34(a1)
}

// The landing limits: class 0 or 1 with a kind below 12, or class 0 or 1.
constexpr uint32_t LAND_FLAT_KINDS = 0x1000C;
constexpr uint32_t LAND_CLASS_0_1 = 0x20000;
