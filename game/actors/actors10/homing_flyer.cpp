// The homing flyer (type 231): it homes in on the player, brakes, and
// attacks with a salvo of aimed shots from afar or by swinging the chain of
// its five following slots when the player is close; then it speeds up
// again. Its endings: knocked away and falling when destroyed, the retreat
// to the right and the flashing exit to the left.
#include "game/actors/actors10/flyer_steps.h"
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t SET_UP = 0x038190;
constexpr uint32_t STEER = 0x038266;
constexpr uint32_t BRAKE = 0x03828C;
constexpr uint32_t ATTACK = 0x0382B0;
constexpr uint32_t SPEED_UP = 0x0384BA;
constexpr uint32_t RETREAT = 0x038510;
constexpr uint32_t FALL = 0x0385FC;
constexpr uint32_t EXIT = 0x038656;
constexpr uint32_t CHOOSE = 0x0382C4;
constexpr uint32_t SALVO = 0x03836E;
constexpr uint32_t SWING = 0x0383CA;
constexpr uint32_t SIDE_STEP = at::homing_flyer_routine_0384E2;  // runs from the image

constexpr uint32_t SEGMENT_TYPE = 87;
constexpr uint32_t BASE_HP = 24;
constexpr uint32_t STEER_FRAMES = 60;
constexpr uint32_t BRAKE_FRAMES = 7;
constexpr uint32_t NEAR_X = 112, NEAR_Y = 80;  // the chain's reach: [-112, 112) by [-80, 80)
constexpr uint32_t CHAIN_OFFSET_X = 0x000A0000;  // 10.0 behind the flyer
constexpr uint32_t CHAIN_OFFSET_Y = 0x00080000;  // 8.0 above it
constexpr uint32_t SWING_PEAK = 2064;            // radius at which the swing starts to close
constexpr uint32_t SHOT_OFFSET = 0x00060000;     // shots leave 6.0 in front

// The tip, then the four segments 3/16, 6/16, 9/16 and 12/16 of the way.
constexpr int TIP = 128;

// D2/D3 = the chain's base: 10.0 behind the flyer's facing, 8.0 above it.
void chain_base() {
  op_move_l(Imm(CHAIN_OFFSET_X), Dn(0));  // +0  move.l #$000A0000,d0
  op_tst_b(Fld(1, obj::facing));          // +6  tst.b 26(a1)
  if (!br(CC_EQ)) op_neg_l(Dn(0));        // +10 beq.s +14 / +12 neg.l d0
  op_move_l(Fld(1, obj::x), Dn(2));       // +14 move.l 6(a1),d2
  op_sub_l(Dn(0), Dn(2));                 // +18 sub.l d0,d2
  op_move_l(Fld(1, obj::y), Dn(3));       // +20 move.l 10(a1),d3
  op_subi_l(CHAIN_OFFSET_Y, Dn(3));       // +24 subi.l #$00080000,d3
}

// An effect from a free slot of the pool near the flyer, if there is one:
// spread D6/D7, drifting at D2, from `record`; `pc` is the find's JSR.
// `shift` moves the point (13.0 right, 8.0 up) for the exit's trail puffs.
void puff(uint32_t pc, int spread_x, int spread_y, uint32_t x_vel, uint32_t record, bool shift) {
  TR_JSR_L(pc, at::obj_find_free_effect_slot);              // +0  jsr obj_find_free_effect_slot
  if (br(CC_CS)) return;                                    // +6  bcs.s
  op_moveq(spread_x, 6);                                    // +8  moveq #sx,d6
  op_moveq(spread_y, 7);                                    // +10 moveq #sy,d7
  TR_JSR_L(pc + 12, at::obj_random_point_near_actor);       // +12 jsr obj_random_point_near_actor
  uint32_t q = pc + 18;                                     // the velocity's move
  if (shift) {
    op_addi_l(0x000D0000, Dn(0));                           // +18 addi.l #$000D0000,d0
    op_subi_l(0x00080000, Dn(1));                           // +24 subi.l #$00080000,d1
    q += 12;
  }
  op_move_l(Imm(x_vel), Dn(2));                             // q+0  move.l #vx,d2
  op_moveq(0, 3);                                           // q+6  moveq #0,d3
  op_lea(PcRel(record), 3);                                 // q+8  lea record(pc),a3
  TR_JSR_L(q + 12, at::obj_spawn_effect_from_record);       // q+12 jsr obj_spawn_effect_from_record
}

