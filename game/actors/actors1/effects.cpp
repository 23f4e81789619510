// Short-lived effect objects: the type-8 and type-11 effects that their
// creators initialise and place, and the falling sparkle that sets itself up.
#include "actors1_common.h"

namespace {
// Eight handler runs, then the slot is freed.
void expire_after_8(uint32_t base) {
  op_addq_w(1, Fld(1, obj::timer));                               // +00 addq.w #1,80(a1)
  op_cmpi_w(8, Fld(1, obj::timer));                               // +04 cmpi.w #8,80(a1)
  if (br(CC_LT)) TR_RTS();                                        // +0A blt.s +12
  TR_JSR_L(base + 0x0C, at::obj_clear_slot_a1);                   // +0C jsr obj_clear_slot_a1
  TR_RTS();                                                       // +12 rts
}
}  // namespace

VXM_ROUTINE(0x012CFE, actor_init_type8) {
  init_effect(8, rom::EFFECT_TYPE8_ANIMATION);  // 012CFE-012D33
  TR_RTS();                  // 012D32 rts
}

VXM_ROUTINE(0x012D36, actor_effect_expire_a) {
  expire_after_8(0x012D36);  // 012D36-012D49
}

VXM_ROUTINE(0x012D5E, actor_init_type11) {
  init_effect(11, rom::EFFECT_TYPE11_ANIMATION);  // 012D5E-012D93
  TR_RTS();                   // 012D92 rts
}

VXM_ROUTINE(0x012D96, actor_effect_expire_b) {
  expire_after_8(0x012D96);  // 012D96-012DA9
}

VXM_ROUTINE(0x012DCE, actor_falling_sparkle) {
  op_tst_w(Fld(1, obj::state));                                   // 012DCE tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 012DD2 bne.s $012E0E
    op_clr_w(Fld(1, obj::state));                                 // 012DD4 clr.w 2(a1)
    op_clr_w(Fld(1, obj::events));                                // 012DD8 clr.w 38(a1)
    op_clr_w(Fld(1, obj::timer));                                 // 012DDC clr.w 80(a1)
    op_bset(Imm(0), Fld(1, obj::flags));                          // 012DE0 bset #0,39(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                  // 012DE6 move.b #$FF,24(a1)
    op_move_l(Imm(rom::FALLING_SPARKLE_ANIMATION), Fld(1, obj::anim_script));           // 012DEC move.l #$012E30,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 012DF4 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 012DF8 clr.w 32(a1)
    op_clr_l(Fld(1, obj::x_vel));                                 // 012DFC clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                 // 012E00 clr.l 18(a1)
    op_move_w(Imm(16), Fld(1, obj::timer));                       // 012E04 move.w #16,80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 012E0A addq.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 012E0E subq.w #1,80(a1)
  if (br(CC_MI)) {                                                // 012E12 bmi.s $012E26
    TR_JSR_L(0x012E26, at::obj_clear_slot_a1);                    // 012E26 jsr obj_clear_slot_a1
    TR_RTS();                                                     // 012E2C rts
  }
  op_addi_l(0x4000, Fld(1, obj::y_vel));                          // 012E14 addi.l #$4000,18(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                           // 012E1C move.l 18(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y));                                // 012E20 add.l d0,10(a1)
  TR_RTS();                                                       // 012E24 rts
}
