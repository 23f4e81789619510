// The raster effect programs that game code steps once per frame: the wave
// (mode 5), the mirror split (mode 6) and the band (mode 7). Each refills the
// raster line table with vertical scroll words for the mode's handler.
#include "game/video/video_common.h"

namespace {

constexpr uint32_t BAND_ENTRIES = 225;
constexpr uint32_t BAND_END = ram::raster_line_table + 2 * BAND_ENTRIES;

// One run of band entries: D0 + 1 words from D2, D2 falling by `step` per
// entry. A run never writes past the band's entries, whatever the band's
// centre and half-width (their sum can leave the 16-bit range).
void band_run(bool falling) {
  do {
    if ((tr_a(0) & 0xFFFFFF) >= BAND_END) {
      tr_set_w(tr_d(0), 0xFFFF);
      break;
    }
    op_move_w(Dn(2), PostInc(0));  // move.w d2,(a0)+
    if (falling) op_subq_w(1, Dn(2));  // subq.w #1,d2
  } while (op_dbf(0));             // dbf d0,<run>
}

// The wave's ramp steps: shift count by the ramp quarter, then the fill.
void wave_ramp_shift(uint32_t shift_table) {
  op_move_w(AbsW(ram::raster_timer), Dn(0));  // move.w ($FFE504).w,d0
  op_andi_w(0x000C, Dn(0));                   // andi.w #$C,d0
  op_lsr_w(1, 0);                             // lsr.w #1,d0
  op_move_w(PcTable(shift_table, 0), Dn(3));  // move.w table(pc,d0.w),d3
}

}  // namespace

VXM_ROUTINE(0x003EFE, raster_wave_step) {
  op_addq_w(1, AbsW(ram::raster_timer));               // 003EFE addq.w #1,($FFE504).w
  op_move_w(AbsW(ram::raster_step), Dn(0));            // 003F02 move.w ($FFE500).w,d0
  op_add_w(Dn(0), Dn(0));                              // 003F06 add.w d0,d0
  op_move_w(PcTable(rom::WAVE_STEP_TABLE, 0), Dn(0));  // 003F08 move.w $003F10(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::WAVE_STEP_TABLE + tr_sx16(tr_d(0) & 0xFFFF), tr_cyc_jmp(EA_PCD8X));  // 003F0C jmp $003F10(pc,d0.w)
}

VXM_ROUTINE(0x003F1C, raster_wave_init) {
  TR_JSR_L(0x003F1C, at::raster_reset);          // 003F1C jsr ($022504).l
  op_lea(AbsW(ram::raster_line_table), 0);        // 003F22 lea ($FFE100).w,a0
  op_moveq(111, 0);                               // 003F26 moveq #111,d0
  do {
    op_clr_l(PostInc(0));                         // 003F28 clr.l (a0)+
  } while (op_dbf(0));                            // 003F2A dbf d0,$003F28
  op_move_w(Imm(5), AbsW(ram::raster_mode));      // 003F2E move.w #5,($FFE002).w
  op_clr_w(AbsW(ram::raster_timer));              // 003F34 clr.w ($FFE504).w
  op_clr_w(AbsW(ram::raster_phase));              // 003F38 clr.w ($FFE506).w
  op_addq_w(1, AbsW(ram::raster_step));           // 003F3C addq.w #1,($FFE500).w
  TR_TAIL(at::raster_wave_ramp_in, 0);            // falls into raster_wave_ramp_in
}

VXM_ROUTINE(0x003F40, raster_wave_ramp_in) {
  wave_ramp_shift(rom::WAVE_RAMP_IN_SHIFTS);     // 003F40 move.w ($FFE504).w,d0 / 003F44 andi.w #$C,d0 / 003F48 lsr.w #1,d0 / 003F4A move.w $003F64(pc,d0.w),d3
  TR_JSR_L(0x003F4E, at::raster_wave_fill);      // 003F4E jsr ($003F7A).l
  op_cmpi_w(15, AbsW(ram::raster_timer));        // 003F54 cmpi.w #15,($FFE504).w
  if (br(CC_LT)) TR_TAIL(at::raster_wave_done, 0);  // 003F5A blt.s $003F62
  op_addi_w(1, AbsW(ram::raster_step));          // 003F5C addi.w #1,($FFE500).w
  TR_TAIL(at::raster_wave_done, 0);              // falls into raster_wave_done
}

VXM_ROUTINE(0x003F62, raster_wave_done) {
  TR_RTS();  // 003F62 rts
}

