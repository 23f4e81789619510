// The front-end screen sequence: a picture that opens with a sideways scroll,
// a green ramp, a vertical scroll, palette sweeps and a whitening backdrop
// (the long sequence), or just the picture and its palette (the short one),
// then holds until the mode moves on. One step runs per frame.
#include "game/video/video_common.h"

namespace {

constexpr uint32_t SLOT2 = slot::TABLE + 2 * slot::BYTES;  // the sliding object
constexpr uint32_t GREEN_RAMP_TOP = ram::palette_buffer + 2 * 57;  // just past colour 56
constexpr uint32_t COLOUR0 = ram::palette_buffer;

// The step table's entry for the step number's low byte in A0 by the step number's low byte.
void step_dispatch(uint32_t table) {
  op_move_w(AbsW(ram::screen_seq_state), Dn(0));  // +00 move.w ($FFB040).w,d0
  op_andi_w(0x00FF, Dn(0));                       // +04 andi.w #$FF,d0
  op_lsl_w(2, 0);                                 // +08 lsl.w #2,d0
  op_movea_l(PcTable(table, 0), 0);               // +0A movea.l table(pc,d0.w),a0
}

// The sweeps' common start: D1 = sweep position, D0 = 0, D3 = passes - 1.
void sweep_start() {
  op_bset(Imm(0), AbsW(ram::palette_dirty));          // bset #0,($FFB075).w
  op_lea(AbsL(rom::PALETTE_TABLE), 0);                // lea ($052E8C).l,a0
  op_lea(AbsW(ram::palette_buffer), 1);               // lea ($FFF680).w,a1
  op_moveq(0, 1);                                     // moveq #0,d1
  op_move_b(AbsW(ram::screen_seq_param + 1), Dn(1));  // move.b ($FFB04D).w,d1
  op_moveq(0, 0);                                     // moveq #0,d0
  op_moveq(32, 3);                                    // moveq #32,d3
  op_sub_w(Dn(1), Dn(3));                             // sub.w d1,d3
  op_lsr_w(1, 3);                                     // lsr.w #1,d3
  op_andi_w(0x00FF, Dn(3));                           // andi.w #$FF,d3
}

}  // namespace

VXM_ROUTINE(0x00132C, pal_screen_seq_init) {
  TR_JSR_W(0x00132C, at::util_clear_objects);         // 00132C jsr ($0C74).w
  TR_JSR_L(0x001330, at::snd_stop_music);             // 001330 jsr ($005F76).l
  TR_JSR_L(0x001336, at::gfx_clear_vram);             // 001336 jsr ($001768).l
  op_move_w(Imm(0x8700), AbsL(vdp::CONTROL));    // 00133C move.w #$8700,($C00004).l
  op_move_l(Imm(0x04040405), Dn(0));                  // 001344 move.l #$04040405,d0
  TR_JSR_L(0x00134A, at::pal_load_table_lines);       // 00134A jsr ($0043FC).l
  op_lea(AbsW(ram::palette_buffer + 2 * 50), 0);      // 001350 lea ($FFF6E4).w,a0
  op_clr_l(PostInc(0));                               // 001354 clr.l (a0)+
  op_move_w(Imm(0x0020), PostInc(0));                 // 001356 move.w #$0020,(a0)+
  op_move_w(Imm(0x0040), PostInc(0));                 // 00135A move.w #$0040,(a0)+
  op_move_w(Imm(0x0060), PostInc(0));                 // 00135E move.w #$0060,(a0)+
  op_move_w(Imm(0x0080), PostInc(0));                 // 001362 move.w #$0080,(a0)+
  op_move_w(Imm(0x00A0), PostInc(0));                 // 001366 move.w #$00A0,(a0)+
  op_suba_l(An(4), 4);                                // 00136A suba.l a4,a4
  op_lea(AbsL(rom::SCREEN_SEQ_PICTURE_TILES), 5);     // 00136C lea ($0530E8).l,a5
  op_lea(AbsL(0xFF0000), 6);                          // 001372 lea ($FF0000).l,a6
  TR_JSR_L(0x001378, at::decomp_to_vram);             // 001378 jsr ($005FE4).l
  op_clr_w(AbsW(ram::screen_seq_spare));              // 00137E clr.w ($FFB048).w
  op_clr_w(AbsW(ram::screen_seq_hscroll));            // 001382 clr.w ($FFB044).w
  op_clr_w(AbsW(ram::screen_seq_vscroll));            // 001386 clr.w ($FFB042).w
  op_clr_w(AbsW(ram::screen_seq_state));              // 00138A clr.w ($FFB040).w
  op_clr_w(AbsW(ram::mode_exit_request));             // 00138E clr.w ($FFB006).w
  TR_RTS();                                           // 001392 rts
}

