// The reset routine and the small routines only the boot uses: the error
// trap, the exception-return stubs, the pad port set-up and the upload of
// the Z80 sound driver.
#include <initializer_list>

#include "frame_common.h"

// nop / bra.s * : the game stops here silently.
VXM_ROUTINE(0x000200, game_error_trap) {
  op_nop();  // nop
  frame_idle_forever();
}

VXM_ROUTINE(0x000204, game_exception_return) { TR_RTE(); }
VXM_ROUTINE(0x000206, game_exception_return_2) { TR_RTE(); }
VXM_ROUTINE(0x0003D2, game_exception_return_3) { TR_RTE(); }

namespace {

// Cold-start set-up from the boot table at $000296; only after power-on.
void boot_cold_setup() {
  uint32_t a5 = 0x000296;  // lea BOOT_SETUP_TABLE(pc),a5
  tr_a(5) = a5;
  tr_charge(tr_cyc_lea(EA_PCD16));
  for (int r = 5; r <= 7; ++r) {  // movem.w (a5)+,d5-d7
    tr_d(r) = tr_sx16(glue_read16(tr_a(5)));
    tr_a(5) += 2;
  }
  tr_charge(tr_cyc_movem(SZ_W, EA_POSTINC, 3));
  for (int r = 0; r <= 4; ++r) {  // movem.l (a5)+,a0-a4
    tr_a(r) = glue_read32(tr_a(5));
    tr_a(5) += 4;
  }
  tr_charge(tr_cyc_movem(SZ_L, EA_POSTINC, 5));
  op_move_w(Ind(4), Dn(0));  // move.w (a4),d0: resets the command latch
  op_moveq(0, 0);  // moveq #0,d0
  tr_a(6) = tr_d(0);  // movea.l d0,a6
  tr_charge(CYC_QUICK);
  g_machine.cpu.usp = tr_a(6);  // move a6,usp
  tr_charge(CYC_QUICK);

  op_moveq(23, 1);  // moveq #23,d1
  do {
    tr_set_b(tr_d(5), tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5)+,d5
    tr_a(5) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_DN));
    op_move_w(Dn(5), Ind(4));  // move.w d5,(a4)
    op_add_w(Dn(7), Dn(5));  // add.w d7,d5
  } while (op_dbf(1));
  glue_write32(tr_a(4), tr_logic<4>(glue_read32(tr_a(5))));  // move.l (a5)+,(a4): VRAM fill command
  tr_a(5) += 4;
  tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_IND));
  op_move_w(Dn(0), Ind(3));  // move.w d0,(a3)

  op_move_w(Dn(7), Ind(1));  // move.w d7,(a1): Z80 bus request
  op_move_w(Dn(7), Ind(2));  // move.w d7,(a2): Z80 reset released
  for (;;) {
    tr_btst<1>(tr_d(0), glue_read8(tr_a(1)));  // btst d0,(a1)
    tr_charge(CYC_SCC);
    bool busy = br(CC_NE);  // bne.s
    if (!busy) break;
  }
  op_moveq(37, 2);  // moveq #37,d2
  do {
    glue_write8(tr_a(0), tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5)+,(a0)+
    tr_a(5) += 1;
    tr_a(0) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_POSTINC));
  } while (op_dbf(2));
  op_move_w(Dn(0), Ind(2));  // move.w d0,(a2): Z80 reset
  op_move_w(Dn(0), Ind(1));  // move.w d0,(a1): bus released
  op_move_w(Dn(7), Ind(2));  // move.w d7,(a2): reset released

  do {
    tr_a(6) -= 4;  // move.l d0,-(a6): clears work RAM from the top down
    glue_write32(tr_a(6), tr_logic<4>(tr_d(0)));
    tr_charge(tr_cyc_move(SZ_L, EA_DN, EA_PREDEC));
  } while (op_dbf(6));

  for (int i = 0; i < 2; ++i) {  // move.l (a5)+,(a4) twice: CRAM write
    glue_write32(tr_a(4), tr_logic<4>(glue_read32(tr_a(5))));
    tr_a(5) += 4;
    tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_IND));
  }
  op_moveq(31, 3);  // moveq #31,d3
  do {
    op_move_l(Dn(0), Ind(3));  // move.l d0,(a3)
  } while (op_dbf(3));
  glue_write32(tr_a(4), tr_logic<4>(glue_read32(tr_a(5))));  // move.l (a5)+,(a4): VSRAM write
  tr_a(5) += 4;
  tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_IND));
  op_moveq(19, 4);  // moveq #19,d4
  do {
    op_move_l(Dn(0), Ind(3));
  } while (op_dbf(4));
  op_moveq(3, 5);  // moveq #3,d5
  do {
    glue_write8(tr_a(3) + 0x11, tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5)+,$11(a3): PSG
    tr_a(5) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_D16));
  } while (op_dbf(5));
  op_move_w(Dn(0), Ind(2));  // move.w d0,(a2): hold the Z80 in reset
  {
    // movem.l (a6),d0-a6: every register from the cleared area.
    uint32_t base = tr_a(6);
    uint32_t values[15];
    for (uint32_t i = 0; i < 15; ++i) values[i] = glue_read32(base + 4 * i);
    for (int i = 0; i < 8; ++i) tr_d(i) = values[i];
    for (int i = 0; i < 7; ++i) tr_a(i) = values[8 + i];
    tr_charge(tr_cyc_movem(SZ_L, EA_IND, 15));
  }
  tr_sr() = 0x2700;  // move #$2700,sr
  tr_charge(CYC_SCC);
  bra();  // bra.s over the table
}