// One axis of the chain's tip: the wave value for the angle, sign-extended
// and scaled (x twice y), times the radius, from the base in D<base>; the
// tip goes into the tip segment and D<step> = 3/16 of the way to it.
void tip_axis(uint32_t pc, uint32_t wave, int shift, int base, SlotField axis, int step) {
  op_move_w(Fld(1, flyer::swing_angle), Dn(7));                        // +0  move.w 110(a1),d7
  TR_JSR_L(pc + 4, wave);                                              // +4  jsr math_wave(_cos)
  op_ext_w(7);                                                         // +10 ext.w d7
  op_asl_w(shift, 7);                                                  // +12 asl.w #shift,d7
  op_muls(Fld(1, flyer::swing_radius), 7);                             // +14 muls.w 112(a1),d7
  op_add_l(Dn(base), Dn(7));                                           // +18 add.l dB,d7
  op_move_l(Dn(7), Disp(1, TIP + axis));                               // +20 move.l d7,tip(a1)
  op_move_l(Dn(7), Dn(step));                                          // +24 move.l d7,dS
  op_sub_l(Dn(base), Dn(step));                                        // +26 sub.l dB,dS
  op_asr_l(4, step);                                                   // +28 asr.l #4,dS
  op_move_l(Dn(step), Dn(0));                                          // +30 move.l dS,d0
  op_add_l(Dn(step), Dn(step));                                        // +32 add.l dS,dS
  op_add_l(Dn(0), Dn(step));                                           // +34 add.l d0,dS
}

// cmpi.w #1,4(a1) / beq.s / bgt.s: 0 for substate 0 (or below), 1 for 1,
// 2 for 2 and above.
int substate_path() {
  op_cmpi_w(1, Fld(1, obj::substate));                                 // +0 cmpi.w #1,4(a1)
  if (br(CC_EQ)) return 1;                                             // +6 beq.s
  if (br(CC_GT)) return 2;                                             // +8 bgt.s
  return 0;
}

// The palette line cycles one per frame while the flyer leaves.
void flash_palette() {
  op_move_b(AbsW(ram::frame_counter_low), Dn(0));  // move.b ($B001).w,d0
  op_andi_b(3, Dn(0));                             // andi.b #3,d0
  op_ori_b(0x80, Dn(0));                           // ori.b #$80,d0
  op_move_b(Dn(0), Fld(1, obj::palette_override)); // move.b d0,25(a1)
}

