// The chase scene actor: an invisible controller that scrolls plane B
// upward, brings in a lead sprite, then a group of three sprites that chases
// it. From the group's arrival on, Start ends the stage.
#include "game/actors/state_dispatch.h"
#include "game/scenes/scene_chase_common.h"

namespace {

constexpr uint32_t CHASE_SETUP = 0x036BA8;
constexpr uint32_t CHASE_FIRST_SPRITE = 0x036BD8;
constexpr uint16_t SPRITE_TYPE = 87;

constexpr uint32_t LEAD_X = slot_field(scene_slot::LEAD, obj::x);
constexpr uint32_t LEAD_Y = slot_field(scene_slot::LEAD, obj::y);
constexpr uint32_t GROUP_X = slot_field(scene_slot::GROUP, obj::x);
constexpr uint32_t GROUP_Y = slot_field(scene_slot::GROUP, obj::y);
constexpr uint32_t TARGET_X = slot_field(scene_slot::GROUP, scene_group::target_x);
constexpr uint32_t TARGET_Y = slot_field(scene_slot::GROUP, scene_group::target_y);

}  // namespace

VXM_ROUTINE(0x036B8E, scene_chase_run) {
  op_move_w(Fld(1, obj::state), Dn(0));                          // 036B8E move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 036B92 add.w d0,d0
  const uint32_t state = table_jump(rom::CHASE_STATE_TABLE,      // 036B94 move.w $036B9C(pc,d0.w),d0
                                    {CHASE_SETUP, CHASE_FIRST_SPRITE});  // 036B98 jmp $036B9C(pc,d0.w)
  if (state == 0) return;
  if (state == CHASE_FIRST_SPRITE) goto first_sprite;

  // Set-up: plane B starts scrolling up fast; the stage after the fade is 27.
  op_clr_w(Fld(1, obj::events));                                 // 036BA8 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                        // 036BAC move.b #1,28(a1)
  op_clr_l(AbsW(ram::plane_b_x_step));                           // 036BB2 clr.l ($FFB1C0).w
  op_move_l(Imm(0xFFF10000), AbsW(ram::plane_b_y_step));         // 036BB6 move.l #$FFF10000,($FFB1C4).w
  op_move_w(Imm(27), Fld(1, scene_actor::end_stage));            // 036BBE move.w #27,124(a1)
  op_move_w(Imm(78), Fld(1, obj::timer));                        // 036BC4 move.w #78,80(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 036BCA addq.w #1,2(a1)
  op_move_w(Imm(0x0486), Dn(7));                                 // 036BCE move.w #$0486,d7
  TR_JSR_L(0x036BD2, at::snd_request);                           // 036BD2 jsr snd_request

first_sprite:
  TR_BSR_S(0x036BD8, at::scene_accel_plane_b_y);                 // 036BD8 bsr.s scene_accel_plane_b_y
  op_subq_w(1, Fld(1, obj::timer));                              // 036BDA subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                       // 036BDE bpl.s $036C0A
  op_lea(AbsW(slot::address(scene_slot::LEAD)), 2);              // 036BE0 lea ($FFC200).w,a2
  TR_BSR_W(0x036BE4, at::obj_clear_a2_keep);                     // 036BE4 bsr.w obj_clear_a2_keep
  op_move_w(Imm(SPRITE_TYPE), Ind(2));                           // 036BE8 move.w #87,(a2)
  op_move_w(Imm(208), Fld(2, obj::x));                           // 036BEC move.w #208,6(a2)
  op_move_w(Imm(0xFFC0), Fld(2, obj::y));                        // 036BF2 move.w #$FFC0,10(a2)
  op_move_l(Imm(rom::FLASH_SCENE_PART_ANIM), Fld(2, obj::anim_script));  // 036BF8 move.l #$038060,34(a2)
  op_move_w(Imm(80), Fld(1, obj::timer));                        // 036C00 move.w #80,80(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 036C06 addq.w #1,2(a1)
  TR_RTS();                                                      // 036C0A rts
}

