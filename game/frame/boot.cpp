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
// Counted from the entry up to $000220 and back from the table after that:
// the 18 bytes at $000224-$000235 are not part of this set-up's work.
void boot_cold_setup() {
  op_lea(PcRel(0x000296), 5);             // 000218 lea BOOT_SETUP_TABLE(pc),a5
  op_movem_load_w(PostInc(5), 0x00E0);    // 00021C movem.w (a5)+,d5-d7
  op_movem_load_l(PostInc(5), 0x1F00);    // 000220 movem.l (a5)+,a0-a4
  op_move_w(Ind(4), Dn(0));               // 000236 move.w (a4),d0: resets the command latch
  op_moveq(0, 0);                         // 000238 moveq #0,d0
  op_movea_l(Dn(0), 6);                   // 00023A movea.l d0,a6
  g_machine.cpu.usp = tr_a(6);            // 00023C move a6,usp (no helper for usp)
  tr_charge(CYC_QUICK);

  op_moveq(23, 1);                        // 00023E moveq #23,d1
  do {
    op_move_b(PostInc(5), Dn(5));         // 000240 move.b (a5)+,d5
    op_move_w(Dn(5), Ind(4));             // 000242 move.w d5,(a4)
    op_add_w(Dn(7), Dn(5));               // 000244 add.w d7,d5
  } while (op_dbf(1));                    // 000246 dbf d1,$000240
  op_move_l(PostInc(5), Ind(4));          // 00024A move.l (a5)+,(a4): VRAM fill command
  op_move_w(Dn(0), Ind(3));               // 00024C move.w d0,(a3)

  op_move_w(Dn(7), Ind(1));               // 00024E move.w d7,(a1): Z80 bus request
  op_move_w(Dn(7), Ind(2));               // 000250 move.w d7,(a2): Z80 reset released
  do {
    op_btst(Dn(0), Ind(1));               // 000252 btst d0,(a1)
  } while (br(CC_NE));                    // 000254 bne.s $000252
  op_moveq(37, 2);                        // 000256 moveq #37,d2
  do {
    op_move_b(PostInc(5), PostInc(0));    // 000258 move.b (a5)+,(a0)+
  } while (op_dbf(2));                    // 00025A dbf d2,$000258
  op_move_w(Dn(0), Ind(2));               // 00025E move.w d0,(a2): Z80 reset
  op_move_w(Dn(0), Ind(1));               // 000260 move.w d0,(a1): bus released
  op_move_w(Dn(7), Ind(2));               // 000262 move.w d7,(a2): reset released

  do {
    op_move_l(Dn(0), PreDec(6));          // 000264 move.l d0,-(a6): work RAM from the top down
  } while (op_dbf(6));                    // 000266 dbf d6,$000264

  op_move_l(PostInc(5), Ind(4));          // 00026A move.l (a5)+,(a4)
  op_move_l(PostInc(5), Ind(4));          // 00026C move.l (a5)+,(a4): CRAM write
  op_moveq(31, 3);                        // 00026E moveq #31,d3
  do {
    op_move_l(Dn(0), Ind(3));             // 000270 move.l d0,(a3)
  } while (op_dbf(3));                    // 000272 dbf d3,$000270
  op_move_l(PostInc(5), Ind(4));          // 000276 move.l (a5)+,(a4): VSRAM write
  op_moveq(19, 4);                        // 000278 moveq #19,d4
  do {
    op_move_l(Dn(0), Ind(3));             // 00027A move.l d0,(a3)
  } while (op_dbf(4));                    // 00027C dbf d4,$00027A
  op_moveq(3, 5);                         // 000280 moveq #3,d5
  do {
    op_move_b(PostInc(5), Disp(3, 0x11)); // 000282 move.b (a5)+,$11(a3): PSG
  } while (op_dbf(5));                    // 000286 dbf d5,$000282
  op_move_w(Dn(0), Ind(2));               // 00028A move.w d0,(a2): hold the Z80 in reset
  op_movem_load_l(Ind(6), 0x7FFF);        // 00028C movem.l (a6),d0-a6: every register from the cleared area
  op_move_to_sr(Imm(0x2700));             // 000290 move #$2700,sr
  bra();                                  // 000294 bra.s $000302
}

