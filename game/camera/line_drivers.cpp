// Drivers of the per-line effects: which line step runs in the first
// frames, when the VDP goes to per-line scrolling, and which speed lists
// move the lines; and the scrolling line window whose lines belong to the
// world.
#include "game/camera/line_tables.h"

using namespace camera;

namespace {
// A driver whose line step fills the table once before the VDP switches to
// per-line scrolling: step 0 fills, step 1 fills and switches, later steps
// (any value but 0 and 1) jump to the line step alone.
enum class RippleStep { FILL, FILL_AND_SWITCH, LINE_STEP_ONLY };
RippleStep ripple_step() {
  op_move_w(AbsW(ram::scroll_mode_step), Dn(0));             // +00 move.w ($FFB3BA).w,d0
  if (br(CC_EQ)) return RippleStep::FILL;                    // +04 beq.s +0E
  op_subq_w(1, Dn(0));                                       // +06 subq.w #1,d0
  if (br(CC_EQ)) return RippleStep::FILL_AND_SWITCH;         // +08 beq.s +1A
  return RippleStep::LINE_STEP_ONLY;                         // +0A bra.w (line step)
}
}  // namespace

VXM_ROUTINE(0x006CA6, scroll_fx_line_wave) {
  RippleStep s = ripple_step();                              // 006CA6-006CB3
  if (s == RippleStep::FILL_AND_SWITCH) TR_TAIL(at::scroll_fx_line_wave_on, 0);  // 006CAE beq.s $006CC4
  if (s == RippleStep::LINE_STEP_ONLY) TR_BRA(at::scroll_deform_shear_wave);     // 006CB0 bra.w $006CE2
  TR_JSR_L(0x006CB4, at::scroll_deform_shear_wave);          // 006CB4 jsr scroll_deform_shear_wave
  op_addq_w(1, AbsW(ram::scroll_mode_step));                 // 006CBA addq.w #1,($FFB3BA).w
  TR_TAIL(at::scroll_fx_line_wave_rts, CYC_BRANCH);          // 006CBE bra.s $006CC2
}

VXM_ROUTINE(0x006CC2, scroll_fx_line_wave_rts) {
  TR_RTS();                                                  // 006CC2 rts
}

VXM_ROUTINE(0x006CC4, scroll_fx_line_wave_on) {
  TR_BSR_S(0x006CC4, at::scroll_deform_shear_wave);          // 006CC4 bsr.s $006CE2
  set_line_mode();                                           // 006CC6-006CD7
  op_addq_w(1, AbsW(ram::scroll_mode_step));                 // 006CD8 addq.w #1,($FFB3BA).w
  TR_RTS();                                                  // 006CDC rts
}

VXM_ROUTINE(0x006D30, scroll_fx_line_lists) {
  op_move_w(AbsW(ram::scroll_mode_step), Dn(0));             // 006D30 move.w ($FFB3BA).w,d0
  if (br(CC_EQ)) TR_TAIL(at::scroll_deform_clear, 0);        // 006D34 beq.s $006D3C
  op_subq_w(1, Dn(0));                                       // 006D36 subq.w #1,d0
  if (br(CC_EQ)) TR_TAIL(at::scroll_fx_line_lists_a, 0);     // 006D38 beq.s $006D74
  TR_BRA(at::scroll_fx_line_lists_b);                        // 006D3A bra.s $006D9A
}

VXM_ROUTINE(0x006D74, scroll_fx_line_lists_a) {
  op_lea(PcRel(rom::LINE_LISTS_A_PLANE_A), 0);               // 006D74 lea $006DD8(pc),a0
  op_lea(AbsW(ram::hscroll_table), 1);                       // 006D78 lea ($FFE800).w,a1
  op_lea(AbsW(ram::hscroll_fractions_a), 2);                 // 006D7C lea ($FFEA00).w,a2
  TR_BSR_S(0x006D80, at::scroll_deform_bands);               // 006D80 bsr.s $006DBA
  op_lea(PcRel(rom::LINE_LISTS_A_PLANE_B), 0);               // 006D82 lea $006E04(pc),a0
  op_lea(AbsW(camera::HSCROLL_B), 1);                        // 006D86 lea ($FFEC00).w,a1
  op_lea(AbsW(ram::hscroll_fractions_b), 2);                 // 006D8A lea ($FFEE00).w,a2
  TR_BSR_S(0x006D8E, at::scroll_deform_bands);               // 006D8E bsr.s $006DBA
  TR_RTS();                                                  // 006D90 rts
}

