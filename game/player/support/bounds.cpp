// Keeping the player inside the bounds held in its slot, taking a life with
// the stage's end status, and the splashes near the surface line.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t EDGE_MARGIN = 16;
constexpr uint32_t STATUS_LIFE_LOST = 2;
constexpr uint32_t STATUS_NO_LIFE_LEFT = 3;
constexpr uint32_t SPLASH_X_VEL = 0xFFF40000;  // -12.0
}  // namespace

VXM_ROUTINE(0x00EAF4, player_clamp_x) {
  op_move_l(Fld(1, obj::x), Dn(0));                   // 00EAF4 move.l 6(a1),d0
  op_add_l(Fld(1, obj::x_vel), Dn(0));                // 00EAF8 add.l 14(a1),d0
  op_swap(0);                                         // 00EAFC swap d0
  op_move_w(Fld(1, obj::x_min), Dn(1));               // 00EAFE move.w 110(a1),d1
  op_addi_w(EDGE_MARGIN, Dn(1));                      // 00EB02 addi.w #16,d1
  op_cmp_w(Dn(1), Dn(0));                             // 00EB06 cmp.w d1,d0
  if (!br(CC_GE)) {                                   // 00EB08 bge.s $00EB18
    op_clr_l(Fld(1, obj::x));                         // 00EB0A clr.l 6(a1)
    op_move_w(Dn(1), Fld(1, obj::x));                 // 00EB0E move.w d1,6(a1)
    op_clr_l(Fld(1, obj::x_vel));                     // 00EB12 clr.l 14(a1)
    TR_RTS();                                         // 00EB16 rts
  }
  op_move_l(Fld(1, obj::x), Dn(0));                   // 00EB18 move.l 6(a1),d0
  op_add_l(Fld(1, obj::x_vel), Dn(0));                // 00EB1C add.l 14(a1),d0
  op_swap(0);                                         // 00EB20 swap d0
  op_move_w(Fld(1, obj::x_max), Dn(1));               // 00EB22 move.w 112(a1),d1
  op_subi_w(EDGE_MARGIN, Dn(1));                      // 00EB26 subi.w #16,d1
  op_cmp_w(Dn(1), Dn(0));                             // 00EB2A cmp.w d1,d0
  if (br(CC_LE)) TR_RTS();                            // 00EB2C ble.s $00EB3A
  op_clr_l(Fld(1, obj::x));                           // 00EB2E clr.l 6(a1)
  op_move_w(Dn(1), Fld(1, obj::x));                   // 00EB32 move.w d1,6(a1)
  op_clr_l(Fld(1, obj::x_vel));                       // 00EB36 clr.l 14(a1)
  TR_RTS();                                           // 00EB3A rts
}

VXM_ROUTINE(0x00EB44, player_clamp_y) {
  op_move_l(Fld(1, obj::y), Dn(0));                   // 00EB44 move.l 10(a1),d0
  op_add_l(Fld(1, obj::y_vel), Dn(0));                // 00EB48 add.l 18(a1),d0
  op_swap(0);                                         // 00EB4C swap d0
  op_cmp_w(Fld(1, obj::y_min), Dn(0));                // 00EB4E cmp.w 114(a1),d0
  if (!br(CC_GE)) {                                   // 00EB52 bge.s $00EB60
    op_clr_l(Fld(1, obj::y));                         // 00EB54 clr.l 10(a1)
    op_move_w(Fld(1, obj::y_min), Fld(1, obj::y));    // 00EB58 move.w 114(a1),10(a1)
    TR_RTS();                                         // 00EB5E rts
  }
  op_cmp_w(Fld(1, obj::y_max), Dn(0));                // 00EB60 cmp.w 116(a1),d0
  if (br(CC_LE)) TR_RTS();                            // 00EB64 ble.s $00EB70
  op_clr_l(Fld(1, obj::y));                           // 00EB66 clr.l 10(a1)
  op_move_w(Fld(1, obj::y_max), Fld(1, obj::y));      // 00EB6A move.w 116(a1),10(a1)
  TR_RTS();                                           // 00EB70 rts
}

VXM_ROUTINE(0x00EB84, player_lose_life) {
  TR_JSR_L(0x00EB84, at::hud_remove_life);            // 00EB84 jsr ($01188C).l
  if (!br(CC_CS)) {                                   // 00EB8A bcs.s $00EB94
    op_move_w(Imm(STATUS_LIFE_LOST), AbsW(ram::stage_end_status));  // 00EB8C move.w #2,($FFB02C).w
    TR_RTS();                                         // 00EB92 rts
  }
  op_move_w(Imm(STATUS_NO_LIFE_LEFT), AbsW(ram::stage_end_status));  // 00EB94 move.w #3,($FFB02C).w
  TR_RTS();                                           // 00EB9A rts
}

VXM_ROUTINE(0x00ECB6, player_surface_splash) {
  op_move_l(AbsW(ram::surface_level), Dn(3));         // 00ECB6 move.l ($FFB3BE).w,d3
  if (br(CC_EQ)) TR_RTS();                            // 00ECBA beq.s $00ECF8
  op_move_w(AbsW(ram::frame_counter), Dn(0));         // 00ECBC move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                // 00ECC0 andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                            // 00ECC4 bne.s $00ECF8
  op_move_l(Fld(1, obj::x), Dn(4));                   // 00ECC6 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                   // 00ECCA move.l 10(a1),d5
  TR_JSR_L(0x00ECCE, at::obj_above_surface_test);     // 00ECCE jsr ($0365CA).l
  op_tst_w(Dn(3));                                    // 00ECD4 tst.w d3
  if (br(CC_EQ)) TR_RTS();                            // 00ECD6 beq.s $00ECF8
  TR_JSR_L(0x00ECD8, at::obj_find_free_slot_high);    // 00ECD8 jsr ($01401A).l
  if (br(CC_CS)) TR_RTS();                            // 00ECDE bcs.s $00ECF8
  TR_JSR_L(0x00ECE0, at::obj_spawn_splash);           // 00ECE0 jsr ($03662E).l
  op_bset(Imm(0), Fld(2, obj::flags));                // 00ECE6 bset #0,39(a2)
  op_move_l(Imm(SPLASH_X_VEL), Fld(2, obj::x_vel));   // 00ECEC move.l #$FFF40000,14(a2)
  op_clr_l(Fld(2, obj::y_vel));                       // 00ECF4 clr.l 18(a2)
  TR_RTS();                                           // 00ECF8 rts
}
