// What the stage director's states share: its fixed slot, the pan request
// that camera mode 3 carries out, and the state dispatch.
#pragma once
#include "actors1_common.h"

namespace director {
constexpr int SLOT = 3;  // the director always runs in slot 3
constexpr uint32_t PLAYER_X_MIN = player_field(obj::x_min);
constexpr uint32_t PLAYER_X_MAX = player_field(obj::x_max);
constexpr uint32_t CAMERA_X_MIN = ram::camera_limits;
constexpr uint32_t CAMERA_X_MAX = ram::camera_limits + 2;
constexpr uint32_t CAMERA_Y_MIN = ram::camera_limits + 4;
constexpr uint32_t CAMERA_Y_MAX = ram::camera_limits + 6;
constexpr uint32_t ART_PIECES_LEFT = ram::art_queue;
constexpr uint32_t ART_BUSY = ram::art_queue + 16;
constexpr uint32_t PAN_SPEED = 0x00010000;  // every pan: one pixel per frame on both axes

// A pan request in the order camera mode 3 expects it: mode, both axis
// states, both speeds, both targets. `abs` chooses the (xxx).w or (xxx).l form.
inline void request_pan(uint32_t target_x, uint32_t target_y, TrOp (*abs)(uint32_t) = AbsW) {
  op_move_w(Imm(3), abs(ram::camera_mode));          // +00 move.w #3,camera_mode
  op_clr_w(abs(ram::pan_state_x));                   // clr.w pan_state_x
  op_clr_w(abs(ram::pan_state_y));                   // clr.w pan_state_y
  op_move_l(Imm(PAN_SPEED), abs(ram::pan_speed_x));  // move.l #$10000,pan_speed_x
  op_move_l(Imm(PAN_SPEED), abs(ram::pan_speed_y));  // move.l #$10000,pan_speed_y
  op_move_l(Imm(target_x), abs(ram::pan_target_x));  // move.l #x,pan_target_x
  op_move_l(Imm(target_y), abs(ram::pan_target_y));  // move.l #y,pan_target_y
}
inline TrOp abs_l(uint32_t a) { return AbsL(a); }

// Player held on screen: x_min = camera x, x_max = camera x + 320.
inline void hold_player_on_screen() {
  op_move_w(AbsW(ram::camera_x), Dn(0));      // +00 move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MIN));       // +04 move.w d0,($C06E).w
  op_addi_w(0x140, Dn(0));                    // +08 addi.w #$140,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MAX));       // +0C move.w d0,($C070).w
}

// move.w 4(a1),d0 (or 2(a1)) / add.w d0,d0 / move.w table(pc,d0.w),d0 /
// jmp table(pc,d0.w): the table follows the four instructions.
inline void jump_by_word(SlotField f, uint32_t table) {
  op_move_w(Fld(1, f), Dn(0));                // +00 move.w f(a1),d0
  op_add_w(Dn(0), Dn(0));                     // +04 add.w d0,d0
  op_move_w(PcTable(table, 0), Dn(0));        // +06 move.w table(pc,d0.w),d0
  TR_JMP_COMPUTED(table + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // +0A jmp table(pc,d0.w)
}
}  // namespace director