VXM_ROUTINE(0x006D9A, scroll_fx_line_lists_b) {
  op_lea(PcRel(rom::LINE_LISTS_B_PLANE_A), 0);               // 006D9A lea $006E78(pc),a0
  op_lea(AbsW(ram::hscroll_table), 1);                       // 006D9E lea ($FFE800).w,a1
  op_lea(AbsW(ram::hscroll_fractions_a), 2);                 // 006DA2 lea ($FFEA00).w,a2
  TR_BSR_S(0x006DA6, at::scroll_deform_bands);               // 006DA6 bsr.s $006DBA
  op_lea(PcRel(rom::LINE_LISTS_B_PLANE_B), 0);               // 006DA8 lea $006EA4(pc),a0
  op_lea(AbsW(camera::HSCROLL_B), 1);                        // 006DAC lea ($FFEC00).w,a1
  op_lea(AbsW(ram::hscroll_fractions_b), 2);                 // 006DB0 lea ($FFEE00).w,a2
  TR_BRA(at::scroll_deform_bands);                           // 006DB4 bra.s $006DBA
}

VXM_ROUTINE(0x007192, scroll_fx_line_wrap) {
  op_tst_w(AbsW(ram::scroll_mode_step));                     // 007192 tst.w ($FFB3BA).w
  if (!br(CC_NE)) {                                          // 007196 bne.s $0071D0
    clear_line_tables();                                     // 007198-0071CB
    TR_RTS();                                                // 0071CC rts
  }
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 0071D0 move.w ($FFB1D2).w,d0
  op_neg_w(Dn(0));                                           // 0071D4 neg.w d0
  flat_224_lines(ram::hscroll_table);                        // 0071D6-0071F7
  op_lea(PcRel(rom::LINE_WRAP_LIST), 0);                     // 0071F8 lea $00725E(pc),a0
  op_lea(AbsW(camera::HSCROLL_B), 1);                        // 0071FC lea ($FFEC00).w,a1
  op_lea(AbsW(ram::hscroll_fractions_b), 2);                 // 007200 lea ($FFEE00).w,a2
  TR_JSR_L(0x007204, at::scroll_deform_bands_wrap);          // 007204 jsr scroll_deform_bands_wrap
  TR_RTS();                                                  // 00720A rts
}

// The ripple drivers: the line step by JSR in steps 0 and 1 (step 1 also
// switches to per-line scrolling), by a tail jump later. `entry` is the
// driver's address; the last statement of the driver.
static void ripple_driver(uint32_t entry, uint32_t line_step) {
  RippleStep s = ripple_step();                              // +00-+0D
  if (s == RippleStep::LINE_STEP_ONLY) TR_JMP_L(line_step);  // +0A jmp (line step)
  TR_JSR_L(entry + 0x10, line_step);                         // +10 jsr (line step)
  if (s == RippleStep::FILL_AND_SWITCH) set_line_mode();     // +16-+27
  op_addq_w(1, AbsW(ram::scroll_mode_step));                 // +28 addq.w #1,($FFB3BA).w
  TR_RTS();                                                  // +2C rts
}

VXM_ROUTINE(0x007774, scroll_fx_line_ripple) {
  ripple_driver(0x007774, at::scroll_deform_wave_a);         // 007774-0077A1
}

VXM_ROUTINE(0x007EAC, scroll_fx_line_ripple_b) {
  ripple_driver(0x007EAC, at::scroll_deform_wave_b);         // 007EAC-007ED9
}

