// The HUD: the charge and health bars rebuilt every frame and queued for
// DMA, the lives and score digits prepared at the end of a frame (the shown
// score rolling up toward the score) and written through the VDP ports in
// the next vertical blank.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t CELL_FULL = 0x804F;
constexpr uint32_t CELL_HALF = 0x8050;
constexpr uint32_t CELL_EMPTY = 0x8051;
constexpr uint32_t CELL_FLASH = 0x803F;
constexpr uint32_t SEGMENT_FULL = 0x80528852;
constexpr uint32_t SEGMENT_HALF = 0x80528853;
constexpr uint32_t SEGMENT_EMPTY = 0x80538853;
constexpr uint32_t FULL_CHARGE = 63;
constexpr uint32_t CHARGE_BAR_VRAM = 0xB0A8;
constexpr uint32_t HEALTH_BAR_VRAM = 0xB128;
constexpr uint32_t DMA_KIND_VRAM = 2;
constexpr uint32_t BAR_WORDS = 16;
constexpr uint32_t ROLL_STEP = 0x00000110;  // BCD points the shown score gains a frame
constexpr uint32_t VDP_AUTO_INC_2 = 0x8F02;
constexpr uint32_t VRAM_WRITE_LIVES = 0x710C0002;  // VRAM write at $B10C
constexpr uint32_t VRAM_WRITE_SCORE = 0x71140002;  // VRAM write at $B114
}  // namespace

VXM_ROUTINE(0x01173A, hud_draw_health_bar) {
  op_tst_w(AbsW(ram::object_table));                  // 01173A tst.w ($FFC000).w
  if (!br(CC_NE)) TR_RTS();                           // 01173E bne.s $011742 / 011740 rts
  op_lea(AbsL(ram::charge_bar_buffer), 0);            // 011742 lea ($FF2000).l,a0
  op_move_w(AbsW(ram::player_charge), Dn(0));         // 011748 move.w ($FFC05C).w,d0
  op_cmpi_w(FULL_CHARGE, Dn(0));                      // 01174C cmpi.w #63,d0
  if (!br(CC_LT)) {                                   // 011750 blt.s $01176C
    op_move_w(Imm(CELL_FLASH), Dn(1));                // 011752 move.w #$803F,d1
    op_btst(Imm(1), AbsW(ram::frame_counter_low));    // 011756 btst #1,($FFB001).w
    if (!br(CC_EQ)) {                                 // 01175C beq.s $011762
      op_move_w(Imm(CELL_FULL), Dn(1));               // 01175E move.w #$804F,d1
    }
    op_moveq(BAR_WORDS - 1, 2);                       // 011762 moveq #15,d2
    do {
      op_move_w(Dn(1), PostInc(0));                   // 011764 move.w d1,(a0)+
    } while (op_dbf(2));                              // 011766 dbf d2,$011764
    bra();                                            // 01176A bra.s $01179C
  } else {
    op_andi_w(0x3F, Dn(0));                           // 01176C andi.w #$3F,d0
    op_lsr_w(1, 0);                                   // 011770 lsr.w #1,d0
    op_move_w(Dn(0), Dn(1));                          // 011772 move.w d0,d1
    op_andi_w(1, Dn(1));                              // 011774 andi.w #1,d1: a half cell
    op_lsr_w(1, 0);                                   // 011778 lsr.w #1,d0: full cells
    op_moveq(BAR_WORDS, 2);                           // 01177A moveq #16,d2
    op_sub_w(Dn(0), Dn(2));                           // 01177C sub.w d0,d2
    op_sub_w(Dn(1), Dn(2));                           // 01177E sub.w d1,d2: empty cells
    bra();                                            // 011780 bra.s $011786
    while (op_dbf(0)) {                               // 011786 dbf d0,$011782
      op_move_w(Imm(CELL_FULL), PostInc(0));          // 011782 move.w #$804F,(a0)+
    }
    op_tst_w(Dn(1));                                  // 01178A tst.w d1
    if (!br(CC_EQ)) {                                 // 01178C beq.s $011792
      op_move_w(Imm(CELL_HALF), PostInc(0));          // 01178E move.w #$8050,(a0)+
    }
    bra();                                            // 011792 bra.s $011798
    while (op_dbf(2)) {                               // 011798 dbf d2,$011794
      op_move_w(Imm(CELL_EMPTY), PostInc(0));         // 011794 move.w #$8051,(a0)+
    }
  }
  op_lea(AbsL(ram::health_bar_buffer), 0);            // 01179C lea ($FF2080).l,a0
  op_move_w(AbsW(ram::player_hp), Dn(0));             // 0117A2 move.w ($FFC040).w,d0
  if (!br(CC_PL)) {                                   // 0117A6 bpl.s $0117B6
    op_moveq(7, 2);                                   // 0117A8 moveq #7,d2
    do {
      op_move_l(Imm(SEGMENT_EMPTY), PostInc(0));      // 0117AA move.l #$80538853,(a0)+
    } while (op_dbf(2));                              // 0117B0 dbf d2,$0117AA
    bra();                                            // 0117B4 bra.s $0117EE
  } else {
    op_andi_w(0x3F, Dn(0));                           // 0117B6 andi.w #$3F,d0
    op_lsr_w(2, 0);                                   // 0117BA lsr.w #2,d0
    op_addq_w(1, Dn(0));                              // 0117BC addq.w #1,d0: half segments
    op_move_w(Dn(0), Dn(1));                          // 0117BE move.w d0,d1
    op_andi_w(1, Dn(1));                              // 0117C0 andi.w #1,d1
    op_lsr_w(1, 0);                                   // 0117C4 lsr.w #1,d0
    op_moveq(8, 2);                                   // 0117C6 moveq #8,d2
    op_sub_w(Dn(0), Dn(2));                           // 0117C8 sub.w d0,d2
    op_sub_w(Dn(1), Dn(2));                           // 0117CA sub.w d1,d2
    bra();                                            // 0117CC bra.s $0117D4
    while (op_dbf(0)) {                               // 0117D4 dbf d0,$0117CE
      op_move_l(Imm(SEGMENT_FULL), PostInc(0));       // 0117CE move.l #$80528852,(a0)+
    }
    op_tst_w(Dn(1));                                  // 0117D8 tst.w d1
    if (!br(CC_EQ)) {                                 // 0117DA beq.s $0117E2
      op_move_l(Imm(SEGMENT_HALF), PostInc(0));       // 0117DC move.l #$80528853,(a0)+
    }
    bra();                                            // 0117E2 bra.s $0117EA
    while (op_dbf(2)) {                               // 0117EA dbf d2,$0117E4
      op_move_l(Imm(SEGMENT_EMPTY), PostInc(0));      // 0117E4 move.l #$80538853,(a0)+
    }
  }
  op_moveq(DMA_KIND_VRAM, 6);                         // 0117EE moveq #2,d6
  op_moveq(BAR_WORDS, 7);                             // 0117F0 moveq #16,d7
  op_lea(AbsL(ram::charge_bar_buffer), 5);            // 0117F2 lea ($FF2000).l,a5
  op_movea_l(Imm(CHARGE_BAR_VRAM), 6);                // 0117F8 movea.l #$B0A8,a6
  TR_JSR_L(0x0117FE, at::dma_queue_transfer);         // 0117FE jsr ($001ACE).l
  op_moveq(DMA_KIND_VRAM, 6);                         // 011804 moveq #2,d6
  op_moveq(BAR_WORDS, 7);                             // 011806 moveq #16,d7
  op_lea(AbsL(ram::health_bar_buffer), 5);            // 011808 lea ($FF2080).l,a5
  op_movea_l(Imm(HEALTH_BAR_VRAM), 6);                // 01180E movea.l #$B128,a6
  TR_JSR_L(0x011814, at::dma_queue_transfer);         // 011814 jsr ($001ACE).l
  TR_RTS();                                           // 01181A rts
}

