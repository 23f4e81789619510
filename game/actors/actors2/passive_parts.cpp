// The set piece's passive, triggered and loose parts: a harmful part bound
// to slot 4, a hidden animated part, a part that draws a block script and
// sprays debris when another object sets its state to 2, a target part that
// another object shows and makes attackable, an inert invisible part, and a
// part beside the body that is knocked away when destroyed.
// Listing addresses are counted from each entry by instruction lengths.
#include "bodies_common.h"
#include "set_piece_parts.h"

namespace {

using namespace set_piece;

constexpr uint32_t HARM_ANIMATION = 0x0001B574;
constexpr uint32_t HIDDEN_ANIMATION = 0x0001B80C;
constexpr uint32_t SHOWN_ANIMATION = 0x0001BDEC;
constexpr uint32_t WAITING_ANIMATION = 0x0001CE44;
constexpr uint16_t HURTS_ONLY = 0x0010;

void copy_body_facing() {
  op_move_b(AbsW(BODY_FACING), Fld(1, obj::facing));                     // +0 move.b ($C19A).w,26(a1)
}

}  // namespace

VXM_ROUTINE(0x01B548, act_planebody_harm_part) {
  TR_JSR_L(0x01B548, at::act_planebody_part_follow_s4);                  // 01B548 jsr act_planebody_part_follow_s4
  copy_body_facing();                                                    // 01B54E
  op_tst_w(Fld(1, obj::state));                                          // 01B554 tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                               // 01B558 bne.s $01B572
  op_move_w(Imm(HURTS_ONLY), Fld(1, obj::part_mask));                    // 01B55A move.w #$0010,96(a1)
  op_move_w(Imm(HURTS_ONLY), Fld(1, obj::events));                       // 01B560 move.w #$0010,38(a1)
  op_move_l(Imm(HARM_ANIMATION), Fld(1, obj::anim_script));              // 01B566 move.l #$0001B574,34(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B56E addq.w #1,2(a1)
  TR_RTS();                                                              // 01B572 rts
}

VXM_ROUTINE(0x01B7E8, act_planebody_hidden_part) {
  TR_BSR_W(0x01B7E8, at::act_planebody_part_follow);                     // 01B7E8 bsr.w act_planebody_part_follow
  copy_body_facing();                                                    // 01B7EC
  op_tst_w(Fld(1, obj::state));                                          // 01B7F2 tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                               // 01B7F6 bne.s $01B80A
  op_move_l(Imm(HIDDEN_ANIMATION), Fld(1, obj::anim_script));            // 01B7F8 move.l #$0001B80C,34(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                // 01B800 move.b #1,28(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B806 addq.w #1,2(a1)
  TR_RTS();                                                              // 01B80A rts
}

// Another object starts the burst by writing 2 into the state word; the
// burst waits for the block step to be free, then sprays 33 frames of debris
// and can be started again.
VXM_ROUTINE(0x01B9EC, act_planebody_burst_part) {
  TR_BSR_W(0x01B9EC, at::act_planebody_part_follow);                     // 01B9EC bsr.w act_planebody_part_follow
  copy_body_facing();                                                    // 01B9F0
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 01B9F6 move.w 2(a1),d0
  if (!br(CC_NE)) {                                                      // 01B9FA bne.s $01BA08
    op_move_b(Imm(1), Fld(1, obj::hidden));                              // 01B9FC move.b #1,28(a1)
    op_addq_w(1, Fld(1, obj::state));                                    // 01BA02 addq.w #1,2(a1)
    TR_RTS();                                                            // 01BA06 rts
  }
  op_subq_w(1, Dn(0));                                                   // 01BA08 subq.w #1,d0
  if (!br(CC_NE)) TR_RTS();                                              // 01BA0A bne.s $01BA0E / 01BA0C rts
  op_subq_w(1, Dn(0));                                                   // 01BA0E subq.w #1,d0
  if (!br(CC_NE)) {                                                      // 01BA10 bne.s $01BA40
    op_tst_l(AbsW(ram::anim_b_script));                                  // 01BA12 tst.l ($B184).w
    if (br(CC_NE)) TR_RTS();                                             // 01BA16 bne.s $01BA3E
    op_tst_b(AbsW(BODY_FACING));                                         // 01BA18 tst.b ($C19A).w
    if (!br(CC_NE)) {                                                    // 01BA1C bne.s $01BA28
      op_move_l(Imm(rom::PLANEBODY_BURST_SCRIPT_A), AbsW(ram::anim_b_script));  // 01BA1E move.l #$0001BA7C,($B184).w
      bra();                                                             // 01BA26 bra.s $01BA30
    } else {
      op_move_l(Imm(rom::PLANEBODY_BURST_SCRIPT_B), AbsW(ram::anim_b_script));  // 01BA28 move.l #$0001BA88,($B184).w
    }
    op_clr_w(AbsW(ram::anim_b_timer));                                   // 01BA30 clr.w ($B182).w
    op_move_w(Imm(32), Fld(1, obj::timer));                              // 01BA34 move.w #32,80(a1)
    op_addq_w(1, Fld(1, obj::state));                                    // 01BA3A addq.w #1,2(a1)
    TR_RTS();                                                            // 01BA3E rts
  }
  // Debris 16 pixels above the part, moving away from the body's facing.
  op_moveq(1, 0);                                                        // 01BA40 moveq #1,d0
  op_moveq(0, 2);                                                        // 01BA42 moveq #0,d2
  op_moveq(-16, 3);                                                      // 01BA44 moveq #-16,d3
  op_move_l(Imm(0xFFFB0000), Dn(4));                                     // 01BA46 move.l #$FFFB0000,d4
  op_tst_b(AbsW(BODY_FACING));                                           // 01BA4C tst.b ($C19A).w
  if (!br(CC_EQ)) op_move_l(Imm(0x00050000), Dn(4));                     // 01BA50 beq.s $01BA58 / 01BA52 move.l #$00050000,d4
  op_moveq(0, 5);                                                        // 01BA58 moveq #0,d5
  op_moveq(0, 6);                                                        // 01BA5A moveq #0,d6
  op_moveq(0, 7);                                                        // 01BA5C moveq #0,d7
  TR_JSR_L(0x01BA5E, at::obj_spawn_debris312);                           // 01BA5E jsr obj_spawn_debris312
  op_subq_w(1, Fld(1, obj::timer));                                      // 01BA64 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01BA68 bpl.s $01BA70 / 01BA70 rts
  op_move_w(Imm(1), Fld(1, obj::state));                                 // 01BA6A move.w #1,2(a1)
  TR_RTS();                                                              // 01BA70 rts
}

