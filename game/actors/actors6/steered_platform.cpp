// The steered platform: it waits at its start until the player stands on
// it, then carries him right at one pixel per frame. Two hidden hit zones
// ride 96 pixels to either side: hitting the right one makes it sink,
// the left one rise, the other one while it moves stops the vertical
// motion. Stepped off, it drifts on and is rebuilt at its start unless the
// player lands again in time; at its end x, at depth 4,036, or when the
// player touches terrain while on it, it stops, flickers and is rebuilt.
// Two entries store the route of their stage in the stage work area each
// frame and share one controller.
#include "attack_common.h"

namespace {

using namespace attack;

constexpr int FLAG_SOLID = 5;
constexpr int EVENT_STANDING = 5;
constexpr uint16_t PLAYER_KNOCKBACK_STATE = 5;
constexpr uint16_t FADE_FRAMES = 96;
constexpr uint16_t SOLID_FRAMES_LEFT = 48;
constexpr uint16_t DEPTH_LIMIT = 0x0FC4;
constexpr int16_t ZONE_DX = 96;
constexpr int16_t ZONE_DY = 32;
constexpr uint32_t SND_SINKING = 0x0034;
constexpr uint32_t SND_RISING = 0x0235;

// States and ride substates.
enum : uint16_t { BUILD = 0, WAIT = 1, RIDE = 2, STOP = 3, FADE = 4, ABANDONED = 5 };
enum : uint16_t { LEVEL = 1, START_DOWN = 2, DOWN = 3, START_UP = 4, UP = 5, RESUME_DOWN = 6, RESUME_UP = 7 };

// The flicker of the fading platform: palette line 1 on even frames.
void flicker() {
  op_clr_b(Fld(1, obj::palette_override));                    // +0 clr.b 25(a1)
  op_btst(Imm(0), AbsW(ram::frame_counter_low));              // +4 btst #0,($B001).w
  if (br(CC_NE)) return;                                      // +10 bne.s (past the next)
  op_move_b(Imm(0xFD), Fld(1, obj::palette_override));        // +12 move.b #$FD,25(a1)
}

// The route of one stage, stored every frame before the controller runs.
void store_route(uint16_t start_x, uint16_t start_y, uint16_t end_x, uint32_t type_frame) {
  op_move_w(Imm(start_x), AbsL(ROUTE_START_X));               // +0 move.w #start_x,($FF2800).l
  op_move_w(Imm(start_y), AbsL(ROUTE_START_Y));               // +8 move.w #start_y,($FF2802).l
  op_move_w(Imm(end_x), AbsL(ROUTE_END_X));                   // +16 move.w #end_x,($FF2804).l
  op_move_l(Imm(type_frame), AbsL(ROUTE_TYPE_FRAME));         // +24 move.l #type_frame,($FF2806).l
}

// One hit zone rebuilt: hidden, attackable, 16 x 64 half-box.
void build_zone(uint32_t pc, int zone) {
  op_lea(AbsL(slot::address(zone)), 2);                       // +0 lea (zone).l,a2
  op_move_l(Imm(0x00490000), Dn(0));                          // +6 move.l #$00490000,d0
  op_move_l(Imm(0x03090041), Dn(1));                          // +12 move.l #$03090041,d1
  TR_JSR_L(pc + 18, at::obj_init_from_registers);             // +18 jsr obj_init_from_registers
  op_move_w(Imm(16), Fld(2, obj::box_w));                     // +24 move.w #16,54(a2)
  op_move_w(Imm(64), Fld(2, obj::box_h));                     // +30 move.w #64,56(a2)
}

// A hit zone placed beside the platform, 32 pixels above its y.
void place_zone(int zone, int16_t dx) {
  op_lea(AbsL(slot::address(zone)), 2);                       // +0 lea (zone).l,a2
  op_move_w(Fld(1, obj::x), Dn(0));                           // +6 move.w 6(a1),d0
  if (dx < 0) {
    op_subi_w(static_cast<uint32_t>(-dx), Dn(0));             // +10 subi.w #96,d0
  } else {
    op_addi_w(static_cast<uint32_t>(dx), Dn(0));              // +10 addi.w #96,d0
  }
  op_move_w(Dn(0), Fld(2, obj::x));                           // +14 move.w d0,6(a2)
  op_move_w(Fld(1, obj::y), Dn(0));                           // +18 move.w 10(a1),d0
  op_subi_w(ZONE_DY, Dn(0));                                  // +22 subi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::y));                           // +26 move.w d0,10(a2)
}

// A zone with pending damage takes the hit: its hit points and damage are
// cleared and the substate moves on (`on_level` from level, `on_moving`
// from the motion toward that side, 0 from any other). Answers whether the
// zone was hit.
bool take_zone_hit(int zone, uint16_t on_level, uint16_t moving, uint16_t on_moving) {
  op_lea(AbsL(slot::address(zone)), 2);                       // +0 lea (zone).l,a2
  op_tst_w(Fld(2, obj::damage));                              // +6 tst.w 62(a2)
  if (br(CC_EQ)) return false;                                // +10 beq.s (next zone / rts)
  op_clr_w(Fld(2, obj::hp));                                  // +12 clr.w 64(a2)
  op_clr_w(Fld(2, obj::damage));                              // +16 clr.w 62(a2)
  op_move_w(Fld(1, obj::substate), Dn(0));                    // +20 move.w 4(a1),d0
  op_subq_w(LEVEL, Dn(0));                                    // +24 subq.w #1,d0
  if (!br(CC_NE)) {                                           // +26 bne.s +36
    op_move_w(Imm(on_level), Fld(1, obj::substate));          // +28 move.w #on_level,4(a1)
    return true;                                              // +34 rts
  }
  op_subq_w(moving - LEVEL, Dn(0));                           // +36 subq.w #moving-1,d0
  if (!br(CC_NE)) {                                           // +38 bne.s +48
    op_move_w(Imm(on_moving), Fld(1, obj::substate));         // +40 move.w #on_moving,4(a1)
    return true;                                              // +46 rts
  }
  op_clr_w(Fld(1, obj::substate));                            // +48 clr.w 4(a1)
  return true;                                                // +52 rts
}

// The vertical motions of the ride: velocity, substate and, when starting
// from level, the animation.
void set_motion(int32_t y_vel, uint16_t substate, uint32_t script) {
  op_move_l(Imm(static_cast<uint32_t>(y_vel)), Fld(1, obj::y_vel));  // +0 move.l #y_vel,18(a1)
  if (script == 0) {
    op_move_w(Imm(substate), Fld(1, obj::substate));          // +8 move.w #substate,4(a1)
    return;                                                   // +14 rts
  }
  op_addq_w(1, Fld(1, obj::substate));                        // +8 addq.w #1,4(a1)
  op_move_l(Imm(script), Fld(1, obj::anim_script));           // +12 move.l #script,34(a1)
}

// While moving vertically: a sound every 32 frames.
void motion_sound(uint32_t pc, uint32_t sound) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                 // +0 move.w ($B000).w,d0
  op_andi_w(31, Dn(0));                                       // +4 andi.w #31,d0
  if (br(CC_NE)) return;                                      // +8 bne.s (to the rts)
  op_move_w(Imm(sound), Dn(7));                               // +10 move.w #sound,d7
  TR_JSR_L(pc + 14, at::snd_request);                         // +14 jsr snd_request
}

}  // namespace

