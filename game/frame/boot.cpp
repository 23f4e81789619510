// The reset routine and the small routines only the boot uses: the error
// trap, the exception-return stubs, the pad port set-up and the upload of
// the Z80 sound driver.
#include "frame_common.h"

using namespace frame_ram;

// nop / bra.s * : the game stops here silently.
VXM_ROUTINE(0x000200, game_error_trap) {
  tr_charge(CYC_QUICK);  // nop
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
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(tr_a(4))));  // move.w (a4),d0: resets the command latch
  tr_charge(tr_cyc_move(SZ_W, EA_IND, EA_DN));
  tr_d(0) = tr_logic<4>(0);  // moveq #0,d0
  tr_charge(CYC_QUICK);
  tr_a(6) = tr_d(0);  // movea.l d0,a6
  tr_charge(CYC_QUICK);
  g_machine.cpu.usp = tr_a(6);  // move a6,usp
  tr_charge(CYC_QUICK);

  tr_d(1) = tr_logic<4>(23);  // moveq #23,d1
  tr_charge(CYC_QUICK);
  for (;;) {
    tr_set_b(tr_d(5), tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5)+,d5
    tr_a(5) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_DN));
    glue_write16(tr_a(4), tr_logic<2>(tr_d(5)));  // move.w d5,(a4)
    tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_IND));
    tr_set_w(tr_d(5), tr_add<2>(tr_d(7), tr_d(5)));  // add.w d7,d5
    tr_charge(tr_cyc_alu(SZ_W, EA_DN));
    bool again = tr_dbra(tr_d(1));  // dbra d1
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  glue_write32(tr_a(4), tr_logic<4>(glue_read32(tr_a(5))));  // move.l (a5)+,(a4): VRAM fill command
  tr_a(5) += 4;
  tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_IND));
  glue_write16(tr_a(3), tr_logic<2>(tr_d(0)));  // move.w d0,(a3)
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_IND));

  glue_write16(tr_a(1), tr_logic<2>(tr_d(7)));  // move.w d7,(a1): Z80 bus request
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_IND));
  glue_write16(tr_a(2), tr_logic<2>(tr_d(7)));  // move.w d7,(a2): Z80 reset released
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_IND));
  for (;;) {
    tr_btst<1>(tr_d(0), glue_read8(tr_a(1)));  // btst d0,(a1)
    tr_charge(CYC_SCC);
    bool busy = tr_cond(CC_NE);  // bne.s
    tr_charge(CYC_BRANCH);
    if (!busy) break;
  }
  tr_d(2) = tr_logic<4>(37);  // moveq #37,d2
  tr_charge(CYC_QUICK);
  for (;;) {
    glue_write8(tr_a(0), tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5)+,(a0)+
    tr_a(5) += 1;
    tr_a(0) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_POSTINC));
    bool again = tr_dbra(tr_d(2));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  glue_write16(tr_a(2), tr_logic<2>(tr_d(0)));  // move.w d0,(a2): Z80 reset
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_IND));
  glue_write16(tr_a(1), tr_logic<2>(tr_d(0)));  // move.w d0,(a1): bus released
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_IND));
  glue_write16(tr_a(2), tr_logic<2>(tr_d(7)));  // move.w d7,(a2): reset released
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_IND));

  for (;;) {
    tr_a(6) -= 4;  // move.l d0,-(a6): clears work RAM from the top down
    glue_write32(tr_a(6), tr_logic<4>(tr_d(0)));
    tr_charge(tr_cyc_move(SZ_L, EA_DN, EA_PREDEC));
    bool again = tr_dbra(tr_d(6));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }

  for (int i = 0; i < 2; ++i) {  // move.l (a5)+,(a4) twice: CRAM write
    glue_write32(tr_a(4), tr_logic<4>(glue_read32(tr_a(5))));
    tr_a(5) += 4;
    tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_IND));
  }
  tr_d(3) = tr_logic<4>(31);  // moveq #31,d3
  tr_charge(CYC_QUICK);
  for (;;) {
    glue_write32(tr_a(3), tr_logic<4>(tr_d(0)));  // move.l d0,(a3)
    tr_charge(tr_cyc_move(SZ_L, EA_DN, EA_IND));
    bool again = tr_dbra(tr_d(3));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  glue_write32(tr_a(4), tr_logic<4>(glue_read32(tr_a(5))));  // move.l (a5)+,(a4): VSRAM write
  tr_a(5) += 4;
  tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_IND));
  tr_d(4) = tr_logic<4>(19);  // moveq #19,d4
  tr_charge(CYC_QUICK);
  for (;;) {
    glue_write32(tr_a(3), tr_logic<4>(tr_d(0)));
    tr_charge(tr_cyc_move(SZ_L, EA_DN, EA_IND));
    bool again = tr_dbra(tr_d(4));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  tr_d(5) = tr_logic<4>(3);  // moveq #3,d5
  tr_charge(CYC_QUICK);
  for (;;) {
    glue_write8(tr_a(3) + 0x11, tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5)+,$11(a3): PSG
    tr_a(5) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_D16));
    bool again = tr_dbra(tr_d(5));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  glue_write16(tr_a(2), tr_logic<2>(tr_d(0)));  // move.w d0,(a2): hold the Z80 in reset
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_IND));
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
  tr_charge(CYC_BRANCH);  // bra.s over the table
}

