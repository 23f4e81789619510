// The rally set piece's two angle generators: each idles, resets and ramps its
// angles up to 63, then swings them from the controller's phase through the
// wave table. The satellite swings around a quarter turn at twice the phase;
// the two limbs swing over half a turn in opposite senses.
#include "game/common/game_common.h"

namespace {

constexpr uint8_t RAMP_CAP = 63;
constexpr uint16_t SATELLITE_BASE = 48;

enum class Gen { idle, reset, ramp, swing };

// A generator's step word: 0 idle, 1 reset, 2 ramp, any other value swing.
Gen generator_step(SlotField step) {
  op_move_w(Fld(1, step), Dn(0));    // +00 move.w step(a1),d0
  if (br(CC_EQ)) return Gen::idle;   // +04 beq.s rts
  op_subq_w(2, Dn(0));               // +06 subq.w #2,d0
  if (br(CC_EQ)) return Gen::ramp;   // +08 beq.s ramp
  op_addq_w(1, Dn(0));               // +0A addq.w #1,d0
  if (br(CC_NE)) return Gen::swing;  // +0C bne.s swing
  return Gen::reset;
}

}  // namespace

VXM_ROUTINE(0x01C99C, act_rally_swing_satellite) {
  const Gen step = generator_step(rally::satellite_step);    // 01C99C-01C9A8
  if (step == Gen::idle) TR_RTS();                             // 01C9CA rts
  if (step == Gen::reset) {
    op_clr_w(Fld(1, rally::satellite_angle));                  // 01C9AA clr.w 96(a1)
    op_move_w(Imm(2), Fld(1, rally::satellite_step));          // 01C9AE move.w #2,100(a1)
  }
  const bool ramp = step != Gen::swing;
  if (ramp) {
    op_addq_w(1, Fld(1, rally::satellite_angle));                        // 01C9B4 addq.w #1,96(a1)
    op_cmpi_b(RAMP_CAP, Disp(1, rally::satellite_angle.offset + 1));     // 01C9B8 cmpi.b #63,97(a1)
    if (br(CC_CS)) TR_RTS();                                             // 01C9BE bcs.s $01C9CA / 01C9CA rts
    op_move_b(Imm(RAMP_CAP), Disp(1, rally::satellite_angle.offset + 1));  // 01C9C0 move.b #63,97(a1)
    op_addq_w(1, Fld(1, rally::satellite_step));                         // 01C9C6 addq.w #1,100(a1)
    TR_RTS();                                                            // 01C9CA rts
  }
  op_move_w(Fld(1, rally::swing_angle), Dn(0));                // 01C9CC move.w 120(a1),d0
  op_not_w(Dn(0));                                             // 01C9D0 not.w d0
  op_add_w(Dn(0), Dn(0));                                      // 01C9D2 add.w d0,d0
  op_andi_w(0x00FF, Dn(0));                                    // 01C9D4 andi.w #$00FF,d0
  op_lea(AbsW(rom::WAVE_TABLE), 5);                            // 01C9D8 lea ($0F28).w,a5
  op_move_b(Idx(5, tr_ext(0, false, 0)), Dn(0));               // 01C9DC move.b 0(a5,d0.w),d0
  op_addi_b(0x80, Dn(0));                                      // 01C9E0 addi.b #$80,d0
  op_andi_w(0x00FF, Dn(0));                                    // 01C9E4 andi.w #$00FF,d0
  op_lsr_w(3, 0);                                              // 01C9E8 lsr.w #3,d0
  op_addi_w(SATELLITE_BASE, Dn(0));                            // 01C9EA addi.w #48,d0
  op_move_w(Dn(0), Fld(1, rally::satellite_angle));            // 01C9EE move.w d0,96(a1)
  TR_RTS();                                                    // 01C9F2 rts
}