VXM_ROUTINE(0x001394, pal_screen_seq_step) {
  step_dispatch(rom::SCREEN_SEQ_TABLE);  // 001394 move.w ($FFB040).w,d0 / 001398 andi.w #$FF,d0 / 00139C lsl.w #2,d0 / 00139E movea.l $0013A4(pc,d0.w),a0
  TR_TAIL(tr_a(0), tr_cyc_jmp(EA_IND));            // 0013A2 jmp (a0)
}

VXM_ROUTINE(0x0013C4, pal_screen_seq_step_short) {
  step_dispatch(rom::SCREEN_SEQ_SHORT_TABLE);  // 0013C4 move.w ($FFB040).w,d0 / 0013C8 andi.w #$FF,d0 / 0013CC lsl.w #2,d0 / 0013CE movea.l $0013D4(pc,d0.w),a0
  TR_TAIL(tr_a(0), tr_cyc_jmp(EA_IND));                  // 0013D2 jmp (a0)
}

VXM_ROUTINE(0x0013E0, pal_screen_seq_open) {
  TR_JSR_L(0x0013E0, at::gfx_display_off);  // 0013E0 jsr ($0018CA).l
  TR_BRA(at::pal_screen_seq_show_map);      // 0013E6 bra.w $00145E
}

VXM_ROUTINE(0x0013EA, pal_screen_seq_open_scroller) {
  TR_JSR_L(0x0013EA, at::gfx_display_off);         // 0013EA jsr ($0018CA).l
  op_lea(AbsL(vdp::DATA), 5);                 // 0013F0 lea ($C00000).l,a5
  op_move_l(Imm(0x41400003), Disp(5, 4));          // 0013F6 move.l #$41400003,4(a5)
  op_move_w(Imm(1535), Dn(0));                     // 0013FE move.w #1535,d0
  do {
    op_move_w(Imm(0x6010), Ind(5));                // 001402 move.w #$6010,(a5)
  } while (op_dbf(0));                             // 001406 dbf d0,$001402
  op_move_l(Imm(0x40C00003), Disp(5, 4));          // 00140A move.l #$40C00003,4(a5)
  op_moveq(31, 0);                                 // 001412 moveq #31,d0
  do {
    op_move_w(Imm(0x6004), Ind(5));                // 001414 move.w #$6004,(a5)
  } while (op_dbf(0));                             // 001418 dbf d0,$001414
  op_move_l(Imm(0x41400003), Disp(5, 4));          // 00141C move.l #$41400003,4(a5)
  op_moveq(31, 0);                                 // 001424 moveq #31,d0
  do {
    op_move_w(Imm(0x6005), Ind(5));                // 001426 move.w #$6005,(a5)
  } while (op_dbf(0));                             // 00142A dbf d0,$001426
  op_move_l(Imm(0x40800003), Disp(5, 4));          // 00142E move.l #$40800003,4(a5)
  op_move_w(Imm(0x6006), Ind(5));                  // 001436 move.w #$6006,(a5)
  op_move_l(Imm(0x41000003), Disp(5, 4));          // 00143A move.l #$41000003,4(a5)
  op_move_w(Imm(0x6007), Ind(5));                  // 001442 move.w #$6007,(a5)
  op_move_w(Imm(1), AbsL(SLOT2 + obj::type));      // 001446 move.w #1,($FFC100).l
  op_move_w(Imm(8), AbsL(SLOT2 + obj::y));         // 00144E move.w #8,($FFC10A).l
  op_move_w(Imm(0), AbsL(SLOT2 + obj::x));         // 001456 move.w #0,($FFC106).l
  TR_TAIL(at::pal_screen_seq_show_map, 0);         // falls into pal_screen_seq_show_map
}

VXM_ROUTINE(0x00145E, pal_screen_seq_show_map) {
  op_moveq(4, 0);                                      // 00145E moveq #4,d0
  op_lea(AbsL(rom::SCREEN_SEQ_PICTURE_MAP), 0);        // 001460 lea ($052F8C).l,a0
  TR_JSR_L(0x001466, at::decomp_tilemap);              // 001466 jsr ($004A78).l
  op_move_w(Imm(1), AbsW(ram::screen_width_request));  // 00146C move.w #1,($FFB018).w
  TR_JSR_L(0x001472, at::gfx_display_on);              // 001472 jsr ($0018C2).l
  op_addq_w(1, AbsW(ram::screen_seq_state));           // 001478 addq.w #1,($FFB040).w
  TR_RTS();                                            // 00147C rts
}

