// The split line's bobbing around world line 728 and the 32 colours that the
// split raster effect writes below it: a normal pair, a brief glint on a few
// frames of every 64, and the second pair for good once the player has
// touched the line. Nothing is copied while a palette script runs in record 0.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t REST_Y = 0x02D80000;   // 728.0
constexpr uint32_t MAX_SPEED = 0x0000E000;  // 0.875
constexpr uint16_t GLINT_PERIOD_BITS = 0x0030;
constexpr uint16_t GLINT_FRAME_BIT = 0x0002;

}  // namespace

VXM_ROUTINE(0x01D7DA, act_splitline_bob) {
  op_move_l(Imm(REST_Y), Dn(0));                               // 01D7DA move.l #$02D80000,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                             // 01D7E0 sub.l 10(a1),d0
  op_asr_l(8, 0);                                              // 01D7E4 asr.l #8,d0
  op_asr_l(3, 0);                                              // 01D7E6 asr.l #3,d0
  op_add_l(Dn(0), Fld(1, obj::y_vel));                         // 01D7E8 add.l d0,18(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                        // 01D7EC move.l 18(a1),d0
  op_move_l(Imm(MAX_SPEED), Dn(1));                            // 01D7F0 move.l #$0000E000,d1
  TR_JSR_PC(0x01D7F6, at::act_splitline_clamp);                // 01D7F6 jsr act_splitline_clamp(pc)
  op_move_l(Dn(0), Fld(1, obj::y_vel));                        // 01D7FA move.l d0,18(a1)
  TR_RTS();                                                    // 01D7FE rts
}

VXM_ROUTINE(0x01D800, act_splitline_clamp) {
  op_tst_l(Dn(0));                                             // 01D800 tst.l d0
  if (!br(CC_MI)) {                                            // 01D802 bmi.s $01D80C
    op_cmp_l(Dn(1), Dn(0));                                    // 01D804 cmp.l d1,d0
    if (br(CC_LE)) TR_RTS();                                   // 01D806 ble.s $01D80A
    op_move_l(Dn(1), Dn(0));                                   // 01D808 move.l d1,d0
    TR_RTS();                                                  // 01D80A rts
  }
  op_neg_l(Dn(1));                                             // 01D80C neg.l d1
  op_cmp_l(Dn(1), Dn(0));                                      // 01D80E cmp.l d1,d0
  if (br(CC_GE)) TR_RTS();                                     // 01D810 bge.s $01D814
  op_move_l(Dn(1), Dn(0));                                     // 01D812 move.l d1,d0
  TR_RTS();                                                    // 01D814 rts
}

VXM_ROUTINE(0x01D816, act_splitline_pick_palette) {
  op_tst_w(AbsW(ram::palette_scripts));                        // 01D816 tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_RTS();                                     // 01D81A bne.s $01D856 (its lone rts)
  op_lea(AbsL(rom::SPLITLINE_PALETTE_NORMAL), 0);              // 01D81C lea ($01D858).l,a0
  op_move_w(AbsW(ram::frame_counter), Dn(0));                  // 01D822 move.w ($FFB000).w,d0
  op_andi_w(GLINT_PERIOD_BITS, Dn(0));                         // 01D826 andi.w #$0030,d0
  if (!br(CC_NE)) {                                            // 01D82A bne.s $01D836
    op_move_w(AbsW(ram::frame_counter), Dn(1));                // 01D82C move.w ($FFB000).w,d1
    op_andi_w(GLINT_FRAME_BIT, Dn(1));                         // 01D830 andi.w #$0002,d1
    if (br(CC_NE)) TR_BRA(at::act_splitline_alt_palette);      // 01D834 bne.s act_splitline_alt_palette
  }
  TR_BRA(at::actor_load_split_palette);                        // 01D836 bra.s act_splitline_copy_palette
}

VXM_ROUTINE(0x01D838, act_splitline_alt_palette) {
  op_lea(AbsL(rom::SPLITLINE_PALETTE_ALT), 0);                 // 01D838 lea ($01D860).l,a0
  TR_TAIL(at::actor_load_split_palette, 0);                    // runs on into $01D83E
}
