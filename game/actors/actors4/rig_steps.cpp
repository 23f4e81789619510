// The rig's substate steps: raise and lower its parts, spawn pairs from
// spawn records, fire volleys and sweeps of shots from its middle part, wait,
// restart and end the phase.
#include "game/actors/actors4/rig_layout.h"
#include "game/common/game_common.h"

namespace {

constexpr int8_t RAISED_DY = -54;
constexpr int16_t LOWERED_DY = -28;
constexpr uint32_t RISE_SPEED = 0xFFFF0000;
constexpr uint32_t SINK_SPEED = 0x00010000;
constexpr uint16_t FIRST_PAIR_DELAY = 4;
constexpr uint16_t PAIR_PHASE = 64;
constexpr uint16_t PAIR_GAP = 16;
constexpr uint16_t PAIR_SOUND = 0x0016;
constexpr uint16_t VOLLEY_FRAMES = 64;
constexpr uint16_t SWEEP_FRAMES = 48;
constexpr uint16_t SWEEP_SOUND = 0x0010;
constexpr uint16_t SWEEP_TOP_SPEED = 14;
constexpr uint16_t SWEEP_AIM_DX = 64;
constexpr uint8_t VOLLEY_HP = 2, SWEEP_HP = 8;
constexpr uint16_t SHOT_TYPE = 44;
constexpr uint16_t SHOT_DX = 39;
constexpr uint8_t SHOT_DY = 4;
constexpr uint8_t SHOT_FLAGS = 0x11;  // moved by its velocity, hurts the player
constexpr uint16_t SHOT_BOX = 5;
constexpr uint16_t PHASE_SOUND = 0x0470;

// subq.w #1,counter(a1) / bpl.s on / addq.w #1,4(a1) / rts: answers true
// when the count ran out, the next substate is set and the step returned.
bool count_out_to_next_substate(SlotField counter) {
  op_subq_w(1, Fld(1, counter));         // +0 subq.w #1,counter(a1)
  if (br(CC_PL)) return false;           // +4 bpl.s +C
  op_addq_w(1, Fld(1, obj::substate));   // +6 addq.w #1,4(a1)
  tr_rts();                              // +A rts
  return true;
}

}  // namespace

VXM_ROUTINE(0x023FC2, actor_parts_step_wait) {
  TR_RTS();                                               // 023FC2 rts
}

VXM_ROUTINE(0x023FC4, actor_parts_raise) {
  op_moveq(RAISED_DY, 1);                                 // 023FC4 moveq #-54,d1
  op_move_l(Imm(RISE_SPEED), Dn(2));                      // 023FC6 move.l #$FFFF0000,d2
  TR_BRA(at::actor_parts_move_until);                     // 023FCC bra.s actor_parts_move_until
}

VXM_ROUTINE(0x023FCE, actor_parts_move_until) {
  op_movea_l(AbsL(rig::MIDDLE_SLOT), 3);                  // 023FCE movea.l ($FF2808).l,a3
  op_movea_l(AbsL(rig::UPPER_SLOT), 4);                   // 023FD4 movea.l ($FF2804).l,a4
  op_move_w(Fld(1, obj::y), Dn(0));                       // 023FDA move.w 10(a1),d0
  op_add_w(Dn(1), Dn(0));                                 // 023FDE add.w d1,d0
  op_cmp_w(Fld(3, obj::y), Dn(0));                        // 023FE0 cmp.w 10(a3),d0
  if (!br(CC_NE)) {                                       // 023FE4 bne.s $023FF4
    op_clr_w(Fld(3, obj::y_vel));                         // 023FE6 clr.w 18(a3)
    op_clr_w(Fld(4, obj::y_vel));                         // 023FEA clr.w 18(a4)
    op_addq_w(1, Fld(1, obj::substate));                  // 023FEE addq.w #1,4(a1)
    TR_RTS();                                             // 023FF2 rts
  }
  op_move_l(Dn(2), Fld(3, obj::y_vel));                   // 023FF4 move.l d2,18(a3)
  op_move_l(Dn(2), Fld(4, obj::y_vel));                   // 023FF8 move.l d2,18(a4)
  TR_RTS();                                               // 023FFC rts
}