void set_up() {
  op_clr_l(Fld(1, obj::x_vel));                                    // 038190 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                    // 038194 clr.l 18(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                     // 038198 move.b #$FF,24(a1)
  op_clr_w(Fld(1, obj::facing));                                   // 03819E clr.w 26(a1)
  op_clr_b(Fld(1, obj::hidden));                                   // 0381A2 clr.b 28(a1)
  op_clr_l(Fld(1, obj::anim_timer));                               // 0381A6 clr.l 30(a1)
  op_move_l(Imm(rom::HOMING_FLYER_ANIM), Fld(1, obj::anim_script)); // 0381AA move.l #$000392D6,34(a1)
  op_move_w(Imm(16), Fld(1, obj::box_w));                          // 0381B2 move.w #16,54(a1)
  op_move_w(Imm(32), Fld(1, obj::box_h));                          // 0381B8 move.w #32,56(a1)
  op_move_w(Imm(12), Fld(1, obj::contact_damage));                 // 0381BE move.w #12,68(a1)
  op_clr_w(Fld(1, obj::damage));                                   // 0381C4 clr.w 62(a1)
  op_move_w(Imm(BASE_HP), Fld(1, obj::hp));                        // 0381C8 move.w #24,64(a1)
  op_tst_w(AbsW(ram::difficulty));                                 // 0381CE tst.w ($FB16).w
  if (!br(CC_EQ)) op_lsl_m(Fld(1, obj::hp));                       // 0381D2 beq.s $0381D8 / 0381D4 lsl.w 64(a1)
  op_move_w(Imm(0x00D1), Fld(1, obj::events));                     // 0381D8 move.w #$00D1,38(a1)
  op_move_l(Imm(0x800), Fld(1, flyer::accel_x));                   // 0381DE move.l #$800,84(a1)
  op_move_l(Imm(0x800), Fld(1, flyer::accel_y));                   // 0381E6 move.l #$800,88(a1)
  op_move_l(Imm(0x24000), Fld(1, flyer::speed_limit_x));           // 0381EE move.l #$24000,92(a1)
  op_move_l(Imm(0x15000), Fld(1, flyer::speed_limit_y));           // 0381F6 move.l #$15000,96(a1)
  op_move_w(Imm(STEER_FRAMES), Fld(1, flyer::steer_timer));        // 0381FE move.w #60,82(a1)
  op_lea(Disp(1, 128), 2);                                         // 038204 lea 128(a1),a2
  op_lea(PcRel(rom::HOMING_FLYER_SEGMENTS), 3);                    // 038208 lea $03823E(pc),a3
  op_moveq(4, 7);                                                  // 03820C moveq #4,d7
  do {
    op_move_w(Dn(7), PreDec(7));                                   // 03820E move.w d7,-(a7)
    TR_JSR_L(0x038210, at::obj_clear_a2_keep);                     // 038210 jsr obj_clear_a2_keep
    op_move_w(PostInc(7), Dn(7));                                  // 038216 move.w (a7)+,d7
    op_move_w(Imm(SEGMENT_TYPE), Ind(2));                          // 038218 move.w #87,(a2)
    op_move_b(Imm(0xFF), Fld(2, obj::priority));                   // 03821C move.b #$FF,24(a2)
    op_move_b(Imm(1), Fld(2, obj::hidden));                        // 038222 move.b #1,28(a2)
    op_move_l(PostInc(3), Fld(2, obj::anim_script));               // 038228 move.l (a3)+,34(a2)
    op_move_l(PostInc(3), Fld(2, obj::box_w));                     // 03822C move.l (a3)+,54(a2)
    op_lea(Disp(2, 128), 2);                                       // 038230 lea 128(a2),a2
  } while (op_dbf(7));                                             // 038234 dbf d7,$03820E
  op_addq_w(1, Fld(1, obj::state));                                // 038238 addq.w #1,2(a1)
  TR_RTS();                                                        // 03823C rts
}

void steer() {
  flyer_home_on_player(0x038266, flyer::steer_timer);              // 038266-038279
  if (br(CC_PL)) TR_RTS();                                         // 03827A bpl.s $03828A
  TR_BSR_W(0x03827C, at::actor_set_brake_step);                    // 03827C bsr.w actor_set_brake_step
  op_move_w(Imm(BRAKE_FRAMES), Fld(1, obj::timer));                // 038280 move.w #7,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 038286 addq.w #1,2(a1)
  TR_RTS();                                                        // 03828A rts
}

void brake_to_stop() {
  flyer_brake_and_face(0x03828C, false);                           // 03828C-0382A3
  if (br(CC_PL)) TR_RTS();                                         // 0382A4 bpl.s $0382AE
  op_addq_w(1, Fld(1, obj::state));                                // 0382A6 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                 // 0382AA clr.w 4(a1)
  TR_RTS();                                                        // 0382AE rts
}