VXM_ROUTINE(0x011858, hud_update_digits) {
  op_tst_w(AbsW(ram::demo_active));                   // 011858 tst.w ($FFB008).w
  if (br(CC_NE)) TR_RTS();                            // 01185C bne.s $01186A
  TR_JSR_L(0x01185E, at::hud_lives_to_digits);        // 01185E jsr ($0118AE).l
  TR_JSR_L(0x011864, at::hud_score_to_digits);        // 011864 jsr ($0118D0).l
  TR_RTS();                                           // 01186A rts
}

VXM_ROUTINE(0x0118AE, hud_lives_to_digits) {
  op_move_w(AbsW(ram::lives), Dn(7));                 // 0118AE move.w ($FFFB0C).w,d7
  op_lea(AbsW(ram::lives_digits + 4), 0);             // 0118B2 lea ($FFB3DE).w,a0
  op_moveq(1, 1);                                     // 0118B6 moveq #1,d1
  do {
    op_move_w(Dn(7), Dn(0));                          // 0118B8 move.w d7,d0
    op_andi_w(0xF, Dn(0));                            // 0118BA andi.w #$F,d0
    op_add_w(Dn(0), Dn(0));                           // 0118BE add.w d0,d0
    op_move_w(PcTable(rom::HUD_DIGIT_TILE_TABLE, 0), PreDec(0));  // 0118C0 move.w $011928(pc,d0.w),-(a0)
    op_lsr_w(4, 7);                                   // 0118C4 lsr.w #4,d7
  } while (op_dbf(1));                                // 0118C6 dbf d1,$0118B8
  TR_RTS();                                           // 0118CA rts
}

