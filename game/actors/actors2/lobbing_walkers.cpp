// Walkers that move at one pixel per frame and can be shot down: the first
// kind heads for the player, lobs shots at it in alternate 64-frame phases
// and is knocked out close on the player's left; the second always heads
// right and runs a routine of the cartridge each walking frame. A knocked-out
// walker jumps and falls until the object manager culls it.
#include "game/common/game_common.h"

namespace {

// The set-up's first part, common to both walkers: hurts the player and can
// be hit, walking animation, a 16 x 64 box.
void walker_setup_body() {
  op_move_w(Imm(0x0053), Fld(1, obj::events));                       // +00 move.w #$53,38(a1)
  op_move_l(Imm(rom::LOBBING_WALKER_ANIM_WALK), Fld(1, obj::anim_script));   // +06 move.l #$016FCE,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                 // +0E clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                 // +12 clr.w 32(a1)
  op_move_l(Imm(0x00100040), Fld(1, obj::box_w));                    // +16 move.l #$100040,54(a1)
}

// What both walkers do first every frame: a walker destroyed by the
// player's attack turns into a knock-out with its points; then the state
// selects the set-up (0), the walk (1), the knock-out (2) or the fall. `pc` is
// the handler's entry. LEFT: the routine has tail-jumped or is unwinding.
enum class WalkerStep { SETUP, WALK, LEFT };
WalkerStep walker_prologue(uint32_t pc) {
  op_tst_w(Fld(1, obj::hp));                              // +00 tst.w 64(a1)
  if (br(CC_MI)) {                                        // +04 bpl.s +16
    op_move_w(Imm(2), Fld(1, obj::state));                // +06 move.w #2,2(a1)
    op_clr_w(Fld(1, obj::hp));                            // +0C clr.w 64(a1)
    static CallSite award;                                // +10 jsr hud_award_points_for_object
    if (tr_jsr(award, pc + 0x10, at::hud_award_points_for_object, pc + 0x16, tr_cyc_jsr(EA_ABSL)))
      return WalkerStep::LEFT;
  }
  op_move_w(Fld(1, obj::state), Dn(0));                   // +16 move.w 2(a1),d0
  if (br(CC_EQ)) return WalkerStep::SETUP;                // +1A beq.s set-up
  op_subq_w(1, Dn(0));                                    // +1C subq.w #1,d0
  if (br(CC_EQ)) return WalkerStep::WALK;                 // +1E beq.s walk
  op_subq_w(1, Dn(0));                                    // +20 subq.w #1,d0
  uint32_t target = br(CC_EQ) ? at::walker_knockout       // +22 beq.w walker_knockout
                              : (bra(), at::walker_fall); // +26 bra.w walker_fall
  dispatch_tail_call(target);
  return WalkerStep::LEFT;
}

}  // namespace

VXM_ROUTINE(0x016EAA, actor_lobbing_walker) {
  WalkerStep step = walker_prologue(0x016EAA);                 // 016EAA-016ED0
  if (step == WalkerStep::LEFT) return;
  if (step == WalkerStep::SETUP) {
    walker_setup_body();                                       // 016ED4-016EEE
    op_move_w(Imm(8), Fld(1, obj::hp));                        // 016EF2 move.w #8,64(a1)
    op_move_w(Fld(1, obj::x), Dn(0));                          // 016EF8 move.w 6(a1),d0
    op_cmp_w(AbsW(ram::player_x), Dn(0));                      // 016EFC cmp.w ($FFC006).w,d0
    if (br(CC_GT)) {                                           // 016F00 ble.s $016F0C
      op_move_l(Imm(0xFFFF0000), Fld(1, obj::x_vel));          // 016F02 move.l #$FFFF0000,14(a1)
      bra();                                                   // 016F0A bra.s $016F1A
    } else {
      op_move_l(Imm(0x00010000), Fld(1, obj::x_vel));          // 016F0C move.l #$10000,14(a1)
      op_move_b(Imm(1), Fld(1, obj::facing));                  // 016F14 move.b #1,26(a1)
    }
    op_clr_w(Fld(1, obj::timer));                              // 016F1A clr.w 80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                     // 016F1E move.w #1,2(a1)
  }
  // Walk.
  op_addq_w(1, Fld(1, obj::timer));                            // 016F24 addq.w #1,80(a1)
  TR_BSR_S(0x016F28, at::walker_accelerate);                   // 016F28 bsr.s walker_accelerate
  op_btst(Imm(6), Disp(1, obj::timer + 1));                    // 016F2A btst #6,81(a1)
  if (br(CC_EQ)) {                                             // 016F30 bne.s $016F36
    TR_BSR_W(0x016F32, at::walker_lob_shot);                   // 016F32 bsr.w walker_lob_shot
  }
  op_move_w(Fld(1, obj::x), Dn(0));                            // 016F36 move.w 6(a1),d0
  op_addi_w(32, Dn(0));                                        // 016F3A addi.w #32,d0
  op_sub_w(AbsW(ram::player_x), Dn(0));                        // 016F3E sub.w ($FFC006).w,d0
  op_cmpi_w(32, Dn(0));                                        // 016F42 cmpi.w #32,d0
  if (br(CC_CC)) TR_RTS();                                     // 016F46 bcc.s $016F52
  op_move_w(Imm(2), Fld(1, obj::state));                       // 016F48 move.w #2,2(a1): within 32 pixels on the player's left
  op_clr_w(Fld(1, obj::hp));                                   // 016F4E clr.w 64(a1)
  TR_RTS();                                                    // 016F52 rts
}

