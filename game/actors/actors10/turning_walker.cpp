// The turning walker: it runs along the ground up to a top speed, looks
// eight frames of travel ahead into the terrain, brakes to a stop at what
// blocks it, waits and runs back. One hit destroys it: it jumps up and falls
// out of the picture.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t SETUP = 0x035B8A;
constexpr uint32_t START_RUN = 0x035BC4;
constexpr uint32_t RUN = 0x035BEC;
constexpr uint32_t BRAKE = 0x035C5A;
constexpr uint32_t PAUSE = 0x035C8A;
constexpr uint32_t FALL = 0x035CFA;

constexpr uint32_t OPEN_GROUND = 14;  // the terrain kind that lets it run on
constexpr uint32_t RUN_STATE = 2;
constexpr uint32_t PAUSE_FRAMES = 20;

void setup() {
  op_clr_l(Fld(1, obj::x_vel));                                            // 035B8A clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 035B8E clr.l 18(a1)
  op_clr_w(Fld(1, obj::facing));                                           // 035B92 clr.w 26(a1)
  op_clr_b(Fld(1, obj::hidden));                                           // 035B96 clr.b 28(a1)
  op_clr_l(Fld(1, obj::damage));                                           // 035B9A clr.l 62(a1)
  op_clr_l(Fld(1, obj::anim_timer));                                       // 035B9E clr.l 30(a1)
  op_move_l(Imm(rom::TURNING_WALKER_STAND_ANIM), Fld(1, obj::anim_script));  // 035BA2 move.l #$00035D6A,34(a1)
  op_move_w(Imm(0x00D1), Fld(1, obj::events));                             // 035BAA move.w #$00D1,38(a1)
  op_move_l(Imm(0x00040018), Fld(1, obj::box_w));                          // 035BB0 move.l #$00040018,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                          // 035BB8 move.w #8,68(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035BBE addq.w #1,2(a1)
  TR_RTS();                                                                // 035BC2 rts
}

void start_run() {
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035BC4 clr.w 30(a1)
  op_move_w(Imm(7), Fld(1, obj::anim_delay));                              // 035BC8 move.w #7,32(a1)
  op_move_l(Imm(rom::TURNING_WALKER_RUN_ANIM), Fld(1, obj::anim_script));  // 035BCE move.l #$00035D54,34(a1)
  op_move_l(Imm(0x3000), Fld(1, walker::accel_82));                        // 035BD6 move.l #$00003000,82(a1)
  op_move_l(Imm(0x00070000), Fld(1, walker::speed_limit));                 // 035BDE move.l #$00070000,86(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035BE6 addq.w #1,2(a1)
  TR_RTS();                                                                // 035BEA rts
}

// The faster it runs, the faster its legs: delay 7 minus the low three bits
// of the speed's pixel word.
void run() {
  op_move_l(Fld(1, walker::accel_82), Dn(0));                              // 035BEC move.l 82(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                                     // 035BF0 add.l d0,14(a1)
  op_move_l(Fld(1, walker::speed_limit), Dn(0));                           // 035BF4 move.l 86(a1),d0
  TR_JSR_L(0x035BF8, at::obj_limit_x_vel);                                 // 035BF8 jsr obj_approach_x_vel
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                    // 035BFE move.l 14(a1),d0
  op_swap(0);                                                              // 035C02 swap d0
  op_tst_w(Dn(0));                                                         // 035C04 tst.w d0
  if (!br(CC_PL)) op_neg_w(Dn(0));                                         // 035C06 bpl.s $035C0A / 035C08 neg.w d0
  op_andi_w(7, Dn(0));                                                     // 035C0A andi.w #7,d0
  op_move_w(Imm(7), Dn(1));                                                // 035C0E move.w #7,d1
  op_sub_w(Dn(0), Dn(1));                                                  // 035C12 sub.w d0,d1
  op_move_w(Dn(1), Fld(1, obj::anim_delay));                               // 035C14 move.w d1,32(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(4));                                    // 035C18 move.l 14(a1),d4
  op_lsl_l(3, 4);                                                          // 035C1C lsl.l #3,d4
  op_add_l(Fld(1, obj::x), Dn(4));                                         // 035C1E add.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                                        // 035C22 move.l 10(a1),d5
  op_subi_l(0x00180000, Dn(5));                                            // 035C26 subi.l #$00180000,d5
  TR_JSR_L(0x035C2C, at::terrain_probe_d4d5);                              // 035C2C jsr terrain_probe_d4d5
  op_cmpi_w(OPEN_GROUND, Dn(2));                                           // 035C32 cmpi.w #14,d2
  if (!br(CC_NE)) TR_RTS();                                                // 035C36 bne.s $035C3A / 035C38 rts
  op_neg_l(Fld(1, walker::accel_82));                                      // 035C3A neg.l 82(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                    // 035C3E move.l 14(a1),d0
  op_asr_l(3, 0);                                                          // 035C42 asr.l #3,d0
  op_move_l(Dn(0), Fld(1, walker::brake_step));                            // 035C44 move.l d0,92(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035C48 clr.w 30(a1)
  op_move_l(Imm(rom::TURNING_WALKER_STAND_ANIM), Fld(1, obj::anim_script));  // 035C4C move.l #$00035D6A,34(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035C54 addq.w #1,2(a1)
  TR_RTS();                                                                // 035C58 rts
}