VXM_ROUTINE(0x023FFE, actor_parts_arm_pairs) {
  op_move_w(Imm(FIRST_PAIR_DELAY), Fld(1, rig::pair_delay));  // 023FFE move.w #4,84(a1)
  op_move_w(Imm(PAIR_PHASE), Fld(1, rig::pair_frames));   // 024004 move.w #64,86(a1)
  op_addq_w(1, Fld(1, obj::substate));                    // 02400A addq.w #1,4(a1)
  TR_RTS();                                               // 02400E rts
}

VXM_ROUTINE(0x024010, actor_parts_spawn_pairs) {
  if (count_out_to_next_substate(rig::pair_frames)) return;  // 024010-02401B
  op_subq_w(1, Fld(1, rig::pair_delay));                  // 02401C subq.w #1,84(a1)
  if (br(CC_PL)) TR_RTS();                                // 024020 bpl.s $024038
  op_lea(AbsL(rom::RIG_SPAWN_RECORD_A), 3);               // 024022 lea ($024070).l,a3
  TR_BSR_S(0x024028, at::actor_spawn_from_record);        // 024028 bsr.s actor_spawn_from_record
  op_lea(AbsL(rom::RIG_SPAWN_RECORD_B), 3);               // 02402A lea ($02407C).l,a3
  TR_BSR_S(0x024030, at::actor_spawn_from_record);        // 024030 bsr.s actor_spawn_from_record
  op_move_w(Imm(PAIR_GAP), Fld(1, rig::pair_delay));      // 024032 move.w #16,84(a1)
  TR_RTS();                                               // 024038 rts
}

VXM_ROUTINE(0x02403A, actor_spawn_from_record) {
  op_move_w(Imm(PAIR_SOUND), Dn(7));                      // 02403A move.w #$0016,d7
  TR_JSR_L(0x02403E, at::snd_request);                    // 02403E jsr snd_request
  TR_JSR_L(0x024044, at::obj_find_free_slot_up);          // 024044 jsr obj_find_free_slot_up
  if (br(CC_CS)) TR_RTS();                                // 02404A bcs.s $02406C
  TR_JSR_L(0x02404C, at::obj_clear_slot_a2);              // 02404C jsr obj_clear_slot_a2
  op_move_l(Fld(1, obj::x), Dn(0));                       // 024052 move.l 6(a1),d0
  op_add_l(PostInc(3), Dn(0));                            // 024056 add.l (a3)+,d0
  op_move_l(Dn(0), Fld(2, obj::x));                       // 024058 move.l d0,6(a2)
  op_move_l(Fld(1, obj::y), Dn(0));                       // 02405C move.l 10(a1),d0
  op_add_l(PostInc(3), Dn(0));                            // 024060 add.l (a3)+,d0
  op_move_l(Dn(0), Fld(2, obj::y));                       // 024062 move.l d0,10(a2)
  op_move_w(PostInc(3), Fld(2, obj::frame));              // 024066 move.w (a3)+,22(a2)
  op_move_w(PostInc(3), Ind(2));                          // 02406A move.w (a3)+,(a2)
  TR_RTS();                                               // 02406C rts
}

VXM_ROUTINE(0x024088, actor_parts_lower) {
  op_move_w(Imm(static_cast<uint16_t>(LOWERED_DY)), Dn(1));  // 024088 move.w #-28,d1
  op_move_l(Imm(SINK_SPEED), Dn(2));                      // 02408C move.l #$00010000,d2
  TR_BRA(at::actor_parts_move_until);                     // 024092 bra.w actor_parts_move_until
}