VXM_ROUTINE(0x036C2A, scene_chase_spawn_group) {
  TR_JSR_L(0x036C2A, at::scene_start_pressed);                   // 036C2A jsr scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_finish_state4, 0);            // 036C30 bne.w scene_finish_state4
  TR_BSR_S(0x036C34, at::scene_accel_plane_b_y);                 // 036C34 bsr.s scene_accel_plane_b_y
  TR_BSR_S(0x036C36, at::scene_drift_part_c200);                 // 036C36 bsr.s scene_drift_part_c200
  op_subq_w(1, Fld(1, obj::timer));                              // 036C38 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                       // 036C3C bpl.s $036C4C
  TR_BSR_S(0x036C3E, at::scene_spawn_type87_parts);              // 036C3E bsr.s scene_spawn_type87_parts
  TR_BSR_S(0x036C40, at::scene_place_type87_parts);              // 036C40 bsr.s scene_place_type87_parts
  op_move_w(Imm(210), Fld(1, obj::timer));                       // 036C42 move.w #210,80(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 036C48 addq.w #1,2(a1)
  TR_RTS();                                                      // 036C4C rts
}

// The target follows the lead sprite, faster vertically; the group then
// eases toward the target.
VXM_ROUTINE(0x036CF4, scene_chase_track) {
  TR_BSR_W(0x036CF4, at::scene_start_pressed);                   // 036CF4 bsr.w scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_finish_state4, 0);            // 036CF8 bne.s scene_finish_state4
  TR_BSR_W(0x036CFA, at::scene_accel_plane_b_y);                 // 036CFA bsr.w scene_accel_plane_b_y
  TR_BSR_W(0x036CFE, at::scene_drift_part_c200);                 // 036CFE bsr.w scene_drift_part_c200
  op_move_l(AbsW(LEAD_X), Dn(0));                                // 036D02 move.l ($FFC206).w,d0
  op_sub_l(AbsW(TARGET_X), Dn(0));                               // 036D06 sub.l ($FFC354).w,d0
  op_asr_l(7, 0);                                                // 036D0A asr.l #7,d0
  op_add_l(Dn(0), AbsW(TARGET_X));                               // 036D0C add.l d0,($FFC354).w
  op_move_l(AbsW(LEAD_Y), Dn(0));                                // 036D10 move.l ($FFC20A).w,d0
  op_sub_l(AbsW(TARGET_Y), Dn(0));                               // 036D14 sub.l ($FFC358).w,d0
  op_asr_l(6, 0);                                                // 036D18 asr.l #6,d0
  op_add_l(Dn(0), AbsW(TARGET_Y));                               // 036D1A add.l d0,($FFC358).w
  TR_TAIL(at::scene_group_ease, 0);                              // falls into scene_group_ease
}

VXM_ROUTINE(0x036D1E, scene_group_ease) {
  op_move_l(AbsW(TARGET_X), Dn(0));                              // 036D1E move.l ($FFC354).w,d0
  op_sub_l(AbsW(GROUP_X), Dn(0));                                // 036D22 sub.l ($FFC306).w,d0
  op_asr_l(7, 0);                                                // 036D26 asr.l #7,d0
  op_add_l(Dn(0), AbsW(GROUP_X));                                // 036D28 add.l d0,($FFC306).w
  op_move_l(AbsW(TARGET_Y), Dn(0));                              // 036D2C move.l ($FFC358).w,d0
  op_sub_l(AbsW(GROUP_Y), Dn(0));                                // 036D30 sub.l ($FFC30A).w,d0
  op_asr_l(7, 0);                                                // 036D34 asr.l #7,d0
  op_add_l(Dn(0), AbsW(GROUP_Y));                                // 036D36 add.l d0,($FFC30A).w
  TR_BSR_W(0x036D3A, at::scene_place_type87_parts);              // 036D3A bsr.w scene_place_type87_parts
  op_subq_w(1, Fld(1, obj::timer));                              // 036D3E subq.w #1,80(a1)
  if (!br(CC_PL))                                                // 036D42 bpl.s $036D48
    op_addq_w(1, Fld(1, obj::state));                            // 036D44 addq.w #1,2(a1)
  TR_RTS();                                                      // 036D48 rts
}
