// The raster framework: the raster state block, the per-frame copy of the
// active mode's horizontal-interrupt handler into work RAM, the mode's set-up
// call and the programming of registers 0 and 10.
#include "game/video/video_common.h"

VXM_ROUTINE(0x0224EA, raster_off) {
  op_lea(AbsW(ram::raster_mode), 0);                     // 0224EA lea ($FFE002).w,a0
  op_clr_l(PostInc(0));                                  // 0224EE clr.l (a0)+
  op_clr_l(PostInc(0));                                  // 0224F0 clr.l (a0)+
  op_clr_l(PostInc(0));                                  // 0224F2 clr.l (a0)+
  op_move_w(AbsW(ram::vdp_register_shadow), Dn(0));      // 0224F4 move.w ($FFFB34).w,d0
  op_bclr(Imm(4), Dn(0));                                // 0224F8 bclr #4,d0
  op_move_w(Dn(0), AbsL(vdp::CONTROL));             // 0224FC move.w d0,($C00004).l
  TR_RTS();                                              // 022502 rts
}

VXM_ROUTINE(0x022504, raster_reset) {
  op_lea(AbsL(ram::raster_swap_armed), 0);  // 022504 lea ($FFE000).l,a0
  op_move_l(Imm(128), Dn(0));               // 02250A move.l #128,d0
  do {
    op_clr_l(PostInc(0));                   // 022510 clr.l (a0)+
  } while (op_dbf(0));                      // 022512 dbf d0,$022510
  TR_RTS();                                 // 022516 rts
}

VXM_ROUTINE(0x02251A, raster_frame_setup) {
  op_tst_w(AbsW(ram::raster_mode));  // 02251A tst.w ($FFE002).w
  if (br(CC_EQ)) TR_RTS();           // 02251E beq.w $02254A
  TR_JSR_L(0x022522, at::raster_install_handler);  // 022522 jsr ($022626).l
  op_move_w(AbsW(ram::raster_mode), Dn(0));        // 022528 move.w ($FFE002).w,d0
  op_add_w(Dn(0), Dn(0));                          // 02252C add.w d0,d0
  op_add_w(Dn(0), Dn(0));                          // 02252E add.w d0,d0
  op_movea_l(PcTable(rom::RASTER_SETUP_TABLE, 0), 1);  // 022530 movea.l $02254C(pc,d0.w),a1
  TR_JSR_COMPUTED(0x022534, tr_a(1), 0x022536, tr_cyc_jsr(EA_IND));  // 022534 jsr (a1)
  op_lea(AbsL(vdp::CONTROL), 0);              // 022536 lea ($C00004).l,a0
  op_move_w(Imm(0x8014), Ind(0));                  // 02253C move.w #$8014,(a0)
  // The register-10 word is $8A00 with the counter's low byte: a counter
  // outside 0-255 (a surface above the picture) must not make the word a
  // write to another register.
  op_move_w(Imm(0x8A00), Dn(0));                   // 022540 move.w #$8A00,d0
  op_move_b(AbsW(ram::raster_hint_counter + 1), Dn(0));  // 022544 move.b ($FFE007).w,d0
  op_move_w(Dn(0), Ind(0));                        // 022548 move.w d0,(a0)
  TR_RTS();                                        // 02254A rts
}

namespace {
// The handler copy stops at hint_code's end even without its end word.
constexpr uint32_t HINT_CODE_WORDS = 120;
}  // namespace

VXM_ROUTINE(0x022626, raster_install_handler) {
  op_lea(AbsW(ram::hint_code), 1);                       // 022626 lea ($FFE010).w,a1
  op_move_w(AbsW(ram::raster_mode), Dn(0));              // 02262A move.w ($FFE002).w,d0
  op_lsl_w(2, 0);                                        // 02262E lsl.w #2,d0
  op_movea_l(PcTable(rom::RASTER_HANDLER_TABLE, 0), 0);  // 022630 movea.l $022640(pc,d0.w),a0
  for (uint32_t copied = 0;; ++copied) {
    op_cmpi_w(0xFFFF, Ind(0));                           // 022634 cmpi.w #$FFFF,(a0)
    if (br(CC_EQ)) break;                                // 022638 beq.s $02263E
    if (copied == HINT_CODE_WORDS) break;
    op_move_w(PostInc(0), PostInc(1));                   // 02263A move.w (a0)+,(a1)+
    bra();                                               // 02263C bra.s $022634
  }
  TR_RTS();                                              // 02263E rts
}
