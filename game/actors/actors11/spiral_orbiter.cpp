// The spiral orbiter: circles (160, 128), closing from a radius word of
// 10016 onto 2048 by 1/64 of the gap a frame. Shot down, it blinks for 37
// frames, frees its slot and releases a column of five objects entering at
// x = 336 in the free slots after its own. The radial burst sends an object
// placed around the same centre straight away from it.
#include "spiral_orbiter.h"

#include "actors11_common.h"

namespace {

constexpr uint32_t ORBITER_SETUP = 0x03CE40;
constexpr uint32_t DYING_BLINK = 0x03CF32;
constexpr uint32_t DYING_RELEASE = 0x03CF50;
constexpr uint16_t REWARD_ITEM_TYPE = 297;
constexpr uint16_t WAVE_B_TYPE = 224;

}  // namespace

VXM_ROUTINE(0x03CE22, actor_spiral_orbiter) {
  op_tst_w(Fld(1, obj::hp));                                      // 03CE22 tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_spiral_orbiter_destroyed, 0);  // 03CE26 bmi.w actor_spiral_orbiter_destroyed
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03CE2A move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03CE2E add.w d0,d0
  if (table_jump(rom::SPIRAL_STATE_TABLE, {ORBITER_SETUP}) == 0)  // 03CE30 move.w $03CE38(pc,d0.w),d0
    return;                                                       // 03CE34 jmp $03CE38(pc,d0.w)

  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03CE40 move.b #$FF,24(a1)
  op_move_l(Imm(0x0009000C), Fld(1, obj::box_w));                 // 03CE46 move.l #$0009000C,54(a1)
  op_move_w(Imm(12), Fld(1, obj::contact_damage));                // 03CE4E move.w #12,68(a1)
  op_move_w(Imm(0x0051), Fld(1, obj::events));                   // 03CE54 move.w #$0051,38(a1)
  op_move_l(Imm(0x27200000), Fld(1, spiral::radius));             // 03CE5A move.l #$27200000,88(a1)
  op_move_w(Fld(1, spiral::angle), Dn(0));                        // 03CE62 move.w 84(a1),d0
  op_move_w(Fld(1, spiral::radius), Dn(1));                       // 03CE66 move.w 88(a1),d1
  TR_BSR_S(0x03CE6A, at::actor_polar_offset_03ce90);              // 03CE6A bsr.s actor_polar_offset
  op_addi_l(0x00A00000, Dn(6));                                   // 03CE6C addi.l #$A00000,d6
  op_move_l(Dn(6), Fld(1, obj::x));                               // 03CE72 move.l d6,6(a1)
  op_addi_l(0x00800000, Dn(7));                                   // 03CE76 addi.l #$800000,d7
  op_move_l(Dn(7), Fld(1, obj::y));                               // 03CE7C move.l d7,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03CE80 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03CE84 clr.l 18(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                          // 03CE88 move.w #1,2(a1)
  TR_RTS();                                                       // 03CE8E rts
}

// In: D0 low byte = angle, D1.w = radius multiplier. Out: D0.w = the angle,
// D6/D7 = the x/y offsets (wave value x 16 x D1.w, 16.16).
VXM_ROUTINE(0x03CE90, actor_polar_offset_03ce90) {
  op_andi_w(0xFF, Dn(0));                                         // 03CE90 andi.w #$FF,d0
  op_move_w(Dn(0), Dn(7));                                        // 03CE94 move.w d0,d7
  TR_JSR_L(0x03CE96, at::math_wave_cos);                          // 03CE96 jsr math_wave_cos
  op_ext_w(7);                                                    // 03CE9C ext.w d7
  op_asl_w(4, 7);                                                 // 03CE9E asl.w #4,d7
  op_muls(Dn(1), 7);                                              // 03CEA0 muls d1,d7
  op_move_l(Dn(7), Dn(6));                                        // 03CEA2 move.l d7,d6
  op_move_w(Dn(0), Dn(7));                                        // 03CEA4 move.w d0,d7
  TR_JSR_L(0x03CEA6, at::math_wave);                              // 03CEA6 jsr math_wave
  op_ext_w(7);                                                    // 03CEAC ext.w d7
  op_asl_w(4, 7);                                                 // 03CEAE asl.w #4,d7
  op_muls(Dn(1), 7);                                              // 03CEB0 muls d1,d7
  TR_RTS();                                                       // 03CEB2 rts
}

