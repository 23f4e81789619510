// A shot that flies in an arc and bursts into five type-153 pieces when its
// timer runs out or it touches the player.
#include "game/common/game_common.h"

VXM_ROUTINE(0x01713E, actor_lobbed_shot) {
  op_tst_w(Fld(1, obj::state));                                      // 01713E tst.w 2(a1)
  if (br(CC_EQ)) {                                                   // 017142 bne.s $01716E
    op_move_w(Imm(0x0043), Fld(1, obj::events));                     // 017144 move.w #$43,38(a1): move, cull, attackable
    op_move_l(Imm(rom::LOBBED_SHOT_ANIM), Fld(1, obj::anim_script)); // 01714A move.l #$0171E8,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                               // 017152 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                               // 017156 clr.w 32(a1)
    op_move_l(Imm(0x00080010), Fld(1, obj::box_w));                  // 01715A move.l #$80010,54(a1)
    op_move_w(Imm(8), Fld(1, obj::hp));                              // 017162 move.w #8,64(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                           // 017168 move.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                                  // 01716E subq.w #1,80(a1)
  bool burst = br(CC_MI);                                            // 017172 bmi.s $017186
  if (!burst) {
    TR_JSR_L(0x017174, at::obj_touch_player_box);                    // 017174 jsr obj_touch_player_box
    burst = br(CC_CC);                                               // 01717A bcc.s $017186
    if (!burst) {
      op_addi_l(0x00003300, Fld(1, obj::y_vel));                     // 01717C addi.l #$3300,18(a1)
      TR_RTS();                                                      // 017184 rts
    }
  }
  op_move_w(Imm(0x0406), Dn(7));                                     // 017186 move.w #$0406,d7
  TR_JSR_L(0x01718A, at::snd_request);                               // 01718A jsr snd_request
  op_moveq(4, 3);                                                    // 017190 moveq #4,d3
  do {
    op_moveq(30, 0);                                                 // 017192 moveq #30,d0
    op_lea(AbsW(slot::address(63)), 2);                              // 017194 lea ($DF80).w,a2
    TR_JSR_L(0x017198, at::obj_find_free_slot_down);                 // 017198 jsr obj_find_free_slot_down
    if (br(CC_CS)) break;                                            // 01719E bcs.s $0171D8
    TR_JSR_L(0x0171A0, at::obj_clear_slot_a2);                       // 0171A0 jsr obj_clear_slot_a2
    op_move_w(Imm(0x0099), Ind(2));                                  // 0171A6 move.w #$99,(a2)
    op_move_w(Fld(1, obj::x), Fld(2, obj::x));                       // 0171AA move.w 6(a1),6(a2)
    op_move_w(Fld(1, obj::y), Fld(2, obj::y));                       // 0171B0 move.w 10(a1),10(a2)
    TR_JSR_L(0x0171B6, at::util_next_random);                        // 0171B6 jsr util_next_random
    op_move_w(AbsW(ram::random_value), Dn(0));                       // 0171BC move.w ($FFB05E).w,d0
    op_move_w(Dn(0), Dn(1));                                         // 0171C0 move.w d0,d1
    op_andi_w(31, Dn(0));                                            // 0171C2 andi.w #31,d0
    op_add_w(Dn(0), Fld(2, obj::x));                                 // 0171C6 add.w d0,6(a2)
    op_lsr_w(5, 1);                                                  // 0171CA lsr.w #5,d1
    op_andi_w(31, Dn(1));                                            // 0171CC andi.w #31,d1
    op_add_w(Dn(1), Fld(2, obj::y));                                 // 0171D0 add.w d1,10(a2)
  } while (op_dbf(3));                                               // 0171D4 dbf d3,$017192
  TR_JMP_L(at::obj_clear_slot_a1);                                   // 0171D8 jmp obj_clear_slot_a1
}