// 32 words of the ROM summed from $000200 to the header's last address.
uint16_t boot_checksum() {
  tr_a(0) = 0x0001A4;  // lea ($1A4).w,a0
  tr_charge(tr_cyc_lea(EA_ABSW));
  tr_d(1) = tr_logic<4>(glue_read32(tr_a(0)));  // move.l (a0),d1
  tr_charge(tr_cyc_move(SZ_L, EA_IND, EA_DN));
  tr_d(1) = tr_add<4>(1, tr_d(1));  // addq.l #1,d1
  tr_charge(tr_cyc_addq(SZ_L, false));
  tr_a(0) = 0x000200;  // lea ($200).w,a0
  tr_charge(tr_cyc_lea(EA_ABSW));
  tr_d(1) = tr_sub<4>(tr_a(0), tr_d(1));  // sub.l a0,d1
  tr_charge(tr_cyc_alu(SZ_L, EA_AN));
  tr_d(1) = tr_lsr<4>(tr_d(1), 1);  // lsr.l #1,d1
  tr_charge(tr_cyc_shift_imm(SZ_L, 1));
  tr_set_w(tr_d(2), tr_logic<2>(tr_d(1)));  // move.w d1,d2
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(2), tr_sub<2>(1, tr_d(2)));  // subq.w #1,d2
  tr_charge(tr_cyc_addq(SZ_W, false));
  tr_d(1) = tr_swap(tr_d(1));  // swap d1
  tr_charge(CYC_QUICK);
  tr_d(0) = tr_logic<4>(0);  // moveq #0,d0
  tr_charge(CYC_QUICK);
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
  bool warm = tr_cond(CC_NE);
  tr_charge(CYC_BRANCH);
  if (!warm) {
    tr_tst<2>(glue_read16(0xA1000C));  // tst.w ($A1000C).l
    tr_charge(tr_cyc_unary(SZ_W));
    warm = tr_cond(CC_NE);
    tr_charge(CYC_BRANCH);
  }
  if (!warm) boot_cold_setup();

  // $000302: let the VDP finish any DMA.
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(0xC00004)));  // move.w ($C00004).l,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSL, EA_DN));
  for (;;) {
    tr_set_w(tr_d(0), tr_logic<2>(glue_read16(0xC00004)));  // move.w ($C00004).l,d0
    tr_charge(tr_cyc_move(SZ_W, EA_ABSL, EA_DN));
    tr_btst<4>(1, tr_d(0));  // btst #1,d0
    tr_charge(CYC_SCC);
    bool busy = tr_cond(CC_NE);
    tr_charge(CYC_BRANCH);
    if (!busy) break;
  }

  TR_JSR(0x000314, 0x001708, 0x00031A, tr_cyc_jsr(EA_ABSL));  // gfx_init_vdp_registers
  TR_JSR(0x00031A, 0x001792, 0x000320, tr_cyc_jsr(EA_ABSL));  // gfx_clear_tile0
  TR_JSR(0x000320, 0x001768, 0x000326, tr_cyc_jsr(EA_ABSL));  // gfx_clear_vram
  TR_JSR(0x000326, 0x022504, 0x00032C, tr_cyc_jsr(EA_ABSL));  // raster_reset

  boot_checksum();
  bool match = tr_cond(CC_EQ);
  tr_charge(CYC_BRANCH);
  if (!match) {
    // Colour 0 red, for ever; interrupts stay masked.
    for (;;) {
      glue_write32(0xC00004, tr_logic<4>(0xC0000000u));  // move.l #$C0000000,($C00004).l
      tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_ABSL));
      glue_write16(0xC00000, tr_logic<2>(0x000E));  // move.w #$000E,($C00000).l
      tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
      tr_charge(CYC_BRANCH);  // bra.s
    }
  }

  // Clear the game RAM $FFB000-$FFFAFF.
  tr_a(0) = 0xFFFFB000;  // lea ($FFB000).w,a0
  tr_charge(tr_cyc_lea(EA_ABSW));
  tr_set_w(tr_d(0), tr_logic<2>(0x12BF));  // move.w #$12BF,d0
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  for (;;) {
    glue_write32(tr_a(0), tr_logic<4>(0));  // clr.l (a0)+
    tr_a(0) += 4;
    tr_charge(cyc_unary_mem(SZ_L, EA_POSTINC));
    bool again = tr_dbra(tr_d(0));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  glue_write32(GAME_MODE, tr_logic<4>(0));  // clr.l ($FFB002).w
  tr_charge(cyc_unary_mem(SZ_L, EA_ABSW));
  glue_write16(SCREEN_SEQ_STATE, tr_logic<2>(0));  // clr.w ($FFB040).w
  tr_charge(cyc_unary_mem(SZ_W, EA_ABSW));
  glue_write16(GAME_MODE, tr_logic<2>(8));  // move.w #8,($FFB002).w
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSW));

  tr_btst<1>(6, glue_read8(0xA1000D));  // btst #6,($A1000D).l
  tr_charge(CYC_SCC);
  bool expansion_set = tr_cond(CC_NE);
  tr_charge(CYC_BRANCH);
  if (!expansion_set) {
    glue_write16(0xFFFB1C, tr_logic<2>(0));  // clr.w ($FFFB1C).w
    tr_charge(cyc_unary_mem(SZ_W, EA_ABSW));
    glue_write8(0xFFFB1E, tr_logic<1>(0));  // clr.b ($FFFB1E).w
    tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
    glue_write16(DIFFICULTY_OPTION, tr_logic<2>(1));  // move.w #1,($FFFB22).w
    tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSW));
    glue_write16(GAME_MODE, tr_logic<2>(9));  // move.w #9,($FFB002).w
    tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSW));
  }

  TR_JSR(0x0003BA, 0x0012C2, 0x0003C0, tr_cyc_jsr(EA_ABSL));  // pad_init_ports
  TR_JSR(0x0003C0, 0x005E94, 0x0003C6, tr_cyc_jsr(EA_ABSL));  // snd_load_driver
  TR_JSR(0x0003C6, 0x005CB2, 0x0003CC, tr_cyc_jsr(EA_ABSL));  // pad_apply_button_layout
  tr_sr() = static_cast<uint16_t>(tr_sr() & 0xF8FF);  // andi.w #$F8FF,sr
  tr_charge(CYC_BIT_CHANGE);
  frame_idle_forever();  // $0003D0: bra.s *
}