VXM_ROUTINE(0x03CEB4, actor_spiral_orbiter_step) {
  op_addi_l(0x00038000, Fld(1, spiral::angle));                   // 03CEB4 addi.l #$38000,84(a1)
  // Close 1/64 of the gap to the final radius; the floored step lands on it.
  op_move_l(Imm(0x08000000), Dn(0));                              // 03CEBC move.l #$08000000,d0
  op_sub_l(Fld(1, spiral::radius), Dn(0));                        // 03CEC2 sub.l 88(a1),d0
  op_asr_l(6, 0);                                                 // 03CEC6 asr.l #6,d0
  op_add_l(Dn(0), Fld(1, spiral::radius));                        // 03CEC8 add.l d0,88(a1)
  op_move_w(Fld(1, spiral::angle), Dn(0));                        // 03CECC move.w 84(a1),d0
  op_move_w(Fld(1, spiral::radius), Dn(1));                       // 03CED0 move.w 88(a1),d1
  TR_BSR_S(0x03CED4, at::actor_polar_offset_03ce90);              // 03CED4 bsr.s actor_polar_offset
  op_addi_l(0x00A00000, Dn(6));                                   // 03CED6 addi.l #$A00000,d6
  op_move_l(Dn(6), Fld(1, obj::x));                               // 03CEDC move.l d6,6(a1)
  op_addi_l(0x00800000, Dn(7));                                   // 03CEE0 addi.l #$800000,d7
  op_move_l(Dn(7), Fld(1, obj::y));                               // 03CEE6 move.l d7,10(a1)
  TR_RTS();                                                       // 03CEEA rts
}

VXM_ROUTINE(0x03CEEC, actor_spiral_orbiter_destroyed) {
  op_bclr(Imm(4), Fld(1, obj::flags));                            // 03CEEC bclr #4,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                            // 03CEF2 bclr #6,39(a1)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                // 03CEF8 move.l #$7FFF7FFF,62(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03CF00 move.w #2,2(a1)
  op_move_w(Imm(0), Fld(1, obj::substate));                       // 03CF06 move.w #0,4(a1)
  op_clr_w(Fld(1, obj::timer));                                   // 03CF0C clr.w 80(a1)
  op_move_w(Imm(9), Fld(1, spiral::blinks_left));                 // 03CF10 move.w #9,82(a1)
  op_move_w(Imm(0x0470), Dn(7));                                  // 03CF16 move.w #$0470,d7
  TR_JSR_L(0x03CF1A, at::snd_request);                            // 03CF1A jsr snd_request
  actor_spiral_orbiter_dying_code();                              // runs on into $03CF20
}

// Substate 0 blinks ten times, four frames apart; substate 1 frees the slot
// and releases the wave its creator chose (+92 survives the clear).
void actor_spiral_orbiter_dying_code() {
  op_move_w(Fld(1, obj::substate), Dn(0));                        // 03CF20 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03CF24 add.w d0,d0
  const uint32_t step = table_jump(rom::SPIRAL_DYING_TABLE,        // 03CF26 move.w $03CF2E(pc,d0.w),d0
                                   {DYING_BLINK, DYING_RELEASE});  // 03CF2A jmp $03CF2E(pc,d0.w)
  if (step == 0) return;
  if (step == DYING_RELEASE) goto release;

  op_subq_w(1, Fld(1, obj::timer));                               // 03CF32 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03CF36 bpl.s $03CF4E / 03CF4E rts
  op_move_w(Imm(3), Fld(1, obj::timer));                          // 03CF38 move.w #3,80(a1)
  op_bchg(Imm(0), Fld(1, obj::hidden));                           // 03CF3E bchg #0,28(a1)
  op_subq_w(1, Fld(1, spiral::blinks_left));                      // 03CF44 subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03CF48 bpl.s $03CF4E / 03CF4E rts
  op_addq_w(1, Fld(1, obj::substate));                            // 03CF4A addq.w #1,4(a1)
  TR_RTS();                                                       // 03CF4E rts

release:
  TR_JSR_L(0x03CF50, at::obj_delete);                             // 03CF50 jsr obj_delete
  op_tst_w(Fld(1, spiral::wave));                                 // 03CF56 tst.w 92(a1)
  if (br(CC_NE)) goto wave_b;                                     // 03CF5A bne.w $03CFCA
  // Five reward items flying left, 36 px apart, in the free slots after the
  // orbiter's own and below $FFCE00.
  op_lea(Disp(1, 128), 2);                                        // 03CF5E lea 128(a1),a2
  op_move_l(Imm(0xFFFFCE00), Dn(0));                              // 03CF62 move.l #$FFFFCE00,d0
  op_move_w(Imm(4), Dn(7));                                       // 03CF68 move.w #4,d7
  op_move_l(Imm(0x00400000), Dn(1));                              // 03CF6C move.l #$400000,d1
  do {
    op_tst_w(Ind(2));                                             // 03CF72 tst.w (a2)
    if (!br(CC_NE)) {                                             // 03CF74 bne.s $03CFC0
      op_move_w(Imm(REWARD_ITEM_TYPE), Ind(2));                   // 03CF76 move.w #$0129,(a2)
      op_clr_l(Fld(2, obj::state));                               // 03CF7A clr.l 2(a2)
      op_move_l(Imm(0x01500000), Fld(2, obj::x));                 // 03CF7E move.l #$1500000,6(a2)
      TR_HOOK(0x03CF86);
      op_move_l(Dn(1), Fld(2, obj::y));                           // 03CF86 move.l d1,10(a2)
      op_move_l(Imm(0xFFFC0000), Fld(2, obj::x_vel));             // 03CF8A move.l #-$40000,14(a2)
      op_clr_l(Fld(2, obj::y_vel));                               // 03CF92 clr.l 18(a2)
      op_move_w(Imm(3), Fld(2, obj::events));                     // 03CF96 move.w #3,38(a2)
      op_clr_l(Fld(2, obj::damage));                              // 03CF9C clr.l 62(a2)
      op_clr_b(Fld(2, obj::hidden));                              // 03CFA0 clr.b 28(a2)
      op_clr_w(Fld(2, obj::facing));                              // 03CFA4 clr.w 26(a2)
      op_move_b(Imm(0xFF), Fld(2, obj::priority));                // 03CFA8 move.b #$FF,24(a2)
      op_move_l(Imm(0x00080008), Fld(2, obj::box_w));             // 03CFAE move.l #$00080008,54(a2)
      op_addi_l(0x00240000, Dn(1));                               // 03CFB6 addi.l #$240000,d1
      op_subq_w(1, Dn(7));                                        // 03CFBC subq.w #1,d7
      if (br(CC_MI)) TR_RTS();                                    // 03CFBE bmi.s $03CFC8 / 03CFC8 rts
    }
    op_lea(Disp(2, 128), 2);                                      // 03CFC0 lea 128(a2),a2
    op_cmpa_l(Dn(0), 2);                                          // 03CFC4 cmpa.l d0,a2
  } while (br(CC_LT));                                            // 03CFC6 blt.s $03CF72
  TR_RTS();                                                       // 03CFC8 rts

wave_b:
  // Five type-224 objects, 38 px apart; their own handler sets them up.
  op_lea(Disp(1, 128), 2);                                        // 03CFCA lea 128(a1),a2
  op_move_l(Imm(0xFFFFCE00), Dn(0));                              // 03CFCE move.l #$FFFFCE00,d0
  op_move_w(Imm(4), Dn(7));                                       // 03CFD4 move.w #4,d7
  op_move_l(Imm(0x00400000), Dn(1));                              // 03CFD8 move.l #$400000,d1
  do {
    op_tst_w(Ind(2));                                             // 03CFDE tst.w (a2)
    if (!br(CC_NE)) {                                             // 03CFE0 bne.s $03D000
      op_move_w(Imm(WAVE_B_TYPE), Ind(2));                        // 03CFE2 move.w #$00E0,(a2)
      op_clr_l(Fld(2, obj::state));                               // 03CFE6 clr.l 2(a2)
      op_move_l(Imm(0x01500000), Fld(2, obj::x));                 // 03CFEA move.l #$1500000,6(a2)
      TR_HOOK(0x03CFF2);
      op_move_l(Dn(1), Fld(2, obj::y));                           // 03CFF2 move.l d1,10(a2)
      op_addi_l(0x00260000, Dn(1));                               // 03CFF6 addi.l #$260000,d1
      op_subq_w(1, Dn(7));                                        // 03CFFC subq.w #1,d7
      if (br(CC_MI)) TR_RTS();                                    // 03CFFE bmi.s $03D008 / 03D008 rts
    }
    op_lea(Disp(2, 128), 2);                                      // 03D000 lea 128(a2),a2
    op_cmpa_l(Dn(0), 2);                                          // 03D004 cmpa.l d0,a2
  } while (br(CC_LT));                                            // 03D006 blt.s $03CFDE
  TR_RTS();                                                       // 03D008 rts
}