VXM_ROUTINE(0x003F6C, raster_wave_hold) {
  op_subq_w(1, AbsW(ram::raster_hold));   // 003F6C subq.w #1,($FFE502).w
  if (!br(CC_PL)) {                       // 003F70 bpl.s $003F76
    op_addq_w(1, AbsW(ram::raster_step)); // 003F72 addq.w #1,($FFE500).w
  }
  op_move_w(Imm(4), Dn(3));               // 003F76 move.w #4,d3
  TR_TAIL(at::raster_wave_fill, 0);       // falls into raster_wave_fill
}

VXM_ROUTINE(0x003F7A, raster_wave_fill) {
  op_move_w(AbsW(ram::raster_phase), Dn(4));     // 003F7A move.w ($FFE506).w,d4
  op_move_w(AbsW(ram::camera_y), Dn(5));         // 003F7E move.w ($FFB1D6).w,d5
  op_lea(AbsL(rom::WAVE_TABLE), 0);              // 003F82 lea ($000F28).l,a0
  op_lea(AbsL(ram::raster_line_table), 2);       // 003F88 lea ($FFE100).l,a2
  op_moveq(111, 1);                              // 003F8E moveq #111,d1
  do {
    op_move_w(Dn(4), Dn(0));                     // 003F90 move.w d4,d0
    op_sub_w(Dn(1), Dn(0));                      // 003F92 sub.w d1,d0
    op_andi_w(0x00FF, Dn(0));                    // 003F94 andi.w #$FF,d0
    op_move_b(Idx(0, tr_ext(0, false, 0)), Dn(2));  // 003F98 move.b 0(a0,d0.w),d2
    op_ext_w(2);                                 // 003F9C ext.w d2
    op_asr_w_r(3, 2);                            // 003F9E asr.w d3,d2
    op_add_w(Dn(5), Dn(2));                      // 003FA0 add.w d5,d2
    op_move_w(Dn(2), PostInc(2));                // 003FA2 move.w d2,(a2)+
  } while (op_dbf(1));                           // 003FA4 dbf d1,$003F90
  op_addi_w(4, AbsW(ram::raster_phase));         // 003FA8 addi.w #4,($FFE506).w
  TR_RTS();                                      // 003FAE rts
}

VXM_ROUTINE(0x003FB0, raster_wave_start_out) {
  op_clr_w(AbsW(ram::raster_timer));     // 003FB0 clr.w ($FFE504).w
  op_addq_w(1, AbsW(ram::raster_step));  // 003FB4 addq.w #1,($FFE500).w
  TR_TAIL(at::raster_wave_ramp_out, 0);  // falls into raster_wave_ramp_out
}

VXM_ROUTINE(0x003FB8, raster_wave_ramp_out) {
  wave_ramp_shift(rom::WAVE_RAMP_OUT_SHIFTS);    // 003FB8 move.w ($FFE504).w,d0 / 003FBC andi.w #$C,d0 / 003FC0 lsr.w #1,d0 / 003FC2 move.w $003FEE(pc,d0.w),d3
  TR_JSR_L(0x003FC6, at::raster_wave_fill);      // 003FC6 jsr ($003F7A).l
  op_cmpi_w(15, AbsW(ram::raster_timer));        // 003FCC cmpi.w #15,($FFE504).w
  if (br(CC_LT)) TR_TAIL(at::raster_wave_done, 0);  // 003FD2 blt.s $003F62
  op_addi_w(1, AbsW(ram::raster_step));          // 003FD4 addi.w #1,($FFE500).w
  op_move_w(AbsW(ram::vdp_register_shadow), Dn(0));  // 003FDA move.w ($FFFB34).w,d0
  op_bclr(Imm(4), Dn(0));                        // 003FDE bclr #4,d0
  op_move_w(Dn(0), AbsL(vdp::CONTROL));     // 003FE2 move.w d0,($C00004).l
  op_clr_w(AbsW(ram::raster_mode));              // 003FE8 clr.w ($FFE002).w
  TR_RTS();                                      // 003FEC rts
}

