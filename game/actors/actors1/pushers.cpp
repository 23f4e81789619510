// The player pusher, the solid platform and the fixed sprite.
#include "actors1_common.h"

// A solid box at the player's x that trembles by 0-3 pixels and pushes the
// player one pixel right per run while the player is at or below its top
// and not at the screen's right edge.
VXM_ROUTINE(0x013AE8, actor_player_pusher) {
  op_tst_w(Fld(1, obj::state));                                   // 013AE8 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 013AEC bne.s $013B20
    op_bclr(Imm(1), Fld(1, obj::flags));                          // 013AEE bclr #1,39(a1)
    op_bset(Imm(5), Fld(1, obj::flags));                          // 013AF4 bset #5,39(a1)
    op_move_w(Imm(32), Fld(1, obj::box_w));                       // 013AFA move.w #32,54(a1)
    op_move_w(Imm(32), Fld(1, obj::box_h));                       // 013B00 move.w #32,56(a1)
    op_move_l(Imm(rom::PUSHER_ANIMATION), Fld(1, obj::anim_script));  // 013B06 move.l #$013B58,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 013B0E clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 013B12 clr.w 32(a1)
    op_clr_b(Fld(1, obj::priority));                              // 013B16 clr.b 24(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                        // 013B1A move.w #1,2(a1)
  }
  op_move_w(Fld(1, obj::y), Dn(0));                               // 013B20 move.w 10(a1),d0
  op_sub_w(Fld(1, obj::box_h), Dn(0));                            // 013B24 sub.w 56(a1),d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                           // 013B28 cmp.w ($C00A).w,d0
  if (!br(CC_GT)) {                                               // 013B2C bgt.s $013B3A
    op_cmpi_w(447, AbsW(player_field(obj::screen_x)));            // 013B2E cmpi.w #447,($C028).w
    if (!br(CC_GE)) op_addq_w(1, AbsW(ram::player_x));            // 013B34 bge.s $013B3A / 013B36 addq.w #1,($C006).w
  }
  op_move_w(AbsW(ram::player_x), Fld(1, obj::x));                 // 013B3A move.w ($C006).w,6(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                               // 013B40 move.w 10(a1),d0
  op_andi_w(0xFFFC, Dn(0));                                       // 013B44 andi.w #$FFFC,d0
  op_move_w(AbsW(ram::random_value), Dn(1));                      // 013B48 move.w ($B05E).w,d1
  op_andi_w(3, Dn(1));                                            // 013B4C andi.w #3,d1
  op_or_w(Dn(1), Dn(0));                                          // 013B50 or.w d1,d0
  op_move_w(Dn(0), Fld(1, obj::y));                               // 013B52 move.w d0,10(a1)
  TR_RTS();                                                       // 013B56 rts
}

VXM_ROUTINE(0x013B66, actor_solid_platform) {
  op_tst_w(Fld(1, obj::state));                                   // 013B66 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 013B6A bne.s $013B9A
    op_move_w(Imm(0x00A3), Fld(1, obj::events));                  // 013B6C move.w #$00A3,38(a1)
    op_move_w(Imm(80), Fld(1, obj::box_w));                       // 013B72 move.w #80,54(a1)
    op_move_w(Imm(24), Fld(1, obj::box_h));                       // 013B78 move.w #24,56(a1)
    op_move_l(Imm(rom::PLATFORM_ANIMATION), Fld(1, obj::anim_script));  // 013B7E move.l #$013B9C,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 013B86 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 013B8A clr.w 32(a1)
    op_move_b(Imm(1), Fld(1, obj::priority));                     // 013B8E move.b #1,24(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                        // 013B94 move.w #1,2(a1)
  }
  TR_RTS();                                                       // 013B9A rts
}

VXM_ROUTINE(0x013C7E, actor_static_frame_139) {
  op_tst_w(Fld(1, obj::state));                                   // 013C7E tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 013C82 bne.s $013CA6
    op_clr_w(Fld(1, obj::events));                                // 013C84 clr.w 38(a1)
    op_clr_l(Fld(1, obj::anim_script));                           // 013C88 clr.l 34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 013C8C clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 013C90 clr.w 32(a1)
    op_move_w(Imm(139), Fld(1, obj::frame));                      // 013C94 move.w #139,22(a1)
    op_move_b(Imm(1), Fld(1, obj::priority));                     // 013C9A move.b #1,24(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                        // 013CA0 move.w #1,2(a1)
  }
  TR_RTS();                                                       // 013CA6 rts
}
