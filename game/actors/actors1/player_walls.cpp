// Walls that keep the player from moving right past a vertical line: one
// that rides on the player's right bound and pins the player on certain
// ground, and one that stays where the layout placed it.
#include "actors1_common.h"

namespace {

// Both walls' push-back: a player closer than 16 pixels to the wall's x (or
// past it) is put back to 17 pixels left of it and stopped. Answers whether
// it pushed. Offsets are from the push-back's first instruction.
bool wall_push_back() {
  op_move_w(Fld(1, obj::x), Dn(0));                               // +00 move.w 6(a1),d0
  op_subi_w(16, Dn(0));                                           // +04 subi.w #16,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                           // +08 cmp.w ($C006).w,d0
  if (br(CC_GE)) return false;                                    // +0C bge.s (rts)
  op_subq_w(1, Dn(0));                                            // +0E subq.w #1,d0
  op_move_w(Dn(0), AbsW(ram::player_x));                          // +10 move.w d0,($C006).w
  op_clr_l(AbsW(ram::player_x_vel));                              // +14 clr.l ($C00E).w
  return true;
}

}  // namespace

VXM_ROUTINE(0x015C38, actor_pinning_wall) {
  op_tst_w(Fld(1, obj::state));                                   // 015C38 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 015C3C bne.s $015C4A
    op_bclr(Imm(1), Fld(1, obj::flags));                          // 015C3E bclr #1,39(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                        // 015C44 move.w #1,2(a1)
  }
  op_move_w(AbsW(ram::player_y), Fld(1, obj::y));                 // 015C4A move.w ($C00A).w,10(a1)
  op_move_w(AbsW(player_field(obj::x_max)), Fld(1, obj::x));      // 015C50 move.w ($C070).w,6(a1)
  if (!wall_push_back()) TR_RTS();                                // 015C56 push-back, bge.s $015C94
  op_move_w(AbsL(ram::sensor2_terrain_class), Dn(0));             // 015C6E move.w ($FF3864).l,d0
  op_cmpi_w(1, Dn(0));                                            // 015C74 cmpi.w #1,d0
  if (!br(CC_EQ)) {                                               // 015C78 beq.s $015C80
    op_cmpi_w(6, Dn(0));                                          // 015C7A cmpi.w #6,d0
    if (br(CC_NE)) TR_RTS();                                      // 015C7E bne.s $015C94
  }
  op_move_w(An(1), PreDec(7));                                    // 015C80 move.w a1,-(a7)
  op_lea(AbsW(ram::object_table), 1);                            // 015C82 lea ($C000).w,a1
  TR_JSR_L(0x015C86, at::player_set_state_35);                    // 015C86 jsr player_set_state_35
  op_movea_w(PostInc(7), 1);                                      // 015C8C movea.w (a7)+,a1
  TR_JMP_L(at::obj_clear_slot_a1);                                // 015C8E jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x015CA0, actor_solid_wall) {
  op_tst_w(Fld(1, obj::state));                                   // 015CA0 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 015CA4 bne.s $015CB2
    op_bclr(Imm(1), Fld(1, obj::flags));                          // 015CA6 bclr #1,39(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                        // 015CAC move.w #1,2(a1)
  }
  op_move_w(Fld(1, obj::y), Dn(0));                               // 015CB2 move.w 10(a1),d0
  op_sub_w(AbsW(ram::player_y), Dn(0));                           // 015CB6 sub.w ($C00A).w,d0
  if (br(CC_MI)) TR_RTS();                                        // 015CBA bmi.s $015CDA
  op_cmp_w(Fld(1, obj::box_h), Dn(0));                            // 015CBC cmp.w 56(a1),d0
  if (br(CC_GT)) TR_RTS();                                        // 015CC0 bgt.s $015CDA
  wall_push_back();                                               // 015CC2 push-back, bge.s $015CDA
  TR_RTS();                                                       // 015CDA rts
}