VXM_ROUTINE(0x00147E, pal_screen_seq_slide) {
  op_lea(AbsW(SLOT2), 1);                              // 00147E lea ($FFC100).w,a1
  op_moveq(0, 0);                                      // 001482 moveq #0,d0
  op_move_b(AbsW(ram::frame_counter_low), Dn(0));      // 001484 move.b ($FFB001).w,d0
  op_lsr_b(1, 0);                                      // 001488 lsr.b #1,d0
  op_andi_w(3, Dn(0));                                 // 00148A andi.w #3,d0
  op_move_w(Dn(0), Fld(1, obj::frame));                // 00148E move.w d0,22(a1)
  op_addq_w(6, Fld(1, obj::x));                        // 001492 addq.w #6,6(a1)
  op_move_w(AbsW(ram::screen_seq_hscroll), Dn(0));     // 001496 move.w ($FFB044).w,d0
  op_andi_w(0x01FF, Dn(0));                            // 00149A andi.w #$1FF,d0
  op_lea(AbsL(vdp::DATA), 0);                     // 00149E lea ($C00000).l,a0
  op_move_l(Imm(0x6C000002), Disp(0, 4));              // 0014A4 move.l #$6C000002,4(a0)
  op_move_w(Dn(0), Ind(0));                            // 0014AC move.w d0,(a0)
  op_move_w(Imm(0), Ind(0));                           // 0014AE move.w #0,(a0)
  op_addq_w(6, AbsW(ram::screen_seq_hscroll));         // 0014B2 addq.w #6,($FFB044).w
  op_cmpi_w(0x0100, Dn(0));                            // 0014B6 cmpi.w #$100,d0
  if (br(CC_CS)) TR_TAIL(at::pal_screen_seq_return_0014cc, 0);  // 0014BA bcs.s $0014CC
  op_move_w(Imm(16), AbsW(ram::screen_seq_frames));    // 0014BC move.w #16,($FFB046).w
  op_move_w(Imm(5), AbsW(ram::screen_seq_param));      // 0014C2 move.w #5,($FFB04C).w
  TR_TAIL(at::pal_screen_seq_advance, 0);              // falls into pal_screen_seq_advance
}

VXM_ROUTINE(0x0014C8, pal_screen_seq_advance) {
  op_addq_w(1, AbsW(ram::screen_seq_state));        // 0014C8 addq.w #1,($FFB040).w
  TR_TAIL(at::pal_screen_seq_return_0014cc, 0);     // falls into the return at $0014CC
}

VXM_ROUTINE(0x0014CC, pal_screen_seq_return_0014cc) {
  TR_RTS();  // 0014CC rts
}

VXM_ROUTINE(0x0014CE, pal_screen_seq_green_ramp) {
  op_move_w(AbsW(ram::screen_seq_frames), Dn(0));  // 0014CE move.w ($FFB046).w,d0
  op_subq_w(1, AbsW(ram::screen_seq_frames));      // 0014D2 subq.w #1,($FFB046).w
  if (br(CC_EQ)) TR_TAIL(at::pal_screen_seq_advance, 0);  // 0014D6 beq.s $0014C8
  op_andi_w(7, Dn(0));                             // 0014D8 andi.w #7,d0
  if (br(CC_NE)) TR_TAIL(at::pal_screen_seq_return_0014cc, 0);  // 0014DC bne.s $0014CC
  op_move_w(AbsW(ram::screen_seq_param), Dn(3));   // 0014DE move.w ($FFB04C).w,d3
  op_lea(AbsW(GREEN_RAMP_TOP), 0);                 // 0014E2 lea ($FFF6F2).w,a0
  do {
    op_addi_w(0x0020, PreDec(0));                  // 0014E6 addi.w #$20,-(a0)
  } while (op_dbf(3));                             // 0014EA dbf d3,$0014E6
  op_addq_w(1, AbsW(ram::screen_seq_param));       // 0014EE addq.w #1,($FFB04C).w
  op_bset(Imm(0), AbsW(ram::palette_dirty));       // 0014F2 bset #0,($FFB075).w
  TR_RTS();                                        // 0014F8 rts
}