VXM_ROUTINE(0x029AC0, actor_platform_from_128_029ac0) {
  store_route(128, 0x0EC8, 0x0370, 0x00D20000);               // 029AC0-029AD8
  TR_BRA(at::actor_platform_029b06);                          // 029AE2 bra.s actor_platform_029b06
}

VXM_ROUTINE(0x029AE4, actor_platform_from_184_029ae4) {
  store_route(184, 0x0168, 0x0ED0, 0x00D10000);               // 029AE4-029AFC
  TR_TAIL(at::actor_platform_029b06, 0);                      // falls into actor_platform_029b06
}

VXM_ROUTINE(0x029B06, actor_platform_029b06) {
  op_cmpi_w(PLAYER_KNOCKBACK_STATE, AbsW(ram::player_state));  // 029B06 cmpi.w #5,($C002).w
  if (!br(CC_NE)) op_move_w(Imm(0xFFFF), AbsW(ram::player_hp));  // 029B0C bne.s $029B14 / 029B0E move.w #-1,($C040).w
  uint32_t state_routine = state_table_target(rom::PLATFORM_STATE_TABLE);  // 029B14-029B1A
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));       // 029B1E jmp $029B22(pc,d0.w)
}

VXM_ROUTINE(0x029B2E, actor_platform_abandoned_029b2e) {
  op_subq_w(1, Fld(1, obj::timer));                           // 029B2E subq.w #1,80(a1)
  if (!br(CC_NE)) {                                           // 029B32 bne.s $029B3A
    op_clr_w(Fld(1, obj::state));                             // 029B34 clr.w 2(a1)
    TR_RTS();                                                 // 029B38 rts
  }
  op_cmpi_w(SOLID_FRAMES_LEFT, Fld(1, obj::timer));           // 029B3A cmpi.w #48,80(a1)
  if (!br(CC_GE)) {                                           // 029B40 bge.s $029B5A
    op_bclr(Imm(FLAG_SOLID), Fld(1, obj::flags));             // 029B42 bclr #5,39(a1)
    flicker();                                        // 029B48-029B54
  }
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));          // 029B5A btst #5,38(a1)
  if (br(CC_EQ)) TR_RTS();                                    // 029B60 beq.s $029B68
  op_move_w(Imm(RIDE), Fld(1, obj::state));                   // 029B62 move.w #2,2(a1)
  TR_RTS();                                                   // 029B68 rts
}