// An eighth of the speed at the wall comes off each frame; the stop is the
// first frame whose speed has crossed to the other side (running left: 0
// counts as crossed).
void brake_to_stop() {
  op_move_l(Fld(1, walker::brake_step), Dn(0));                            // 035C5A move.l 92(a1),d0
  op_sub_l(Dn(0), Fld(1, obj::x_vel));                                     // 035C5E sub.l d0,14(a1)
  op_tst_w(Fld(1, walker::speed_limit));                                   // 035C62 tst.w 86(a1)
  if (!br(CC_PL)) {                                                        // 035C66 bpl.s $035C70
    op_tst_w(Fld(1, obj::x_vel));                                          // 035C68 tst.w 14(a1)
    if (!br(CC_PL)) TR_RTS();                                              // 035C6C bpl.s $035C76 / 035C6E rts
  } else {
    op_tst_w(Fld(1, obj::x_vel));                                          // 035C70 tst.w 14(a1)
    if (br(CC_PL)) TR_RTS();                                               // 035C74 bpl.s $035C6E
  }
  op_clr_l(Fld(1, obj::x_vel));                                            // 035C76 clr.l 14(a1)
  op_neg_l(Fld(1, walker::speed_limit));                                   // 035C7A neg.l 86(a1)
  op_move_w(Imm(PAUSE_FRAMES), Fld(1, obj::timer));                        // 035C7E move.w #20,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035C84 addq.w #1,2(a1)
  TR_RTS();                                                                // 035C88 rts
}

void pause_then_turn() {
  op_subq_w(1, Fld(1, obj::timer));                                        // 035C8A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 035C8E bpl.s $035CA8
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035C90 clr.w 30(a1)
  op_move_w(Imm(7), Fld(1, obj::anim_delay));                              // 035C94 move.w #7,32(a1)
  op_move_l(Imm(rom::TURNING_WALKER_RUN_ANIM), Fld(1, obj::anim_script));  // 035C9A move.l #$00035D54,34(a1)
  op_move_w(Imm(RUN_STATE), Fld(1, obj::state));                           // 035CA2 move.w #2,2(a1)
  TR_RTS();                                                                // 035CA8 rts
}

void fall() {
  op_addi_l(0x6000, Fld(1, obj::y_vel));                                   // 035CFA addi.l #$6000,18(a1)
  TR_RTS();                                                                // 035D02 rts
}

// The first hit: harmless, culled once off screen, thrown up with a sound
// and the points, and falling at once.
void destroyed() {
  op_bclr(Imm(4), Fld(1, obj::flags));                                     // 035CAA bclr #4,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                     // 035CB0 bclr #6,39(a1)
  op_bset(Imm(1), Fld(1, obj::flags));                                     // 035CB6 bset #1,39(a1)
  op_move_w(Imm(0x7FFF), Fld(1, obj::hp));                                 // 035CBC move.w #$7FFF,64(a1)
  op_move_w(Imm(0x7FFF), Fld(1, obj::damage));                             // 035CC2 move.w #$7FFF,62(a1)
  op_move_w(Imm(5), Fld(1, obj::state));                                   // 035CC8 move.w #5,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 035CCE clr.w 4(a1)
  op_clr_l(Fld(1, obj::x_vel));                                            // 035CD2 clr.l 14(a1)
  op_move_l(Imm(0xFFFB0000), Fld(1, obj::y_vel));                          // 035CD6 move.l #$FFFB0000,18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035CDE clr.w 30(a1)
  op_move_l(Imm(rom::WRECK_THROWN_ANIM), Fld(1, obj::anim_script));        // 035CE2 move.l #$00035D62,34(a1)
  op_move_w(Imm(0x0028), Dn(7));                                           // 035CEA move.w #$0028,d7
  TR_JSR_L(0x035CEE, at::snd_request);                                     // 035CEE jsr snd_request
  TR_JSR_L(0x035CF4, at::hud_award_points_for_object);                     // 035CF4 jsr hud_award_points_for_object
  fall();                                                                  // runs on into $035CFA
}

}  // namespace

VXM_ROUTINE(0x035B68, actor_turning_walker) {
  op_tst_w(Fld(1, obj::hp));                                               // 035B68 tst.w 64(a1)
  if (br(CC_MI)) return destroyed();                                       // 035B6C bmi.w $035CAA
  const uint32_t target = state_table_target(rom::TURNING_WALKER_STATE_TABLE);  // 035B70-035B76
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 035B7A jmp $035B7E(pc,d0.w)
  switch (target) {
    case SETUP: return setup();
    case START_RUN: return start_run();
    case RUN: return run();
    case BRAKE: return brake_to_stop();
    case PAUSE: return pause_then_turn();
    case FALL: return fall();
    default: glue_hybrid_jmp(target);
  }
}
