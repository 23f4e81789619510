// Two hidden emitters of short-lived streak effects flying left: a fixed one
// around its own place on even frames, and one that rides on the player and
// sends streaks in from the right edge of the screen at random heights.
// Each frame's decisions take different bits of the same random word.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t STREAK_X_VEL = 0xFFEC0000;     // -20.0
constexpr uint32_t SCREEN_RIGHT = 0x01370000;     // 311.0 right of the camera's left edge
constexpr uint32_t TYPE99_PARAMETER = 3;

}  // namespace

VXM_ROUTINE(0x035F72, actor_streak_emitter_035f72) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 035F72 move.b #1,28(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035F78 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                       // 035F7C clr.w 32(a1)
  op_move_l(Imm(rom::STREAK_EMITTER_ANIM), Fld(1, obj::anim_script));      // 035F80 move.l #$00035FFA,34(a1)
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                           // 035F88 btst #0,($B001).w
  if (br(CC_NE)) TR_RTS();                                                 // 035F8E bne.s $035FDA
  TR_JSR_L(0x035F90, at::obj_find_free_effect_slot);                       // 035F90 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                                 // 035F96 bcs.s $035FDA
  op_lea(AbsL(rom::STREAK_EFFECT_RECORD), 3);                              // 035F98 lea ($035FDC).l,a3
  op_move_l(Fld(1, obj::x), Dn(0));                                        // 035F9E move.l 6(a1),d0
  op_move_l(Fld(1, obj::y), Dn(1));                                        // 035FA2 move.l 10(a1),d1
  op_move_w(AbsW(ram::random_value), Dn(2));                               // 035FA6 move.w ($B05E).w,d2
  op_andi_w(7, Dn(2));                                                     // 035FAA andi.w #7,d2
  op_subi_w(3, Dn(2));                                                     // 035FAE subi.w #3,d2
  op_swap(2);                                                              // 035FB2 swap d2
  op_clr_w(Dn(2));                                                         // 035FB4 clr.w d2
  op_add_l(Dn(2), Dn(1));                                                  // 035FB6 add.l d2,d1
  op_move_w(AbsW(ram::random_value), Dn(2));                               // 035FB8 move.w ($B05E).w,d2
  op_andi_w(0x1F00, Dn(2));                                                // 035FBC andi.w #$1F00,d2
  op_lsr_w(8, 2);                                                          // 035FC0 lsr.w #8,d2
  op_subi_w(12, Dn(2));                                                    // 035FC2 subi.w #12,d2
  op_swap(2);                                                              // 035FC6 swap d2
  op_clr_w(Dn(2));                                                         // 035FC8 clr.w d2
  op_add_l(Dn(2), Dn(0));                                                  // 035FCA add.l d2,d0
  op_move_l(Imm(STREAK_X_VEL), Dn(2));                                     // 035FCC move.l #$FFEC0000,d2
  op_moveq(0, 3);                                                          // 035FD2 moveq #0,d3
  TR_JSR_L(0x035FD4, at::obj_spawn_effect_from_record);                    // 035FD4 jsr obj_spawn_effect_from_record
  TR_RTS();                                                                // 035FDA rts
}

// Heights 32-223 below the camera's top: the low byte of the random word,
// folded back by 192 above 191, so the band 32-95 comes twice as often.
VXM_ROUTINE(0x035FFE, actor_screen_streaks) {
  op_tst_w(Fld(1, obj::state));                                            // 035FFE tst.w 2(a1)
  if (!br(CC_NE)) {                                                        // 036002 bne.s $03601A
    op_moveq(TYPE99_PARAMETER, 0);                                         // 036004 moveq #3,d0
    TR_JSR_L(0x036006, at::obj_spawn_type99);                              // 036006 jsr obj_spawn_type99
    op_clr_w(Fld(1, obj::events));                                         // 03600C clr.w 38(a1)
    op_move_b(Imm(1), Fld(1, obj::hidden));                                // 036010 move.b #1,28(a1)
    op_addq_w(1, Fld(1, obj::state));                                      // 036016 addq.w #1,2(a1)
  }
  op_move_l(AbsW(ram::player_x), Fld(1, obj::x));                          // 03601A move.l ($C006).w,6(a1)
  op_move_l(AbsW(ram::player_y), Fld(1, obj::y));                          // 036020 move.l ($C00A).w,10(a1)
  op_move_w(AbsW(ram::random_value), Dn(0));                               // 036026 move.w ($B05E).w,d0
  op_andi_w(0x3000, Dn(0));                                                // 03602A andi.w #$3000,d0
  if (br(CC_NE)) TR_RTS();                                                 // 03602E bne.s $03607C
  TR_JSR_L(0x036030, at::obj_find_free_effect_slot);                       // 036030 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                                 // 036036 bcs.s $03607C
  op_lea(PcRel(rom::SCREEN_STREAK_RECORD), 3);                             // 036038 lea $036084(pc),a3
  op_move_l(AbsW(ram::camera_x), Dn(0));                                   // 03603C move.l ($B1D2).w,d0
  op_addi_l(SCREEN_RIGHT, Dn(0));                                          // 036040 addi.l #$01370000,d0
  op_moveq(0, 1);                                                          // 036046 moveq #0,d1
  op_move_b(AbsW(ram::random_value + 1), Dn(1));                           // 036048 move.b ($B05F).w,d1
  op_cmpi_w(192, Dn(1));                                                   // 03604C cmpi.w #192,d1
  if (!br(CC_CS)) op_subi_w(192, Dn(1));                                   // 036050 bcs.s $036056 / 036052 subi.w #192,d1
  op_addi_w(32, Dn(1));                                                    // 036056 addi.w #32,d1
  op_swap(1);                                                              // 03605A swap d1
  op_add_l(AbsW(ram::camera_y), Dn(1));                                    // 03605C add.l ($B1D6).w,d1
  op_move_w(AbsW(ram::random_value), Dn(2));                               // 036060 move.w ($B05E).w,d2
  op_andi_w(0x0F00, Dn(2));                                                // 036064 andi.w #$0F00,d2
  op_lsr_w(8, 2);                                                          // 036068 lsr.w #8,d2
  op_addi_w(14, Dn(2));                                                    // 03606A addi.w #14,d2
  op_neg_w(Dn(2));                                                         // 03606E neg.w d2
  op_swap(2);                                                              // 036070 swap d2
  op_clr_w(Dn(2));                                                         // 036072 clr.w d2
  op_moveq(0, 3);                                                          // 036074 moveq #0,d3
  TR_JSR_L(0x036076, at::obj_spawn_effect_from_record);                    // 036076 jsr obj_spawn_effect_from_record
  TR_RTS();                                                                // 03607C rts
}