VXM_ROUTINE(0x003FF6, raster_split_update) {
  op_tst_w(AbsW(ram::raster_step));  // 003FF6 tst.w ($FFE500).w
  if (!br(CC_NE)) {                  // 003FFA bne.w $004022
    TR_JSR_L(0x003FFE, at::raster_reset);             // 003FFE jsr ($022504).l
    op_lea(AbsL(rom::SPLIT_BLOCK_SOURCE), 2);         // 004004 lea ($004086).l,a2
    op_lea(AbsW(ram::split_block), 3);                // 00400A lea ($FFE600).w,a3
    do {
      op_move_w(PostInc(2), PostInc(3));              // 00400E move.w (a2)+,(a3)+
      op_cmpa_l(Imm(rom::SPLIT_BLOCK_SOURCE + 2 * rom::count::SPLIT_BLOCK_SOURCE), 2);  // 004010 cmpa.l #$00410E,a2
    } while (br(CC_NE));                              // 004016 bne.s $00400E
    op_move_w(Imm(6), AbsW(ram::raster_mode));        // 004018 move.w #6,($FFE002).w
    op_addq_w(1, AbsW(ram::raster_step));             // 00401E addq.w #1,($FFE500).w
  }
  op_move_w(AbsW(ram::mirror_line_y), Dn(1));  // 004022 move.w ($FFB17C).w,d1
  op_sub_w(AbsW(ram::camera_y), Dn(1));        // 004026 sub.w ($FFB1D6).w,d1
  op_cmpi_w(32, Dn(1));                        // 00402A cmpi.w #32,d1
  if (!br(CC_GE)) op_moveq(32, 1);             // 00402E bge.s $004032 / 004030 moveq #32,d1
  op_cmpi_w(217, Dn(1));                       // 004032 cmpi.w #217,d1
  if (!br(CC_LE)) op_move_w(Imm(217), Dn(1));  // 004036 ble.s $00403C / 004038 move.w #217,d1
  op_move_w(Dn(1), AbsW(ram::split_line));     // 00403C move.w d1,($FFE602).w
  op_lea(AbsW(ram::raster_line_table), 2);     // 004040 lea ($FFE100).w,a2
  op_move_w(AbsW(ram::camera_y), Dn(2));       // 004044 move.w ($FFB1D6).w,d2
  op_moveq(0, 0);                              // 004048 moveq #0,d0
  do {
    op_move_w(Dn(2), PostInc(2));              // 00404A move.w d2,(a2)+
    op_addq_w(1, Dn(0));                       // 00404C addq.w #1,d0
    op_cmp_w(Dn(1), Dn(0));                    // 00404E cmp.w d1,d0
  } while (br(CC_LT));                         // 004050 blt.s $00404A
  op_neg_w(Dn(1));                             // 004052 neg.w d1
  op_add_w(Dn(1), Dn(1));                      // 004054 add.w d1,d1
  op_subq_w(4, Dn(2));                         // 004056 subq.w #4,d2
  for (;;) {
    op_subq_w(2, Dn(2));                       // 004058 subq.w #2,d2
    op_cmp_w(Dn(1), Dn(2));                    // 00405A cmp.w d1,d2
    if (br(CC_LE)) break;                      // 00405C ble.s $00406A
    op_move_w(Dn(2), PostInc(2));              // 00405E move.w d2,(a2)+
    op_addq_w(1, Dn(0));                       // 004060 addq.w #1,d0
    op_cmpi_w(240, Dn(0));                     // 004062 cmpi.w #240,d0
    if (!br(CC_LT)) TR_RTS();                  // 004066 blt.s $004058 / 004068 rts
  }
  op_move_w(Dn(1), Dn(2));                     // 00406A move.w d1,d2
  do {
    op_subq_w(1, Dn(2));                       // 00406C subq.w #1,d2
    op_move_w(Dn(2), PostInc(2));              // 00406E move.w d2,(a2)+
    op_addq_w(1, Dn(0));                       // 004070 addq.w #1,d0
    op_cmpi_w(240, Dn(0));                     // 004072 cmpi.w #240,d0
  } while (br(CC_LT));                         // 004076 blt.s $00406C
  TR_RTS();                                    // 004078 rts
}

VXM_ROUTINE(0x00410E, raster_band_step) {
  op_move_w(AbsW(ram::raster_step), Dn(0));            // 00410E move.w ($FFE500).w,d0
  op_add_w(Dn(0), Dn(0));                              // 004112 add.w d0,d0
  op_move_w(PcTable(rom::BAND_STEP_TABLE, 0), Dn(0));  // 004114 move.w $00411C(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::BAND_STEP_TABLE + tr_sx16(tr_d(0) & 0xFFFF), tr_cyc_jmp(EA_PCD8X));  // 004118 jmp $00411C(pc,d0.w)
}

VXM_ROUTINE(0x004124, raster_band_idle) {
  TR_RTS();  // 004124 rts
}