// The chain when the player is within reach, else the salvo.
void choose_attack() {
  op_move_w(AbsW(ram::player_x), Dn(0));                           // 0382C4 move.w ($C006).w,d0
  op_sub_w(Fld(1, obj::x), Dn(0));                                 // 0382C8 sub.w 6(a1),d0
  op_addi_w(NEAR_X, Dn(0));                                        // 0382CC addi.w #112,d0
  op_cmpi_w(2 * NEAR_X, Dn(0));                                    // 0382D0 cmpi.w #224,d0
  bool near = !br(CC_CC);                                          // 0382D4 bcc.s $038350
  if (near) {
    op_move_w(AbsW(ram::player_y), Dn(0));                         // 0382D6 move.w ($C00A).w,d0
    op_sub_w(Fld(1, obj::y), Dn(0));                               // 0382DA sub.w 10(a1),d0
    op_addi_w(NEAR_Y, Dn(0));                                      // 0382DE addi.w #80,d0
    op_cmpi_w(2 * NEAR_Y, Dn(0));                                  // 0382E2 cmpi.w #160,d0
    near = !br(CC_CC);                                             // 0382E6 bcc.s $038350
  }
  if (near) {
    op_clr_w(Fld(1, obj::anim_timer));                                 // 0382E8 clr.w 30(a1)
    op_move_l(Imm(rom::HOMING_FLYER_SWING_ANIM), Fld(1, obj::anim_script));  // 0382EC move.l #$00039316,34(a1)
    op_move_w(Imm(128), Fld(1, flyer::swing_angle));                   // 0382F4 move.w #128,110(a1)
    op_move_w(Imm(64), Fld(1, flyer::swing_radius));                   // 0382FA move.w #64,112(a1)
    op_move_w(Imm(8), Fld(1, flyer::swing_rate));                      // 038300 move.w #8,114(a1)
    op_move_w(Imm(5), Fld(1, flyer::swing_accel));                     // 038306 move.w #5,116(a1)
    chain_base();                                                       // 03830C-038329
    op_lea(Disp(1, TIP), 2);                                           // 03832A lea 128(a1),a2
    op_moveq(4, 7);                                                    // 03832E moveq #4,d7
    do {
      op_move_l(Dn(2), Fld(2, obj::x));                                // 038330 move.l d2,6(a2)
      op_move_l(Dn(3), Fld(2, obj::y));                                // 038334 move.l d3,10(a2)
      op_clr_b(Fld(2, obj::hidden));                                   // 038338 clr.b 28(a2)
      op_bset(Imm(4), Fld(2, obj::flags));                                  // 03833C bset #4,39(a2)
      op_lea(Disp(2, 128), 2);                                         // 038342 lea 128(a2),a2
    } while (op_dbf(7));                                               // 038346 dbf d7,$038330
    op_addq_w(2, Fld(1, obj::substate));                               // 03834A addq.w #2,4(a1)
    TR_RTS();                                                          // 03834E rts
  }
  op_clr_w(Fld(1, obj::anim_timer));                                   // 038350 clr.w 30(a1)
  op_move_l(Imm(rom::HOMING_FLYER_SALVO_ANIM), Fld(1, obj::anim_script));  // 038354 move.l #$000392E4,34(a1)
  op_move_w(Imm(4), Fld(1, obj::timer));                               // 03835C move.w #4,80(a1)
  op_move_w(Imm(3), Fld(1, flyer::shots_left));                        // 038362 move.w #3,108(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 038368 addq.w #1,4(a1)
  TR_RTS();                                                            // 03836C rts
}