VXM_ROUTINE(0x0014FA, pal_screen_seq_vscroll) {
  op_lea(AbsL(vdp::DATA), 0);                  // 0014FA lea ($C00000).l,a0
  op_move_l(Imm(0x40000010), Disp(0, 4));           // 001500 move.l #$40000010,4(a0)
  op_move_w(AbsW(ram::screen_seq_vscroll), Dn(0));  // 001508 move.w ($FFB042).w,d0
  op_andi_w(0x03FF, Dn(0));                         // 00150C andi.w #$3FF,d0
  op_move_w(Dn(0), Ind(0));                         // 001510 move.w d0,(a0)
  op_move_w(Imm(0), Ind(0));                        // 001512 move.w #0,(a0)
  op_subi_w(2, AbsW(ram::screen_seq_vscroll));      // 001516 subi.w #2,($FFB042).w
  op_cmpi_w(0x0300, Dn(0));                         // 00151C cmpi.w #$300,d0
  if (br(CC_NE)) TR_TAIL(at::pal_screen_seq_return_00154e, 0);  // 001520 bne.w $00154E
  op_addq_w(1, AbsW(ram::screen_seq_state));        // 001524 addq.w #1,($FFB040).w
  op_move_w(Imm(30), AbsW(ram::screen_seq_param));  // 001528 move.w #30,($FFB04C).w
  op_move_w(Imm(0x06A0), Dn(7));                    // 00152E move.w #$06A0,d7
  TR_JSR_L(0x001532, at::snd_request);              // 001532 jsr ($005EF0).l
  op_lea(AbsL(rom::PALETTE_TABLE + 32), 0);         // 001538 lea ($052EAC).l,a0
  op_lea(AbsL(ram::palette_line_1), 1);             // 00153E lea ($FFF6A0).l,a1
  op_moveq(15, 0);                                  // 001544 moveq #15,d0
  do {
    op_move_l(PostInc(0), PostInc(1));              // 001546 move.l (a0)+,(a1)+
  } while (op_dbf(0));                              // 001548 dbf d0,$001546
  TR_RTS();                                         // 00154C rts
}

VXM_ROUTINE(0x00154E, pal_screen_seq_return_00154e) {
  TR_RTS();  // 00154E rts
}

VXM_ROUTINE(0x001550, pal_screen_seq_sweep_lines12) {
  op_btst(Imm(0), AbsW(ram::frame_counter_low));   // 001550 btst #0,($FFB001).w
  if (br(CC_NE)) TR_TAIL(at::pal_screen_seq_return_0015c6, 0);  // 001556 bne.s $0015C6
  sweep_start();                                   // 001558 bset / 00155E lea / 001564 lea / 001568 moveq / 00156A move.b / 00156E moveq / 001570 moveq / 001572 sub.w / 001574 lsr.w / 001576 andi.w
  do {
    op_move_w(Idx(0, tr_ext(0, false, 44)), Idx(1, tr_ext(1, false, 32)));  // 00157A move.w 44(a0,d0.w),32(a1,d1.w)
    op_move_w(Idx(0, tr_ext(0, false, 76)), Idx(1, tr_ext(1, false, 64)));  // 001580 move.w 76(a0,d0.w),64(a1,d1.w)
    op_addq_w(2, Dn(0));                           // 001586 addq.w #2,d0
    op_addq_w(2, Dn(1));                           // 001588 addq.w #2,d1
  } while (op_dbf(3));                             // 00158A dbf d3,$00157A
  op_subq_w(2, AbsW(ram::screen_seq_param));       // 00158E subq.w #2,($FFB04C).w
  op_cmpi_w(10, AbsW(ram::screen_seq_param));      // 001592 cmpi.w #10,($FFB04C).w
  if (br(CC_NE)) TR_TAIL(at::pal_screen_seq_return_0015c6, 0);  // 001598 bne.s $0015C6
  op_move_w(Imm(30), AbsW(ram::screen_seq_param)); // 00159A move.w #30,($FFB04C).w
  op_clr_w(AbsW(ram::screen_seq_spare));           // 0015A0 clr.w ($FFB048).w
  op_addq_w(1, AbsW(ram::screen_seq_state));       // 0015A4 addq.w #1,($FFB040).w
  op_moveq(7, 0);                                  // 0015A8 moveq #7,d0
  do {
    op_move_l(PostInc(0), PostInc(1));             // 0015AA move.l (a0)+,(a1)+
  } while (op_dbf(0));                             // 0015AC dbf d0,$0015AA
  TR_RTS();                                        // 0015B0 rts
}

VXM_ROUTINE(0x0015C6, pal_screen_seq_return_0015c6) {
  TR_RTS();  // 0015C6 rts
}

