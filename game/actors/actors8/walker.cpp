// The walker: a ground creature that starts invulnerable, drops onto the
// ground armed (one hit destroys it), settles, and chooses its next activity
// from the zone the player stands in and from how both face. Its handler,
// state dispatch, start, drop-in, settle state, coast state and zone choice.
// Every state and substate routine has its own entry, reached through the
// ROM word tables.
#include "game/actors/actors8/walker_moves.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t RIVAL_TYPE = 0x16;     // more or fewer than one of these shortens the settle
constexpr uint16_t SETTLE_FRAMES = 60;
constexpr uint16_t SHORT_SETTLE_FRAMES = 30;
constexpr uint16_t HURT_PLAYER_STATE = 5;

}  // namespace

VXM_ROUTINE(0x0309D6, actor_walker_main) {
  op_tst_w(Fld(1, obj::hp));                                   // 0309D6 tst.w 64(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_walker_dispatch, 0);        // 0309DA bpl.s actor_walker_dispatch
  op_movea_l(An(1), 2);                                        // 0309DC movea.l a1,a2
  op_moveq(0, 0);                                              // 0309DE moveq #0,d0
  op_moveq(0, 1);                                              // 0309E0 moveq #0,d1
  TR_JMP_L(at::obj_become_explosion);                          // 0309E2 jmp obj_become_explosion
}

VXM_ROUTINE(0x0309E8, actor_walker_dispatch) {
  op_move_w(Fld(1, obj::state), Dn(0));                        // 0309E8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                      // 0309EC add.w d0,d0
  table_jump(rom::WALKER_STATES, {});                          // 0309EE move.w table(pc,d0.w),d0 / 0309F2 jmp
}

// actor_walker_init in the walker's own description; the name carries its
// address because another routine shares it.
VXM_ROUTINE(0x030A18, actor_walker_init_030a18) {
  TR_JSR_L(0x030A18, at::actor_init_box_8x40);                 // 030A18 jsr actor_init_box_8x40 (the walker reset)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));             // 030A1E move.l #$7FFF7FFF,62(a1)
  op_andi_b(0xAF, Fld(1, obj::flags));                         // 030A26 andi.b #$AF,39(a1)
  op_clr_b(Fld(1, obj::priority));                             // 030A2C clr.b 24(a1)
  op_move_w(Fld(1, obj::x), Dn(0));                            // 030A30 move.w 6(a1),d0
  op_andi_w(3, Dn(0));                                         // 030A34 andi.w #3,d0
  op_add_w(Dn(0), Dn(0));                                      // 030A38 add.w d0,d0
  op_move_w(PcTable(rom::WALKER_START_STATES, 0), Fld(1, obj::state));  // 030A3A move.w $030A46(pc,d0.w),2(a1)
  TR_JMP_L(at::actor_walker_dispatch);                         // 030A40 jmp actor_walker_dispatch
}

VXM_ROUTINE(0x030A74, actor_drop_in) {
  op_tst_w(Fld(1, obj::substate));                             // 030A74 tst.w 4(a1)
  if (!br(CC_NE)) {                                            // 030A78 bne.s $030AAA
    op_addq_w(1, Fld(1, obj::substate));                       // 030A7A addq.w #1,4(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));               // 030A7E move.b #$FF,24(a1)
    op_clr_l(Fld(1, obj::damage));                             // 030A84 clr.l 62(a1)
    op_ori_w(0x0050, Fld(1, obj::events));                     // 030A88 ori.w #$0050,38(a1)
    op_clr_l(Fld(1, obj::anim_timer));                         // 030A8E clr.l 30(a1)
    walker_jump_animation();                                   // 030A92-030AA2
  }
  op_addi_l(0x3800, Fld(1, obj::y_vel));                       // 030AAA addi.l #$3800,18(a1)
  switch (walker_land(0x030AB2, LAND_CLASS_0_1)) {             // 030AB2-030AC4
    case LANDING_UNWIND: return;
    case LANDING_NONE: TR_RTS();                               // 030AD2 rts
    case LANDED: break;
  }
  op_addq_w(1, Fld(1, obj::state));                            // 030ACA addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 030ACE clr.w 4(a1)
  TR_RTS();                                                    // 030AD2 rts
}

// ---- Settle -----------------------------------------------------------------------------

