// The extra handler of the player's state above or below a stage's surface
// line, chosen through one of two cartridge tables by the state.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t HEAD_ABOVE_Y = 0x000C0000;  // the point tested lies 12 pixels above y
constexpr uint32_t DRIFT_PIXELS = 3;
}  // namespace

VXM_ROUTINE(0x00FF02, player_surface_dispatch) {
  op_tst_w(AbsW(ram::surface_level));                 // 00FF02 tst.w ($FFB3BE).w: no surface line
  if (br(CC_EQ)) TR_RTS();                            // 00FF06 beq.s $00FF28
  op_move_l(Fld(1, obj::y), Dn(0));                   // 00FF08 move.l 10(a1),d0
  op_subi_l(HEAD_ABOVE_Y, Dn(0));                     // 00FF0C subi.l #$000C0000,d0
  op_cmp_l(AbsW(ram::surface_level), Dn(0));          // 00FF12 cmp.l ($FFB3BE).w,d0
  if (br(CC_LT)) TR_TAIL(at::player_surface_dispatch_above, 0);  // 00FF16 blt.w $00FF9C
  op_move_w(Fld(1, obj::state), Dn(0));               // 00FF1A move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                             // 00FF1E add.w d0,d0
  op_move_w(PcTable(rom::SURFACE_SUBMERGED_TABLE, 0), Dn(0));  // 00FF20 move.w $00FF2C(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::SURFACE_SUBMERGED_TABLE + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // 00FF24 jmp $00FF2C(pc,d0.w)
}

VXM_ROUTINE(0x00FF84, player_submerged_state_31) {
  TR_JMP_L(at::player_set_state_31);                  // 00FF84 jmp ($00E868).l
}

VXM_ROUTINE(0x00FF8A, player_submerged_return_a) {
  TR_RTS();                                           // 00FF8A rts
}

VXM_ROUTINE(0x00FF8C, player_submerged_return_b) {
  TR_RTS();                                           // 00FF8C rts
}

VXM_ROUTINE(0x00FF8E, player_submerged_return_c) {
  TR_RTS();                                           // 00FF8E rts
}

VXM_ROUTINE(0x00FF90, player_submerged_state_34) {
  op_move_w(Imm(34), Fld(1, obj::state));             // 00FF90 move.w #34,2(a1)
  TR_TAIL(at::player_submerged_drift, 0);             // runs on into player_submerged_drift
}

VXM_ROUTINE(0x00FF96, player_submerged_drift) {
  op_subq_w(DRIFT_PIXELS, Fld(1, obj::x));            // 00FF96 subq.w #3,6(a1)
  TR_RTS();                                           // 00FF9A rts
}

VXM_ROUTINE(0x00FF9C, player_surface_dispatch_above) {
  op_move_w(Fld(1, obj::state), Dn(0));               // 00FF9C move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                             // 00FFA0 add.w d0,d0
  op_move_w(PcTable(rom::SURFACE_ABOVE_TABLE, 0), Dn(0));  // 00FFA2 move.w $00FFAA(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::SURFACE_ABOVE_TABLE + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // 00FFA6 jmp $00FFAA(pc,d0.w)
}

VXM_ROUTINE(0x010002, player_above_return_a) {
  TR_RTS();                                           // 010002 rts
}

VXM_ROUTINE(0x010004, player_above_return_b) {
  TR_RTS();                                           // 010004 rts
}

VXM_ROUTINE(0x010006, player_above_state_0) {
  TR_JMP_L(at::player_set_state_0);                   // 010006 jmp ($00ECFC).l
}

VXM_ROUTINE(0x01000C, player_above_state_5) {
  op_move_w(Imm(5), Fld(1, obj::state));              // 01000C move.w #5,2(a1)
  TR_TAIL(at::player_above_return_c, 0);              // runs on into player_above_return_c
}

VXM_ROUTINE(0x010012, player_above_return_c) {
  TR_RTS();                                           // 010012 rts
}