VXM_ROUTINE(0x024096, actor_parts_restart) {
  op_clr_w(Fld(1, obj::substate));                        // 024096 clr.w 4(a1)
  TR_RTS();                                               // 02409A rts
}

VXM_ROUTINE(0x02409E, actor_parts_arm_volley) {
  op_move_w(Imm(1), Fld(1, obj::timer));                  // 02409E move.w #1,80(a1)
  op_move_w(Imm(VOLLEY_FRAMES), Fld(1, rig::fire_frames));  // 0240A4 move.w #64,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                    // 0240AA addq.w #1,4(a1)
  TR_RTS();                                               // 0240AE rts
}

VXM_ROUTINE(0x0240B0, actor_parts_volley) {
  if (count_out_to_next_substate(rig::fire_frames)) return;  // 0240B0-0240BB
  op_moveq(-1, 4);                                        // 0240BC moveq #-1,d4
  op_moveq(0, 5);                                         // 0240BE moveq #0,d5
  op_moveq(VOLLEY_HP, 6);                                 // 0240C0 moveq #2,d6
  TR_BSR_W(0x0240C2, at::actor_parts_fire_type44);        // 0240C2 bsr.w actor_parts_fire_type44
  op_movea_l(AbsL(rig::MIDDLE_SLOT), 2);                  // 0240C6 movea.l ($FF2808).l,a2
  op_moveq(rig::JIGGLE_PIXELS, 2);                             // 0240CC moveq #2,d2
  op_moveq(rig::JIGGLE_RELOAD, 3);                             // 0240CE moveq #3,d3
  TR_JMP_L(at::actor_bob_a2_y);                           // 0240D0 jmp actor_bob_a2_y
}

VXM_ROUTINE(0x0240DA, actor_parts_arm_sweep) {
  op_movea_l(AbsL(rig::MIDDLE_SLOT), 2);                  // 0240DA movea.l ($FF2808).l,a2
  op_move_w(Fld(2, obj::y), Fld(1, rig::aim_y));          // 0240E0 move.w 10(a2),90(a1)
  op_move_w(Imm(SWEEP_FRAMES), Fld(1, rig::fire_frames)); // 0240E6 move.w #48,96(a1)
  op_clr_w(Fld(1, rig::shot_speed));                      // 0240EC clr.w 92(a1)
  op_move_w(Imm(SWEEP_SOUND), Dn(7));                     // 0240F0 move.w #$0010,d7
  TR_JSR_L(0x0240F4, at::snd_request);                    // 0240F4 jsr snd_request
  op_addq_w(1, Fld(1, obj::substate));                    // 0240FA addq.w #1,4(a1)
  TR_RTS();                                               // 0240FE rts
}

VXM_ROUTINE(0x024100, actor_parts_sweep) {
  if (count_out_to_next_substate(rig::fire_frames)) return;  // 024100-02410B
  op_cmpi_w(SWEEP_TOP_SPEED, Fld(1, rig::shot_speed));    // 02410C cmpi.w #14,92(a1)
  if (!br(CC_EQ)) op_addq_w(2, Fld(1, rig::shot_speed));  // 024112 beq.s $024118 / 024114 addq.w #2,92(a1)
  op_movea_l(AbsL(rig::MIDDLE_SLOT), 2);                  // 024118 movea.l ($FF2808).l,a2
  op_move_w(Fld(2, obj::x), Dn(6));                       // 02411E move.w 6(a2),d6
  op_move_w(Fld(2, obj::y), Dn(7));                       // 024122 move.w 10(a2),d7
  op_move_w(Dn(6), Dn(4));                                // 024126 move.w d6,d4
  op_subi_w(SWEEP_AIM_DX, Dn(4));                         // 024128 subi.w #64,d4
  op_move_w(Fld(1, rig::aim_y), Dn(5));                   // 02412C move.w 90(a1),d5
  TR_JSR_L(0x024130, at::math_direction);                 // 024130 jsr math_direction
  op_move_w(Fld(1, rig::shot_speed), Dn(5));              // 024136 move.w 92(a1),d5
  TR_JSR_L(0x02413A, at::math_velocity_from_direction);   // 02413A jsr math_velocity_from_direction
  op_lsr_l(8, 4);                                         // 024140 lsr.l #8,d4
  op_lsr_l(8, 5);                                         // 024142 lsr.l #8,d5
  op_moveq(SWEEP_HP, 6);                                  // 024144 moveq #8,d6
  TR_BRA(at::actor_parts_fire_type44);                    // 024146 bra.w actor_parts_fire_type44
}

