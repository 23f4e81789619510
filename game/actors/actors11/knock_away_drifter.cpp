// The knock-away drifter: drifts with its creator's velocity and hurts the
// player on contact; the first hit scores, makes it indestructible and no
// longer attackable, and knocks it away to the right.
#include "game/common/game_common.h"

VXM_ROUTINE(0x03D12A, actor_knock_away_drifter) {
  op_tst_w(Fld(1, obj::damage));                                  // 03D12A tst.w 62(a1)
  if (br(CC_MI)) goto hit;                                        // 03D12E bmi.s $03D17C
  op_tst_w(Fld(1, obj::state));                                   // 03D130 tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                        // 03D134 bne.s $03D17A / 03D17A rts
  op_clr_w(Fld(1, obj::facing));                                  // 03D136 clr.w 26(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03D13A clr.b 28(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03D13E move.b #$FF,24(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03D144 clr.w 30(a1)
  op_move_l(Imm(rom::DRIFTER_ANIMATION), Fld(1, obj::anim_script));  // 03D148 move.l #$03D474,34(a1)
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03D150 move.w ($B05E).w,d0
  op_andi_w(7, Dn(0));                                            // 03D154 andi.w #7,d0
  op_addq_w(5, Dn(0));                                            // 03D158 addq.w #5,d0
  op_move_w(Dn(0), Fld(1, obj::anim_delay));                      // 03D15A move.w d0,32(a1)
  op_move_w(Imm(0x0053), Fld(1, obj::events));                    // 03D15E move.w #$0053,38(a1)
  op_move_l(Imm(0x0009000C), Fld(1, obj::box_w));                 // 03D164 move.l #$0009000C,54(a1)
  op_move_w(Imm(12), Fld(1, obj::contact_damage));                // 03D16C move.w #12,68(a1)
  op_clr_l(Fld(1, obj::damage));                                  // 03D172 clr.l 62(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03D176 addq.w #1,2(a1)
  TR_RTS();                                                       // 03D17A rts

hit:
  op_move_w(Imm(0x023B), Dn(7));                                  // 03D17C move.w #$023B,d7
  TR_JSR_L(0x03D180, at::snd_request);                            // 03D180 jsr snd_request
  TR_JSR_L(0x03D186, at::hud_award_points_for_object);            // 03D186 jsr hud_award_points_for_object
  op_bclr(Imm(6), Fld(1, obj::flags));                            // 03D18C bclr #6,39(a1)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                // 03D192 move.l #$7FFF7FFF,62(a1)
  op_tst_w(Fld(1, obj::x_vel));                                   // 03D19A tst.w 14(a1)
  if (!br(CC_PL)) {                                               // 03D19E bpl.s $03D1A6
    op_neg_l(Fld(1, obj::x_vel));                                 // 03D1A0 neg.l 14(a1)
    TR_RTS();                                                     // 03D1A4 rts
  }
  op_move_l(Fld(1, obj::x_vel), Dn(0));                           // 03D1A6 move.l 14(a1),d0
  op_add_l(Dn(0), Dn(0));                                         // 03D1AA add.l d0,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 03D1AC move.l d0,14(a1)
  TR_RTS();                                                       // 03D1B0 rts
}