// 32 words of the ROM summed from $000200 to the header's last address.
void boot_checksum() {
  op_lea(AbsW(0x0001A4), 0);              // 00032C lea ($1A4).w,a0
  op_move_l(Ind(0), Dn(1));               // 000330 move.l (a0),d1
  op_addq_l(1, Dn(1));                    // 000332 addq.l #1,d1
  op_lea(AbsW(0x000200), 0);              // 000334 lea ($200).w,a0
  op_sub_l(An(0), Dn(1));                 // 000338 sub.l a0,d1
  op_lsr_l(1, 1);                         // 00033A lsr.l #1,d1
  op_move_w(Dn(1), Dn(2));                // 00033C move.w d1,d2
  op_subq_w(1, Dn(2));                    // 00033E subq.w #1,d2
  op_swap(1);                             // 000340 swap d1
  op_moveq(0, 0);                         // 000342 moveq #0,d0
  do {
    do {
      op_add_w(PostInc(0), Dn(0));        // 000344 add.w (a0)+,d0
    } while (op_dbf(2));                  // 000346 dbf d2,$000344
  } while (op_dbf(1));                    // 00034A dbf d1,$000344
  op_cmp_w(AbsW(0x00018E), Dn(0));        // 00034E cmp.w ($18E).w,d0
}

}  // namespace

VXM_ROUTINE(0x000208, game_reset) {
  // Power-on test: the I/O control registers read 0 only before the pad
  // ports have been set up.
  op_tst_l(AbsL(0xA10008));  // 000208 tst.l ($A10008).l
  bool warm = br(CC_NE);      // 00020E bne.s $000216: onto the next branch, whose flags still say non-zero
  if (warm) {
    br(CC_NE);                 // 000216 bne.s $000294: taken again on the same flags
  } else {
    op_tst_w(AbsL(0xA1000C));  // 000210 tst.w ($A1000C).l
    warm = br(CC_NE);          // 000216 bne.s $000294
  }
  if (warm)
    bra();                     // 000294 bra.s $000302: over the boot table
  else
    boot_cold_setup();         // ends on the same bra.s

  // $000302: let the VDP finish any DMA.
  op_move_w(AbsL(0xC00004), Dn(0));    // 000302 move.w ($C00004).l,d0
  do {
    op_move_w(AbsL(0xC00004), Dn(0));  // 000308 move.w ($C00004).l,d0
    op_btst(Imm(1), Dn(0));            // 00030E btst #1,d0
  } while (br(CC_NE));                 // 000312 bne.s $000308

  TR_JSR_L(0x000314, at::gfx_init_vdp_registers);  // gfx_init_vdp_registers
  TR_JSR_L(0x00031A, at::gfx_clear_tile0);  // gfx_clear_tile0
  TR_JSR_L(0x000320, at::gfx_clear_vram);  // gfx_clear_vram
  TR_JSR_L(0x000326, at::raster_reset);  // raster_reset

  boot_checksum();
  bool match = br(CC_EQ);
  if (!match) {
    // Colour 0 red, for ever; interrupts stay masked.
    for (;;) {
      op_move_l(Imm(0xC0000000u), AbsL(0xC00004));  // ~000354 move.l #$C0000000,($C00004).l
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

  op_btst(Imm(6), AbsL(0xA1000D));  // 00039C btst #6,($A1000D).l
  bool expansion_set = br(CC_NE);
  if (!expansion_set) {
    op_clr_w(AbsW(0xFFFB1C));  // clr.w ($FFFB1C).w
    op_clr_b(AbsW(ram::demo_own_available));  // clr.b ($FFFB1E).w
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
  op_lea(AbsL(vdp::Z80_BUSREQ), 4);  // lea ($A11100).l,a4
  op_push_sr_mask();  // move sr,-(sp) / ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));  // move.w #$100,($A11100).l
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_RESET));  // move.w #$100,($A11200).l
  do {
    op_btst(Imm(0), AbsL(vdp::Z80_BUSREQ));  // ~005EB0 btst #0,($A11100).l
  } while (br(CC_NE));                // ~005EB8 bne.s $005EB0
  op_lea(AbsL(0xA00000), 6);  // lea ($A00000).l,a6
  op_lea(AbsL(0x0F8100), 5);  // lea ($0F8100).l,a5
  op_move_w(Imm(0x1AFF), Dn(7));  // move.w #$1AFF,d7
  do {
    op_move_b(PostInc(5), PostInc(6));  // ~005ECA move.b (a5)+,(a6)+
  } while (op_dbf(7));
  op_lea(AbsL(0xA01B00), 6);  // lea ($A01B00).l,a6
  op_move_w(Imm(0x04FF), Dn(7));  // move.w #$4FF,d7
  do {
    op_clr_b(PostInc(6));  // clr.b (a6)+: the mailbox and the rest of Z80 RAM
  } while (op_dbf(7));
  op_move_w(Imm(0), AbsL(vdp::Z80_RESET));  // Z80 reset
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));  // bus released
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_RESET));  // reset released: the driver starts at 0
  op_pop_sr();  // move (sp)+,sr
  TR_RTS();
}