VXM_ROUTINE(0x0241C6, actor_parts_fire_type44) {
  op_btst(Imm(0), AbsW(ram::frame_counter_low));               // 0241C6 btst #0,($B001).w
  if (br(CC_NE)) TR_RTS();                                // 0241CC bne.s $024226
  TR_JSR_L(0x0241CE, at::obj_find_free_slot_up);          // 0241CE jsr obj_find_free_slot_up
  if (br(CC_CS)) TR_RTS();                                // 0241D4 bcs.s $024226
  op_move_w(Imm(SHOT_TYPE), Ind(2));                      // 0241D6 move.w #44,(a2)
  op_movea_l(AbsL(rig::MIDDLE_SLOT), 3);                  // 0241DA movea.l ($FF2808).l,a3
  op_move_w(Fld(3, obj::x), Dn(0));                       // 0241E0 move.w 6(a3),d0
  op_subi_w(SHOT_DX, Dn(0));                              // 0241E4 subi.w #39,d0
  op_move_w(Dn(0), Fld(2, obj::x));                       // 0241E8 move.w d0,6(a2)
  op_move_w(Fld(3, obj::y), Dn(0));                       // 0241EC move.w 10(a3),d0
  op_addq_w(SHOT_DY, Dn(0));                              // 0241F0 addq.w #4,d0
  op_move_w(Dn(0), Fld(2, obj::y));                       // 0241F2 move.w d0,10(a2)
  op_move_w(Dn(4), Fld(2, obj::x_vel));                   // 0241F6 move.w d4,14(a2)
  op_move_w(Dn(5), Fld(2, obj::y_vel));                   // 0241FA move.w d5,18(a2)
  op_clr_w(Fld(2, obj::anim_timer));                      // 0241FE clr.w 30(a2)
  op_move_l(Imm(rom::RIG_SHOT_ANIM), Fld(2, obj::anim_script));  // 024202 move.l #$024242,34(a2)
  op_move_w(Dn(6), Fld(2, obj::hp));                      // 02420A move.w d6,64(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));            // 02420E move.b #$FF,24(a2)
  op_ori_b(SHOT_FLAGS, Fld(2, obj::flags));               // 024214 ori.b #$11,39(a2)
  op_move_w(Imm(SHOT_BOX), Fld(2, obj::box_w));           // 02421A move.w #5,54(a2)
  op_move_w(Imm(SHOT_BOX), Fld(2, obj::box_h));           // 024220 move.w #5,56(a2)
  TR_RTS();                                               // 024226 rts
}

VXM_ROUTINE(0x024294, actor_parts_next_phase) {
  op_move_w(Imm(PHASE_SOUND), Dn(7));                     // 024294 move.w #$0470,d7
  TR_JSR_L(0x024298, at::snd_request);                    // 024298 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                       // 02429E addq.w #1,2(a1)
  op_clr_b(Fld(1, obj::rig_input));                       // 0242A2 clr.b 112(a1)
  op_clr_w(Fld(1, obj::substate));                        // 0242A6 clr.w 4(a1)
  TR_BSR_W(0x0242AA, at::actor_rig_step);                 // 0242AA bsr.w actor_rig_step
  TR_RTS();                                               // 0242AE rts
}