// 32 words of the ROM summed from $000200 to the header's last address.
uint16_t boot_checksum() {
  op_lea(AbsW(0x0001A4), 0);  // lea ($1A4).w,a0
  tr_d(1) = tr_logic<4>(glue_read32(tr_a(0)));  // move.l (a0),d1
  tr_charge(tr_cyc_move(SZ_L, EA_IND, EA_DN));
  tr_d(1) = tr_add<4>(1, tr_d(1));  // addq.l #1,d1
  tr_charge(tr_cyc_addq(SZ_L, false));
  op_lea(AbsW(0x000200), 0);  // lea ($200).w,a0
  tr_d(1) = tr_sub<4>(tr_a(0), tr_d(1));  // sub.l a0,d1
  tr_charge(tr_cyc_alu(SZ_L, EA_AN));
  op_lsr_l(1, 1);  // lsr.l #1,d1
  op_move_w(Dn(1), Dn(2));  // move.w d1,d2
  op_subq_w(1, Dn(2));  // subq.w #1,d2
  tr_d(1) = tr_swap(tr_d(1));  // swap d1
  tr_charge(CYC_QUICK);
  op_moveq(0, 0);  // moveq #0,d0
  for (;;) {
    tr_set_w(tr_d(0), tr_add<2>(glue_read16(tr_a(0)), tr_d(0)));  // add.w (a0)+,d0
    tr_a(0) += 2;
    tr_charge(tr_cyc_alu(SZ_W, EA_POSTINC));
    bool again = tr_dbra(tr_d(2));  // dbra d2
    tr_charge(CYC_DBCC);
    if (again) continue;
    again = tr_dbra(tr_d(1));  // dbra d1
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  uint16_t header = glue_read16(0x00018E);  // cmp.w ($18E).w,d0
  tr_cmp<2>(header, tr_d(0));
  tr_charge(tr_cyc_alu(SZ_W, EA_ABSW));
  return header;
}

}  // namespace