// Sends the object straight away from (160, 128) at 255 x 8 units, about
// 7.94 px per frame along an axis, on its first run; afterwards nothing.
VXM_ROUTINE(0x03D00A, actor_radial_burst) {
  op_tst_w(Fld(1, obj::substate));                                // 03D00A tst.w 4(a1)
  if (br(CC_NE)) TR_RTS();                                        // 03D00E bne.s $03D04E / 03D04E rts
  op_move_w(Imm(0x0003), Fld(1, obj::events));                    // 03D010 move.w #3,38(a1)
  // The bias keeps both points positive; the difference is unchanged.
  op_move_w(Fld(1, obj::x), Dn(4));                               // 03D016 move.w 6(a1),d4
  op_addi_w(0x4000, Dn(4));                                       // 03D01A addi.w #$4000,d4
  op_move_w(Fld(1, obj::y), Dn(5));                               // 03D01E move.w 10(a1),d5
  op_addi_w(0x4000, Dn(5));                                       // 03D022 addi.w #$4000,d5
  op_move_w(Imm(0x40A0), Dn(6));                                  // 03D026 move.w #$40A0,d6
  op_move_w(Imm(0x4080), Dn(7));                                  // 03D02A move.w #$4080,d7
  TR_JSR_L(0x03D02E, at::math_direction);                         // 03D02E jsr math_direction
  op_move_w(Imm(0xFF), Dn(5));                                    // 03D034 move.w #$FF,d5
  TR_JSR_L(0x03D038, at::math_velocity_from_direction);           // 03D038 jsr math_velocity_from_direction
  op_asl_l(3, 4);                                                 // 03D03E asl.l #3,d4
  op_asl_l(3, 5);                                                 // 03D040 asl.l #3,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                           // 03D042 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                           // 03D046 move.l d5,18(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03D04A addq.w #1,4(a1)
  TR_RTS();                                                       // 03D04E rts
}
