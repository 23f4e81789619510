// Small routines on the object at A1: a line the player cannot pass
// downward (put back on it and thrown upward), a sprite whose frame and
// facing follow a direction in 16 sectors, a sprite drawn on every other
// call, and plain returns that object tables name.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t LAUNCH_Y_VEL = 0xFFE80000;  // -24.0
constexpr uint16_t SECTOR_BIAS = 8;            // sector k covers 8 + 16k to 23 + 16k
constexpr uint16_t SECTOR_BITS = 0x00F0;

}  // namespace

VXM_ROUTINE(0x01DAAC, actor_launch_floor) {
  op_tst_w(Fld(1, obj::state));                              // 01DAAC tst.w 2(a1)
  if (!br(CC_NE))                                            // 01DAB0 bne.s $01DAB8
    op_move_w(Imm(1), Fld(1, obj::state));                   // 01DAB2 move.w #1,2(a1)
  op_move_l(AbsW(ram::player_y), Dn(0));                     // 01DAB8 move.l ($FFC00A).w,d0
  op_cmp_l(Fld(1, obj::y), Dn(0));                           // 01DABC cmp.l 10(a1),d0
  if (br(CC_LT)) TR_RTS();                                   // 01DAC0 blt.s $01DAD0
  op_move_l(Fld(1, obj::y), AbsW(ram::player_y));            // 01DAC2 move.l 10(a1),($FFC00A).w
  op_move_l(Imm(LAUNCH_Y_VEL), AbsW(ram::player_y_vel));     // 01DAC8 move.l #$FFE80000,($FFC012).w
  TR_RTS();                                                  // 01DAD0 rts
}

VXM_ROUTINE(0x01F79C, actor_frame_from_angle) {
  op_move_w(Fld(1, obj::angle), Dn(0));                      // 01F79C move.w 82(a1),d0
  op_subq_w(SECTOR_BIAS, Dn(0));                             // 01F7A0 subq.w #8,d0
  op_andi_w(SECTOR_BITS, Dn(0));                             // 01F7A2 andi.w #$00F0,d0
  op_lsr_w(2, 0);                                            // 01F7A6 lsr.w #2,d0
  op_lea(AbsL(rom::ANGLE_FRAME_TABLE), 0);                   // 01F7A8 lea ($01F7BE).l,a0
  op_move_l(Idx(0, tr_ext(0, false, 0)), Dn(0));             // 01F7AE move.l 0(a0,d0.w),d0
  op_move_w(Dn(0), Fld(1, obj::facing));                     // 01F7B2 move.w d0,26(a1)
  op_swap(0);                                                // 01F7B6 swap d0
  op_move_w(Dn(0), Fld(1, obj::frame));                      // 01F7B8 move.w d0,22(a1)
  TR_RTS();                                                  // 01F7BC rts
}

VXM_ROUTINE(0x01F7FE, actor_blink_toggle) {
  op_not_b(Fld(1, obj::hidden));                             // 01F7FE not.b 28(a1)
  TR_RTS();                                                  // 01F802 rts
}

VXM_ROUTINE(0x01EC5E, actor_return_01ec5e) {
  TR_RTS();                                                  // 01EC5E rts
}

VXM_ROUTINE(0x01EFA0, actor_return_01efa0) {
  TR_RTS();                                                  // 01EFA0 rts
}

VXM_ROUTINE(0x01F4AC, actor_return_01f4ac) {
  TR_RTS();                                                  // 01F4AC rts
}

VXM_ROUTINE(0x01F900, actor_return_01f900) {
  TR_RTS();                                                  // 01F900 rts
}