VXM_ROUTINE(0x016F66, walker_knockout) {
  op_move_w(Imm(0x0403), Dn(7));                                          // 016F66 move.w #$0403,d7
  TR_JSR_L(0x016F6A, at::snd_request);                                    // 016F6A jsr snd_request
  op_move_w(Imm(0x0003), Fld(1, obj::events));                            // 016F70 move.w #3,38(a1): move and cull only
  op_move_l(Imm(rom::LOBBING_WALKER_ANIM_KNOCKED_OUT), Fld(1, obj::anim_script)); // 016F76 move.l #$016FEA,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                      // 016F7E clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                      // 016F82 clr.w 32(a1)
  op_move_l(Imm(0xFFF80000), Fld(1, obj::y_vel));                         // 016F86 move.l #$FFF80000,18(a1)
  op_addq_w(1, Fld(1, obj::state));                                       // 016F8E addq.w #1,2(a1)
  TR_TAIL(at::walker_fall, 0);                                            // falls into walker_fall
}

VXM_ROUTINE(0x016F92, walker_fall) {
  op_addi_l(0x00006000, Fld(1, obj::y_vel));  // 016F92 addi.l #$6000,18(a1)
  TR_RTS();                                   // 016F9A rts
}

VXM_ROUTINE(0x016F9C, walker_accelerate) {
  op_move_l(Fld(1, walker::accel_82), Dn(0));          // 016F9C move.l 82(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                 // 016FA0 add.l d0,14(a1)
  op_cmpi_l(0x00010000, Fld(1, obj::x_vel));           // 016FA4 cmpi.l #$10000,14(a1)
  if (br(CC_GT)) {                                     // 016FAC ble.s $016FB8
    op_move_l(Imm(0x00010000), Fld(1, obj::x_vel));    // 016FAE move.l #$10000,14(a1)
    TR_RTS();                                          // 016FB6 rts
  }
  op_cmpi_l(0xFFFF0000, Fld(1, obj::x_vel));           // 016FB8 cmpi.l #$FFFF0000,14(a1)
  if (br(CC_GE)) TR_RTS();                             // 016FC0 bge.s $016FCA
  op_move_l(Imm(0xFFFF0000), Fld(1, obj::x_vel));      // 016FC2 move.l #$FFFF0000,14(a1)
  TR_RTS();                                            // 016FCA rts
}

VXM_ROUTINE(0x016FEE, actor_lobbing_walker_right) {
  WalkerStep step = walker_prologue(0x016FEE);                 // 016FEE-017014
  if (step == WalkerStep::LEFT) return;
  if (step == WalkerStep::SETUP) {
    walker_setup_body();                                       // 017018-017032
    op_move_l(Imm(0x00010000), Fld(1, obj::x_vel));            // 017036 move.l #$10000,14(a1)
    op_move_b(Imm(1), Fld(1, obj::facing));                    // 01703E move.b #1,26(a1)
    op_clr_w(Fld(1, obj::timer));                              // 017044 clr.w 80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                     // 017048 move.w #1,2(a1)
  }
  op_addq_w(1, Fld(1, obj::timer));                            // 01704E addq.w #1,80(a1)
  TR_BSR_W(0x017052, at::walker_accelerate);                   // 017052 bsr.w walker_accelerate
  TR_JSR_COMPUTED(0x017056, at::walker_right_extra, 0x01705C,  // 017056 jsr $0170D4: cartridge code
                  tr_cyc_jsr(EA_ABSL));
  TR_RTS();                                                    // 01705C rts
}

VXM_ROUTINE(0x017064, walker_lob_shot) {
  TR_JSR_L(0x017064, at::util_next_random);                          // 017064 jsr util_next_random
  op_move_w(AbsW(ram::random_value), Dn(0));                         // 01706A move.w ($FFB05E).w,d0
  op_andi_w(15, Dn(0));                                              // 01706E andi.w #15,d0
  if (br(CC_NE)) TR_RTS();                                           // 017072 bne.s $0170CE
  op_moveq(15, 0);                                                   // 017074 moveq #15,d0
  op_lea(AbsW(slot::address(63)), 2);                                // 017076 lea ($DF80).w,a2
  TR_JSR_L(0x01707A, at::obj_find_free_slot_down);                  // 01707A jsr obj_find_free_slot_down
  if (br(CC_CS)) TR_RTS();                                           // 017080 bcs.s $0170CE
  TR_JSR_L(0x017082, at::obj_clear_slot_a2);                         // 017082 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0098), Ind(2));                                    // 017088 move.w #$98,(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                         // 01708C move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Dn(0));                                  // 017092 move.w 10(a1),d0
  op_subi_w(32, Dn(0));                                              // 017096 subi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::y));                                  // 01709A move.w d0,10(a2)
  op_move_w(AbsW(ram::player_x), Dn(0));                             // 01709E move.w ($FFC006).w,d0
  op_sub_w(Fld(2, obj::x), Dn(0));                                   // 0170A2 sub.w 6(a2),d0
  op_ext_l(0);                                                       // 0170A6 ext.l d0
  op_divs(Imm(62), 0);                                               // 0170A8 divs #62,d0
  op_move_w(Dn(0), Fld(2, obj::x_vel));                              // 0170AC move.w d0,14(a2): whole pixels per frame
  op_move_l(Imm(0xFFF90000), Fld(2, obj::y_vel));                    // 0170B0 move.l #$FFF90000,18(a2)
  op_move_w(Imm(72), Fld(2, obj::timer));                            // 0170B8 move.w #72,80(a2)
  op_move_l(Imm(rom::LOBBING_WALKER_ANIM_THROW), Fld(1, obj::anim_script));  // 0170BE move.l #$016FDC,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                 // 0170C6 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                 // 0170CA clr.w 32(a1)
  TR_RTS();                                                          // 0170CE rts
}