VXM_ROUTINE(0x030AD4, actor_settle_dispatch) {
  jump_by_substate(rom::WALKER_SETTLE_SUBSTATES);  // 030AD4-030ADE
}

VXM_ROUTINE(0x030AEA, actor_settle_start) {
  op_clr_l(Fld(1, obj::anim_timer));                           // 030AEA clr.l 30(a1)
  op_move_l(Imm(rom::WALKER_SETTLE_ANIM), Fld(1, obj::anim_script));  // 030AEE move.l #$00031914,34(a1)
  op_move_w(Imm(SETTLE_FRAMES), Fld(1, walker::wait));         // 030AF6 move.w #60,96(a1)
  op_move_w(Imm(RIVAL_TYPE), Dn(0));                           // 030AFC move.w #$16,d0
  TR_JSR_L(0x030B00, at::actor_count_type);                    // 030B00 jsr actor_count_type
  op_cmpi_w(1, Dn(1));                                         // 030B06 cmpi.w #1,d1
  if (!br(CC_EQ))                                              // 030B0A beq.s $030B12
    op_move_w(Imm(SHORT_SETTLE_FRAMES), Fld(1, walker::wait)); // 030B0C move.w #30,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030B12 addq.w #1,4(a1)
  TR_TAIL(at::actor_settle_wait, 0);                           // runs on into actor_settle_wait
}

VXM_ROUTINE(0x030B16, actor_settle_wait) {
  TR_JSR_L(0x030B16, at::terrain_probe_below_object);          // 030B16 jsr terrain_probe_below_object
  TR_JSR_L(0x030B1C, at::terrain_slope_object);                // 030B1C jsr terrain_slope_object
  op_subq_w(1, Fld(1, walker::wait));                          // 030B22 subq.w #1,96(a1)
  if (br(CC_NE)) TR_RTS();                                     // 030B26 bne.w $030B42
  op_move_w(Imm(SHORT_SETTLE_FRAMES), Fld(1, walker::wait));   // 030B2A move.w #30,96(a1)
  op_move_l(Imm(rom::WALKER_SETTLE_ANIM_LATE), Fld(1, obj::anim_script));  // 030B30 move.l #$00031984,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 030B38 clr.w 30(a1)
  op_addi_w(1, Fld(1, obj::substate));                         // 030B3C addi.w #1,4(a1)
  TR_RTS();                                                    // 030B42 rts
}

VXM_ROUTINE(0x030B44, actor_settle_fall_wait) {
  TR_BRA(at::actor_fall_countdown);                            // 030B44 bra.w actor_fall_countdown
}

VXM_ROUTINE(0x030B48, actor_state_by_zone) {
  op_clr_w(Fld(1, obj::substate));                             // 030B48 clr.w 4(a1)
  TR_BSR_W(0x030B4C, at::actor_player_zone);                   // 030B4C bsr.w actor_player_zone
  op_add_w(Dn(0), Dn(0));                                      // 030B50 add.w d0,d0
  op_move_w(PcTable(rom::WALKER_ZONE_STATES, 0), Fld(1, obj::state));  // 030B52 move.w $030B5A(pc,d0.w),2(a1)
  TR_RTS();                                                    // 030B58 rts
}

VXM_ROUTINE(0x030B62, actor_substate_by_facing) {
  TR_BSR_W(0x030B62, at::obj_facing_player_test);              // 030B62 bsr.w obj_facing_player_test
  op_add_w(Dn(0), Dn(0));                                      // 030B66 add.w d0,d0
  op_move_w(PcTable(rom::WALKER_FACING_REACTIONS, 0), Fld(1, obj::substate));  // 030B68 move.w $030B74(pc,d0.w),4(a1)
  op_addq_w(1, Fld(1, obj::state));                            // 030B6E addq.w #1,2(a1)
  TR_BRA(at::actor_react_dispatch);                            // 030B72 bra.s actor_react_dispatch
}

// ---- Coast and zone choice -------------------------------------------------------------

VXM_ROUTINE(0x030F0A, actor_coast_dispatch) {
  op_cmpi_w(HURT_PLAYER_STATE, AbsW(ram::player_state));       // 030F0A cmpi.w #5,($C002).w
  if (!br(CC_NE)) TR_BRA(at::actor_hop_enter);                 // 030F10 bne.s $030F16 / 030F12 bra.w actor_hop_enter
  jump_by_substate(rom::WALKER_COAST_SUBSTATES);  // 030F16-030F20
}