VXM_ROUTINE(0x01C9F4, act_rally_swing_limbs) {
  constexpr TrOp LOW_A = Disp(1, rally::limb_angle_a.offset + 1);
  constexpr TrOp LOW_B = Disp(1, rally::limb_angle_b.offset + 1);
  const Gen step = generator_step(rally::limb_step);         // 01C9F4-01CA00
  if (step == Gen::idle) TR_RTS();                             // 01CA4C rts
  if (step == Gen::reset) {
    op_clr_w(Fld(1, rally::limb_angle_a));                     // 01CA02 clr.w 92(a1)
    op_clr_w(Fld(1, rally::limb_angle_b));                     // 01CA06 clr.w 94(a1)
    op_move_w(Imm(2), Fld(1, rally::limb_step));               // 01CA0A move.w #2,98(a1)
  }
  const bool ramp = step != Gen::swing;
  if (ramp) {
    op_addq_w(1, Fld(1, rally::limb_angle_a));                 // 01CA10 addq.w #1,92(a1)
    op_cmpi_b(RAMP_CAP, LOW_A);                                // 01CA14 cmpi.b #63,93(a1)
    if (!br(CC_CS)) op_move_b(Imm(RAMP_CAP), LOW_A);           // 01CA1A bcs.s $01CA22 / 01CA1C move.b #63,93(a1)
    op_addq_w(1, Fld(1, rally::limb_angle_b));                 // 01CA22 addq.w #1,94(a1)
    op_cmpi_b(RAMP_CAP, LOW_B);                                // 01CA26 cmpi.b #63,95(a1)
    if (!br(CC_CS)) op_move_b(Imm(RAMP_CAP), LOW_B);           // 01CA2C bcs.s $01CA34 / 01CA2E move.b #63,95(a1)
    op_cmpi_b(RAMP_CAP, LOW_A);                                // 01CA34 cmpi.b #63,93(a1)
    if (br(CC_NE)) TR_RTS();                                   // 01CA3A bne.s $01CA4C / 01CA4C rts
    op_cmpi_b(RAMP_CAP, LOW_B);                                // 01CA3C cmpi.b #63,95(a1)
    if (br(CC_NE)) TR_RTS();                                   // 01CA42 bne.s $01CA4C / 01CA4C rts
    op_clr_w(Fld(1, rally::phase));                            // 01CA44 clr.w 122(a1)
    op_addq_w(1, Fld(1, rally::limb_step));                    // 01CA48 addq.w #1,98(a1)
    TR_RTS();                                                  // 01CA4C rts
  }
  op_move_w(Fld(1, rally::phase), Dn(0));                      // 01CA4E move.w 122(a1),d0
  op_andi_w(0x00FF, Dn(0));                                    // 01CA52 andi.w #$00FF,d0
  op_lea(AbsW(rom::WAVE_TABLE), 5);                            // 01CA56 lea ($0F28).w,a5
  op_move_b(Idx(5, tr_ext(0, false, 0)), Dn(0));               // 01CA5A move.b 0(a5,d0.w),d0
  op_addi_b(0x80, Dn(0));                                      // 01CA5E addi.b #$80,d0
  op_andi_w(0x00FF, Dn(0));                                    // 01CA62 andi.w #$00FF,d0
  op_move_w(Dn(0), Fld(1, rally::limb_angle_a));               // 01CA66 move.w d0,92(a1)
  op_lsr_m(Fld(1, rally::limb_angle_a));                       // 01CA6A lsr.w 92(a1)
  op_neg_w(Dn(0));                                             // 01CA6E neg.w d0
  op_andi_w(0x00FF, Dn(0));                                    // 01CA70 andi.w #$00FF,d0
  op_lsr_w(1, 0);                                              // 01CA74 lsr.w #1,d0
  op_move_w(Dn(0), Fld(1, rally::limb_angle_b));               // 01CA76 move.w d0,94(a1)
  TR_RTS();                                                    // 01CA7A rts
}