// Three aimed shots 11 frames apart; a shot without a free slot is lost.
void salvo() {
  TR_BSR_W(0x03836E, at::actor_face_player);                           // 03836E bsr.w actor_face_player
  op_subq_w(1, Fld(1, obj::timer));                                    // 038372 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 038376 bpl.s $03839A
  op_move_w(Imm(10), Fld(1, obj::timer));                              // 038378 move.w #10,80(a1)
  op_subq_w(1, Fld(1, flyer::shots_left));                             // 03837E subq.w #1,108(a1)
  if (!br(CC_PL)) {                                                    // 038382 bpl.s $03839C
    op_move_l(Imm(rom::HOMING_FLYER_ANIM), Fld(1, obj::anim_script));  // 038384 move.l #$000392D6,34(a1)
    op_move_w(Imm(BRAKE_FRAMES), Fld(1, obj::timer));                  // 03838C move.w #7,80(a1)
    op_addq_w(1, Fld(1, obj::state));                                  // 038392 addq.w #1,2(a1)
    op_clr_w(Fld(1, obj::substate));                                   // 038396 clr.w 4(a1)
    TR_RTS();                                                          // 03839A rts
  }
  TR_JSR_L(0x03839C, at::obj_find_free_effect_slot);                   // 03839C jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                             // 0383A2 bcs.s $03839A
  op_move_l(Fld(1, obj::x), Dn(0));                                    // 0383A4 move.l 6(a1),d0
  op_addi_l(SHOT_OFFSET, Dn(0));                                       // 0383A8 addi.l #$00060000,d0
  op_tst_b(Fld(1, obj::facing));                                       // 0383AE tst.b 26(a1)
  if (!br(CC_EQ)) op_subi_l(2 * SHOT_OFFSET, Dn(0));                   // 0383B2 beq.s $0383BA / 0383B4 subi.l #$000C0000,d0
  op_move_l(Fld(1, obj::y), Dn(1));                                    // 0383BA move.l 10(a1),d1
  op_moveq(1, 2);                                                      // 0383BE moveq #1,d2
  op_moveq(-1, 4);                                                     // 0383C0 moveq #-1,d4
  op_moveq(127, 5);                                                    // 0383C2 moveq #127,d5
  TR_JMP_L(at::obj_launch_shot);                                       // 0383C4 jmp obj_launch_shot
}

// The tip runs on an ellipse twice as wide as high around the base while
// its radius grows and shrinks; the other segments lie on the line to it.
void swing() {
  chain_base();                                                         // 0383CA-0383E7
  tip_axis(0x0383E8, at::math_wave_cos, 4, 2, obj::x, 4);             // 0383E8-03840B
  tip_axis(0x03840C, at::math_wave, 3, 3, obj::y, 5);                  // 03840C-03842F
  op_lea(Disp(1, TIP + 128), 2);                                       // 038430 lea 256(a1),a2
  op_moveq(3, 6);                                                      // 038434 moveq #3,d6
  do {
    op_add_l(Dn(4), Dn(2));                                            // 038436 add.l d4,d2
    op_add_l(Dn(5), Dn(3));                                            // 038438 add.l d5,d3
    op_move_l(Dn(2), Fld(2, obj::x));                                  // 03843A move.l d2,6(a2)
    op_move_l(Dn(3), Fld(2, obj::y));                                  // 03843E move.l d3,10(a2)
    op_lea(Disp(2, 128), 2);                                           // 038442 lea 128(a2),a2
  } while (op_dbf(6));                                                 // 038446 dbf d6,$038436
  op_move_w(Fld(1, flyer::swing_radius), Dn(0));                       // 03844A move.w 112(a1),d0
  op_subq_w(8, Fld(1, flyer::swing_angle));                            // 03844E subq.w #8,110(a1)
  op_andi_w(0xFF, Fld(1, flyer::swing_angle));                         // 038452 andi.w #$FF,110(a1)
  op_tst_w(Fld(1, flyer::swing_accel));                                // 038458 tst.w 116(a1)
  if (!br(CC_MI)) {                                                    // 03845C bmi.s $03846C
    op_cmpi_w(SWING_PEAK, Dn(0));                                      // 03845E cmpi.w #2064,d0
    if (!br(CC_LT)) {                                                  // 038462 blt.s $03846C
      op_neg_w(Fld(1, flyer::swing_accel));                            // 038464 neg.w 116(a1)
      op_subq_w(2, Fld(1, flyer::swing_accel));                        // 038468 subq.w #2,116(a1)
    }
  }
  op_move_w(Fld(1, flyer::swing_accel), Dn(0));                        // 03846C move.w 116(a1),d0
  op_add_w(Dn(0), Fld(1, flyer::swing_rate));                          // 038470 add.w d0,114(a1)
  op_move_w(Fld(1, flyer::swing_rate), Dn(0));                         // 038474 move.w 114(a1),d0
  op_add_w(Dn(0), Fld(1, flyer::swing_radius));                        // 038478 add.w d0,112(a1)
  if (br(CC_PL)) TR_RTS();                                             // 03847C bpl.s $0384B8
  op_lea(Disp(1, TIP), 2);                                             // 03847E lea 128(a1),a2
  op_moveq(4, 7);                                                      // 038482 moveq #4,d7
  do {
    op_move_b(Imm(1), Fld(2, obj::hidden));                            // 038484 move.b #1,28(a2)
    op_bclr(Imm(4), Fld(2, obj::flags));                                    // 03848A bclr #4,39(a2)
    op_lea(Disp(2, 128), 2);                                           // 038490 lea 128(a2),a2
  } while (op_dbf(7));                                                 // 038494 dbf d7,$038484
  op_clr_w(Fld(1, obj::anim_timer));                                   // 038498 clr.w 30(a1)
  op_move_l(Imm(rom::HOMING_FLYER_ANIM), Fld(1, obj::anim_script));    // 03849C move.l #$000392D6,34(a1)
  op_move_w(Imm(BRAKE_FRAMES), Fld(1, obj::timer));                    // 0384A4 move.w #7,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 0384AA addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                     // 0384AE clr.w 4(a1)
  TR_RTS();                                                            // 0384B2 rts
}