VXM_ROUTINE(0x004126, raster_band_init) {
  TR_JSR_L(0x004126, at::raster_reset);        // 004126 jsr ($022504).l
  op_move_w(Imm(7), AbsW(ram::raster_mode));   // 00412C move.w #7,($FFE002).w
  op_clr_w(AbsW(ram::raster_phase));           // 004132 clr.w ($FFE506).w
  op_addq_w(1, AbsW(ram::raster_step));        // 004136 addq.w #1,($FFE500).w
  TR_TAIL(at::raster_band_fill, 0);            // falls into raster_band_fill
}

// D0 = half-width, D1 = centre; the cases hand the fills D1 = top (or the
// single run's start offset) and D0 = bottom.
VXM_ROUTINE(0x004150, raster_band_fill) {
  op_move_w(AbsW(ram::raster_hold), Dn(0));   // 004150 move.w ($FFE502).w,d0
  if (!br(CC_PL)) {                           // 004154 bpl.s $00415C
    op_clr_w(AbsW(ram::raster_hold));         // 004156 clr.w ($FFE502).w
    op_moveq(0, 0);                           // 00415A moveq #0,d0
  }
  op_move_w(AbsW(ram::raster_timer), Dn(1));  // 00415C move.w ($FFE504).w,d1
  op_move_w(Dn(1), AbsW(ram::band_centre));   // 004160 move.w d1,($FFE50A).w
  if (!br(CC_MI)) {                           // 004164 bmi.s $0041AA
    op_cmpi_w(224, Dn(1));                    // 004166 cmpi.w #224,d1
    if (!br(CC_GT)) {                         // 00416A bgt.s $004190
      op_move_w(Dn(1), Dn(2));                // 00416C move.w d1,d2
      op_sub_w(Dn(0), Dn(2));                 // 00416E sub.w d0,d2
      if (!br(CC_PL)) op_moveq(0, 2);         // 004170 bpl.s $004174 / 004172 moveq #0,d2
      op_move_w(Dn(2), AbsW(ram::band_top));  // 004174 move.w d2,($FFE508).w
      op_add_w(Dn(0), Dn(1));                 // 004178 add.w d0,d1
      op_cmpi_w(224, Dn(1));                  // 00417A cmpi.w #224,d1
      if (!br(CC_LE)) op_move_w(Imm(224), Dn(1));  // 00417E ble.s $004184 / 004180 move.w #224,d1
      op_move_w(Dn(1), AbsW(ram::band_bottom));    // 004184 move.w d1,($FFE50C).w
      op_move_w(Dn(1), Dn(0));                // 004188 move.w d1,d0
      op_move_w(Dn(2), Dn(1));                // 00418A move.w d2,d1
      TR_BRA(at::raster_band_fill_lower);     // 00418C bra.w $004250
    }
    op_sub_w(Dn(0), Dn(1));                   // 004190 sub.w d0,d1
    if (!br(CC_PL)) op_moveq(0, 1);           // 004192 bpl.s $004196 / 004194 moveq #0,d1
    op_move_w(Dn(1), AbsW(ram::band_top));    // 004196 move.w d1,($FFE508).w
    op_cmpi_w(224, Dn(1));                    // 00419A cmpi.w #224,d1
    if (br(CC_GT)) TR_TAIL(at::raster_band_fill_off_top, 0);  // 00419E bgt.w $00423A
    op_move_w(Imm(224), Dn(0));               // 0041A2 move.w #224,d0
    TR_BRA(at::raster_band_fill_lower);       // 0041A6 bra.w $004250
  }
  op_add_w(Dn(0), Dn(1));                     // 0041AA add.w d0,d1
  op_move_w(Dn(1), AbsW(ram::band_bottom));   // 0041AC move.w d1,($FFE50C).w
  if (br(CC_MI)) TR_TAIL(at::raster_band_fill_off_top, 0);  // 0041B0 bmi.w $00423A
  op_cmpi_w(224, Dn(1));                      // 0041B4 cmpi.w #224,d1
  if (!br(CC_LE)) {                           // 0041B8 ble.s $0041C2
    op_move_w(Imm(224), Dn(1));               // 0041BA move.w #224,d1
    op_move_w(Dn(1), AbsW(ram::band_bottom)); // 0041BE move.w d1,($FFE50C).w
  }
  // The image's routine is longer before this point: its last instruction,
  // lea ($FFE100).w,a0, lies at $004204 and runs into the upper fill.
  op_lea(AbsW(ram::raster_line_table), 0);    // 004204 lea ($FFE100).w,a0
  TR_TAIL(at::raster_band_fill_upper, 0);     // falls into raster_band_fill_upper
}