VXM_ROUTINE(0x029B6A, actor_platform_stop_029b6a) {
  op_clr_l(Fld(1, obj::x_vel));                               // 029B6A clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                               // 029B6E clr.l 18(a1)
  op_move_l(Imm(rom::PLATFORM_ANIM_LEVEL), Fld(1, obj::anim_script));  // 029B72 move.l #$029C3E,34(a1)
  op_move_w(Imm(FADE_FRAMES), Fld(1, obj::timer));            // 029B7A move.w #96,80(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 029B80 addq.w #1,2(a1)
  TR_RTS();                                                   // 029B84 rts
}

VXM_ROUTINE(0x029B86, actor_platform_fade_029b86) {
  flicker();                                          // 029B86-029B92
  op_subq_w(1, Fld(1, obj::timer));                           // 029B98 subq.w #1,80(a1)
  if (br(CC_NE)) TR_RTS();                                    // 029B9C bne.s $029BA2
  op_clr_w(Fld(1, obj::state));                               // 029B9E clr.w 2(a1)
  TR_RTS();                                                   // 029BA2 rts
}

VXM_ROUTINE(0x029BA4, actor_platform_build_029ba4) {
  TR_JSR_L(0x029BA4, at::obj_clear_slot_a1);                  // 029BA4 jsr obj_clear_slot_a1
  op_lea(AbsL(slot::address(PLATFORM_SLOT)), 2);              // 029BAA lea ($FFC280).l,a2
  op_move_l(AbsL(ROUTE_TYPE_FRAME), Dn(0));                   // 029BB0 move.l ($FF2806).l,d0
  op_move_l(Imm(0x03310021), Dn(1));                          // 029BB6 move.l #$03310021,d1
  op_move_w(AbsL(ROUTE_START_X), Dn(2));                      // 029BBC move.w ($FF2800).l,d2
  op_move_w(AbsL(ROUTE_START_Y), Dn(3));                      // 029BC2 move.w ($FF2802).l,d3
  TR_JSR_L(0x029BC8, at::obj_init_from_registers);            // 029BC8 jsr obj_init_from_registers
  op_move_l(Imm(rom::PLATFORM_ANIM_LEVEL), Fld(2, obj::anim_script));  // 029BCE move.l #$029C3E,34(a2)
  op_move_w(Imm(WAIT), Fld(2, obj::state));                   // 029BD6 move.w #1,2(a2)
  op_move_w(Imm(24), Fld(2, obj::box_w));                     // 029BDC move.w #24,54(a2)
  op_move_w(Imm(16), Fld(2, obj::box_h));                     // 029BE2 move.w #16,56(a2)
  op_move_b(Imm(1), Fld(2, obj::facing));                     // 029BE8 move.b #1,26(a2)
  build_zone(0x029BEE, LEFT_ZONE_SLOT);                       // 029BEE-029C0C
  build_zone(0x029C12, RIGHT_ZONE_SLOT);                      // 029C12-029C30
  TR_RTS();                                                   // 029C36 rts
}