void attack() {
  op_move_w(Fld(1, obj::substate), Dn(0));                             // 0382B0 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 0382B4 add.w d0,d0
  switch (table_jump(rom::HOMING_FLYER_ATTACK_TABLE, {CHOOSE, SALVO, SWING})) {  // 0382B6-0382BD
    case CHOOSE: return choose_attack();
    case SALVO: return salvo();
    case SWING: return swing();
    default: return;
  }
}

// Gives back the eight braking steps: the flyer leaves the attack as fast as
// it began to brake.
void speed_up() {
  flyer_brake_and_face(0x0384BA, true);                                // 0384BA-0384D1
  if (br(CC_PL)) TR_RTS();                                             // 0384D2 bpl.s $0384E0
  op_move_w(Imm(1), Fld(1, obj::state));                               // 0384D4 move.w #1,2(a1)
  op_move_w(Imm(STEER_FRAMES), Fld(1, flyer::steer_timer));            // 0384DA move.w #60,82(a1)
  TR_RTS();                                                            // 0384E0 rts
}

// Brakes to a stop, then flies off toward (512, 128) and frees its slot
// there.
void retreat() {
  const int path = substate_path();                                    // 038510-038519
  if (path == 0) {
    op_clr_w(Fld(1, obj::anim_timer));                                 // 03851A clr.w 30(a1)
    op_move_l(Imm(rom::HOMING_FLYER_ANIM), Fld(1, obj::anim_script));  // 03851E move.l #$000392D6,34(a1)
    TR_BSR_W(0x038526, at::actor_set_brake_step);                      // 038526 bsr.w actor_set_brake_step
    op_move_w(Imm(BRAKE_FRAMES), Fld(1, obj::timer));                  // 03852A move.w #7,80(a1)
    TR_BSR_W(0x038530, SIDE_STEP);                                     // 038530 bsr.w $0384E2
    op_addq_w(1, Fld(1, obj::substate));                               // 038534 addq.w #1,4(a1)
  }
  if (path < 2) {
    flyer_brake_steps(false);                                          // 038538-038547
    op_subq_w(1, Fld(1, obj::timer));                                  // 038548 subq.w #1,80(a1)
    if (br(CC_PL)) TR_RTS();                                           // 03854C bpl.s $038580
    op_clr_l(Fld(1, obj::x_vel));                                      // 03854E clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                      // 038552 clr.l 18(a1)
    op_move_l(Imm(0x280000), Fld(1, flyer::speed_limit_x));            // 038556 move.l #$00280000,92(a1)
    op_move_l(Imm(0x2000), Fld(1, flyer::accel_x));                    // 03855E move.l #$2000,84(a1)
    op_move_l(Imm(0x20000), Fld(1, flyer::speed_limit_y));             // 038566 move.l #$00020000,96(a1)
    op_move_l(Imm(0x3000), Fld(1, flyer::accel_y));                    // 03856E move.l #$3000,88(a1)
    op_bset(Imm(1), Fld(1, obj::flags));                                    // 038576 bset #1,39(a1)
    op_addq_w(1, Fld(1, obj::substate));                               // 03857C addq.w #1,4(a1)
    TR_RTS();                                                          // 038580 rts
  }
  op_move_l(Imm(0x02000000), Dn(6));                                   // 038582 move.l #$02000000,d6
  op_move_l(Imm(0x00800000), Dn(7));                                   // 038588 move.l #$00800000,d7
  TR_BSR_W(0x03858E, at::actor_steer_toward_point);                    // 03858E bsr.w actor_steer_toward_point
  op_cmpi_w(512, Fld(1, obj::x));                                      // 038592 cmpi.w #512,6(a1)
  if (br(CC_LT)) TR_RTS();                                             // 038598 blt.s $038580
  TR_JMP_L(at::obj_delete);                                            // 03859A jmp obj_delete
}

