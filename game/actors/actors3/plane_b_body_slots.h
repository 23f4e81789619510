// The plane-B body's fixed part slots and the words it exchanges with them
// by absolute address: slot 18 the weak point, slot 19 the hidden body box
// (whose spare words also hold the weak point's direction and extension),
// slot 20 the companion sprite.
#pragma once
#include "game/common/game_common.h"

namespace plane_b_body {

constexpr uint32_t WEAK_POINT = ram::rally_arm_left;          // $FFC900
constexpr uint32_t BOX = ram::bgbody_hitbox_slot;             // $FFC980
constexpr uint32_t COMPANION = ram::segmented_tail_slot;      // $FFCA00
constexpr uint32_t FLASH_MIRROR = ram::set_piece_slot_3 + obj::flash_timer.offset;  // $FFC1FC

constexpr uint32_t WEAK_POINT_HP = WEAK_POINT + obj::hp.offset;
constexpr uint32_t WEAK_POINT_FLAGS = WEAK_POINT + obj::flags.offset;
constexpr uint32_t BOX_FLAGS = BOX + obj::flags.offset;
constexpr uint32_t COMPANION_STATE = COMPANION + obj::state.offset;
constexpr uint32_t COMPANION_X = COMPANION + obj::x.offset;
constexpr uint32_t COMPANION_Y = COMPANION + obj::y.offset;
constexpr uint32_t COMPANION_HOLD = COMPANION + obj::hold_hidden.offset;

constexpr uint16_t WEAK_POINT_TYPE = 332;
constexpr uint16_t COMPANION_TYPE = 348;
constexpr uint16_t SUCCESSOR_TYPE = 350;

constexpr int FLAG_HURTS = 4;
constexpr int FLAG_ATTACKABLE = 6;

// Home and park positions of the body's own position (16.16).
constexpr uint32_t HOME_X = 0x0BA00000;  // 2976.0
constexpr uint32_t HOME_Y = 0x00800000;  // 128.0
constexpr uint32_t PARK_X = 0x0CB00000;  // 3248.0
constexpr uint32_t PARK_Y = 0x01300000;  // 304.0

constexpr uint32_t DAMPING = 0x00001000;

// The damping of one velocity long: $1000 toward 0, a value within $1000 of
// 0 becoming 0 (36 bytes). D0 holds the new velocity.
inline void damp_toward_zero(SlotField vel) {
  op_move_l(Fld(1, vel), Dn(0));      // +00 move.l vel(a1),d0
  if (!br(CC_PL)) {                   // +04 bpl.s +14
    op_addi_l(DAMPING, Dn(0));        // +06 addi.l #$00001000,d0
    op_tst_l(Dn(0));                  // +0C tst.l d0
    if (!br(CC_MI)) {                 // +0E bmi.s +20
      op_moveq(0, 0);                 // +10 moveq #0,d0
      bra();                          // +12 bra.s +20
    }
  } else {
    op_subi_l(DAMPING, Dn(0));        // +14 subi.l #$00001000,d0
    op_tst_l(Dn(0));                  // +1A tst.l d0
    if (!br(CC_PL)) op_moveq(0, 0);   // +1C bpl.s +20 / +1E moveq #0,d0
  }
  op_move_l(Dn(0), Fld(1, vel));      // +20 move.l d0,vel(a1)
}

}  // namespace plane_b_body
