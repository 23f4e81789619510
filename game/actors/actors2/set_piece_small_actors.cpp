// Small actors among the set piece's parts: a short-lived effect below slot
// 4, a follower that stays 24 pixels left of slot 6 while that slot is used,
// a flyer that accelerates left and steers toward the player's side, and a
// hazard that flashes harmlessly for 53 frames before it starts to hurt.
// Listing addresses are counted from each entry by instruction lengths.
#include "bodies_common.h"
#include "set_piece_parts.h"

namespace {

using namespace set_piece;

constexpr uint32_t EFFECT_ANIMATION = 0x0001B746;
constexpr uint32_t SEEKER_ANIMATION = 0x0001B7CA;
constexpr uint32_t HAZARD_ANIMATION = 0x0001BC5C;
constexpr uint32_t FOLLOWER_ANIMATION = 0x0001BDEC;

}  // namespace

// Lives 33 frames including its first.
VXM_ROUTINE(0x01B702, act_planebody_s4_effect) {
  op_move_l(AbsW(LEAD_X), Fld(1, obj::x));                               // 01B702 move.l ($C206).w,6(a1)
  op_move_l(AbsW(LEAD_Y), Dn(0));                                        // 01B708 move.l ($C20A).w,d0
  op_addi_l(0x00080000, Dn(0));                                          // 01B70C addi.l #$00080000,d0
  op_move_l(Dn(0), Fld(1, obj::y));                                      // 01B712 move.l d0,10(a1)
  op_tst_w(Fld(1, obj::state));                                          // 01B716 tst.w 2(a1)
  if (!br(CC_NE)) {                                                      // 01B71A bne.s $01B738
    start_animation(EFFECT_ANIMATION);                                   // 01B71C-01B728
    op_move_w(Imm(32), Fld(1, obj::timer));                              // 01B72C move.w #32,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                               // 01B732 move.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                                      // 01B738 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01B73C bpl.s $01B744 / 01B744 rts
  TR_JMP_L(at::obj_clear_slot_a1);                                       // 01B73E jmp obj_clear_slot_a1
}

// The state word counts only the accelerating frames; the object manager
// moves the flyer by its velocity and culls it outside the camera window.
VXM_ROUTINE(0x01B75C, act_seeker) {
  op_tst_w(Fld(1, obj::state));                                          // 01B75C tst.w 2(a1)
  if (!br(CC_NE)) {                                                      // 01B760 bne.s $01B792
    op_move_w(Imm(0x0013), Fld(1, obj::events));                         // 01B762 move.w #$0013,38(a1)
    op_move_l(Imm(SEEKER_ANIMATION), Fld(1, obj::anim_script));          // 01B768 move.l #$0001B7CA,34(a1)
    op_move_l(Imm(0x00100018), Fld(1, obj::box_w));                      // 01B770 move.l #$00100018,54(a1)
    op_move_w(Imm(16), Fld(1, obj::contact_damage));                     // 01B778 move.w #16,68(a1)
    op_clr_w(Fld(1, obj::anim_timer));                                   // 01B77E clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                                   // 01B782 clr.w 32(a1)
    op_move_w(Imm(7), Fld(1, obj::timer));                               // 01B786 move.w #7,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                               // 01B78C move.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                                      // 01B792 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01B796 bpl.s $01B7C2 / 01B7C2 rts
  op_addq_w(1, Fld(1, obj::state));                                      // 01B798 addq.w #1,2(a1)
  op_subi_l(0xC000, Fld(1, obj::x_vel));                                 // 01B79C subi.l #$0000C000,14(a1)
  op_move_l(AbsL(ram::player_y), Dn(0));                                 // 01B7A4 move.l ($FFC00A).l,d0
  op_cmp_l(Fld(1, obj::y), Dn(0));                                       // 01B7AA cmp.l 10(a1),d0
  if (!br(CC_GT)) {                                                      // 01B7AE bgt.s $01B7BA
    op_subi_l(0x3000, Fld(1, obj::y_vel));                               // 01B7B0 subi.l #$00003000,18(a1)
    TR_RTS();                                                            // 01B7B8 rts
  }
  op_addi_l(0x3000, Fld(1, obj::y_vel));                                 // 01B7BA addi.l #$00003000,18(a1)
  TR_RTS();                                                              // 01B7C2 rts
}

// Harmless while it flashes (its +38 word is 0); it stays, harmful, until
// something else frees its slot.
VXM_ROUTINE(0x01BBFE, act_flash_hazard) {
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 01BBFE move.w 2(a1),d0
  if (!br(CC_NE)) {                                                      // 01BC02 bne.s $01BC24
    op_clr_w(Fld(1, obj::events));                                       // 01BC04 clr.w 38(a1)
    start_animation(HAZARD_ANIMATION);                                   // 01BC08-01BC14
    op_move_w(Imm(52), Fld(1, obj::timer));                              // 01BC18 move.w #52,80(a1)
    op_addq_w(1, Fld(1, obj::state));                                    // 01BC1E addq.w #1,2(a1)
    bra();                                                               // 01BC22 bra.s $01BC28
  } else {
    op_subq_w(1, Dn(0));                                                 // 01BC24 subq.w #1,d0
    if (br(CC_NE)) TR_RTS();                                             // 01BC26 bne.s $01BC50
  }
  TR_JSR_L(0x01BC28, at::obj_set_flash_phase);                           // 01BC28 jsr obj_set_flash_phase
  op_subq_w(1, Fld(1, obj::timer));                                      // 01BC2E subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01BC32 bpl.s $01BC50
  op_clr_b(Fld(1, obj::palette_override));                               // 01BC34 clr.b 25(a1)
  op_move_w(Imm(0x0010), Fld(1, obj::events));                           // 01BC38 move.w #$0010,38(a1)
  op_move_l(Imm(0x00080010), Fld(1, obj::box_w));                        // 01BC3E move.l #$00080010,54(a1)
  op_move_w(Imm(12), Fld(1, obj::contact_damage));                       // 01BC46 move.w #12,68(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01BC4C addq.w #1,2(a1)
  TR_RTS();                                                              // 01BC50 rts
}

// The offset is not mirrored by any facing.
VXM_ROUTINE(0x01BDA6, act_planebody_s6_follower) {
  op_tst_w(AbsL(slot::address(FOLLOWED)));                               // 01BDA6 tst.w ($FFC300).l
  if (!br(CC_NE)) {                                                      // 01BDAC bne.s $01BDB6
    TR_JSR_L(0x01BDAE, at::obj_clear_slot_a1);                           // 01BDAE jsr obj_clear_slot_a1
    TR_RTS();                                                            // 01BDB4 rts
  }
  op_tst_w(Fld(1, obj::state));                                          // 01BDB6 tst.w 2(a1)
  if (!br(CC_NE)) {                                                      // 01BDBA bne.s $01BDD2
    start_animation(FOLLOWER_ANIMATION);                                 // 01BDBC-01BDC8
    op_move_w(Imm(1), Fld(1, obj::state));                               // 01BDCC move.w #1,2(a1)
  }
  op_move_l(AbsL(slot_field(FOLLOWED, obj::x)), Dn(0));                  // 01BDD2 move.l ($FFC306).l,d0
  op_subi_l(0x00180000, Dn(0));                                          // 01BDD8 subi.l #$00180000,d0
  op_move_l(Dn(0), Fld(1, obj::x));                                      // 01BDDE move.l d0,6(a1)
  op_move_l(AbsL(slot_field(FOLLOWED, obj::y)), Fld(1, obj::y));         // 01BDE2 move.l ($FFC30A).l,10(a1)
  TR_RTS();                                                              // 01BDEA rts
}
