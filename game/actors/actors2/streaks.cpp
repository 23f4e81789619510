// An invisible spawner that, on one frame in four, puts a flicker object at
// a random place in a 512 x 256 field, and the flicker object that races to
// the left ever faster, cycling its palette line, for 33 frames.
// Listing addresses are counted from each entry by instruction lengths.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t STREAK_TYPE = 0x0147;  // 327
constexpr uint32_t STREAK_ANIMATION = 0x0001A77A;
constexpr int EFFECTS_TOP = slot::LAST;  // $FFDF80, 31 slots down
constexpr int POOL_HIGH = 27;            // $FFCD80, 15 slots down

}  // namespace

VXM_ROUTINE(0x01A6B2, act_streak_spawner) {
  op_tst_w(Fld(1, obj::state));                                          // 01A6B2 tst.w 2(a1)
  if (!br(CC_NE)) {                                                      // 01A6B6 bne.s $01A6C4
    op_move_b(Imm(1), Fld(1, obj::hidden));                              // 01A6B8 move.b #1,28(a1)
    op_addq_w(1, Fld(1, obj::state));                                    // 01A6BE addq.w #1,2(a1)
  }
  op_move_w(AbsW(ram::frame_counter), Dn(0));                            // 01A6C2 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                                   // 01A6C6 andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                                               // 01A6CA bne.s $01A716
  op_moveq(30, 0);                                                       // 01A6CC moveq #30,d0
  op_lea(AbsL(slot::address(EFFECTS_TOP)), 2);                           // 01A6CE lea ($FFDF80).l,a2
  TR_JSR_L(0x01A6D4, at::obj_find_free_slot_down);                       // 01A6D4 jsr obj_find_free_slot_down
  if (!br(CC_CC)) {                                                      // 01A6DA bcc.s $01A6EC
    op_moveq(14, 0);                                                     // 01A6DC moveq #14,d0
    op_lea(AbsL(slot::address(POOL_HIGH)), 2);                           // 01A6DE lea ($FFCD80).l,a2
    TR_JSR_L(0x01A6E4, at::obj_find_free_slot_down);                     // 01A6E4 jsr obj_find_free_slot_down
    if (br(CC_CS)) TR_RTS();                                             // 01A6EA bcs.s $01A716
  }
  TR_JSR_L(0x01A6EC, at::obj_clear_slot_a2);                             // 01A6EC jsr obj_clear_slot_a2
  op_move_w(Imm(STREAK_TYPE), Ind(2));                                   // 01A6F2 move.w #$0147,(a2)
  TR_JSR_L(0x01A6F6, at::util_next_random);                              // 01A6F6 jsr util_next_random
  op_move_w(AbsW(ram::random_value), Dn(0));                             // 01A6FC move.w ($B05E).w,d0
  op_andi_w(0x01FF, Dn(0));                                              // 01A700 andi.w #$01FF,d0
  op_move_w(Dn(0), Fld(2, obj::x));                                      // 01A704 move.w d0,6(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));                             // 01A708 move.w ($B05E).w,d0
  op_lsr_w(5, 0);                                                        // 01A70C lsr.w #5,d0
  op_andi_w(0x00FF, Dn(0));                                              // 01A70E andi.w #$00FF,d0
  op_move_w(Dn(0), Fld(2, obj::y));                                      // 01A712 move.w d0,10(a2)
  TR_RTS();                                                              // 01A716 rts
}

// Lives 33 calls; x velocity -8.0 - 0.25 k after the k-th.
VXM_ROUTINE(0x01A718, act_streak) {
  op_tst_w(Fld(1, obj::state));                                          // 01A718 tst.w 2(a1)
  if (!br(CC_NE)) {                                                      // 01A71C bne.s $01A75E
    op_clr_w(Fld(1, obj::state));                                        // 01A71E clr.w 2(a1)
    op_clr_w(Fld(1, obj::events));                                       // 01A722 clr.w 38(a1)
    op_clr_w(Fld(1, obj::timer));                                        // 01A726 clr.w 80(a1)
    op_bset(Imm(0), Fld(1, obj::flags));                                 // 01A72A bset #0,39(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                         // 01A730 move.b #$FF,24(a1)
    op_move_l(Imm(STREAK_ANIMATION), Fld(1, obj::anim_script));          // 01A736 move.l #$0001A77A,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                                   // 01A73E clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                                   // 01A742 clr.w 32(a1)
    op_move_l(Imm(0xFFF80000), Fld(1, obj::x_vel));                      // 01A746 move.l #$FFF80000,14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                        // 01A74E clr.l 18(a1)
    op_move_w(Imm(32), Fld(1, obj::timer));                              // 01A752 move.w #32,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                               // 01A758 move.w #1,2(a1)
  }
  TR_JSR_L(0x01A75E, at::obj_set_flash_phase);                           // 01A75E jsr obj_set_flash_phase
  op_subq_w(1, Fld(1, obj::timer));                                      // 01A764 subq.w #1,80(a1)
  if (!br(CC_PL)) TR_JMP_L(at::obj_clear_slot_a1);                       // 01A768 bpl.s $01A770 / 01A76A jmp obj_clear_slot_a1
  op_subi_l(0x4000, Fld(1, obj::x_vel));                                 // 01A770 subi.l #$00004000,14(a1)
  TR_RTS();                                                              // 01A778 rts
}