VXM_ROUTINE(0x000208, game_reset) {
  // Power-on test: the I/O control registers read 0 only before the pad
  // ports have been set up.
  tr_tst<4>(glue_read32(0xA10008));  // tst.l ($A10008).l
  tr_charge(tr_cyc_unary(SZ_L));
  bool warm = br(CC_NE);
  if (!warm) {
    tr_tst<2>(glue_read16(0xA1000C));  // tst.w ($A1000C).l
    tr_charge(tr_cyc_unary(SZ_W));
    warm = br(CC_NE);
  }
  if (!warm) boot_cold_setup();

  // $000302: let the VDP finish any DMA.
  op_move_w(AbsL(0xC00004), Dn(0));  // move.w ($C00004).l,d0
  for (;;) {
    op_move_w(AbsL(0xC00004), Dn(0));  // move.w ($C00004).l,d0
    tr_btst<4>(1, tr_d(0));  // btst #1,d0
    tr_charge(CYC_SCC);
    bool busy = br(CC_NE);
    if (!busy) break;
  }

  TR_JSR_L(0x000314, at::gfx_init_vdp_registers);  // gfx_init_vdp_registers
  TR_JSR_L(0x00031A, at::gfx_clear_tile0);  // gfx_clear_tile0
  TR_JSR_L(0x000320, at::gfx_clear_vram);  // gfx_clear_vram
  TR_JSR_L(0x000326, at::raster_reset);  // raster_reset

  boot_checksum();
  bool match = br(CC_EQ);
  if (!match) {
    // Colour 0 red, for ever; interrupts stay masked.
    for (;;) {
      glue_write32(0xC00004, tr_logic<4>(0xC0000000u));  // move.l #$C0000000,($C00004).l
      tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_ABSL));
      op_move_w(Imm(0x000E), AbsL(0xC00000));  // move.w #$000E,($C00000).l
      bra();  // bra.s
    }
  }

  // Clear the game RAM $FFB000-$FFFAFF.
  op_lea(AbsW(0xFFFFB000), 0);  // lea ($FFB000).w,a0
  op_move_w(Imm(0x12BF), Dn(0));  // move.w #$12BF,d0
  do {
    op_clr_l(PostInc(0));  // clr.l (a0)+
  } while (op_dbf(0));
  op_clr_l(AbsW(ram::game_mode));  // clr.l ($FFB002).w
  op_clr_w(AbsW(ram::screen_seq_state));  // clr.w ($FFB040).w
  op_move_w(Imm(8), AbsW(ram::game_mode));  // move.w #8,($FFB002).w

  tr_btst<1>(6, glue_read8(0xA1000D));  // btst #6,($A1000D).l
  tr_charge(CYC_SCC);
  bool expansion_set = br(CC_NE);
  if (!expansion_set) {
    op_clr_w(AbsW(0xFFFB1C));  // clr.w ($FFFB1C).w
    op_clr_b(AbsW(0xFFFB1E));  // clr.b ($FFFB1E).w
    op_move_w(Imm(1), AbsW(ram::difficulty_option));  // move.w #1,($FFFB22).w
    op_move_w(Imm(9), AbsW(ram::game_mode));  // move.w #9,($FFB002).w
  }

  TR_JSR_L(0x0003BA, at::pad_init_ports);  // pad_init_ports
  TR_JSR_L(0x0003C0, at::snd_load_driver);  // snd_load_driver
  TR_JSR_L(0x0003C6, at::pad_apply_button_layout);  // pad_apply_button_layout
  op_andi_sr(0xF8FF);  // andi.w #$F8FF,sr
  frame_idle_forever();  // $0003D0: bra.s *
}

VXM_ROUTINE(0x0012C2, pad_init_ports) {
  op_moveq(0x40, 7);  // moveq #$40,d7
  for (uint32_t port : {0xA10009u, 0xA1000Bu, 0xA1000Du}) {  // move.b d7,(port).l: TH as output
    op_move_b(Dn(7), AbsL(port));
  }
  TR_RTS();
}

VXM_ROUTINE(0x005E94, snd_load_driver) {
  op_lea(AbsL(0xA11100), 4);  // lea ($A11100).l,a4
  op_push_sr_mask();  // move sr,-(sp) / ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(0xA11100));  // move.w #$100,($A11100).l
  op_move_w(Imm(0x0100), AbsL(0xA11200));  // move.w #$100,($A11200).l
  for (;;) {
    tr_btst<1>(0, glue_read8(0xA11100));  // btst #0,($A11100).l
    tr_charge(CYC_SCC);
    bool busy = br(CC_NE);
    if (!busy) break;
  }
  op_lea(AbsL(0xA00000), 6);  // lea ($A00000).l,a6
  op_lea(AbsL(0x0F8100), 5);  // lea ($0F8100).l,a5
  op_move_w(Imm(0x1AFF), Dn(7));  // move.w #$1AFF,d7
  do {
    glue_write8(tr_a(6), tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5)+,(a6)+
    tr_a(5) += 1;
    tr_a(6) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_POSTINC));
  } while (op_dbf(7));
  op_lea(AbsL(0xA01B00), 6);  // lea ($A01B00).l,a6
  op_move_w(Imm(0x04FF), Dn(7));  // move.w #$4FF,d7
  do {
    op_clr_b(PostInc(6));  // clr.b (a6)+: the mailbox and the rest of Z80 RAM
  } while (op_dbf(7));
  op_move_w(Imm(0), AbsL(0xA11200));  // Z80 reset
  op_move_w(Imm(0), AbsL(0xA11100));  // bus released
  op_move_w(Imm(0x0100), AbsL(0xA11200));  // reset released: the driver starts at 0
  op_pop_sr();  // move (sp)+,sr
  TR_RTS();
}
