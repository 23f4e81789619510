// The end of the stage: the director's blackout and its wait for the fade,
// then the restart of the in-game sequence with stage 3. The restart itself
// is a plain subroutine that other actors call after choosing their stage.
#include "director_common.h"

namespace {
constexpr uint16_t NEXT_STAGE = 3;
}  // namespace

VXM_ROUTINE(0x0147EE, director_blackout) {
  op_lea(AbsW(ram::palette_target), 0);                      // 0147EE lea ($F2C0).w,a0
  op_moveq(127, 0);                                          // 0147F2 moveq #127,d0
  do {
    op_clr_w(PostInc(0));                                    // 0147F4 clr.w (a0)+
  } while (op_dbf(0));                                       // 0147F6 dbf d0,$0147F4
  op_move_l(An(1), PreDec(7));                               // 0147FA move.l a1,-(a7)
  op_lea(AbsL(rom::DIRECTOR_FADE_SCRIPT), 1);                // 0147FC lea ($01485C).l,a1
  TR_JSR_L(0x014802, at::pal_start_script);                  // 014802 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                 // 014808 movea.l (a7)+,a1
  op_move_l(An(0), Fld(1, director::pal_record));            // 01480A move.l a0,82(a1)
  op_move_w(Imm(0x06E0), Dn(7));                             // 01480E move.w #$06E0,d7
  TR_JSR_L(0x014812, at::snd_queue_slot3);                   // 014812 jsr snd_queue_slot3
  op_move_w(Imm(12), Fld(1, obj::state));                    // 014818 move.w #12,2(a1)
  op_clr_w(Fld(1, obj::substate));                           // 01481E clr.w 4(a1)
  TR_RTS();                                                  // 014822 rts
}

VXM_ROUTINE(0x01482C, director_to_stage3) {
  op_movea_l(Fld(1, director::pal_record), 0);               // 01482C movea.l 82(a1),a0
  op_tst_b(Disp(0, 1));                                      // 014830 tst.b 1(a0)
  if (br(CC_NE)) TR_RTS();                                   // 014834 bne.s $01483E
  op_move_w(Imm(NEXT_STAGE), AbsW(ram::stage_id));           // 014836 move.w #3,($FB12).w
  TR_BSR_S(0x01483C, at::stage_sequence_restart);            // 01483C bsr.s $014846
  TR_RTS();                                                  // 01483E rts
}

VXM_ROUTINE(0x014846, stage_sequence_restart) {
  op_clr_l(AbsW(ram::surface_level));                        // 014846 clr.l ($B3BE).w
  TR_JSR_L(0x01484A, at::raster_off);                        // 01484A jsr raster_off
  TR_JSR_L(0x014850, at::scroll_reset_mode);                 // 014850 jsr scroll_reset_mode
  op_clr_l(AbsW(ram::mode_step));                            // 014856 clr.l ($B028).w: and mode_substate
  TR_RTS();                                                  // 01485A rts
}
