// Work bytes of the jointed step objects in stage_work_area, and the fixed
// slots their swing steps look at. Shared by the placement, turn, counter and
// swing steps.
#pragma once
#include "game/common/game_common.h"

namespace arm_work {

constexpr uint32_t AREA = ram::power_on_timer;        // $FF2800, stage_work_area
constexpr uint32_t SWING_RUN = AREA;                  // word: the swing runs while non-zero
constexpr uint32_t TOUCH_A = AREA + 2;                // word: 1 once a touch step met the player
constexpr uint32_t TOUCH_B = AREA + 4;                // word: the same for the second touch step
constexpr uint32_t TURNING = AREA;                    // bytes +0..+3: $FF while a part turns
constexpr uint32_t ARRIVED = AREA + 0x16;             // bytes +0..+3: $FF once a part has arrived
constexpr uint32_t STEP_LOG = ram::step_log;      // $FF2874, the step log
constexpr uint16_t AREA_LONGS = 4;                    // five longs, counted down to -1

// The entries of the turn steps load two registers and go on into a body:
// move.b #a,d0 / move.b #b,d1 (8 bytes), or the same as word moves.
inline void load_d0_d1_b(uint8_t d0, uint8_t d1) {
  op_move_b(Imm(d0), Dn(0));  // +00 move.b #d0,d0
  op_move_b(Imm(d1), Dn(1));  // +04 move.b #d1,d1
}
inline void load_d0_d1_w(uint16_t d0, uint16_t d1) {
  op_move_w(Imm(d0), Dn(0));  // +00 move.w #d0,d0
  op_move_w(Imm(d1), Dn(1));  // +04 move.w #d1,d1
}
inline void load_d1_d0_w(uint16_t d1, uint16_t d0) {
  op_move_w(Imm(d1), Dn(1));  // +00 move.w #d1,d1
  op_move_w(Imm(d0), Dn(0));  // +04 move.w #d0,d0
}

}  // namespace arm_work