VXM_ROUTINE(0x030F2C, actor_coast_start) {
  op_tst_w(Fld(1, obj::x_vel));                                // 030F2C tst.w 14(a1)
  if (!br(CC_NE)) {                                            // 030F30 bne.s $030F3E
    op_move_w(Imm(7), Fld(1, obj::state));                     // 030F32 move.w #7,2(a1)
    op_clr_w(Fld(1, obj::substate));                           // 030F38 clr.w 4(a1)
    TR_RTS();                                                  // 030F3C rts
  }
  op_move_l(Imm(rom::WALKER_COAST_ANIM), Fld(1, obj::anim_script));  // 030F3E move.l #$00031972,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 030F46 clr.w 30(a1)
  op_move_w(Imm(10), Fld(1, walker::wait));                    // 030F4A move.w #10,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030F50 addq.w #1,4(a1)
  TR_TAIL(at::actor_coast_step, 0);                            // runs on into actor_coast_step
}

VXM_ROUTINE(0x030F54, actor_coast_step) {
  TR_JSR_L(0x030F54, at::terrain_probe_below_object);          // 030F54 jsr terrain_probe_below_object
  TR_JSR_L(0x030F5A, at::terrain_slope_object);                // 030F5A jsr terrain_slope_object
  op_subq_w(1, Fld(1, walker::wait));                          // 030F60 subq.w #1,96(a1)
  if (br(CC_NE)) TR_RTS();                                     // 030F64 bne.w $030F80
  op_move_w(Imm(15), Fld(1, walker::wait));                    // 030F68 move.w #15,96(a1)
  op_move_l(Imm(rom::WALKER_COAST_ANIM_LATE), Fld(1, obj::anim_script));  // 030F6E move.l #$00031994,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 030F76 clr.w 30(a1)
  op_move_w(Imm(2), Fld(1, obj::substate));                    // 030F7A move.w #2,4(a1)
  TR_RTS();                                                    // 030F80 rts
}

VXM_ROUTINE(0x030F82, actor_coast_wait) {
  TR_BRA(at::actor_fall_countdown);                            // 030F82 bra.w actor_fall_countdown
}

VXM_ROUTINE(0x030F86, actor_next_state) {
  op_addq_w(1, Fld(1, obj::state));                            // 030F86 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 030F8A clr.w 4(a1)
  TR_RTS();                                                    // 030F8E rts
}

VXM_ROUTINE(0x030F90, actor_choose_by_zone) {
  op_clr_w(Fld(1, obj::substate));                             // 030F90 clr.w 4(a1)
  TR_BSR_W(0x030F94, at::actor_player_zone);                   // 030F94 bsr.w actor_player_zone
  op_add_w(Dn(0), Dn(0));                                      // 030F98 add.w d0,d0
  op_move_w(PcTable(rom::WALKER_ZONE_CHOICES, 0), Dn(0));      // 030F9A move.w $030FA2(pc,d0.w),d0
  const uint32_t target = rom::WALKER_ZONE_CHOICES + tr_sx16(tr_d(0));
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));               // 030F9E jmp $030FA2(pc,d0.w)
}

VXM_ROUTINE(0x030FAA, actor_state_by_facing) {
  TR_BSR_W(0x030FAA, at::obj_facing_player_test);              // 030FAA bsr.w obj_facing_player_test
  op_add_w(Dn(0), Dn(0));                                      // 030FAE add.w d0,d0
  op_move_w(PcTable(rom::WALKER_FACING_STATES, 0), Fld(1, obj::state));  // 030FB0 move.w $030FB8(pc,d0.w),2(a1)
  TR_RTS();                                                    // 030FB6 rts
}

VXM_ROUTINE(0x030FC8, actor_set_state_7) {
  op_move_w(Imm(7), Fld(1, obj::state));                       // 030FC8 move.w #7,2(a1)
  TR_RTS();                                                    // 030FCE rts
}

VXM_ROUTINE(0x030FD0, actor_set_state_2) {
  op_move_w(Imm(2), Fld(1, obj::state));                       // 030FD0 move.w #2,2(a1)
  TR_RTS();                                                    // 030FD6 rts
}

VXM_ROUTINE(0x030FD8, actor_set_state_2_alt) {
  op_move_w(Imm(2), Fld(1, obj::state));                       // 030FD8 move.w #2,2(a1)
  TR_RTS();                                                    // 030FDE rts
}
