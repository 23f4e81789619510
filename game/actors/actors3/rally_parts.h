// What the rally set piece's routines share: the fields of its fixed slots
// (the arms, and the docked part in slot 33) by absolute address, the glide
// that spreads a distance over the frames left, and the bounce between the
// walls x = 0 and x = 320.
#pragma once
#include "game/common/game_common.h"

namespace rally_parts {

constexpr uint32_t RIGHT_FLAGS = ram::rally_arm_right + obj::flags.offset;
constexpr uint32_t RIGHT_X = ram::rally_arm_right + obj::x.offset;
constexpr uint32_t RIGHT_Y = ram::rally_arm_right + obj::y.offset;
constexpr uint32_t RIGHT_X_VEL = ram::rally_arm_right + obj::x_vel.offset;
constexpr uint32_t RIGHT_Y_VEL = ram::rally_arm_right + obj::y_vel.offset;
constexpr uint32_t LEFT_FLAGS = ram::rally_arm_left + obj::flags.offset;
constexpr uint32_t LEFT_X = ram::rally_arm_left + obj::x.offset;
constexpr uint32_t LEFT_Y = ram::rally_arm_left + obj::y.offset;
constexpr uint32_t LEFT_X_VEL = ram::rally_arm_left + obj::x_vel.offset;
constexpr uint32_t LEFT_Y_VEL = ram::rally_arm_left + obj::y_vel.offset;
constexpr uint32_t DOCK_STATE = ram::armed_orbiter_core_slot + obj::state.offset;
constexpr uint32_t DOCK_X = ram::armed_orbiter_core_slot + obj::x.offset;
constexpr uint32_t DOCK_Y = ram::armed_orbiter_core_slot + obj::y.offset;
constexpr uint32_t DOCK_X_VEL = ram::armed_orbiter_core_slot + obj::x_vel.offset;
constexpr uint32_t DOCK_Y_VEL = ram::armed_orbiter_core_slot + obj::y_vel.offset;

constexpr uint32_t RIGHT_WALL = 0x01400000;  // 320.0

// D0.w = the target pixel word: the velocity that covers the distance to it
// in the frames left, (d << 6) / frames in 1/64 pixel moved to 16.16. The
// frame count is the word at `frames`(a1).
inline void glide_velocity(int an, SlotField pos, SlotField vel, SlotField frames) {
  op_sub_w(Disp(an, pos.offset), Dn(0));     // +0 sub.w pos(an),d0
  op_asl_w(6, 0);                            // +4 asl.w #6,d0
  op_ext_l(0);                               // +6 ext.l d0
  op_divs(Fld(1, frames), 0);                // +8 divs.w frames(a1),d0
  op_swap(0);                                // +C swap d0
  op_clr_w(Dn(0));                           // +E clr.w d0
  op_asr_l(6, 0);                            // +10 asr.l #6,d0
  op_move_l(Dn(0), Disp(an, vel.offset));    // +12 move.l d0,vel(an)
}

// The whole bounce routine on the slot at An (+0 tst.l, +4 bpl to the right
// wall's test at `right`): moving left at or beyond x = 0, or moving right
// (or still) at or beyond x = 320, the x velocity is reversed.
inline void bounce_x(int an) {
  op_tst_l(Disp(an, obj::x_vel.offset));         // tst.l 14(an)
  if (!br(CC_PL)) {                              // bpl right
    op_tst_l(Disp(an, obj::x.offset));           // tst.l 6(an)
    if (br(CC_GT)) TR_RTS();                     // bgt.s / rts
    op_neg_l(Disp(an, obj::x_vel.offset));       // neg.l 14(an)
    TR_RTS();                                    // rts
  }
  op_cmpi_l(RIGHT_WALL, Disp(an, obj::x.offset));  // right: cmpi.l #$01400000,6(an)
  if (br(CC_LT)) TR_RTS();                         // blt.s / rts
  op_neg_l(Disp(an, obj::x_vel.offset));           // neg.l 14(an)
  TR_RTS();                                        // rts
}

}  // namespace rally_parts