// Drifts ever faster to the left and drops, trailing smoke, until the
// object manager culls it.
void fall() {
  op_subi_l(0x5000, Fld(1, obj::x_vel));                               // 0385FC subi.l #$5000,14(a1)
  op_addi_l(0x1800, Fld(1, obj::y_vel));                               // 038604 addi.l #$1800,18(a1)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                          // 03860C move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                                 // 038610 andi.w #3,d0
  if (!br(CC_NE)) puff(0x038616, 31, 63, 0xFFFA0000, rom::PUFF_EFFECT_RECORD, false);  // 038614 bne.s / 038616-03863B
  TR_RTS();                                                            // 03863C rts
}

// Stops, flashes through the palette lines for 11 frames, then leaves to
// the left ever faster.
void exit_sequence() {
  const int path = substate_path();                                    // 038656-03865F
  if (path == 0) {
    TR_JSR_L(0x038660, at::obj_reset_motion);                          // 038660 jsr obj_reset_motion
    op_bset(Imm(1), Fld(1, obj::flags));                                    // 038666 bset #1,39(a1)
    TR_BSR_W(0x03866C, SIDE_STEP);                                     // 03866C bsr.w $0384E2
    op_move_w(Imm(10), Fld(1, obj::timer));                            // 038670 move.w #10,80(a1)
    op_clr_w(Fld(1, obj::anim_timer));                                 // 038676 clr.w 30(a1)
    op_move_l(Imm(rom::HOMING_FLYER_HIT_ANIM), Fld(1, obj::anim_script));  // 03867A move.l #$00039324,34(a1)
    op_clr_l(Fld(1, obj::x_vel));                                      // 038682 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                      // 038686 clr.l 18(a1)
    op_addq_w(1, Fld(1, obj::substate));                               // 03868A addq.w #1,4(a1)
    op_move_w(Imm(0x003A), Dn(7));                                     // 03868E move.w #$003A,d7
    TR_JMP_L(at::snd_request);                                         // 038692 jmp snd_request
  }
  if (path == 1) {
    flash_palette();                                                   // 038698-0386A7
    op_btst(Imm(0), AbsW(ram::frame_counter_low));                          // 0386A8 btst #0,($B001).w
    if (!br(CC_NE)) puff(0x0386B0, 7, 31, 0xFFFA0000, rom::HOMING_FLYER_EXIT_PUFFS, false);  // 0386AE bne.s / 0386B0-0386D3
    op_subq_w(1, Fld(1, obj::timer));                                  // 0386D4 subq.w #1,80(a1)
    if (br(CC_PL)) TR_RTS();                                           // 0386D8 bpl.s $0386E6
    op_move_l(Imm(0xFFFC0000), Fld(1, obj::x_vel));                    // 0386DA move.l #$FFFC0000,14(a1)
    op_addq_w(1, Fld(1, obj::substate));                               // 0386E2 addq.w #1,4(a1)
    TR_RTS();                                                          // 0386E6 rts
  }
  flash_palette();                                                     // 0386FE-03870D
  op_subi_l(0x8000, Fld(1, obj::x_vel));                               // 03870E subi.l #$8000,14(a1)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                          // 038716 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                                 // 03871A andi.w #3,d0
  if (!br(CC_NE)) puff(0x038720, 7, 31, 0xFFFB0000, rom::HOMING_FLYER_EXIT_TRAIL_PUFFS, true);  // 03871E bne.s / 038720-03874F
  TR_RTS();                                                            // 038750 rts
}