// A stray entry inside the lea above: its second word decodes as asl.b #8,d0.
VXM_ROUTINE(0x004206, raster_band_fill_stray_004206) {
  op_asl_b(8, 0);                          // 004206 asl.b #8,d0
  TR_TAIL(at::raster_band_fill_upper, 0);  // runs into raster_band_fill_upper
}

// D1 = bottom of a band at the top: entries 0..bottom hold plane B's
// scroll, those below it fall by one per line.
VXM_ROUTINE(0x004208, raster_band_fill_upper) {
  op_move_w(AbsW(ram::vscroll_values + 2), Dn(2));  // 004208 move.w ($FFF602).w,d2
  op_move_w(Dn(1), Dn(0));                          // 00420C move.w d1,d0
  band_run(false);                                  // 00420E move.w d2,(a0)+ / 004210 dbf d0,$00420E
  op_subq_l(2, An(0));                              // 004214 subq.l #2,a0
  op_move_w(Imm(BAND_ENTRIES - 1), Dn(0));          // 004216 move.w #224,d0
  op_sub_w(Dn(1), Dn(0));                           // 00421A sub.w d1,d0
  band_run(true);                                   // 00421C move.w d2,(a0)+ / 00421E subq.w #1,d2 / 004220 dbf d0,$00421C
  TR_RTS();                                         // 004224 rts
}

// D1 = offset of entry 0: every entry k gets plane B's scroll + D1 - k.
VXM_ROUTINE(0x00423A, raster_band_fill_off_top) {
  op_lea(AbsW(ram::raster_line_table), 0);          // 00423A lea ($FFE100).w,a0
  op_move_w(AbsW(ram::vscroll_values + 2), Dn(2));  // 00423E move.w ($FFF602).w,d2
  op_add_w(Dn(1), Dn(2));                           // 004242 add.w d1,d2
  op_move_w(Imm(BAND_ENTRIES - 1), Dn(0));          // 004244 move.w #224,d0
  band_run(true);                                   // 004248 move.w d2,(a0)+ / 00424A subq.w #1,d2 / 00424C dbf d0,$004248
  TR_RTS();                                         // 004250 rts
}

// D1 = top, D0 = bottom: entries 0..top fall to plane B's scroll, top..bottom
// hold it, bottom..224 fall from it.
VXM_ROUTINE(0x004250, raster_band_fill_lower) {
  op_lea(AbsW(ram::raster_line_table), 0);          // 004250 lea ($FFE100).w,a0
  op_movea_w(Dn(0), 2);                             // 004254 movea.w d0,a2
  op_move_w(AbsW(ram::vscroll_values + 2), Dn(2));  // 004256 move.w ($FFF602).w,d2
  op_add_w(Dn(1), Dn(2));                           // 00425A add.w d1,d2
  op_move_w(Dn(1), Dn(0));                          // 00425C move.w d1,d0
  band_run(true);                                   // 00425E move.w d2,(a0)+ / 004260 subq.w #1,d2 / 004262 dbf d0,$00425E
  op_subq_l(2, An(0));                              // 004266 subq.l #2,a0
  op_move_w(AbsW(ram::vscroll_values + 2), Dn(2));  // 004268 move.w ($FFF602).w,d2
  op_move_w(An(2), Dn(0));                          // 00426C move.w a2,d0
  op_sub_w(Dn(1), Dn(0));                           // 00426E sub.w d1,d0
  band_run(false);                                  // 004270 move.w d2,(a0)+ / 004272 dbf d0,$004270
  op_subq_l(2, An(0));                              // 004276 subq.l #2,a0
  op_move_w(Imm(BAND_ENTRIES - 1), Dn(0));          // 004278 move.w #224,d0
  op_sub_w(An(2), Dn(0));                           // 00427C sub.w a2,d0
  band_run(true);                                   // 00427E move.w d2,(a0)+ / 004280 subq.w #1,d2 / 004282 dbf d0,$00427E
  TR_RTS();                                         // 004286 rts
}

VXM_ROUTINE(0x0042B8, raster_band_end) {
  TR_JSR_L(0x0042B8, at::raster_off);  // 0042B8 jsr ($0224EA).l
  op_clr_w(AbsW(ram::raster_step));    // 0042BE clr.w ($FFE500).w
  TR_BRA(at::raster_band_fill);        // 0042C2 bra.w $004150
}