// Shown and made attackable by another object (state 2); it never tests its
// own hit points.
VXM_ROUTINE(0x01BC6E, act_planebody_target_part) {
  TR_BSR_W(0x01BC6E, at::act_planebody_part_follow);                     // 01BC6E bsr.w act_planebody_part_follow
  copy_body_facing();                                                    // 01BC72
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 01BC78 move.w 2(a1),d0
  if (!br(CC_NE)) {                                                      // 01BC7C bne.s $01BCB8
    op_move_b(Imm(1), Fld(1, obj::hidden));                              // 01BC7E move.b #1,28(a1)
    start_animation(WAITING_ANIMATION);                                  // 01BC84-01BC90
    op_move_w(Imm(192), AbsW(ram::scaled_hit_points));                   // 01BC94 move.w #192,($B178).w
    TR_JSR_L(0x01BC9A, at::util_scale_hit_points);                       // 01BC9A jsr util_scale_hit_points
    op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));            // 01BCA0 move.w ($B178).w,64(a1)
    op_bclr(Imm(6), Fld(1, obj::flags));                                 // 01BCA6 bclr #6,39(a1)
    op_move_w(Fld(1, obj::events), Fld(1, obj::part_mask));              // 01BCAC move.w 38(a1),96(a1)
    op_addq_w(1, Fld(1, obj::state));                                    // 01BCB2 addq.w #1,2(a1)
    TR_RTS();                                                            // 01BCB6 rts
  }
  op_subq_w(1, Dn(0));                                                   // 01BCB8 subq.w #1,d0
  if (!br(CC_NE)) TR_RTS();                                              // 01BCBA bne.s $01BCBE / 01BCBC rts
  op_subq_w(1, Dn(0));                                                   // 01BCBE subq.w #1,d0
  if (br(CC_NE)) TR_RTS();                                               // 01BCC0 bne.s $01BCE6
  op_clr_b(Fld(1, obj::hidden));                                         // 01BCC2 clr.b 28(a1)
  op_bset(Imm(6), Fld(1, obj::flags));                                   // 01BCC6 bset #6,39(a1)
  op_move_w(Fld(1, obj::events), Fld(1, obj::part_mask));                // 01BCCC move.w 38(a1),96(a1)
  start_animation(SHOWN_ANIMATION);                                      // 01BCD2-01BCDE
  op_addq_w(1, Fld(1, obj::state));                                      // 01BCE2 addq.w #1,2(a1)
  TR_RTS();                                                              // 01BCE6 rts
}