// Knocked straight away from the player at speed 240; scores and falls in
// the same frame.
void destroyed() {
  op_move_w(Imm(6), Fld(1, obj::state));                               // 0385A2 move.w #6,2(a1)
  TR_JSR_L(0x0385A8, at::obj_reset_motion);                            // 0385A8 jsr obj_reset_motion
  op_bset(Imm(1), Fld(1, obj::flags));                                      // 0385AE bset #1,39(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 0385B4 clr.w 30(a1)
  op_move_l(Imm(rom::HOMING_FLYER_HIT_ANIM), Fld(1, obj::anim_script)); // 0385B8 move.l #$00039324,34(a1)
  op_move_w(Fld(1, obj::x), Dn(4));                                    // 0385C0 move.w 6(a1),d4
  op_move_w(Fld(1, obj::y), Dn(5));                                    // 0385C4 move.w 10(a1),d5
  op_move_w(AbsW(ram::player_x), Dn(6));                               // 0385C8 move.w ($C006).w,d6
  op_move_w(AbsW(ram::player_y), Dn(7));                               // 0385CC move.w ($C00A).w,d7
  TR_JSR_W(0x0385D0, at::math_direction);                              // 0385D0 jsr ($0CB4).w
  op_move_w(Imm(240), Dn(5));                                          // 0385D4 move.w #240,d5
  TR_JSR_W(0x0385D8, at::math_velocity_from_direction);                // 0385D8 jsr ($0D98).w
  op_asl_l(3, 4);                                                      // 0385DC asl.l #3,d4
  op_asl_l(3, 5);                                                      // 0385DE asl.l #3,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                                // 0385E0 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                                // 0385E4 move.l d5,18(a1)
  TR_BSR_W(0x0385E8, SIDE_STEP);                                       // 0385E8 bsr.w $0384E2
  op_move_w(Imm(0x003A), Dn(7));                                       // 0385EC move.w #$003A,d7
  TR_JSR_L(0x0385F0, at::snd_request);                                 // 0385F0 jsr snd_request
  TR_JSR_L(0x0385F6, at::hud_award_points_for_object);                 // 0385F6 jsr hud_award_points_for_object
  fall();                                                              // 0385FC on
}

}  // namespace

VXM_ROUTINE(0x03816A, actor_homing_flyer_a) {
  op_tst_w(Fld(1, obj::hp));                                           // 03816A tst.w 64(a1)
  if (br(CC_MI)) return destroyed();                                   // 03816E bmi.w $0385A2
  const uint32_t target = state_table_target(rom::HOMING_FLYER_STATE_TABLE);  // 038172-03817B
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                     // 03817C jmp $038180(pc,d0.w)
  switch (target) {
    case SET_UP: return set_up();
    case STEER: return steer();
    case BRAKE: return brake_to_stop();
    case ATTACK: return attack();
    case SPEED_UP: return speed_up();
    case RETREAT: return retreat();
    case FALL: return fall();
    case EXIT: return exit_sequence();
    default: glue_hybrid_jmp(target);
  }
}