VXM_ROUTINE(0x029C68, actor_platform_wait_029c68) {
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));          // 029C68 btst #5,38(a1)
  if (br(CC_EQ)) TR_RTS();                                    // 029C6E beq.s $029C80
  op_move_l(Imm(0x00010000), Fld(1, obj::x_vel));             // 029C70 move.l #$10000,14(a1)
  TR_BSR_W(0x029C78, at::actor_platform_reset_zones_029d3e);  // 029C78 bsr.w actor_platform_reset_zones_029d3e
  op_addq_w(1, Fld(1, obj::state));                           // 029C7C addq.w #1,2(a1)
  TR_RTS();                                                   // 029C80 rts
}

VXM_ROUTINE(0x029C82, actor_platform_ride_029c82) {
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));               // 029C82 bset #5,39(a1)
  TR_BSR_W(0x029C88, at::actor_platform_ride_check_029dec);   // 029C88 bsr.w actor_platform_ride_check_029dec
  op_move_w(Fld(1, obj::substate), Dn(0));                    // 029C8C move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                     // 029C90 add.w d0,d0
  op_move_w(PcTable(rom::PLATFORM_SUBSTATE_TABLE, 0), Dn(0));  // 029C92 move.w $029C9A(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::PLATFORM_SUBSTATE_TABLE + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // 029C96 jmp $029C9A(pc,d0.w)
}

VXM_ROUTINE(0x029CAC, actor_platform_hold_029cac) {
  TR_RTS();  // 029CAC rts
}

VXM_ROUTINE(0x029CAE, actor_platform_level_029cae) {
  op_move_l(Imm(0), Fld(1, obj::y_vel));                      // 029CAE move.l #0,18(a1)
  op_move_l(Imm(rom::PLATFORM_ANIM_LEVEL), Fld(1, obj::anim_script));  // 029CB6 move.l #$029C3E,34(a1)
  op_move_w(Imm(LEVEL), Fld(1, obj::substate));               // 029CBE move.w #1,4(a1)
  TR_TAIL(at::actor_platform_hold_029cc4, 0);                 // falls into actor_platform_hold_029cc4
}

VXM_ROUTINE(0x029CC4, actor_platform_hold_029cc4) {
  TR_RTS();  // 029CC4 rts
}

VXM_ROUTINE(0x029CC6, actor_platform_start_down_029cc6) {
  set_motion(0x00010000, DOWN, rom::PLATFORM_ANIM_DESCEND);   // 029CC6-029CD2
  TR_RTS();                                                   // 029CDA rts
}

VXM_ROUTINE(0x029CDC, actor_platform_down_029cdc) {
  motion_sound(0x029CDC, SND_SINKING);                        // 029CDC-029CEA
  TR_RTS();                                                   // 029CF0 rts
}

VXM_ROUTINE(0x029CF2, actor_platform_resume_down_029cf2) {
  set_motion(0x00010000, DOWN, 0);                            // 029CF2-029CFA
  TR_RTS();                                                   // 029D00 rts
}

VXM_ROUTINE(0x029D02, actor_platform_start_up_029d02) {
  set_motion(-0x10000, UP, rom::PLATFORM_ANIM_ASCEND);        // 029D02-029D0E
  TR_RTS();                                                   // 029D16 rts
}

VXM_ROUTINE(0x029D18, actor_platform_up_029d18) {
  motion_sound(0x029D18, SND_RISING);                         // 029D18-029D26
  TR_RTS();                                                   // 029D2C rts
}