// Plane A's 512 world lines; the upload sends the 240 from the camera's
// line on, named by the DMA source words prepared at $FFEC00.
VXM_ROUTINE(0x006F30, scroll_fx_line_window) {
  op_move_w(AbsW(ram::scroll_mode_step), Dn(0));             // 006F30 move.w ($FFB3BA).w,d0
  int step = 4;
  if (br(CC_EQ)) {                                           // 006F34 beq.s $006F48
    step = 0;
  } else {
    op_subq_w(1, Dn(0));                                     // 006F36 subq.w #1,d0
    if (br(CC_EQ)) {                                         // 006F38 beq.s $006F50
      step = 1;
    } else {
      op_subq_w(1, Dn(0));                                   // 006F3A subq.w #1,d0
      if (br(CC_EQ)) {                                       // 006F3C beq.s $006F68
        step = 2;
      } else {
        op_subq_w(1, Dn(0));                                 // 006F3E subq.w #1,d0
        if (br(CC_EQ)) step = 3;                             // 006F40 beq.s $006FA0
        else TR_RTS();                                       // 006F42 rts
      }
    }
  }
  if (step == 0) {
    TR_JSR_L(0x006F48, at::scroll_deform_clear);             // 006F48 jsr scroll_deform_clear
    step = 1;                                                // 006F4E (runs on into $006F50)
  }
  if (step == 2) {
    op_addq_w(1, AbsW(ram::camera_y));                       // 006F68 addq.w #1,($FFB1D6).w
    op_addq_w(1, AbsW(ram::plane_b_y));                      // 006F6C addq.w #1,($FFB1BC).w
    op_cmpi_w(0x100, AbsW(ram::camera_y));                   // 006F70 cmpi.w #$100,($FFB1D6).w
    if (br(CC_GE)) {                                         // 006F76 bge.s $006F8E
      op_move_w(Imm(0x100), AbsW(ram::camera_y));            // 006F8E move.w #$100,($FFB1D6).w
      op_addq_w(1, AbsW(ram::scroll_mode_step));             // 006F94 addq.w #1,($FFB3BA).w
      step = 3;                                              // 006F98 bra.s $006FA0
      bra();
    } else {
      op_lea(PcRel(rom::LINE_WINDOW_RISE_LIST), 0);          // 006F78 lea $007016(pc),a0
    }
  } else if (step == 1) {
    op_lea(PcRel(rom::LINE_WINDOW_FIRST_LIST), 0);           // 006F50 lea $0070CC(pc),a0
  }
  if (step == 3) {
    op_lea(PcRel(rom::LINE_WINDOW_THIRD_LIST), 0);           // 006FA0 lea $0070F2(pc),a0
    op_lea(AbsW(ram::hscroll_fractions_a), 1);               // 006FA4 lea ($FFEA00).w,a1
    op_lea(AbsW(camera::HSCROLL_B + 0x10), 2);               // 006FA8 lea ($FFEC10).w,a2
    TR_JSR_L(0x006FAC, at::scroll_deform_bands);             // 006FAC jsr scroll_deform_bands
  } else {
    op_lea(AbsW(ram::hscroll_table), 1);                     // 006F54 lea ($FFE800).w,a1
    op_lea(AbsW(camera::HSCROLL_B + 6), 2);                  // 006F58 lea ($FFEC06).w,a2
    TR_JSR_L(0x006F5C, at::scroll_deform_bands);             // 006F5C jsr scroll_deform_bands
  }
  op_lea(AbsW(ram::hscroll_window_source), 0);               // 006FB2 lea ($FFEC00).w,a0
  op_move_l(Imm(0x97009600), Ind(0));                        // 006FB6 move.l #$97009600,(a0)
  op_move_w(Imm(0x9500), Disp(0, 4));                        // 006FBC move.w #$9500,4(a0)
  op_moveq(0, 1);                                            // 006FC2 moveq #0,d1
  op_move_w(AbsW(ram::camera_y), Dn(1));                     // 006FC4 move.w ($FFB1D6).w,d1
  op_andi_w(0x1FF, Dn(1));                                   // 006FC8 andi.w #$1FF,d1
  op_add_l(Dn(1), Dn(1));                                    // 006FCC add.l d1,d1
  op_move_l(Imm(0xFFFFE800), Dn(0));                         // 006FCE move.l #$FFFFE800,d0
  op_add_l(Dn(1), Dn(0));                                    // 006FD4 add.l d1,d0
  op_lsr_l(1, 0);                                            // 006FD6 lsr.l #1,d0
  op_andi_l(0x7FFFFF, Dn(0));                                // 006FD8 andi.l #$7FFFFF,d0
  op_move_b(Dn(0), Disp(0, 5));                              // 006FDE move.b d0,5(a0)
  op_lsr_l(8, 0);                                            // 006FE2 lsr.l #8,d0
  op_move_b(Dn(0), Disp(0, 3));                              // 006FE4 move.b d0,3(a0)
  op_lsr_l(8, 0);                                            // 006FE8 lsr.l #8,d0
  op_move_b(Dn(0), Disp(0, 1));                              // 006FEA move.b d0,1(a0)
  op_lea(PcRel(rom::LINE_WINDOW_B_LIST), 0);                 // 006FEE lea $00718A(pc),a0
  op_lea(AbsW(ram::scroll_line_window_b), 1);                // 006FF2 lea ($FFED00).w,a1
  op_lea(AbsW(camera::HSCROLL_B + 0x300), 2);                // 006FF6 lea ($FFEF00).w,a2
  TR_JSR_L(0x006FFA, at::scroll_deform_bands);               // 006FFA jsr scroll_deform_bands
  TR_RTS();                                                  // 007000 rts
}