VXM_ROUTINE(0x0012C2, pad_init_ports) {
  tr_d(7) = tr_logic<4>(0x40);  // moveq #$40,d7
  tr_charge(CYC_QUICK);
  for (uint32_t port : {0xA10009u, 0xA1000Bu, 0xA1000Du}) {  // move.b d7,(port).l: TH as output
    glue_write8(port, tr_logic<1>(tr_d(7)));
    tr_charge(tr_cyc_move(SZ_B, EA_DN, EA_ABSL));
  }
  TR_RTS();
}

VXM_ROUTINE(0x005E94, snd_load_driver) {
  tr_a(4) = 0xA11100;  // lea ($A11100).l,a4
  tr_charge(tr_cyc_lea(EA_ABSL));
  frame_push_sr_mask_all();
  glue_write16(0xA11100, tr_logic<2>(0x0100));  // move.w #$100,($A11100).l
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  glue_write16(0xA11200, tr_logic<2>(0x0100));  // move.w #$100,($A11200).l
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  for (;;) {
    tr_btst<1>(0, glue_read8(0xA11100));  // btst #0,($A11100).l
    tr_charge(CYC_SCC);
    bool busy = tr_cond(CC_NE);
    tr_charge(CYC_BRANCH);
    if (!busy) break;
  }
  tr_a(6) = 0xA00000;  // lea ($A00000).l,a6
  tr_charge(tr_cyc_lea(EA_ABSL));
  tr_a(5) = 0x0F8100;  // lea ($0F8100).l,a5
  tr_charge(tr_cyc_lea(EA_ABSL));
  tr_set_w(tr_d(7), tr_logic<2>(0x1AFF));  // move.w #$1AFF,d7
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  for (;;) {
    glue_write8(tr_a(6), tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5)+,(a6)+
    tr_a(5) += 1;
    tr_a(6) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_POSTINC));
    bool again = tr_dbra(tr_d(7));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  tr_a(6) = 0xA01B00;  // lea ($A01B00).l,a6
  tr_charge(tr_cyc_lea(EA_ABSL));
  tr_set_w(tr_d(7), tr_logic<2>(0x04FF));  // move.w #$4FF,d7
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  for (;;) {
    glue_write8(tr_a(6), tr_logic<1>(0));  // clr.b (a6)+: the mailbox and the rest of Z80 RAM
    tr_a(6) += 1;
    tr_charge(cyc_unary_mem(SZ_B, EA_POSTINC));
    bool again = tr_dbra(tr_d(7));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  glue_write16(0xA11200, tr_logic<2>(0));  // Z80 reset
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  glue_write16(0xA11100, tr_logic<2>(0));  // bus released
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  glue_write16(0xA11200, tr_logic<2>(0x0100));  // reset released: the driver starts at 0
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  frame_pop_sr();
  TR_RTS();
}