VXM_ROUTINE(0x0015C8, pal_screen_seq_sweep_line0) {
  op_btst(Imm(0), AbsW(ram::frame_counter_low));   // 0015C8 btst #0,($FFB001).w
  if (br(CC_NE)) TR_TAIL(at::pal_screen_seq_return_0015c6, 0);  // 0015CE bne.s $0015C6
  sweep_start();                                   // 0015D0 bset / 0015D6 lea / 0015DC lea / 0015E0 moveq / 0015E2 move.b / 0015E6 moveq / 0015E8 moveq / 0015EA sub.w / 0015EC lsr.w / 0015EE andi.w
  do {
    op_move_w(Idx(0, tr_ext(0, false, 12)), Idx(1, tr_ext(1, false, 0)));  // 0015F2 move.w 12(a0,d0.w),0(a1,d1.w)
    op_addq_w(2, Dn(0));                           // 0015F8 addq.w #2,d0
    op_addq_w(2, Dn(1));                           // 0015FA addq.w #2,d1
  } while (op_dbf(3));                             // 0015FC dbf d3,$0015F2
  op_subq_w(2, AbsW(ram::screen_seq_param));       // 001600 subq.w #2,($FFB04C).w
  op_cmpi_w(10, AbsW(ram::screen_seq_param));      // 001604 cmpi.w #10,($FFB04C).w
  if (br(CC_NE)) TR_TAIL(at::pal_screen_seq_return_0015c6, 0);  // 00160A bne.s $0015C6
  op_clr_w(AbsW(ram::screen_seq_param));           // 00160C clr.w ($FFB04C).w
  op_move_w(Imm(3), AbsW(ram::screen_seq_frames)); // 001610 move.w #3,($FFB046).w
  op_addq_w(1, AbsW(ram::screen_seq_state));       // 001616 addq.w #1,($FFB040).w
  TR_RTS();                                        // 00161A rts
}

VXM_ROUTINE(0x001622, pal_screen_seq_whiten) {
  op_subq_w(1, AbsW(ram::screen_seq_frames));          // 001622 subq.w #1,($FFB046).w
  if (br(CC_NE)) TR_TAIL(at::pal_screen_seq_return_001658, 0);  // 001626 bne.s $001658
  op_move_w(Imm(3), AbsW(ram::screen_seq_frames));     // 001628 move.w #3,($FFB046).w
  op_bset(Imm(0), AbsW(ram::palette_dirty));           // 00162E bset #0,($FFB075).w
  op_addi_w(0x0222, AbsW(COLOUR0));                    // 001634 addi.w #$0222,($FFF680).w
  // Done once the backdrop reaches white or passes it: a palette whose
  // colour 0 is no multiple of the step ends with the fade (7 steps at most)
  // instead of whitening for ever.
  op_cmpi_w(0x0EEE, AbsW(COLOUR0));                    // 00163A cmpi.w #$0EEE,($FFF680).w
  if (br(CC_CS)) TR_TAIL(at::pal_screen_seq_return_001658, 0);  // 001640 bcs.s $001658
  TR_TAIL(at::pal_screen_seq_final_palette, 0);        // falls into pal_screen_seq_final_palette
}

VXM_ROUTINE(0x001642, pal_screen_seq_final_palette) {
  op_move_l(Imm(0x00010203), Dn(0));                 // 001642 move.l #$00010203,d0
  TR_JSR_L(0x001648, at::pal_load_table_lines);      // 001648 jsr ($0043FC).l
  op_move_w(Imm(256), AbsW(ram::screen_seq_param));  // 00164E move.w #256,($FFB04C).w
  op_addq_w(1, AbsW(ram::screen_seq_state));         // 001654 addq.w #1,($FFB040).w
  TR_TAIL(at::pal_screen_seq_return_001658, 0);      // falls into the return at $001658
}

VXM_ROUTINE(0x001658, pal_screen_seq_return_001658) {
  TR_RTS();  // 001658 rts
}

VXM_ROUTINE(0x00165A, pal_screen_seq_hold) {
  op_subq_w(1, AbsW(ram::screen_seq_param));            // 00165A subq.w #1,($FFB04C).w
  if (br(CC_NE)) TR_TAIL(at::pal_screen_seq_return_001666, 0);  // 00165E bne.s $001666
  op_move_w(Imm(1), AbsW(ram::mode_exit_request));      // 001660 move.w #1,($FFB006).w
  TR_TAIL(at::pal_screen_seq_return_001666, 0);         // falls into the return at $001666
}

VXM_ROUTINE(0x001666, pal_screen_seq_return_001666) {
  TR_RTS();  // 001666 rts
}