// Placed beside the body without the common tracking: attackable from its
// first frame, whatever the body's flags. Destroyed, it flies off right and
// up and is left to the object manager's culling.
VXM_ROUTINE(0x01BCE8, act_planebody_loose_part) {
  op_move_w(Fld(1, obj::hit_flash), AbsL(RELAYED_FLASH));                // 01BCE8 move.w 66(a1),($FFC542).l
  op_tst_w(Fld(1, obj::hp));                                             // 01BCF0 tst.w 64(a1)
  if (!br(CC_PL)) {                                                      // 01BCF4 bpl.s $01BD0A
    op_clr_w(Fld(1, obj::damage));                                       // 01BCF6 clr.w 62(a1)
    op_clr_w(Fld(1, obj::hp));                                           // 01BCFA clr.w 64(a1)
    op_move_w(Imm(2), Fld(1, obj::state));                               // 01BCFE move.w #2,2(a1)
    TR_JSR_L(0x01BD04, at::hud_award_points_for_object);                 // 01BD04 jsr hud_award_points_for_object
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 01BD0A move.w 2(a1),d0
  if (!br(CC_NE)) {                                                      // 01BD0E bne.s $01BD4C
    start_animation(WAITING_ANIMATION);                                  // 01BD10-01BD1C
    op_move_w(Imm(128), AbsW(ram::scaled_hit_points));                   // 01BD20 move.w #128,($B178).w
    TR_JSR_L(0x01BD26, at::util_scale_hit_points);                       // 01BD26 jsr util_scale_hit_points
    op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));            // 01BD2C move.w ($B178).w,64(a1)
    op_move_w(Imm(0x0040), Fld(1, obj::events));                         // 01BD32 move.w #$0040,38(a1)
    op_move_l(Imm(0x00080010), Fld(1, obj::box_w));                      // 01BD38 move.l #$00080010,54(a1)
    op_move_w(Imm(16), Fld(1, obj::timer));                              // 01BD40 move.w #16,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                               // 01BD46 move.w #1,2(a1)
    bra();                                                               // 01BD4C bra.s $01BD74
  } else {
    op_subq_w(1, Dn(0));                                                 // 01BD4E subq.w #1,d0
    if (!br(CC_EQ)) {                                                    // 01BD50 beq.s $01BD74
      op_subq_w(1, Dn(0));                                               // 01BD52 subq.w #1,d0
      if (br(CC_NE)) TR_RTS();                                           // 01BD54 bne.s $01BD72
      op_move_w(Imm(0x0003), Fld(1, obj::events));                       // 01BD56 move.w #$0003,38(a1)
      op_move_l(Imm(0x00080000), Fld(1, obj::x_vel));                    // 01BD5C move.l #$00080000,14(a1)
      op_move_l(Imm(0xFFFC0000), Fld(1, obj::y_vel));                    // 01BD64 move.l #$FFFC0000,18(a1)
      op_move_w(Imm(3), Fld(1, obj::state));                             // 01BD6C move.w #3,2(a1)
      TR_RTS();                                                          // 01BD72 rts
    }
  }
  // Blinks while the timer runs, then stays shown; 36 pixels left of and 8
  // below the body whatever its facing.
  op_subq_w(1, Fld(1, obj::timer));                                      // 01BD74 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                      // 01BD78 bpl.s $01BD84
    op_clr_w(Fld(1, obj::timer));                                        // 01BD7A clr.w 80(a1)
    op_clr_b(Fld(1, obj::hidden));                                       // 01BD7E clr.b 28(a1)
    bra();                                                               // 01BD82 bra.s $01BD88
  } else {
    op_not_b(Fld(1, obj::hidden));                                       // 01BD84 not.b 28(a1)
  }
  op_move_l(AbsW(BODY_X), Dn(0));                                        // 01BD88 move.l ($C186).w,d0
  op_subi_l(0x00240000, Dn(0));                                          // 01BD8C subi.l #$00240000,d0
  op_move_l(Dn(0), Fld(1, obj::x));                                      // 01BD92 move.l d0,6(a1)
  op_move_l(AbsW(BODY_Y), Dn(0));                                        // 01BD96 move.l ($C18A).w,d0
  op_addi_l(0x00080000, Dn(0));                                          // 01BD9A addi.l #$00080000,d0
  op_move_l(Dn(0), Fld(1, obj::y));                                      // 01BDA0 move.l d0,10(a1)
  TR_RTS();                                                              // 01BDA4 rts
}

// Hits on it leave no lasting trace: damage and hit points are reset before
// the manager could act on them.
VXM_ROUTINE(0x01BE12, act_planebody_inert_part) {
  op_clr_w(Fld(1, obj::damage));                                         // 01BE12 clr.w 62(a1)
  op_move_w(Imm(0xFFFF), Fld(1, obj::hp));                               // 01BE16 move.w #$FFFF,64(a1)
  TR_BSR_S(0x01BE1C, at::act_planebody_part_follow);                     // 01BE1C bsr.s act_planebody_part_follow
  op_tst_w(Fld(1, obj::state));                                          // 01BE1E tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                               // 01BE22 bne.s $01BE30
  op_move_b(Imm(1), Fld(1, obj::hidden));                                // 01BE24 move.b #1,28(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                                 // 01BE2A move.w #1,2(a1)
  TR_RTS();                                                              // 01BE30 rts
}