VXM_ROUTINE(0x029D2E, actor_platform_resume_up_029d2e) {
  set_motion(-0x10000, UP, 0);                                // 029D2E-029D36
  TR_RTS();                                                   // 029D3C rts
}

VXM_ROUTINE(0x029D3E, actor_platform_reset_zones_029d3e) {
  op_lea(AbsL(slot::address(LEFT_ZONE_SLOT)), 2);             // 029D3E lea ($FFC300).l,a2
  op_clr_w(Fld(2, obj::hp));                                  // 029D44 clr.w 64(a2)
  op_clr_w(Fld(2, obj::damage));                              // 029D48 clr.w 62(a2)
  op_lea(AbsL(slot::address(RIGHT_ZONE_SLOT)), 2);            // 029D4C lea ($FFC380).l,a2
  op_clr_w(Fld(2, obj::hp));                                  // 029D52 clr.w 64(a2)
  op_clr_w(Fld(2, obj::damage));                              // 029D56 clr.w 62(a2)
  TR_RTS();                                                   // 029D5A rts
}

VXM_ROUTINE(0x029D5C, actor_platform_zone_hits_029d5c) {
  bool ends = false;
  op_tst_w(AbsL(ram::sensor0_terrain_class));                 // 029D5C tst.w ($FF3804).l
  if (!br(CC_EQ)) {                                           // 029D62 beq.s $029D6C
    op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));        // 029D64 btst #5,38(a1)
    ends = br(CC_NE);                                         // 029D6A bne.s $029D76
  }
  if (!ends) {
    op_move_w(Fld(1, obj::y), Dn(0));                         // 029D6C move.w 10(a1),d0
    op_subi_w(DEPTH_LIMIT, Dn(0));                            // 029D70 subi.w #$0FC4,d0
    ends = !br(CC_MI);                                        // 029D74 bmi.s $029D80
  }
  if (ends) {
    op_bclr(Imm(FLAG_SOLID), Fld(1, obj::flags));             // 029D76 bclr #5,39(a1)
    op_addq_w(1, Fld(1, obj::state));                         // 029D7C addq.w #1,2(a1)
  }
  // A left-zone hit is taken alone; the right zone waits for another frame.
  if (take_zone_hit(LEFT_ZONE_SLOT, START_UP, UP, RESUME_UP)) TR_RTS();  // 029D80-029DB4
  take_zone_hit(RIGHT_ZONE_SLOT, START_DOWN, DOWN, RESUME_DOWN);        // 029DB6-029DE8
  TR_RTS();                                                   // 029DEA rts
}

VXM_ROUTINE(0x029DEC, actor_platform_ride_check_029dec) {
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));          // 029DEC btst #5,38(a1)
  if (!br(CC_NE)) {                                           // 029DF2 bne.s $029E02
    op_move_w(Imm(ABANDONED), Fld(1, obj::state));            // 029DF4 move.w #5,2(a1)
    op_move_w(Imm(FADE_FRAMES), Fld(1, obj::timer));          // 029DFA move.w #96,80(a1)
    TR_RTS();                                                 // 029E00 rts
  }
  op_move_w(AbsL(ROUTE_END_X), Dn(0));                        // 029E02 move.w ($FF2804).l,d0
  op_sub_w(Fld(1, obj::x), Dn(0));                            // 029E08 sub.w 6(a1),d0
  if (!br(CC_PL)) {                                           // 029E0C bpl.s $029E14
    op_addq_w(1, Fld(1, obj::state));                         // 029E0E addq.w #1,2(a1)
    TR_RTS();                                                 // 029E12 rts
  }
  place_zone(LEFT_ZONE_SLOT, -ZONE_DX);                       // 029E14-029E2E
  place_zone(RIGHT_ZONE_SLOT, ZONE_DX);                       // 029E32-029E4C
  TR_BSR_W(0x029E50, at::actor_platform_zone_hits_029d5c);    // 029E50 bsr.w actor_platform_zone_hits_029d5c
  TR_RTS();                                                   // 029E54 rts
}