VXM_ROUTINE(0x0118D0, hud_score_to_digits) {
  op_move_l(AbsW(ram::score_shown), Dn(0));           // 0118D0 move.l ($FFFB0E).w,d0
  op_cmp_l(AbsW(ram::score), Dn(0));                  // 0118D4 cmp.l ($FFFB04).w,d0
  if (!br(CC_EQ)) {                                   // 0118D8 beq.s $011908
    op_move_l(Imm(ROLL_STEP), AbsW(ram::scratch_words));  // 0118DA move.l #$110,($FFB440).w
    op_lea(AbsW(ram::scratch_words + 4), 2);          // 0118E2 lea ($FFB444).w,a2
    op_lea(AbsW(ram::score_shown + 4), 0);            // 0118E6 lea ($FFFB12).w,a0
    op_andi_ccr(0xEE);                                // 0118EA andi #$EE,ccr
    op_abcd(PreDec(2), PreDec(0));                    // 0118EE abcd -(a2),-(a0)
    op_abcd(PreDec(2), PreDec(0));                    // 0118F0 abcd -(a2),-(a0)
    op_abcd(PreDec(2), PreDec(0));                    // 0118F2 abcd -(a2),-(a0)
    op_abcd(PreDec(2), PreDec(0));                    // 0118F4 abcd -(a2),-(a0)
    bool catch_up = br(CC_CS);                        // 0118F6 bcs.s $011902
    if (!catch_up) {
      op_move_l(AbsW(ram::score_shown), Dn(0));       // 0118F8 move.l ($FFFB0E).w,d0
      op_cmp_l(AbsW(ram::score), Dn(0));              // 0118FC cmp.l ($FFFB04).w,d0
      catch_up = !br(CC_CS);                          // 011900 bcs.s $011908
    }
    if (catch_up) {
      op_move_l(AbsW(ram::score), AbsW(ram::score_shown));  // 011902 move.l ($FFFB04).w,($FFFB0E).w
    }
  }
  op_move_l(AbsW(ram::score_shown), Dn(2));           // 011908 move.l ($FFFB0E).w,d2
  op_lea(AbsW(ram::score_digits + 16), 0);            // 01190C lea ($FFB3F0).w,a0
  op_moveq(7, 1);                                     // 011910 moveq #7,d1
  do {
    op_move_w(Dn(2), Dn(0));                          // 011912 move.w d2,d0
    op_andi_w(0xF, Dn(0));                            // 011914 andi.w #$F,d0
    op_add_w(Dn(0), Dn(0));                           // 011918 add.w d0,d0
    op_move_w(PcTable(rom::HUD_DIGIT_TILE_TABLE, 0), PreDec(0));  // 01191A move.w $011928(pc,d0.w),-(a0)
    op_lsr_l(4, 2);                                   // 01191E lsr.l #4,d2
  } while (op_dbf(1));                                // 011920 dbf d1,$011912
  TR_RTS();                                           // 011924 rts
}

VXM_ROUTINE(0x011A00, hud_write_digits) {
  op_tst_w(AbsW(ram::demo_active));                   // 011A00 tst.w ($FFB008).w
  if (br(CC_NE)) TR_RTS();                            // 011A04 bne.s $011A46
  op_push_sr_mask();                                  // 011A06 move sr,-(sp) / 011A08 ori #$0700,sr
  op_lea(AbsL(vdp::DATA), 4);                         // 011A0C lea ($C00000).l,a4
  op_move_w(Imm(VDP_AUTO_INC_2), Disp(4, 4));         // 011A12 move.w #$8F02,4(a4)
  op_move_l(Imm(VRAM_WRITE_LIVES), Disp(4, 4));       // 011A18 move.l #$710C0002,4(a4)
  op_move_l(AbsW(ram::lives_digits), Ind(4));         // 011A20 move.l ($FFB3DA).w,(a4)
  op_move_l(Imm(VRAM_WRITE_SCORE), Disp(4, 4));       // 011A24 move.l #$71140002,4(a4)
  op_move_l(AbsW(ram::score_digits), Ind(4));         // 011A2C move.l ($FFB3E0).w,(a4)
  op_move_l(AbsW(ram::score_digits + 4), Ind(4));     // 011A30 move.l ($FFB3E4).w,(a4)
  op_move_l(AbsW(ram::score_digits + 8), Ind(4));     // 011A34 move.l ($FFB3E8).w,(a4)
  op_move_l(AbsW(ram::score_digits + 12), Ind(4));    // 011A38 move.l ($FFB3EC).w,(a4)
  op_move_w(Imm(VDP_AUTO_INC_2), Disp(4, 4));         // 011A3C move.w #$8F02,4(a4)
  op_moveq(7, 0);                                     // 011A42 moveq #7,d0
  op_pop_sr();                                        // 011A44 move (sp)+,sr
  TR_RTS();                                           // 011A46 rts
}
