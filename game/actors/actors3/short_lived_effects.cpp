// Effect objects that show an animation for a fixed number of frames and then
// free their slot: a slowly rising one, two that flash through the palette
// lines (one of them rising fast), a fast rising one and a mirrored one. The
// object manager moves them; whoever spawned them gave them their velocity.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t RISING_EVENTS_FLAGS = 0x0003;  // flags: move, cull outside the camera window
constexpr int FLAG_MOVE = 0;
constexpr uint32_t SLOW_LIFT = 0x00001000;
constexpr uint32_t FAST_LIFT = 0x00004000;
constexpr uint16_t RISING_FRAMES = 33;
constexpr uint16_t FLASHING_FRAMES = 32;
constexpr uint16_t FAST_RISING_FRAMES = 16;
constexpr uint16_t FLIPPED_FRAMES = 24;

// The set-up the effects share: animation from its start, drawn in front.
void start_animation(uint32_t script) {
  op_move_b(Imm(0xFF), Fld(1, obj::priority));           // +0 move.b #$FF,24(a1)
  op_move_l(Imm(script), Fld(1, obj::anim_script));      // +6 move.l #script,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                     // +E clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                     // +12 clr.w 32(a1)
}

// The set-up of the effects that only move: the events and flags word
// cleared, then moved by the manager, animation from its start.
void start_moving_animation(uint32_t script) {
  op_move_w(Imm(0), Fld(1, obj::events));                // +0 move.w #0,38(a1)
  op_bset(Imm(FLAG_MOVE), Fld(1, obj::flags));           // +6 bset #0,39(a1)
  start_animation(script);                               // +C-+1E
}

}  // namespace

VXM_ROUTINE(0x01D868, actor_rising_effect) {
  op_tst_w(Fld(1, obj::state));                          // 01D868 tst.w 2(a1)
  if (!br(CC_NE)) {                                      // 01D86C bne.w $01D89A
    op_move_w(Imm(RISING_EVENTS_FLAGS), Fld(1, obj::events));  // 01D870 move.w #$0003,38(a1)
    start_animation(rom::RISING_EFFECT_ANIM);  // 01D876-01D888 priority, animation from its start
    op_move_w(Imm(RISING_FRAMES), Fld(1, obj::timer));   // 01D88C move.w #33,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));               // 01D892 move.w #1,2(a1)
    TR_RTS();                                            // 01D898 rts
  }
  op_subq_w(1, Fld(1, obj::timer));                      // 01D89A subq.w #1,80(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_clear_slot_a1);        // 01D89E bmi.s $01D8AA / 01D8AA jmp obj_clear_slot_a1
  op_subi_l(SLOW_LIFT, Fld(1, obj::y_vel));              // 01D8A0 subi.l #$00001000,18(a1)
  TR_RTS();                                              // 01D8A8 rts
}

VXM_ROUTINE(0x01D8D0, actor_flashing_effect) {
  op_tst_w(Fld(1, obj::state));                          // 01D8D0 tst.w 2(a1)
  if (br(CC_EQ)) TR_BRA(at::actor_flashing_effect_init);  // 01D8D4 beq.s actor_flashing_effect_init
  TR_JSR_L(0x01D8D6, at::obj_set_flash_phase);           // 01D8D6 jsr obj_set_flash_phase
  op_subq_w(1, Fld(1, obj::timer));                      // 01D8DC subq.w #1,80(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_clear_slot_a1);        // 01D8E0 bmi.s $01D8E4 / 01D8E4 jmp obj_clear_slot_a1
  TR_RTS();                                              // 01D8E2 rts
}

VXM_ROUTINE(0x01D8EA, actor_flashing_rising_effect) {
  op_tst_w(Fld(1, obj::state));                          // 01D8EA tst.w 2(a1)
  if (br(CC_EQ)) TR_BRA(at::actor_flashing_effect_init);  // 01D8EE beq.s actor_flashing_effect_init
  TR_BRA(at::actor_flashing_rising_step);                // 01D8F0 bra.s actor_flashing_rising_step
}

VXM_ROUTINE(0x01D8F2, actor_flashing_effect_init) {
  start_moving_animation(rom::FLASHING_EFFECT_ANIM);  // 01D8F2-01D910 moved, priority, animation from its start
  op_move_w(Imm(FLASHING_FRAMES), Fld(1, obj::timer));   // 01D914 move.w #32,80(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                 // 01D91A move.w #1,2(a1)
  TR_TAIL(at::actor_flashing_rising_step, 0);            // runs on into $01D920
}

VXM_ROUTINE(0x01D920, actor_flashing_rising_step) {
  TR_JSR_L(0x01D920, at::obj_set_flash_phase);           // 01D920 jsr obj_set_flash_phase
  op_subq_w(1, Fld(1, obj::timer));                      // 01D926 subq.w #1,80(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_clear_slot_a1);        // 01D92A bmi.s $01D936 / 01D936 jmp obj_clear_slot_a1
  op_subi_l(FAST_LIFT, Fld(1, obj::y_vel));              // 01D92C subi.l #$00004000,18(a1)
  TR_RTS();                                              // 01D934 rts
}

VXM_ROUTINE(0x01D9F2, actor_fast_rising_effect) {
  op_tst_w(Fld(1, obj::state));                          // 01D9F2 tst.w 2(a1)
  if (!br(CC_NE)) {                                      // 01D9F6 bne.w $01DA28
    start_moving_animation(rom::FAST_RISING_EFFECT_ANIM);  // 01D9FA-01DA18 moved, priority, animation from its start
    op_move_w(Imm(FAST_RISING_FRAMES), Fld(1, obj::timer));  // 01DA1C move.w #16,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));               // 01DA22 move.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                      // 01DA28 subq.w #1,80(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_clear_slot_a1);        // 01DA2C bmi.s $01DA38 / 01DA38 jmp obj_clear_slot_a1
  op_subi_l(FAST_LIFT, Fld(1, obj::y_vel));              // 01DA2E subi.l #$00004000,18(a1)
  TR_RTS();                                              // 01DA36 rts
}

VXM_ROUTINE(0x01DA56, actor_flipped_effect) {
  op_tst_w(Fld(1, obj::state));                          // 01DA56 tst.w 2(a1)
  if (!br(CC_NE)) {                                      // 01DA5A bne.w $01DA92
    start_moving_animation(rom::FLIPPED_EFFECT_ANIM);  // 01DA5E-01DA7C moved, priority, animation from its start
    op_move_b(Imm(1), Fld(1, obj::flip_v));              // 01DA80 move.b #1,27(a1)
    op_move_w(Imm(FLIPPED_FRAMES), Fld(1, obj::timer));  // 01DA86 move.w #24,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));               // 01DA8C move.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                      // 01DA92 subq.w #1,80(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_clear_slot_a1);        // 01DA96 bmi.s $01DA9A / 01DA9A jmp obj_clear_slot_a1
  TR_RTS();                                              // 01DA98 rts
}
